#include "gdi/ThinLines.h"

#include "gdi/Bitmap.h"
#include "gdi/PieceTables.h"
#include "gdi/ThinLineRules.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {
using namespace kvx::thin;

// Under sets only pixels nothing has set yet (a clear top byte), for
// drawing back to front.
template <bool under> class CThinLines {
public:
    CThinLines(CBitmap& bitmap, const RECT& clip, std::uint32_t pixel)
        : m_bitmap(bitmap), m_bits(bitmap.Row32(0)), m_stride(bitmap.Stride() / 4), m_clip(clip),
          m_pixel(pixel), m_xMin(-1.0), m_xMax(bitmap.Width() + 1.0), m_yMin(-1.0),
          m_yMax(bitmap.Height() + 1.0) {}

    void Line(const POINT& a, const POINT& b) {
        if (a == b) {
            Plot(a.x, a.y); // a line onto itself still marks its pixel
            return;
        }
        m_last = kNoPixel;
        m_dir = noDirection;
        if (Inside(a) && Inside(b))
            Stroke(a, b);
        else
            Stroke(a.x, a.y, b.x, b.y);
    }

    void Polyline(const POINT* points, int count) {
        const POINT* closing = points[0] == points[count - 1] ? points + count - 2 : nullptr;
        Stretches(points, &count, 1, false, closing);
    }

    // A polyline given by stretches; see DrawThinPolylineStretches.
    void Stretches(const POINT* points, const int* counts, int stretches, bool outsideBefore,
                   const POINT* closing) {
        int total = 0;
        for (int s = 0; s < stretches; ++s)
            total += counts[s];
        int left = points[0].x, right = left, top = points[0].y, bottom = top;
        for (int i = 1; i < total; ++i) {
            left = std::min(left, points[i].x);
            right = std::max(right, points[i].x);
            top = std::min(top, points[i].y);
            bottom = std::max(bottom, points[i].y);
        }
        m_last = kNoPixel;
        m_dir = noDirection;
        // A closed outline starts as if coming from its last piece.
        if (closing)
            Trail(closing[0].x, closing[0].y, closing[1].x, closing[1].y);
        const bool safe = Safe(POINT{left, top}) && Safe(POINT{right, bottom});
        int state = StateAt(points[0]);
        if (outsideBefore) {
            // What the pieces left out would have done: forget the last pixel.
            Gone();
            state = StateAt(points[0]);
        }
        for (int s = 0; s < stretches; ++s) {
            if (s > 0) {
                if (state != CPieceTables::kUnknown)
                    SetState(state, points[-1]);
                Gone();
                state = StateAt(points[0]);
            }
            state = safe ? Pieces<false>(points, counts[s], state)
                         : Pieces<true>(points, counts[s], state);
            points += counts[s];
        }
    }

private:
    // The pieces of a polyline. A short piece well inside the clip takes its
    // pixels and its join with the piece before from tables: both depend only
    // on its extent and on the join state the piece before left. Every other
    // piece goes through the full path with the state in the members.
    // Returns the join state after the last piece.
    template <bool checkEnds> int Pieces(const POINT* points, int count, int state) {
        const CPieceTables& tables = CPieceTables::Get();
        const std::int32_t* const offsets = CPieceTables::OffsetsFor(m_stride);
        std::uint32_t* const bits = m_bits;
        const std::ptrdiff_t stride = m_stride;
        const std::uint32_t pixel = m_pixel;
        const auto safe = [this](const POINT& p) { return !checkEnds || Safe(p); };
        POINT a = points[0];
        bool fromSafe = safe(a);
        for (int i = 1; i < count; a = points[i++]) {
            const POINT b = points[i];
            const bool toSafe = safe(b);
            // In unsigned arithmetic: far points must not overflow.
            const unsigned ix = static_cast<unsigned>(b.x) - static_cast<unsigned>(a.x) +
                                unsigned{CPieceTables::kReach};
            const unsigned iy = static_cast<unsigned>(b.y) - static_cast<unsigned>(a.y) +
                                unsigned{CPieceTables::kReach};
            if (fromSafe && toSafe && (ix | iy) < CPieceTables::kSide) {
                const unsigned shape = ix * CPieceTables::kSide + iy;
                const unsigned join =
                    tables.join[static_cast<unsigned>(state) * CPieceTables::kShapes + shape];
                if (join != CPieceTables::kAlone) {
                    std::uint32_t* at = bits + a.y * stride + a.x;
                    const std::int32_t* run = offsets + shape * CPieceTables::kRun + (join & 3);
                    const unsigned n = join >> 2;
                    // Up to three pixels without a loop: a shorter run sets
                    // its last pixel again.
                    Put(at[run[0]], pixel);
                    Put(at[run[n > 1]], pixel);
                    Put(at[run[n > 2 ? 2 : n - 1]], pixel);
                    if (n > 3) [[unlikely]]
                        for (unsigned k = 3; k < n; ++k)
                            Put(at[run[k]], pixel);
                    state = tables.exit[shape];
                    fromSafe = toSafe;
                    continue;
                }
            }
            if (checkEnds && BeyondOneCut(a, b)) {
                // Nothing drawn, the last pixel forgotten (Cut's Gone).
                if (state != CPieceTables::kUnknown)
                    SetState(state, a);
                Gone();
                state = StateAt(b);
                fromSafe = toSafe;
                continue;
            }
            state = FullPiece(state, a, b, fromSafe && toSafe);
            fromSafe = toSafe;
        }
        return state;
    }

    // A piece the tables leave to the full path; returns the join state after it.
    [[gnu::noinline]] int FullPiece(int state, POINT a, POINT b, bool inside) {
        if (state != CPieceTables::kUnknown)
            SetState(state, a);
        if (inside) {
            m_unchecked = true;
            StrokeWhole(a, b);
            m_unchecked = false;
        } else if (Inside(a) && Inside(b)) {
            StrokeWhole(a, b);
        } else {
            Stroke(a.x, a.y, b.x, b.y);
        }
        return StateAt(b);
    }

    bool Inside(const POINT& p) const {
        return p.x >= m_xMin && p.x <= m_xMax && p.y >= m_yMin && p.y <= m_yMax;
    }

    enum { capBegin = 1, capEnd = 2 };
    struct Pixel {
        int x, y;
        bool operator==(const Pixel&) const = default;
    };
    static constexpr Pixel kNoPixel{INT_MIN, INT_MIN};

    static int Fixed26(double v) { return static_cast<int>(v * 64.0); }
    static int SwapCaps(int caps) { return ((caps & capBegin) << 1) | ((caps & capEnd) >> 1); }

    [[gnu::always_inline]] static void Put(std::uint32_t& at, std::uint32_t pixel) {
        if constexpr (under) {
            if (at >> 24)
                return;
        }
        at = pixel;
    }

    void Plot(int x, int y) {
        if (x >= m_clip.left && x < m_clip.right && y >= m_clip.top && y < m_clip.bottom)
            Put(m_bitmap.Row32(y)[x], m_pixel);
    }

    // count pixels from u along the major axis, the other coordinate v >> 16.
    [[gnu::always_inline]] void Run(bool steep, int u, int count, int v, int inc) {
        if (!m_unchecked && !RunInside(steep, u, count, v, inc)) {
            for (int i = 0; i < count; ++i, ++u, v += inc) {
                if (steep)
                    Plot(v >> 16, u);
                else
                    Plot(u, v >> 16);
            }
            return;
        }
        const std::uint32_t pixel = m_pixel;
        const std::ptrdiff_t stride = m_stride;
        if (steep) {
            std::uint32_t* row = m_bits + u * stride;
            for (int i = 0; i < count; ++i, row += stride, v += inc)
                Put(row[v >> 16], pixel);
        } else {
            std::uint32_t* column = m_bits + u;
            for (int i = 0; i < count; ++i, ++column, v += inc)
                Put(column[static_cast<std::ptrdiff_t>(v >> 16) * stride], pixel);
        }
    }

    bool RunInside(bool steep, int u, int count, int v, int inc) const {
        // v moves one way only, so the ends bound the run.
        const int a = v >> 16, b = (v + (count - 1) * inc) >> 16;
        const int lo = std::min(a, b), hi = std::max(a, b);
        const int uLimitLow = steep ? m_clip.top : m_clip.left;
        const int uLimitHigh = steep ? m_clip.bottom : m_clip.right;
        const int vLimitLow = steep ? m_clip.left : m_clip.top;
        const int vLimitHigh = steep ? m_clip.right : m_clip.bottom;
        return u >= uLimitLow && u + count <= uLimitHigh && lo >= vLimitLow && hi < vLimitHigh;
    }

    // True when nothing of the piece is left; a cut end forgets the last pixel.
    bool Cut(double& x1, double& y1, double& x2, double& y2) {
        return CutAxis(x1, y1, x2, y2, m_xMin, m_xMax) || CutAxis(y1, x1, y2, x2, m_yMin, m_yMax);
    }
    // The cut along one axis: u goes to [low, high], v follows the piece.
    bool CutAxis(double& u1, double& v1, double& u2, double& v2, double low, double high) {
        if (u1 < low) {
            if (u2 <= low)
                return Gone();
            v1 += (v2 - v1) / (u2 - u1) * (low - u1);
            u1 = low;
        } else if (u1 > high) {
            if (u2 >= high)
                return Gone();
            v1 += (v2 - v1) / (u2 - u1) * (high - u1);
            u1 = high;
        }
        if (u2 < low) {
            m_last.x = INT_MIN;
            v2 += (v2 - v1) / (u2 - u1) * (low - u2);
            u2 = low;
        } else if (u2 > high) {
            m_last.x = INT_MIN;
            v2 += (v2 - v1) / (u2 - u1) * (high - u2);
            u2 = high;
        }
        return false;
    }
    bool Gone() {
        m_last.x = INT_MIN;
        return true;
    }

    // Only the direction and last pixel of a piece, as Stroke would leave them.
    void Trail(double rx1, double ry1, double rx2, double ry2) {
        m_last = kNoPixel;
        if (Cut(rx1, ry1, rx2, ry2))
            return;
        int x1 = Fixed26(rx1), y1 = Fixed26(ry1), x2 = Fixed26(rx2), y2 = Fixed26(ry2);
        const bool steep = std::abs(x2 - x1) < std::abs(y2 - y1);
        if (!steep && x1 == x2)
            return;
        // Along the major axis u, across it v.
        int u1 = steep ? y1 : x1, v1 = steep ? x1 : y1, u2 = steep ? y2 : x2, v2 = steep ? x2 : y2;
        const bool swapped = u1 > u2;
        if (swapped) {
            std::swap(u1, u2);
            std::swap(v1, v2);
        }
        const int inc = Fixed16Div(v2 - v1, u2 - u1);
        int v = v1 * 1024;
        const int u = (u1 + 32) >> 6, us = (u2 + 32) >> 6;
        if (u == us)
            return;
        v += (u * 64 + (inc > 0 ? 32 : 0) - u1) * inc >> 6;
        if (swapped) {
            m_last = steep ? Pixel{v >> 16, u} : Pixel{u, v >> 16};
            m_dir = steep ? bottomToTop : rightToLeft;
        } else {
            const int vl = (v + (us - u - 1) * inc) >> 16;
            m_last = steep ? Pixel{vl, us - 1} : Pixel{us - 1, vl};
            m_dir = steep ? topToBottom : leftToRight;
        }
        m_lastAxisAligned = std::abs(inc) < (1 << 14);
    }

    void Stroke(double rx1, double ry1, double rx2, double ry2) {
        if (Cut(rx1, ry1, rx2, ry2))
            return;
        Stroke26(Fixed26(rx1), Fixed26(ry1), Fixed26(rx2), Fixed26(ry2));
    }

    // Whole pixels inside the cut: nothing to cut, exact in 26.6.
    void Stroke(const POINT& a, const POINT& b) {
        Stroke26(a.x * 64, a.y * 64, b.x * 64, b.y * 64);
    }

    // Stroke26 for whole-pixel ends: the start needs no rounding, so the
    // first pixel and the step across follow directly. A turn back onto the
    // same axis is left to Stroke26.
    void StrokeWhole(const POINT& a, const POINT& b) {
        const int dx = b.x - a.x, dy = b.y - a.y;
        // One body per octant pair, so the axis and order are known constants.
        if (std::abs(dx) < std::abs(dy)) {
            if (dy < 0)
                StrokeWholeIn<true, true>(a, b);
            else
                StrokeWholeIn<true, false>(a, b);
        } else if (dx < 0) {
            StrokeWholeIn<false, true>(a, b);
        } else if (dx > 0) {
            StrokeWholeIn<false, false>(a, b);
        }
    }

    // A piece sets pixels at most two beyond its ends (a corner put back and a
    // turn drawn again): ends this far inside the clip need no test per pixel.
    bool Safe(const POINT& p) const {
        constexpr std::int64_t kReach = 2;
        const std::int64_t x = p.x, y = p.y;
        return x - kReach >= m_clip.left && x + kReach < m_clip.right && y - kReach >= m_clip.top &&
               y + kReach < m_clip.bottom;
    }

    // True when the rough cut leaves nothing of a piece: both ends beyond the
    // same side in x, or inside in x and beyond the same side in y.
    bool BeyondOneCut(const POINT& a, const POINT& b) const {
        if ((a.x < m_xMin && b.x <= m_xMin) || (a.x > m_xMax && b.x >= m_xMax))
            return true;
        const bool cutInX = a.x < m_xMin || a.x > m_xMax || b.x < m_xMin || b.x > m_xMax;
        return !cutInX && ((a.y < m_yMin && b.y <= m_yMin) || (a.y > m_yMax && b.y >= m_yMax));
    }

    // The join state relative to a piece's end point.
    int StateAt(const POINT& end) const {
        // A forgotten last pixel keeps its row, which a capped start after
        // it still compares with.
        if (m_last.x == INT_MIN)
            return m_last.y == INT_MIN ? CPieceTables::State(m_dir, m_lastAxisAligned, false, 0, 0)
                                       : CPieceTables::kUnknown;
        const int rx = m_last.x - end.x, ry = m_last.y - end.y;
        if (std::abs(rx) > 1 || std::abs(ry) > 1)
            return CPieceTables::kUnknown;
        return CPieceTables::State(m_dir, m_lastAxisAligned, true, rx, ry);
    }
    void SetState(int state, const POINT& end) {
        const CPieceTables::Decoded d = CPieceTables::Decode(state);
        m_dir = static_cast<Direction>(d.dir);
        m_lastAxisAligned = d.axisAligned;
        m_last = d.hasLast ? Pixel{end.x + d.rx, end.y + d.ry} : kNoPixel;
    }

    template <bool steep, bool swapped>
    [[gnu::always_inline]] void StrokeWholeIn(const POINT& a, const POINT& b) {
        constexpr Direction dir =
            steep ? (swapped ? bottomToTop : topToBottom) : (swapped ? rightToLeft : leftToRight);
        constexpr int turnBack = dir ^ (steep ? verticalMask : horizontalMask);
        if (m_dir == turnBack) {
            Stroke26(a.x * 64, a.y * 64, b.x * 64, b.y * 64);
            return;
        }
        const POINT& lo = swapped ? b : a;
        const POINT& hi = swapped ? a : b;
        const int u1 = steep ? lo.y : lo.x, v1 = steep ? lo.x : lo.y, u2 = steep ? hi.y : hi.x,
                  v2 = steep ? hi.x : hi.y;
        const int inc = Fixed16Div((v2 - v1) * 64, (u2 - u1) * 64);
        int v = v1 * 65536 + (inc > 0 ? (32 * inc) >> 6 : 0);
        int u = u1, us = u2;
        Pixel first = steep ? Pixel{v >> 16, u} : Pixel{u, v >> 16};
        const int vl = (v + (us - u - 1) * inc) >> 16;
        Pixel last = steep ? Pixel{vl, us - 1} : Pixel{us - 1, vl};
        if (swapped)
            std::swap(first, last);
        JoinAndRun(steep, swapped, dir, first, last, u, us, v, inc);
        m_last = last;
    }

    // Joins a piece to the one before it, then sets its pixels: a corner
    // pixel already set is not set again, and a gap at a turn is filled.
    // A piece going on the way the last went but starting rows away from its
    // last pixel (after a cut) is moved half a step across, its last pixel
    // with it.
    [[gnu::always_inline]] void JoinAndRun(bool steep, bool swapped, Direction dir,
                                           const Pixel& first, Pixel& last, int u, int us, int v,
                                           int inc) {
        const bool axisAligned = std::abs(inc) < (1 << 14);
        if (m_last.x > INT_MIN) {
            if (first == m_last) {
                if (swapped) {
                    --us;
                } else {
                    ++u;
                    v += inc;
                }
            } else if (m_dir != dir &&
                       ((axisAligned && m_lastAxisAligned && m_last.x != first.x &&
                         m_last.y != first.y) ||
                        std::abs(m_last.x - first.x) > 1 || std::abs(m_last.y - first.y) > 1)) {
                if (swapped) {
                    ++us;
                } else {
                    --u;
                    v -= inc;
                }
            } else if (m_dir == dir && std::abs(m_last.x - first.x) <= 1 &&
                       std::abs(m_last.y - first.y) > 1) {
                v += inc >> 1;
                const int across = (swapped ? v : v + (us - u - 1) * inc) >> 16;
                (steep ? last.x : last.y) = across;
            }
        }
        m_dir = dir;
        m_lastAxisAligned = axisAligned;
        // At least one pixel, even when dropping the corner left none.
        Run(steep, u, std::max(1, us - u), v, inc);
    }

    // A piece in 26.6 fixed point, already cut.
    void Stroke26(int x1, int y1, int x2, int y2) {
        const bool steep = std::abs(x2 - x1) < std::abs(y2 - y1);
        if (!steep && x1 == x2)
            return;
        Pixel last = m_last;
        int u1 = steep ? y1 : x1, v1 = steep ? x1 : y1, u2 = steep ? y2 : x2, v2 = steep ? x2 : y2;
        int caps = 0;
        const bool swapped = u1 > u2;
        Direction dir = steep ? topToBottom : leftToRight;
        if (swapped) {
            std::swap(u1, u2);
            std::swap(v1, v2);
            caps = SwapCaps(caps);
            dir = steep ? bottomToTop : rightToLeft;
        }
        const int inc = Fixed16Div(v2 - v1, u2 - u1);
        int v = v1 * 1024;
        // Turning back on the same axis draws the corner again.
        if ((m_dir ^ (steep ? verticalMask : horizontalMask)) == dir)
            caps |= swapped ? capEnd : capBegin;
        if (caps & capBegin) {
            u1 -= 32;
            v -= inc >> 1;
        }
        if (caps & capEnd)
            u2 += 32;
        int u = (u1 + 32) >> 6, us = (u2 + 32) >> 6;
        // A start moved back half a pixel by the cap but onto the row (or
        // column) of the last pixel steps forward again.
        if ((caps & capBegin) && (steep ? m_last.y : m_last.x) == u + 1)
            ++u;
        if (u != us) {
            v += (u * 64 + (inc > 0 ? 32 : 0) - u1) * inc >> 6;
            Pixel first = steep ? Pixel{v >> 16, u} : Pixel{u, v >> 16};
            const int vl = (v + (us - u - 1) * inc) >> 16;
            last = steep ? Pixel{vl, us - 1} : Pixel{us - 1, vl};
            if (swapped)
                std::swap(first, last);
            JoinAndRun(steep, swapped, dir, first, last, u, us, v, inc);
        }
        m_last = last;
    }

    CBitmap& m_bitmap;
    std::uint32_t* m_bits; // the top row; rows follow m_stride pixels apart
    std::ptrdiff_t m_stride;
    RECT m_clip;
    std::uint32_t m_pixel;
    double m_xMin, m_xMax, m_yMin, m_yMax;
    Pixel m_last = kNoPixel;
    Direction m_dir = noDirection;
    bool m_lastAxisAligned = false;
    bool m_unchecked = false; // every pixel known to lie inside the clip
};

} // namespace

