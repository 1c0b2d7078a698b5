#include "display/Snapping.h"

#include "display/InputState.h"
#include "drawing/document/EntityList.h"
#include "drawing/document/index/SpatialIndex.h"
#include "geometry/Geometry.h"
#include "geometry/PointList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <unordered_set>
#include <vector>

double NearestObjectSnapByScan(const CEntityList& entities, CPoint2D& p, unsigned modes,
                               const CPoint2D* base, SnapMode* kind) {
    const CPoint2D from = p;
    double best = kNoSnapDistance;
    SnapMode caught = kSnapNone;
    for (const CEntity* e : entities) {
        if (!e->IsDrawable())
            continue;
        CSnapSearch search(from, modes, base);
        e->OfferSnapPoints(search);
        if (search.distance < best) {
            best = search.distance;
            p = search.point;
            caught = search.kind;
        }
    }
    if (kind)
        *kind = caught;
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
        auto b = a;
        for (++b; b != entities.end(); ++b)
            if ((*b)->IsDrawable())
                first->Crossings(**b, points);
        KeepNearest(points, from, best, p);
    }
    return best;
}

namespace {

// Box distances and the entities' own distances round apart by an ulp or
// so: a candidate is looked at while its box is within this much of the best.
double Reach(double best) {
    return best + std::abs(best) * 1e-12 + 1e-300;
}

// Visits the index's entries nearest box first, each once, in rings of
// growing radius, until visit returns false or the rings pass within.
template <class Visit>
void VisitNearestFirst(const CSpatialIndex& index, const CPoint2D& p, double within,
                       Visit&& visit) {
    const CBox2D bounds = index.GetBounds();
    if (bounds.IsEmpty())
        return;
    double last = 0;
    for (const CPoint2D corner :
         {CPoint2D(bounds.minX, bounds.minY), CPoint2D(bounds.minX, bounds.maxY),
          CPoint2D(bounds.maxX, bounds.minY), CPoint2D(bounds.maxX, bounds.maxY)})
        last = std::max(last, Distance(p, corner));
    last = std::min(Reach(last), Reach(within));
    // The first ring reaches the drawing and a little into it.
    double r = std::max(bounds.DistanceTo(p), std::max(bounds.Width(), bounds.Height()) / 512);
    if (!(r > 0))
        r = last;
    double visited = -1;
    std::vector<CSpatialIndex::Hit> hits;
    for (;;) {
        r = std::min(r, last);
        index.FindNear(p, r, hits);
        for (const CSpatialIndex::Hit& hit : hits)
            if (hit.distance > visited && !visit(hit))
                return;
        if (r >= last)
            return;
        visited = r;
        r *= 2;
    }
}

} // namespace

namespace {
// The scan's answer when it lies within, else p as it was.
template <class Scan>
double ScanWithin(Scan&& scan, const CEntityList& entities, CPoint2D& p, double within) {
    CPoint2D q = p;
    const double d = scan(entities, q);
    if (d > within)
        return kNoSnapDistance;
    p = q;
    return d;
}
} // namespace

double NearestObjectSnap(const CSpatialIndex& index, const CEntityList& entities, CPoint2D& p,
                         double within, unsigned modes, const CPoint2D* base, SnapMode* kind) {
    SnapMode caught = kSnapNone;
    if (kind)
        *kind = kSnapNone;
    if (index.HasUnbounded()) {
        const double d = ScanWithin(
            [&](const CEntityList& list, CPoint2D& q) {
                return NearestObjectSnapByScan(list, q, modes, base, &caught);
            },
            entities, p, within);
        if (kind && d < kNoSnapDistance)
            *kind = caught;
        return d;
    }
    const CPoint2D from = p;
    double best = kNoSnapDistance;
    const CEntity* bestEntity = nullptr;
    VisitNearestFirst(index, from, within, [&](const CSpatialIndex::Hit& hit) {
        if (hit.distance > Reach(std::min(best, within)))
            return false;
        const CEntity* e = hit.entity;
        if (!e->IsDrawable())
            return true;
        CSnapSearch search(from, modes, base);
        e->OfferSnapPoints(search);
        const double d = search.distance;
        const CPoint2D candidate = search.point;
        if (d > within)
            return true;
        // The first of equal distances in drawing order.
        if (d < best || (d == best && bestEntity && d < kNoSnapDistance &&
                         e->drawOrder < bestEntity->drawOrder)) {
            best = d;
            bestEntity = e;
            p = candidate;
            caught = search.kind;
        }
        return true;
    });
    if (kind)
        *kind = caught;
    return best;
}

double NearestIntersection(const CSpatialIndex& index, const CEntityList& entities, CPoint2D& p,
                           double within) {
    if (index.HasUnbounded())
        return ScanWithin(NearestIntersectionByScan, entities, p, within);
    const CPoint2D from = p;
    double best = kNoSnapDistance;
    // Where the scan would meet a point: the earlier entity, its own points
    // before its pairs, the later entity, the point's place in the list.
    using Key = std::tuple<std::uint64_t, int, std::uint64_t, int>;
    Key bestKey{};
    bool found = false;
    auto keep = [&](const CPointList& points, const Key& pairKey) {
        for (int i = 0; i < points.GetCount(); ++i) {
            const double d = Distance(from, points[i]);
            if (d > within)
                continue;
            Key key = pairKey;
            std::get<3>(key) = i;
            if (d < best || (found && d == best && key < bestKey)) {
                best = d;
                bestKey = key;
                found = true;
                p = points[i];
            }
        }
    };
    std::unordered_set<const CEntity*> done;
    std::vector<CEntity*> partners;
    VisitNearestFirst(index, from, within, [&](const CSpatialIndex::Hit& hit) {
        if (hit.distance > Reach(std::min(best, within)))
            return false;
        const CEntity* a = hit.entity;
        if (!a->IsDrawable())
            return true;
        CPointList own;
        a->SelfIntersect(own);
        keep(own, Key{a->drawOrder, 0, 0, 0});
        // A crossing lies in both boxes: only entities whose boxes meet a's
        // can cross it, and none nearer than the farther of the two boxes.
        const CBox2D aBox = a->GetSnapExtents();
        CBox2D box = aBox;
        const double margin = 1e-9 * std::max({1.0, std::abs(box.minX), std::abs(box.maxX),
                                               std::abs(box.minY), std::abs(box.maxY)});
        // And a crossing that counts lies near the point: in a dense drawing
        // this keeps the partners to those around the pointer.
        const double reach = Reach(std::min(best, within));
        if (reach < kNoSnapDistance) {
            box.minX = std::max(box.minX, from.x - reach);
            box.minY = std::max(box.minY, from.y - reach);
            box.maxX = std::min(box.maxX, from.x + reach);
            box.maxY = std::min(box.maxY, from.y + reach);
        }
        partners.clear();
        if (!box.IsEmpty())
            index.FindSnappable(box.Inflated(margin), partners);
        for (const CEntity* b : partners) {
            if (b == a || !b->IsDrawable() || done.count(b))
                continue;
            const CBox2D bBox = b->GetSnapExtents();
            if (bBox.DistanceTo(from) > Reach(std::min(best, within)))
                continue;
            const bool aFirst = a->drawOrder < b->drawOrder;
            const CEntity& first = aFirst ? *a : *b;
            const CEntity& second = aFirst ? *b : *a;
            CPointList crossings;
            first.Crossings(second, aFirst ? aBox : bBox, aFirst ? bBox : aBox, crossings);
            keep(crossings, Key{first.drawOrder, 1, second.drawOrder, 0});
        }
        done.insert(a);
        return true;
    });
    return best;
}
