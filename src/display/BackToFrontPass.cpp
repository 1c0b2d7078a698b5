#include "display/BackToFrontPass.h"

#include "display/RunShared.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/render/RenderContext.h"
#include "drawing/text/TextStyle.h"
#include "gdi/DC.h"
#include "gdi/DCFactory.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>

namespace {

void Clear(CBitmap& bitmap) {
    std::memset(bitmap.Bits(), 0, static_cast<std::size_t>(bitmap.Stride()) * bitmap.Height());
}

void Clear(CBitmap& bitmap, const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y)
        std::memset(bitmap.Row32(y) + r.left, 0,
                    static_cast<std::size_t>(r.right - r.left) * sizeof(std::uint32_t));
}

std::size_t Sum(const std::vector<std::size_t>& counts) {
    std::size_t n = 0;
    for (std::size_t c : counts)
        n += c;
    return n;
}

// The pixels of from that are set, over to, in r's columns and in the rows
// of r within [top, bottom).
void LayOver(CBitmap& to, const CBitmap& from, const RECT& r, int top, int bottom) {
    for (int y = std::max<int>(top, r.top); y < std::min<int>(bottom, r.bottom); ++y) {
        std::uint32_t* out = to.Row32(y);
        const std::uint32_t* in = from.Row32(y);
        for (int x = r.left; x < r.right; ++x)
            out[x] = in[x] ? in[x] : out[x];
    }
}

void RethrowFirst(const std::vector<std::exception_ptr>& failed) {
    for (const std::exception_ptr& f : failed)
        if (f)
            std::rethrow_exception(f);
}

bool IsEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

void Extend(RECT& r, const RECT& by) {
    if (IsEmpty(by))
        return;
    if (IsEmpty(r)) {
        r = by;
        return;
    }
    r = RECT{std::min(r.left, by.left), std::min(r.top, by.top), std::max(r.right, by.right),
             std::max(r.bottom, by.bottom)};
}

// Rows [top, bottom) of band i of n over height rows.
int BandEdge(int height, std::size_t band, std::size_t bands) {
    return static_cast<int>(static_cast<long long>(height) * static_cast<long long>(band) /
                            static_cast<long long>(bands));
}

} // namespace

CBackToFrontPass::CBackToFrontPass(const CKorvexCADDoc& doc, CRenderContext& rc,
                                   CDCFactory& factory, std::vector<CBitmap>& buffers,
                                   const RECT& client, int widestPen)
    : m_doc(doc), m_rc(rc), m_factory(factory), m_buffers(buffers), m_client(client),
      // Half the pen either side of a centre line, a pixel of rounding on
      // each of the mapping and the pen offsets, and the one-pixel marks of
      // pieces shorter than a pixel, as the view culls.
      m_margin(widestPen < 0 ? -1 : widestPen / 2 + 4) {}

bool CBackToFrontPass::ShownRect(const CBox2D& box, RECT& r) const {
    r = RECT{0, 0, m_width, m_height};
    if (m_margin < 0)
        return false;
    if (!box.IsFinite())
        return false;
    const POINT a = m_rc.WorldToScreen(box.minX, box.maxY);
    const POINT b = m_rc.WorldToScreen(box.maxX, box.minY);
    const RECT& clip = m_rc.clipRect;
    r.left = static_cast<int>(std::max<long long>({0LL, clip.left, 0LL + a.x - m_margin}));
    r.top = static_cast<int>(std::max<long long>({0LL, clip.top, 0LL + a.y - m_margin}));
    r.right = static_cast<int>(std::max<long long>(
        r.left, std::min<long long>({m_width + 0LL, clip.right + 0LL, b.x + m_margin + 1LL})));
    r.bottom = static_cast<int>(std::max<long long>(
        r.top, std::min<long long>({m_height + 0LL, clip.bottom + 0LL, b.y + m_margin + 1LL})));
    return true;
}

bool CBackToFrontPass::IsCovered(const CBox2D& box) const {
    RECT r;
    if (!ShownRect(box, r))
        return false;
    // Nothing of it can reach a pixel that shows.
    if (r.left >= r.right || r.top >= r.bottom)
        return true;
    const int tx0 = r.left / kTile, tx1 = (r.right - 1) / kTile;
    const int ty0 = r.top / kTile, ty1 = (r.bottom - 1) / kTile;
    const int w = m_tilesX + 1;
    const std::int32_t full = m_fullSums[(ty1 + 1) * w + tx1 + 1] - m_fullSums[ty0 * w + tx1 + 1] -
                              m_fullSums[(ty1 + 1) * w + tx0] + m_fullSums[ty0 * w + tx0];
    return full == (tx1 - tx0 + 1) * (ty1 - ty0 + 1);
}

