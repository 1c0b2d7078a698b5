#include "drawing/document/BoxSelection.h"

#include "drawing/document/KorvexCADDoc.h"
#include "drawing/document/index/SpatialIndex.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/Layer.h"
#include "geometry/PointList.h"

#include <algorithm>

bool IsSelectable(const CEntity& e) {
    return e.IsDrawable() && !(e.layer && e.layer->IsLocked());
}

namespace {
// Liang-Barsky: whether the segment a-b meets the box.
bool SegmentMeetsBox(const CPoint2D& a, const CPoint2D& b, const CBox2D& box) {
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.minX, box.maxX - a.x, a.y - box.minY, box.maxY - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// An entity whose drawn box meets the box but does not lie inside it: a line
// by its segment, a curve by whether an edge of the box cuts it; the other
// kinds (texts, solids, inserts, polylines) by their drawn box, which is what
// the eye takes them for.
bool Crosses(const CEntity& e, const CKorvexCADDoc& doc, const CBox2D& box) {
    if (const CLineEntity* line = e.AsLine())
        return SegmentMeetsBox(line->start, line->end, box);
    if (!e.AsArc() && !e.AsCircle())
        return true;
    const CPoint2D corners[4] = {
        {box.minX, box.minY}, {box.maxX, box.minY}, {box.maxX, box.maxY}, {box.minX, box.maxY}};
    for (int i = 0; i < 4; ++i) {
        const CLineEntity edge(doc.m_settings, corners[i], corners[(i + 1) % 4]);
        CPointList points;
        if (e.IntersectWithLine(edge, points) > 0 || !points.IsEmpty())
            return true;
    }
    return false;
}
} // namespace

void FindInBox(const CKorvexCADDoc& doc, const CBox2D& box, BoxMode mode,
               std::vector<CEntity*>& out) {
    out.clear();
    if (box.IsEmpty() || !box.IsFinite())
        return;
    std::vector<CEntity*> candidates;
    doc.GetSpatialIndex().FindDrawn(box, candidates);
    for (CEntity* e : candidates) {
        if (!IsSelectable(*e))
            continue;
        const CBox2D drawn = e->GetExtents();
        if (drawn.IsEmpty() || !drawn.IsFinite())
            continue;
        if (box.Contains(drawn) || (mode == BoxMode::crossing && Crosses(*e, doc, box)))
            out.push_back(e);
    }
}
