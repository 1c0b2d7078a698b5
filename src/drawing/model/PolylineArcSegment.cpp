/*
 * Gives an arc a width at each end and makes drawing, distance and extents follow the resulting
 * band. Widths are measured in the space where the arc is still a circle, before its ratio and
 * rotation are applied, and CEllipseFrame converts between that space and the world. Drawing,
 * distance and extents limit the widths to the diameter with the same formula, so they must be
 * changed together; the stored widths stay as they are.
 */
#include "drawing/model/PolylineArcSegment.h"

#include "core/Archive.h"
#include "drawing/model/EntityDrawing.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Linetype.h"
#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

CPolylineArcSegment::CPolylineArcSegment(const CDrawingSettings& s, const CPoint2D& p1,
                                         const CPoint2D& p2, const CPoint2D& p3, double w0,
                                         double w1, int mode)
    : CArcEntity(s, p1, p2, p3, mode), startWidth(w0), endWidth(w1) {}

bool CPolylineArcSegment::IsAreaAt(double u) const {
    return WidthsShowAsArea(startWidth, endWidth, u);
}

CEntity& CPolylineArcSegment::CopyFrom(const CEntity& other) {
    // Other entities, plain arcs included, leave the segment unchanged.
    if (const CPolylineArcSegment* seg = other.AsArcSegment()) {
        CopyArc(*seg);
        startWidth = seg->startWidth;
        endWidth = seg->endWidth;
    }
    return *this;
}

void CPolylineArcSegment::Transform(const CTransform2D& t) {
    if (t.sx == t.sy || radius == 0) {
        TransformArc(t);
        return;
    }
    // The widths are measured again across the transformed end caps.
    const CEllipseFrame old = Frame();
    // Finds the two corners of one end cap in the world and moves them by t. A radius of 10 and a
    // width of 2 give corners at radii 11 and 9, flattened by the ratio and then turned about the
    // old centre.
    auto cap = [&](double angle, double width, CPoint2D out[2]) {
        for (int side = 0; side < 2; ++side) {
            const double r = radius + (side ? -width : width) / 2;
            CPoint2D p(centre.x + r * std::cos(angle), centre.y + r * ratio * std::sin(angle));
            CRotation2D(old.centre, old.rotation).Apply(p);
            t.Apply(p);
            out[side] = p;
        }
    };
    CPoint2D atStart[2], atEnd[2];
    // Both caps must be taken before TransformArc, which changes the arc's fields that cap reads.
    cap(startAngle, startWidth, atStart);
    cap(endAngle, endWidth, atEnd);
    const bool mirrored = TransformArc(t);
    const CEllipseFrame now = Frame();
    // Going back to the new circle space gives the width in the units the field is kept in:
    // corners that land at radii 12 and 9 on one ray mean a width of 3.
    startWidth = Distance(now.ToCircle(atStart[0]), now.ToCircle(atStart[1]));
    endWidth = Distance(now.ToCircle(atEnd[0]), now.ToCircle(atEnd[1]));
    // A mirror exchanged the angles; the widths go with their ends so that a
    // taper keeps its direction along the path.
    if (mirrored)
        std::swap(startWidth, endWidth);
    NormalizeArc();
}

int CPolylineArcSegment::Load(CArchive& ar) {
    // The arc's fields come first and the widths follow, as in Store.
    CArcEntity::Load(ar);
    startWidth = ar.ReadF64();
    endWidth = ar.ReadF64();
    return 1;
}

int CPolylineArcSegment::Store(CArchive& ar) {
    CArcEntity::Store(ar);
    ar << startWidth << endWidth;
    return 1;
}