void CBackToFrontPass::UpdateTiles(std::size_t threads, const RECT& region) {
    if (IsEmpty(region))
        return;
    const int txFrom = region.left / kTile, txTo = (region.right - 1) / kTile + 1;
    const int tyFrom = region.top / kTile, tyTo = (region.bottom - 1) / kTile + 1;
    const CBitmap& front = m_buffers[0];
    const RECT& clip = m_rc.clipRect;
    // A pixel outside the clip is never set, and counts as covered.
    RunShared(threads, [&](std::size_t band) {
        const int from = tyFrom + BandEdge(tyTo - tyFrom, band, threads);
        const int to = tyFrom + BandEdge(tyTo - tyFrom, band + 1, threads);
        for (int ty = from; ty < to; ++ty) {
            const int top = std::max<int>(ty * kTile, clip.top);
            const int bottom =
                std::min<int>({(ty + 1) * kTile, m_height, static_cast<int>(clip.bottom)});
            for (int tx = txFrom; tx < txTo; ++tx) {
                std::uint8_t& full = m_full[static_cast<std::size_t>(ty) * m_tilesX + tx];
                if (full)
                    continue;
                const int left = std::max<int>(tx * kTile, clip.left);
                const int right =
                    std::min<int>({(tx + 1) * kTile, m_width, static_cast<int>(clip.right)});
                bool all = true;
                for (int y = top; all && y < bottom; ++y) {
                    const std::uint32_t* row = front.Row32(y);
                    for (int x = left; x < right; ++x)
                        if (!(row[x] >> 24)) {
                            all = false;
                            break;
                        }
                }
                full = all ? 1 : 0;
            }
        }
    });
    const int w = m_tilesX + 1;
    for (int ty = 0; ty < m_tilesY; ++ty) {
        std::int32_t rowSum = 0;
        for (int tx = 0; tx < m_tilesX; ++tx) {
            rowSum += m_full[static_cast<std::size_t>(ty) * m_tilesX + tx];
            m_fullSums[(ty + 1) * w + tx + 1] = m_fullSums[ty * w + tx + 1] + rowSum;
        }
    }
}

void CBackToFrontPass::Prepare(CRenderContext& rc, CDC& dc, bool backToFront) const {
    rc.Init(&dc, m_client, m_rc.settings, nullptr, nullptr);
    rc.backgroundColor = m_rc.backgroundColor;
    rc.frameColor = m_rc.frameColor;
    rc.clipRect = m_rc.clipRect;
    rc.keepsEveryDetail = m_rc.keepsEveryDetail;
    rc.backToFront = backToFront;
    dc.SelectClipRect(&rc.clipRect);
}

template <class Draw>
void CBackToFrontPass::DrawForward(const std::vector<CEntity*>* visible, std::size_t end,
                                   std::size_t threads, Draw&& draw,
                                   std::vector<std::unique_ptr<CDC>>& dcs,
                                   std::vector<CRenderContext>& contexts, std::vector<RECT>& dirty,
                                   std::vector<std::exception_ptr>& failed) {
    CBitmap& target = *m_rc.dc->GetCurrentBitmap();
    const CEntityList& list = m_doc.GetEntities();
    const std::size_t count = visible ? visible->size() : static_cast<std::size_t>(list.GetCount());
    const auto start = [&](std::size_t j) { return end * j / threads; };
    std::vector<POSITION> firstOf(threads);
    if (!visible)
        for (std::size_t j = 0; j < threads; ++j)
            if (start(j) < start(j + 1))
                firstOf[j] = m_doc.EntityFromTail(count - 1 - start(j));
    const RECT whole{0, 0, m_width, m_height};
    // The first stretch draws straight onto the picture, each other one onto
    // a bitmap of its own, laid over it in drawing order.
    RunShared(threads, [&](std::size_t j) {
        try {
            CDC& dc = *dcs[j];
            dc.SetDrawUnder(false);
            if (j == 0) {
                dc.SelectBitmap(&target);
            } else {
                CBitmap& own = m_buffers[j + 1];
                Clear(own, dirty[j]);
                dirty[j] = RECT{0, 0, 0, 0};
                dc.SelectBitmap(&own);
            }
            CRenderContext& rc = contexts[j];
            Prepare(rc, dc, false);
            const auto one = [&](CEntity& e) {
                const CBox2D box = j > 0 || !m_full.empty() ? e.PixelBox() : CBox2D();
                RECT r;
                const bool known = j > 0 && ShownRect(box, r);
                if (draw(j, e, box, rc) && j > 0)
                    Extend(dirty[j], known ? r : whole);
            };
            if (visible) {
                for (std::size_t k = start(j); k < start(j + 1); ++k)
                    one(*(*visible)[k]);
            } else {
                POSITION pos = firstOf[j];
                for (std::size_t k = start(j); k < start(j + 1) && pos; ++k)
                    one(*list.GetNext(pos));
            }
            dc.SelectBitmap(nullptr);
        } catch (...) {
            failed[j] = std::current_exception();
        }
    });
    RethrowFirst(failed);
    RunShared(threads, [&](std::size_t band) {
        const int top = BandEdge(m_height, band, threads);
        const int bottom = BandEdge(m_height, band + 1, threads);
        for (std::size_t t = 1; t < threads; ++t)
            LayOver(target, m_buffers[t + 1], dirty[t], top, bottom);
    });
}

