#pragma once

#include "gdi/Bitmap.h"
#include "gdi/GdiTypes.h"
#include "geometry/Box2D.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

class CDC;
class CDCFactory;
class CEntity;
class CKorvexCADDoc;
class CRenderContext;

// A copy-mode paint of many entities on several threads. A crowded view of
// the whole drawing is drawn back to front: the last entities in drawing
// order first, each onto pixels nothing has set yet, in rounds that double in
// size. Between rounds the picture so far is cut into tiles; an entity whose
// box (widened by the widest pen) lies in tiles every pixel of which is set
// already is covered by entities drawn after it and is left out. Each round
// splits its stretch of the drawing order over the threads, each onto a
// bitmap of its own, laid under the picture so far later stretches first.
// Once a round leaves out too little, and in any other view, the rest goes
// in drawing order, a stretch a thread, laid over the picture in order. The
// pixels are those of one pass in drawing order.
class CBackToFrontPass {
public:
    // buffers are kept by the caller from paint to paint; client is the
    // view's, widestPen the drawing's widest pen in pixels (negative when
    // some pen has no bound, and nothing is left out).
    CBackToFrontPass(const CKorvexCADDoc& doc, CRenderContext& rc, CDCFactory& factory,
                     std::vector<CBitmap>& buffers, const RECT& client, int widestPen);
    // Draws visible (in drawing order), or the whole list when null, onto
    // rc's bitmap over what it holds.
    void Run(const std::vector<CEntity*>* visible, std::size_t threads);

    // Entities left out as covered in the last run.
    std::size_t Covered() const { return m_covered; }

private:
    static constexpr int kTile = 8;
    // The pixels an entity with this box can set, cut to the clip; the
    // whole bitmap and false when the box is not known.
    bool ShownRect(const CBox2D& box, RECT& r) const;
    // True when an entity with this box sets no pixel that shows afterwards.
    bool IsCovered(const CBox2D& box) const;
    // Draws entities [0, end) in drawing order, in stretches, one a thread:
    // draw(thread, entity, its PixelBox or an empty box, context) draws one
    // and says whether it did.
    template <class Draw>
    void DrawForward(const std::vector<CEntity*>* visible, std::size_t end, std::size_t threads,
                     Draw&& draw, std::vector<std::unique_ptr<CDC>>& dcs,
                     std::vector<CRenderContext>& contexts, std::vector<RECT>& dirty,
                     std::vector<std::exception_ptr>& failed);
    // A thread's context like the pass's, on dc.
    void Prepare(CRenderContext& rc, CDC& dc, bool backToFront) const;
    // Marks the tiles within region that the picture so far sets fully, and
    // sums them all.
    void UpdateTiles(std::size_t threads, const RECT& region);

    const CKorvexCADDoc& m_doc;
    CRenderContext& m_rc;
    CDCFactory& m_factory;
    std::vector<CBitmap>& m_buffers; // [0] the picture so far, then one a thread
    RECT m_client;
    int m_width = 0, m_height = 0;
    int m_tilesX = 0, m_tilesY = 0;
    int m_margin = 0; // pixels, or negative when some pen has no bound
    std::vector<std::uint8_t> m_full;
    std::vector<std::int32_t> m_fullSums; // (m_tilesX + 1) by (m_tilesY + 1)
    std::size_t m_covered = 0;
};