void DrawThinLine(CBitmap& bitmap, const RECT& clip, std::uint32_t pixel, const POINT& a,
                  const POINT& b, bool under) {
    if (under)
        CThinLines<true>(bitmap, clip, pixel).Line(a, b);
    else
        CThinLines<false>(bitmap, clip, pixel).Line(a, b);
}

void DrawThinPolyline(CBitmap& bitmap, const RECT& clip, std::uint32_t pixel, const POINT* points,
                      int count, bool under) {
    if (under)
        CThinLines<true>(bitmap, clip, pixel).Polyline(points, count);
    else
        CThinLines<false>(bitmap, clip, pixel).Polyline(points, count);
}

void DrawThinPolylineStretches(CBitmap& bitmap, const RECT& clip, std::uint32_t pixel,
                               const POINT* points, const int* counts, int stretches,
                               bool outsideBefore, const POINT* closing, bool under) {
    if (stretches <= 0)
        return;
    if (under)
        CThinLines<true>(bitmap, clip, pixel)
            .Stretches(points, counts, stretches, outsideBefore, closing);
    else
        CThinLines<false>(bitmap, clip, pixel)
            .Stretches(points, counts, stretches, outsideBefore, closing);
}

RECT ThinLineWindow(const CBitmap& bitmap) {
    return RECT{-1, -1, bitmap.Width() + 1, bitmap.Height() + 1};
}