void CBackToFrontPass::Run(const std::vector<CEntity*>* visible, std::size_t threads) {
    CBitmap& target = *m_rc.dc->GetCurrentBitmap();
    m_width = target.Width();
    m_height = target.Height();
    // Fonts are read the first time a glyph is asked for: read them all here,
    // so that the threads only look glyphs up.
    for (auto it = m_doc.m_textStyles.begin(); it != m_doc.m_textStyles.end(); ++it)
        it.value()->LoadFont();

    m_buffers.resize(threads + 1);
    CBitmap& front = m_buffers[0];

    std::vector<std::unique_ptr<CDC>> dcs(threads), scratchDCs(threads);
    std::vector<CRenderContext> contexts(threads), scratchContexts(threads);
    // A selected entity's dashes and mesh leave pixels of the background
    // among its own, which its later pieces cover: it is drawn front to back
    // on a bitmap of its own, then laid under the thread's.
    std::vector<CBitmap> scratch(threads);
    for (std::size_t j = 0; j < threads; ++j) {
        dcs[j] = m_factory.CreateCompatibleDC(m_rc.dc);
        scratchDCs[j] = m_factory.CreateCompatibleDC(m_rc.dc);
    }
    std::vector<std::exception_ptr> failed(threads);
    std::vector<std::size_t> covered(threads, 0);
    // What each thread's bitmap may hold: all of it from an earlier paint.
    const RECT whole{0, 0, m_width, m_height};
    std::vector<RECT> dirty(threads, whole);
    // A reference passes its properties to its block's entities by setting
    // them for the time it draws them, and every reference of the block
    // shares those: references are drawn by one thread at a time.
    std::mutex references;
    const auto render = [&](CEntity& e, CRenderContext& into) {
        if (e.AsInsert()) {
            const std::lock_guard<std::mutex> one(references);
            e.Render(into);
        } else {
            e.Render(into);
        }
    };

    const CEntityList& list = m_doc.GetEntities();
    const std::size_t count = visible ? visible->size() : static_cast<std::size_t>(list.GetCount());
    std::vector<POSITION> lastOf(threads);
    // Only a crowded view gains: in one with an entity to every few pixels,
    // the last ones cover most of the rest.
    std::size_t done = 0;
    // A selected entity draws through a bitmap of its own, at the cost of its
    // box: a large selection goes in drawing order.
    const std::size_t selected = static_cast<std::size_t>(m_doc.m_selection.GetCount());
    bool backToFront = !visible && count >= static_cast<std::size_t>(m_width) * m_height / 4 &&
                       selected * 64 < count;
    // Drawn in order, the first thread draws onto the picture itself.
    for (std::size_t i = backToFront ? 0 : 2; i <= threads; ++i) {
        CBitmap& b = m_buffers[i];
        if (b.Width() != m_width || b.Height() != m_height || b.IsMonochrome())
            b.CreateCompatibleBitmap(nullptr, m_width, m_height);
    }
    m_full.clear();
    if (backToFront) {
        Clear(front);
        m_tilesX = (m_width + kTile - 1) / kTile;
        m_tilesY = (m_height + kTile - 1) / kTile;
        m_full.assign(static_cast<std::size_t>(m_tilesX) * m_tilesY, 0);
        m_fullSums.assign(static_cast<std::size_t>(m_tilesX + 1) * (m_tilesY + 1), 0);
    }
    // A first round large enough to cover much of a crowded view, then rounds
    // twice as large, each leaving out more of what lies under the last ones,
    // while they leave out enough.
    const std::size_t pixels = static_cast<std::size_t>(m_width) * m_height;
    std::size_t round = std::max(std::min(count, pixels) / 64, 512 * threads);
    for (int rounds = 0; backToFront && done < count; ++rounds) {
        const std::size_t coveredBefore = Sum(covered);
        const std::size_t take = std::min(round, count - done);
        const std::size_t lo = count - done - take;
        const auto first = [&](std::size_t j) { return lo + take * j / threads; };
        if (!visible)
            for (std::size_t j = 0; j < threads; ++j)
                lastOf[j] = m_doc.EntityFromTail(count - first(j + 1));
        RunShared(threads, [&](std::size_t j) {
            try {
                CBitmap& own = m_buffers[j + 1];
                Clear(own, dirty[j]);
                dirty[j] = RECT{0, 0, 0, 0};
                CDC& dc = *dcs[j];
                dc.SelectBitmap(&own);
                dc.SetDrawUnder(true);
                CRenderContext& rc = contexts[j];
                Prepare(rc, dc, true);
                const auto drawAlone = [&](CEntity& e) {
                    CBitmap& alone = scratch[j];
                    if (alone.Width() != m_width || alone.Height() != m_height) {
                        alone.CreateCompatibleBitmap(nullptr, m_width, m_height);
                        Clear(alone);
                    }
                    if (scratchDCs[j]->GetCurrentBitmap() != &alone) {
                        scratchDCs[j]->SelectBitmap(&alone);
                        Prepare(scratchContexts[j], *scratchDCs[j], false);
                    }
                    render(e, scratchContexts[j]);
                    RECT r;
                    ShownRect(e.GetExtents(), r);
                    for (int y = r.top; y < r.bottom; ++y) {
                        std::uint32_t* from = alone.Row32(y);
                        std::uint32_t* to = own.Row32(y);
                        for (int x = r.left; x < r.right; ++x) {
                            if ((from[x] >> 24) && !(to[x] >> 24))
                                to[x] = from[x];
                            from[x] = 0;
                        }
                    }
                };
                const auto draw = [&](CEntity& e) {
                    const CBox2D box = e.PixelBox();
                    if (IsCovered(box)) {
                        ++covered[j];
                        return;
                    }
                    RECT r;
                    Extend(dirty[j], ShownRect(box, r) ? r : whole);
                    if (e.selected)
                        drawAlone(e);
                    else
                        render(e, rc);
                };
                const std::size_t from = first(j), end = first(j + 1);
                if (visible) {
                    for (std::size_t k = end; k-- > from;)
                        draw(*(*visible)[k]);
                } else {
                    POSITION pos = lastOf[j];
                    for (std::size_t k = end; k > from && pos; --k)
                        draw(*list.GetPrev(pos));
                }
                dc.SetDrawUnder(false);
                dc.SelectBitmap(nullptr);
                scratchDCs[j]->SelectBitmap(nullptr);
            } catch (...) {
                failed[j] = std::current_exception();
            }
        });
        RethrowFirst(failed);
        // Under the picture so far, the later stretches first. A pixel not
        // set is 0 in every bitmap.
        RECT region{0, 0, 0, 0};
        for (const RECT& r : dirty)
            Extend(region, r);
        RunShared(threads, [&](std::size_t band) {
            const int top = BandEdge(m_height, band, threads);
            const int bottom = BandEdge(m_height, band + 1, threads);
            for (std::size_t t = threads; t > 0; --t) {
                const RECT& r = dirty[t - 1];
                const CBitmap& own = m_buffers[t];
                for (int y = std::max<int>(top, r.top); y < std::min<int>(bottom, r.bottom); ++y) {
                    std::uint32_t* out = front.Row32(y);
                    const std::uint32_t* in = own.Row32(y);
                    const std::uint8_t* full =
                        &m_full[static_cast<std::size_t>(y / kTile) * m_tilesX];
                    // Tiles set in full by the rounds before take nothing;
                    // beyond what a thread drew its bitmap holds 0, so whole
                    // tiles are taken.
                    const int right = std::min(m_width, (r.right + kTile - 1) / kTile * kTile);
                    for (int x = r.left / kTile * kTile; x < right; x += kTile) {
                        if (full[x / kTile])
                            continue;
                        if (x + kTile <= right) {
                            for (int k = x; k < x + kTile; ++k)
                                out[k] = out[k] ? out[k] : in[k];
                        } else {
                            for (int k = x; k < right; ++k)
                                out[k] = out[k] ? out[k] : in[k];
                        }
                    }
                }
            }
        });
        done += take;
        round *= 2;
        if (done < count)
            UpdateTiles(threads, region);
        if (rounds >= 3 && (Sum(covered) - coveredBefore) * 8 < take)
            backToFront = false;
    }
    if (done < count)
        DrawForward(
            visible, count - done, threads,
            [&](std::size_t j, CEntity& e, const CBox2D& box, CRenderContext& rc) {
                if (done > 0 && IsCovered(box)) {
                    ++covered[j];
                    return false;
                }
                render(e, rc);
                return true;
            },
            dcs, contexts, dirty, failed);
    m_covered = Sum(covered);
    if (done == 0)
        return;
    // The picture over what the target held.
    RunShared(threads, [&](std::size_t band) {
        LayOver(target, front, RECT{0, 0, m_width, m_height}, BandEdge(m_height, band, threads),
                BandEdge(m_height, band + 1, threads));
    });
}
