#pragma once

#include "drawing/render/RenderSink.h"
#include "drawing/tables/Linetype.h"
#include "gdi/GdiTypes.h"
#include "geometry/Box2D.h"
#include "geometry/Point2D.h"
#include "geometry/Visibility.h"

#include <vector>

class CRenderContext;

// What an entity's Draw walks: the linetype Render resolved (solid when drawn
// outside a pass) and the drawing's linetype scale (1 for the selection dashes
// when the drawing's is 0).
CLinetype& DrawLinetype(const CRenderContext& rc);
double LinetypeScale(const CRenderContext& rc);

// The dashed paths: the linetype Render resolved walked along the line from
// start to end, or along the arc from parameter start to end, each dash that
// can show handed to the pass's sink as a piece.
void DrawDashedLine(CRenderContext& rc, const CPoint2D& start, const CPoint2D& end);
void DrawDashedArc(CRenderContext& rc, const CArcShape& arc, double start, double end);

// The world box a pass can show, widened by the pen and by half of width (a
// wide polyline's own width): dashes wholly outside it draw nothing.
CBox2D DashWindow(const CRenderContext& rc, double width);
double WorldPerPixel(const CRenderContext& rc);

// The dashes of the segment a-b that the pass can show, as distances along it.
template <class Visit>
void WalkVisibleDashes(const CRenderContext& rc, CLinetype& lt, double scale, const CPoint2D& a,
                       const CPoint2D& b, double length, double width, Visit visit) {
    if (lt.Endless(scale)) {
        lt.WalkDashes(scale, length, visit);
        return;
    }
    CSpan span;
    if (ClipSegmentToBox(a, b, DashWindow(rc, width), span))
        lt.WalkDashesIn(scale, length, span, WorldPerPixel(rc), visit);
}

// The same for an elliptical arc from start to end, as parameters relative
// to start; dash lengths are steps of the parameter along the major radius.
template <class Visit>
void WalkVisibleArcDashes(const CRenderContext& rc, CLinetype& lt, double scale,
                          const CPoint2D& centre, double radius, double ratio, double rotation,
                          double start, double end, double width, Visit visit) {
    const double sweep = end - start;
    if (lt.Endless(scale / radius)) {
        lt.WalkDashes(scale / radius, sweep, visit);
        return;
    }
    std::vector<CSpan> spans;
    VisibleEllipseSpans(centre, radius, ratio, rotation, start, end, DashWindow(rc, width), spans);
    for (const CSpan& span : spans)
        lt.WalkDashesIn(scale / radius, sweep, span, WorldPerPixel(rc) / radius, visit);
}
