#include "drawing/model/EntityDrawing.h"

#include "drawing/document/DrawingSettings.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Linetype.h"
#include "gdi/DC.h"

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

void DrawTessellated(CRenderContext& rc, const std::vector<POINT>& points, bool fill) {
    if (points.empty())
        return;
    const int n = static_cast<int>(points.size());
    if (fill)
        rc.dc->Polygon(points.data(), n);
    else
        rc.dc->Polyline(points.data(), n);
}

double WorldPerPixel(const CRenderContext& rc) {
    return rc.unitsPerPixel;
}

CBox2D DashWindow(const CRenderContext& rc, double width) {
    // Two pixels more than the pen for the rounding of pixel centres.
    const double margin = (rc.penWidthPixels + 2) * rc.unitsPerPixel + std::fabs(width) / 2;
    return rc.VisibleWorld().Inflated(margin);
}

bool DrawEndlessArcStretches(CRenderContext& rc, CLinetype& lt, double scale,
                             const CPoint2D& centre, double radius, double ratio, double rotation,
                             double start, double end) {
    if (rc.page || !lt.Endless(scale / radius))
        return false;
    // The one endless dash, as WalkDashes gives it.
    const double sweep = end - start;
    return rc.DrawThinArcStretches(centre, radius, start + 0.0, start + sweep, rotation, ratio);
}
