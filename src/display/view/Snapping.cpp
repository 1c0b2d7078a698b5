/*
 * Finds the snap point or intersection nearest to p by going through the whole entity list. Both
 * searches measure from a copy of the starting point, because p is overwritten with each better
 * candidate. If nothing is found, p keeps its value and kNoSnapDistance is returned.
 */
#include "display/view/Snapping.h"

#include "display/view/InputState.h"
#include "document/EntityList.h"
#include "model/geometry/Geometry.h"
#include "model/geometry/PointList.h"

double NearestObjectSnapByScan(const CEntityList& entities, CPoint2D& p) {
    const CPoint2D from = p;
    double best = kNoSnapDistance;
    for (const CEntity* e : entities) {
        if (!e->IsDrawable())
            continue;
        CPoint2D candidate;
        const double d = e->NearestSnapPoint(from, candidate);
        // Strictly less, so of equally near points the one earliest in the list stays.
        if (d < best) {
            best = d;
            p = candidate;
        }
    }
    return best;
}

namespace {
void KeepNearest(const CPointList& points, const CPoint2D& from, double& best, CPoint2D& p) {
    for (const CPoint2D& q : points) {
        const double d = Distance(from, q);
        if (d < best) {
            best = d;
            p = q;
        }
    }
}
} // namespace

double NearestIntersectionByScan(const CEntityList& entities, CPoint2D& p) {
    const CPoint2D from = p;
    double best = kNoSnapDistance;
    for (auto a = entities.begin(); a != entities.end(); ++a) {
        const CEntity* first = *a;
        if (!first->IsDrawable())
            continue;
        CPointList points;
        first->SelfIntersect(points);
        // Starting behind a tests each pair once: three entities give 1-2, 1-3 and 2-3.
        auto b = a;
        for (++b; b != entities.end(); ++b)
            if ((*b)->IsDrawable())
                first->Intersect(**b, points);
        KeepNearest(points, from, best, p);
    }
    return best;
}
