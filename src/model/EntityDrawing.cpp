#include "model/EntityDrawing.h"

#include "display/render/RenderContext.h"
#include "document/DrawingSettings.h"
#include "platform/gdi/DC.h"
#include "tables/Linetype.h"

CLinetype& DrawLinetype(const CRenderContext& rc) {
    return rc.drawLinetype ? *rc.drawLinetype : *LinetypeContinuous();
}

double LinetypeScale(const CRenderContext& rc) {
    return rc.settings ? rc.settings->linetypeScale : 1.0;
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
