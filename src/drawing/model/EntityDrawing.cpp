#include "drawing/model/EntityDrawing.h"

#include "drawing/document/DrawingSettings.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Linetype.h"
#include "geometry/Geometry.h"

#include <cmath>

CLinetype& DrawLinetype(const CRenderContext& rc) {
    return rc.drawLinetype ? *rc.drawLinetype : *LinetypeContinuous();
}

double LinetypeScale(const CRenderContext& rc) {
    const double scale = rc.settings ? rc.settings->linetypeScale : 1.0;
    // The selection dashes are sized for a scale of 1 when the drawing's is 0;
    // walked at 0 they would run together into one endless dash.
    if (scale == 0 && rc.IsSelectionLinetype(rc.drawLinetype))
        return 1.0;
    return scale;
}

double WorldPerPixel(const CRenderContext& rc) {
    return rc.unitsPerPixel;
}

CBox2D DashWindow(const CRenderContext& rc, double width) {
    // Two pixels more than the pen for the rounding of pixel centres.
    const double margin = (rc.penWidthPixels + 2) * rc.unitsPerPixel + std::fabs(width) / 2;
    return rc.VisibleWorld().Inflated(margin);
}

void DrawDashedLine(CRenderContext& rc, const CPoint2D& start, const CPoint2D& end) {
    const double length = Distance(start, end);
    const double angle = AngleOf(start, end);
    const double c = std::cos(angle), s = std::sin(angle);
    CRenderSink& sink = rc.Sink();
    WalkVisibleDashes(rc, DrawLinetype(rc), LinetypeScale(rc), start, end, length, 0.0,
                      [&](double from, double to) {
                          const CPoint2D a(start.x + from * c, start.y + from * s);
                          const double piece = to >= length ? Distance(a, end) : to - from;
                          sink.Segment(a, c, s, piece);
                      });
}

void DrawDashedArc(CRenderContext& rc, const CArcShape& arc, double start, double end) {
    if (arc.radius == 0)
        return;
    CLinetype& lt = DrawLinetype(rc);
    const double scale = LinetypeScale(rc);
    CRenderSink& sink = rc.Sink();
    // The one endless dash, as WalkDashes gives it, where the sink can draw
    // just what of it shows.
    if (lt.Endless(scale / arc.radius) &&
        sink.ThinArcInView(arc, start + 0.0, start + (end - start)))
        return;
    WalkVisibleArcDashes(rc, lt, scale, arc.centre, arc.radius, arc.ratio, arc.rotation, start, end,
                         0.0,
                         [&](double from, double to) { sink.Arc(arc, start + from, start + to); });
}
