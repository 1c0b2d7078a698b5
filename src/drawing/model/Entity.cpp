/*
 * Provides what entities share: properties taken from the drawing settings, the rendering sequence
 * and the filtering of intersection points. Render resolves colour, linetype and lineweight, then
 * either puts down a single dot or calls the entity's own Draw. RenderDirect prepares a context on
 * a window and calls Render, and FlipHighlight runs it twice in XOR mode.
 */
#include "drawing/model/Entity.h"

#include "drawing/document/DrawingSettings.h"
#include "drawing/model/DrawnProperties.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "drawing/tables/Palette.h"
#include "gdi/DC.h"
#include "gdi/Wnd.h"

#include <algorithm>
#include <cmath>

CEntity::CEntity(const CDrawingSettings& s)
    : lineweight(s.currentLineweight), layer(s.currentLayer), linetype(s.currentLinetype) {
    SetColor(s.currentColor);
}

int CEntity::ApplyCurrentProperties(const CDrawingSettings& s) {
    SetColor(s.currentColor);
    linetype = s.currentLinetype;
    lineweight = s.currentLineweight;
    layer = s.currentLayer;
    return 1;
}

// Selection and validity travel with the properties, so a copy of a selected entity is selected
// too.
void CEntity::CopyCommonFields(const CEntity& o) {
    lineweight = o.lineweight;
    layer = o.layer;
    selected = o.selected;
    valid = o.valid;
    rgb = o.rgb;
    colorIndex = o.colorIndex;
    linetype = o.linetype;
}

void CEntity::CopyProperties(const CEntity& other) {
    CopyCommonFields(other);
}

CEntity& CEntity::CopyFrom(const CEntity& other) {
    CopyCommonFields(other);
    return *this;
}

void CEntity::SetColor(std::int16_t index) {
    colorIndex = index;
    // Negative indexes are not looked up in the palette.
    rgb = index < 0 ? 0xFFFFFF : ColorIndexToRGB(index);
}

bool CEntity::IsDrawable() const {
    return !layer || !layer->IsFrozen();
}

// Leaves the output point untouched, so callers must check for kNoDistance before using it.
double CEntity::NearestPoint(const CPoint2D&, CPoint2D&) const {
    return kNoDistance;
}

double CEntity::NearestSnapPoint(const CPoint2D&, CPoint2D& out) const {
    out = CPoint2D(0, 0);
    return kNoDistance;
}

bool CEntity::HasFiniteValues() const {
    return std::isfinite(lineweight);
}

// Returns 0 only when the abort callback does. Skipped entities return 1, so that a caller can go
// on to the next.
int CEntity::Render(CRenderContext& rc) {
    if (!valid)
        return 1;
    if (rc.abortCallback && rc.abortCallback(rc.callbackData) == 0)
        return 0;
    if (!IsDrawable() || !HasFiniteValues())
        return 1;
    CRenderSink& sink = rc.Sink();
    const double lineweight = DrawnLineweight(*this, rc.currentInsert);
    rc.penWidthPixels = sink.PenPixels(lineweight);

    CLinetype* lt = DrawnLinetype(*this, rc.currentInsert);
    // A scaled gap of 3 units at 2.5 units per pixel is 1.2 pixels, so the linetype is replaced.
    const double scale = rc.settings ? rc.settings->linetypeScale : 1.0;
    // Gaps shorter than about a pixel and a half would not show.
    if (lt->ScaledMaxGap(scale) / rc.unitsPerPixel < 1.41)
        lt = LinetypeDcl();
    const bool marked = selected && sink.ShowsSelection();
    // This comes after the gap test so that the selection linetype survives zooming out. Wide pens
    // and areas keep their linetype and are marked only through the pen given to the sink.
    if (marked && rc.penWidthPixels < 2 && !IsAreaAt(rc.unitsPerPixel))
        lt = rc.SelectionLinetype();
    rc.drawLinetype = lt;

    const COLORREF color =
        DrawnColor(*this, rc.currentInsert, rc.backgroundColor, rc.ropMode == R2_XORPEN);
    sink.BeginEntity(CEntityPen{color, lineweight, marked});
    // Zoomed out, most of a large drawing lies within single pixels: the
    // pixel is what the entity would draw there, give or take its rounding.
    if (const CBox2D box = PixelBox(); !rc.keepsEveryDetail && sink.OnePixelHolds(box))
        sink.Dot(CPoint2D((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2));
    else
        Draw(rc);
    sink.EndEntity();
    return 1;
}

void CEntity::RenderDirect(CWnd* view, CDrawingSettings* settings, int rop, AbortCallback callback,
                           void* data) {
    if (!valid || !view)
        return;
    CDC* dc = view->GetDC();
    if (!dc)
        return;
    CRenderContext rc;
    rc.Init(dc, view->GetClientRect(), settings, callback, data);
    rc.ClipToWorkingArea(view->GetWorkingArea());
    // Both settings are needed: the context's mode tells Render to choose an XOR colour, and the
    // device's mode makes the drawing combine that way.
    rc.ropMode = rop;
    dc->SetROP2(rop);
    Render(rc);
    view->ReleaseDC(dc);
}

// Drawing the same pixels twice in XOR restores them, so the first pass removes the present look
// and the second puts down the opposite one. The selected flag ends as it began; changing it is
// left to the caller.
void CEntity::FlipHighlight(CWnd* view, CDrawingSettings* settings, AbortCallback callback,
                            void* data) {
    RenderDirect(view, settings, R2_XORPEN, callback, data);
    selected = !selected;
    RenderDirect(view, settings, R2_XORPEN, callback, data);
    selected = !selected;
}

int CEntity::Crossings(const CEntity& other, CPointList& out) const {
    return Crossings(other, GetSnapExtents(), other.GetSnapExtents(), out);
}

int CEntity::Crossings(const CEntity& other, const CBox2D& mine, const CBox2D& theirs,
                       CPointList& out) const {
    CPointList found;
    Intersect(other, found);
    // A curve mapped through a far centre can round a segment onto a point of
    // neither entity; the index finds a crossing's partners by their boxes.
    int kept = 0;
    for (const CPoint2D& p : found) {
        // The tolerance grows with the coordinates, as their rounding does: 1e-6 at a coordinate
        // of 1e6, and never below 1e-12 near the origin.
        const double slack = 1e-12 * std::max({1.0, std::abs(p.x), std::abs(p.y)});
        if (mine.Inflated(slack).Contains(p) && theirs.Inflated(slack).Contains(p)) {
            out.AddTail(p);
            ++kept;
        }
    }
    // Counts only the points appended to out, not what Intersect reported.
    return kept;
}
