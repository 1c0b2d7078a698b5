/*
 * Gives the importer its polylines: outlines from vertex lists, and spline curves broken into
 * short straight pieces. LwPolylineVertices turns an LWPOLYLINE's pairs into vertices mapped from
 * the record's plane, while Spline tessellates a curve into vertices of its own and hands them to
 * Polyline. Polyline turns neighbouring vertices into line and arc segments and returns an entity
 * the caller owns, or null when the numbers make none. Pairs are read in file order, because a
 * group such as a width or a y belongs to the vertex begun last.
 */
#include "persistence/DxfImporter.h"

#include "drawing/model/ArcEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "geometry/BSpline.h"
#include "persistence/DxfPlane.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kvx::dxfimport {

CEntity* CImporter::Polyline(const std::vector<Vertex>& vertices, bool closed, const Props& p) {
    std::vector<Vertex> v;
    v.reserve(vertices.size());
    for (const Vertex& x : vertices) {
        // One number that is not finite refuses the whole polyline, since leaving out just that
        // vertex would join its neighbours by a segment the file does not have.
        if (!Finite(x.p) || !std::isfinite(x.startWidth) || !std::isfinite(x.endWidth) ||
            !std::isfinite(x.bulge))
            return nullptr;
        v.push_back(x);
    }
    if (v.size() < 2)
        return nullptr;
    auto poly = std::make_unique<CPolylineEntity>(m_blank);
    Apply(*poly, p);
    // A closed list has one more segment, from the last vertex back to the first: four vertices
    // give four segments closed and three open. The modulo below does the wrapping.
    const size_t n = closed ? v.size() : v.size() - 1;
    for (size_t i = 0; i < n; ++i) {
        const Vertex& a = v[i];
        const CPoint2D b = v[(i + 1) % v.size()].p;
        // Coinciding neighbours have no direction and no chord, so they make no segment, whatever
        // their bulge.
        if (a.p.x == b.x && a.p.y == b.y)
            continue;
        CEntity* segment = nullptr;
        if (std::fabs(a.bulge) > 1e-12) {
            const CPoint2D m((a.p.x + b.x) / 2, (a.p.y + b.y) / 2);
            // A bulge is the arc's height over half its chord, so the middle point lies off the
            // chord's middle by the chord turned a quarter, times bulge / 2. From (0,0) to (2,0)
            // with bulge 1, k is 0.5 and mid is (1,-1): a counter-clockwise half circle.
            const double k = std::clamp(a.bulge, -1e6, 1e6) / 2;
            const CPoint2D mid(m.x + (b.y - a.p.y) * k, m.y - (b.x - a.p.x) * k);
            auto* arc = new CPolylineArcSegment(m_blank, a.p, mid, b, a.startWidth, a.endWidth,
                                                CArcEntity::kThroughThreePoints);
            // Widths follow the arc's angles: a clockwise bulge starts at b.
            const CPoint2D s = arc->StartPoint();
            // The nearer end decides rather than equality, so rounding in the arc's own start
            // point does not matter.
            if (std::hypot(s.x - a.p.x, s.y - a.p.y) > std::hypot(s.x - b.x, s.y - b.y))
                std::swap(arc->startWidth, arc->endWidth);
            segment = arc;
        } else {
            auto* line = new CPolylineSegment(m_blank, a.p, b);
            line->startWidth = a.startWidth;
            line->endWidth = a.endWidth;
            segment = line;
        }
        Apply(*segment, p);
        // Joined once below: AppendSegment would join every segment again for
        // each one added, in time growing with the square of the vertices.
        poly->entities.AddTail(segment);
    }
    // Reached with an empty list when every vertex lies on the same point.
    if (poly->entities.IsEmpty())
        return nullptr;
    // Where AppendSegment puts it.
    const CEntity* first = poly->entities.GetHead();
    if (const CPolylineSegment* line = first->AsLineSegment())
        poly->insertionPoint = line->start;
    else if (const CPolylineArcSegment* arc = first->AsArcSegment())
        poly->insertionPoint = arc->centre;
    poly->closed = closed;
    poly->RebuildJoints();
    return poly.release();
}