void CPolylineArcSegment::Draw(CRenderContext& rc) {
    if (radius == 0)
        return;
    // A band wider than the diameter would fold over the centre.
    const double w0 = std::min(startWidth, 2 * radius);
    const double w1 = std::min(endWidth, 2 * radius);
    // The change of width per unit of angle: from 1 to 3 over a sweep of 2, k is 1.
    const double k = (w1 - w0) / (endAngle - startAngle);
    const CArcShape arc{centre, radius, ratio, rotation};
    CRenderSink& sink = rc.Sink();
    WalkVisibleArcDashes(rc, DrawLinetype(rc), LinetypeScale(rc), centre, radius, ratio, rotation,
                         startAngle, endAngle, std::max(w0, w1), [&](double from, double to) {
                             // The walk gives offsets from startAngle. The width at offset 0.5,
                             // with w0 = 1 and k = 1, is thus 1.5, and the taper runs on through
                             // the gaps instead of starting anew at each dash.
                             const double a = startAngle + from, b = startAngle + to;
                             if (w0 != 0 || w1 != 0)
                                 sink.WideArc(arc, a, b, w0 + k * from, w0 + k * to);
                             else
                                 sink.Arc(arc, a, b);
                         });
}

double CPolylineArcSegment::NearestPoint(const CPoint2D& p, CPoint2D& out) const {
    // The centre line sets the distance to beat; edges and caps replace it only when strictly
    // nearer. A point inside the band therefore gets its distance to the nearest of these lines,
    // not zero.
    double best = CArcEntity::NearestPoint(p, out);
    if (startWidth == 0 && endWidth == 0)
        return best;
    const double w0 = std::min(startWidth, 2 * radius);
    const double w1 = std::min(endWidth, 2 * radius);
    const CEllipseFrame f = Frame();
    // Takes a radius and an angle in circle space and returns the world point.
    auto circlePoint = [&](double r, double a) {
        return f.FromCircle(CPoint2D(centre.x + r * std::cos(a), centre.y + r * std::sin(a)));
    };
    auto tryPoint = [&](const CPoint2D& q) {
        const double d = Distance(q, p);
        if (d < best) {
            best = d;
            out = q;
        }
    };
    // The band ends in a straight cut across the path, so a cap is treated as a segment from the
    // inner to the outer corner.
    auto tryCap = [&](double angle, double w) {
        CPoint2D q;
        NearestPointOnSegment(circlePoint(radius - w / 2, angle),
                              circlePoint(radius + w / 2, angle), p, q);
        tryPoint(q);
    };

    const double sweep = endAngle - startAngle;
    const double a = AngleOf(centre, f.ToCircle(p));
    // Offset of p's angle from the start, brought up by one turn when negative: a start of 5 and
    // an angle of 1 give -4, which becomes about 2.28.
    double rel = a - startAngle;
    if (rel < 0)
        rel += kTwoPi;
    // The side edges exist only within the sweep. Halfway along a taper from 2 to 4 the width is
    // 3, so at radius 10 the edge points lie at radii 11.5 and 8.5.
    if (rel <= sweep) {
        const double w = w0 + (w1 - w0) * rel / sweep;
        tryPoint(circlePoint(radius + w / 2, a));
        tryPoint(circlePoint(radius - w / 2, a));
    }
    // An end of zero width has no cap; its point already belongs to the centre line.
    if (startWidth != 0)
        tryCap(startAngle, w0);
    if (endWidth != 0)
        tryCap(endAngle, w1);
    return best;
}

CBox2D CPolylineArcSegment::GetExtents() const {
    CBox2D box = CArcEntity::GetExtents();
    // A width that is not finite makes the whole box empty, since no edge could be placed.
    if (box.IsEmpty() || !std::isfinite(startWidth) || !std::isfinite(endWidth))
        return CBox2D();
    if (startWidth == 0 && endWidth == 0)
        return box;
    // The widths as Draw clamps them; the inner edge then never passes the centre.
    const double w0 = std::min(startWidth, 2 * radius);
    const double w1 = std::min(endWidth, 2 * radius);
    const CEllipseFrame f = Frame();
    // The outer edge is added here and the inner one next. With radius 10 and a width of 30,
    // limited to 20, they lie at radii 20 and 0.
    ExtendByTaperedArc(box, f, startAngle, endAngle, radius + w0 / 2, radius + w1 / 2);
    ExtendByTaperedArc(box, f, startAngle, endAngle, std::max(0.0, radius - w0 / 2),
                       std::max(0.0, radius - w1 / 2));
    return box.IsFinite() ? box : CBox2D();
}

bool CPolylineArcSegment::HasFiniteValues() const {
    return CArcEntity::HasFiniteValues() && std::isfinite(startWidth) && std::isfinite(endWidth);
}