void LwPolylineVertices(const CRecord& r, std::vector<Vertex>& vertices) {
    const CPlane plane = CPlane::Of(r);
    // One elevation serves all the vertices; they carry no z of their own.
    const double elevation = r.Real(38);
    const double constant = r.Real(43);
    vertices.clear();
    // The vertex count (90) is not trusted: the vertices are what is there.
    for (const Pair& q : r.pairs) {
        switch (q.code) {
        case 10:
            // Group 10 begins a vertex, with the constant width on both ends until its own 40 or
            // 41 replaces it. With 43 at 2 and a later 40 of 5, the segment runs from width 5 to
            // width 2.
            vertices.push_back({});
            vertices.back().p.x = CRecord::RealOf(q);
            vertices.back().startWidth = vertices.back().endWidth = constant;
            break;
        case 20:
            // A group that comes before the first 10 has no vertex to go to and is passed over;
            // back() on an empty vector is undefined.
            if (!vertices.empty())
                vertices.back().p.y = CRecord::RealOf(q);
            break;
        case 40:
            if (!vertices.empty())
                vertices.back().startWidth = CRecord::RealOf(q);
            break;
        case 41:
            if (!vertices.empty())
                vertices.back().endWidth = CRecord::RealOf(q);
            break;
        case 42:
            if (!vertices.empty())
                vertices.back().bulge = CRecord::RealOf(q);
            break;
        default:
            break;
        }
    }
    // The cross product of the mapped axes is negative when the plane is seen from behind, as with
    // (-1,0) and (0,1). Counter-clockwise arcs then turn clockwise on the page, so each bulge
    // changes sign.
    const CPoint2D ex = plane.MapVector(CPoint2D(1, 0)), ey = plane.MapVector(CPoint2D(0, 1));
    const bool mirrored = ex.x * ey.y - ex.y * ey.x < 0;
    for (Vertex& v : vertices) {
        v.p = plane.Map(v.p, elevation);
        if (mirrored)
            v.bulge = -v.bulge;
    }
}

CEntity* CImporter::Spline(const CRecord& r, const Props& p) {
    CBSpline spline;
    spline.degree = static_cast<int>(r.Int(71, 3));
    std::vector<CPoint2D> fit;
    std::optional<CPoint2D> startTangent, endTangent;
    for (const Pair& q : r.pairs) {
        if (q.code == 40)
            spline.knots.push_back(CRecord::RealOf(q));
        else if (q.code == 41)
            spline.weights.push_back(CRecord::RealOf(q));
        else if (q.code == 10)
            spline.control.emplace_back(CRecord::RealOf(q), 0.0);
        else if (q.code == 20 && !spline.control.empty())
            spline.control.back().y = CRecord::RealOf(q);
        else if (q.code == 11)
            fit.emplace_back(CRecord::RealOf(q), 0.0);
        else if (q.code == 21 && !fit.empty())
            fit.back().y = CRecord::RealOf(q);
        else if (q.code == 12)
            startTangent = CPoint2D(CRecord::RealOf(q), 0.0);
        else if (q.code == 22 && startTangent)
            startTangent->y = CRecord::RealOf(q);
        else if (q.code == 13)
            endTangent = CPoint2D(CRecord::RealOf(q), 0.0);
        else if (q.code == 23 && endTangent)
            endTangent->y = CRecord::RealOf(q);
    }
    // Weights go with control points by index, so three weights for four points cannot be matched;
    // the curve is then taken as unweighted.
    if (spline.weights.size() != spline.control.size())
        spline.weights.clear();
    // The limits on degree and points stand before IsValid, which therefore runs only on curves
    // within them.
    const bool usable = spline.degree >= 1 && spline.degree <= kMaxSplineDegree &&
                        spline.control.size() <= kMaxSplinePoints && spline.IsValid();
    if (!usable) {
        // Only fit points: the cubic through them.
        if (fit.size() < 2 || fit.size() > kMaxSplinePoints)
            return nullptr;
        std::optional<CBSpline> through = CBSpline::Interpolate(fit, startTangent, endTangent);
        if (!through)
            return nullptr;
        spline = std::move(*through);
    }
    // The tolerance follows the size of the control points' box, so small and large curves get
    // like detail: a box of 30 by 40 has a diagonal of 50 and a tolerance of 0.05.
    CBox2D box;
    for (const CPoint2D& c : spline.control)
        box.Extend(c);
    const double tolerance = std::hypot(box.Width(), box.Height()) / 1000;
    if (!std::isfinite(tolerance))
        return nullptr;
    std::vector<Vertex> out;
    for (const CPoint2D& q : spline.Tessellate(tolerance, kMaxSplinePoints)) {
        Vertex v;
        v.p = q;
        out.push_back(v);
    }
    // Bit 1 closes the polyline only where the ends lie apart; a curve that already returns to its
    // first point needs no closing segment. Two points closed would just run back over the same
    // line.
    const bool closed =
        (r.Int(70) & 1) != 0 && out.size() > 2 &&
        std::hypot(out.front().p.x - out.back().p.x, out.front().p.y - out.back().p.y) > 0;
    return Polyline(out, closed, p);
}

} // namespace kvx::dxfimport
