/*
 * Turns entities into chains of curves and back, and reflects entities in a line. Going out, a
 * polyline is walked segment by segment, and since its arcs store their angles without a direction
 * of travel, each one gets its direction from its neighbours. Coming back, the angles are put in
 * ascending order again and the widths follow them. Mirroring works in place and does not go
 * through chains: points and frames are reflected directly, and kinds without such a rule get a
 * flip between two rotations.
 */
#include "drawing/model/EntityCurves.h"

#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EllipticalArcEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/text/TextEntity.h"
#include "geometry/Geometry.h"

#include <cmath>
#include <utility>

namespace {
CCurve2D ArcCurve(const CArcEntity& arc) {
    return CCurve2D::EllipticalArc(arc.centre, arc.radius, arc.ratio, arc.rotation, arc.startAngle,
                                   arc.endAngle);
}

// The ends a piece of the polyline offers to its neighbour.
void Ends(const CEntity& e, CPoint2D& s, CPoint2D& t) {
    // For an entity that is neither a line nor an arc, s and t keep the values the caller gave
    // them.
    if (const CLineEntity* line = e.AsLine()) {
        s = line->start;
        t = line->end;
    } else if (const CArcEntity* arc = e.AsArc()) {
        s = arc->StartPoint();
        t = arc->EndPoint();
    }
}

double Nearer(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b) {
    return std::min(Distance(p, a), Distance(p, b));
}

bool PolylineChain(const CPolylineEntity& poly, CCurveChain& out) {
    out = CCurveChain();
    out.closed = poly.closed;
    std::vector<const CEntity*> segments;
    for (const CEntity* e : poly.entities)
        segments.push_back(e);
    CPoint2D previousEnd;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const CEntity& e = *segments[i];
        if (const CPolylineSegment* seg = e.AsLineSegment()) {
            out.pieces.push_back(
                {CCurve2D::Segment(seg->start, seg->end), seg->startWidth, seg->endWidth});
        } else if (const CPolylineArcSegment* arc = e.AsArcSegment()) {
            const CPoint2D s = arc->StartPoint(), t = arc->EndPoint();
            // Walked from the end where the path arrives, or towards the
            // end where it goes on.
            bool forward = true;
            if (i > 0) {
                // With the path arriving at (4,0), an arc stored from (6,0) to (4,0) has distances
                // 2 and 0, so it is walked backwards. Equal distances keep the stored direction.
                forward = Distance(s, previousEnd) <= Distance(t, previousEnd);
            } else if (i + 1 < segments.size()) {
                // The first segment has no arrival point to compare with, so whichever of its ends
                // lies closer to the next segment becomes its exit. A lone segment stays forward.
                CPoint2D ns, nt;
                Ends(*segments[i + 1], ns, nt);
                forward = Nearer(t, ns, nt) <= Nearer(s, ns, nt);
            }
            const CCurve2D c = ArcCurve(*arc);
            if (forward)
                out.pieces.push_back({c, arc->startWidth, arc->endWidth});
            else
                out.pieces.push_back({c.Reversed(), arc->endWidth, arc->startWidth});
        } else {
            // Pieces gathered so far stay in out, so callers must go by the result and not by
            // whether the chain is empty.
            return false;
        }
        // Taken from the piece as walked, after a possible reversal, because the next arc is
        // oriented against this point.
        previousEnd = out.pieces.back().curve.End();
    }
    return !out.pieces.empty();
}

// Entity angles run counter-clockwise in the frame's circle space.
void SetArc(CArcEntity& arc, const CCurve2D& c) {
    arc.centre = c.centre;
    arc.radius = c.radius;
    arc.ratio = c.ratio;
    arc.rotation = c.rotation;
    // A curve walked from 2 down to 1 is stored as 1 to 2. The direction is lost here, so a caller
    // with widths has to reorder them itself.
    arc.startAngle = std::min(c.t0, c.t1);
    arc.endAngle = std::max(c.t0, c.t1);
    arc.NormalizeArc();
}

CEntity* PolylineFrom(const CEntity& like, const CCurveChain& chain) {
    auto* poly = new CPolylineEntity();
    poly->CopyProperties(like);
    poly->closed = chain.closed;
    for (const CChainPiece& p : chain.pieces) {
        CEntity* segment = nullptr;
        if (p.curve.IsSegment()) {
            auto* s = new CPolylineSegment();
            s->start = p.curve.a;
            s->end = p.curve.b;
            s->startWidth = p.startWidth;
            s->endWidth = p.endWidth;
            segment = s;
        } else {
            auto* s = new CPolylineArcSegment();
            SetArc(*s, p.curve);
            // A piece walked from 2 to 1 with widths 0.1 and 0.3 is stored from 1 to 2 with 0.3
            // first, which keeps each width at its own end of the arc.
            const bool forward = p.curve.t1 >= p.curve.t0;
            s->startWidth = forward ? p.startWidth : p.endWidth;
            s->endWidth = forward ? p.endWidth : p.startWidth;
            segment = s;
        }
        segment->CopyProperties(like);
        poly->AppendSegment(segment);
    }
    poly->CopyProperties(like);
    return poly;
}

// Frames turn by 2 theta - rho in a mirror, and their parameters change sign.
void MirrorFrame(CPoint2D& centre, double& rotation, double& t0, double& t1, const CPoint2D& a,
                 const CPoint2D& b) {
    // For a vertical mirror line theta is 90 degrees, so a frame turned by 30 ends at 150.
    // Parameters 1 to 2 become -2 to -1: negating alone would leave them descending, so they also
    // trade places.
    const double theta = AngleOf(a, b);
    centre = MirrorPoint(centre, a, b);
    rotation = 2 * theta - rotation;
    const double s = t0;
    t0 = -t1;
    t1 = -s;
}

void MirrorByTransforms(CEntity& e, const CPoint2D& a, const CPoint2D& b) {
    // Turning by -theta about a lays the mirror line horizontal, the y factor of -1 flips the
    // entity across it, and the last turn gives the line its direction back. All three steps need
    // the same base point a, or the result would be shifted.
    const double theta = AngleOf(a, b);
    e.Rotate(CRotation2D(a, -theta));
    e.Transform(CTransform2D(a, 1.0, -1.0));
    e.Rotate(CRotation2D(a, theta));
}
} // namespace

bool EntityChain(const CEntity& e, CCurveChain& out) {
    out = CCurveChain();
    switch (e.GetTypeCode()) {
    case kEntityLine: {
        const CLineEntity& line = *e.AsLine();
        out = CCurveChain(CCurve2D::Segment(line.start, line.end));
        return true;
    }
    case kEntityArc:
    case kEntityEllipticalArc:
        out = CCurveChain(ArcCurve(*e.AsArc()));
        return true;
    case kEntityEllipse: {
        const CEllipseEntity& el = *e.AsCircle();
        out = CCurveChain(
            CCurve2D::EllipticalArc(el.centre, el.radius, el.ratio, el.rotation, 0, kTwoPi), true);
        return true;
    }
    case kEntityPolyline:
        return PolylineChain(static_cast<const CPolylineEntity&>(e), out);
    default:
        return false;
    }
}

CEntity* EntityFromChain(const CEntity& like, const CCurveChain& chain) {
    if (chain.IsEmpty())
        return nullptr;
    // A single piece taken from a polyline stays a polyline, the one result here that carries the
    // piece's widths.
    if (like.GetTypeCode() == kEntityPolyline || chain.pieces.size() > 1)
        return PolylineFrom(like, chain);
    const CCurve2D& c = chain.pieces.front().curve;
    CEntity* e = nullptr;
    if (c.IsSegment()) {
        auto* line = new CLineEntity();
        line->start = c.a;
        line->end = c.b;
        e = line;
    } else if (c.IsClosed()) {
        auto* el = new CEllipseEntity();
        el->centre = c.centre;
        el->radius = c.radius;
        el->ratio = c.ratio;
        el->rotation = c.rotation;
        e = el;
    } else {
        const int kind = like.GetTypeCode();
        // Part of a circle becomes a plain arc and part of a true ellipse an elliptical one, while
        // part of an elliptical arc keeps its kind even when its frame is circular.
        const bool elliptical =
            kind == kEntityEllipticalArc || (kind == kEntityEllipse && !c.IsCircular());
        CArcEntity* arc = elliptical ? new CEllipticalArcEntity() : new CArcEntity();
        SetArc(*arc, c);
        e = arc;
    }
    e->CopyProperties(like);
    e->selected = false;
    return e;
}

void MirrorEntity(CEntity& e, const CPoint2D& a, const CPoint2D& b, bool keepTextReadable) {
    switch (e.GetTypeCode()) {
    case kEntityLine:
    case kEntityPolylineSegment: {
        CLineEntity& line = *e.AsLine();
        line.start = MirrorPoint(line.start, a, b);
        line.end = MirrorPoint(line.end, a, b);
        return;
    }
    case kEntityArc:
    case kEntityEllipticalArc:
    case kEntityPolylineArcSegment: {
        CArcEntity& arc = *e.AsArc();
        MirrorFrame(arc.centre, arc.rotation, arc.startAngle, arc.endAngle, a, b);
        arc.NormalizeArc();
        // The start width belongs to the start angle, which is now the end.
        if (CPolylineArcSegment* seg = arc.AsArcSegment())
            std::swap(seg->startWidth, seg->endWidth);
        return;
    }
    case kEntityEllipse: {
        CEllipseEntity& el = *e.AsCircle();
        // A full ellipse has no ends to track, so the mirrored parameters are dropped and just the
        // centre and rotation change.
        double t0 = 0, t1 = 0;
        MirrorFrame(el.centre, el.rotation, t0, t1, a, b);
        return;
    }
    case kEntityPolyline: {
        auto& poly = static_cast<CPolylineEntity&>(e);
        for (CEntity* s : poly.entities)
            MirrorEntity(*s, a, b, keepTextReadable);
        poly.insertionPoint = MirrorPoint(poly.insertionPoint, a, b);
        // Comes last, once the segments and the insertion point have reached their reflected
        // places.
        poly.RebuildJoints();
        return;
    }
    case kEntitySolid: {
        CSolidEntity& solid = *e.AsSolid();
        for (CPoint2D& p : solid.corners)
            p = MirrorPoint(p, a, b);
        return;
    }
    case kEntityText:
        if (keepTextReadable) {
            CTextEntity& text = *e.AsText();
            // An insertion point at (2,1) reflected in the x axis goes to (2,-1), so the whole
            // text shifts by (0,-2) and is neither turned nor flipped.
            e.Translate(MirrorPoint(text.insertionPoint, a, b) - text.insertionPoint);
            return;
        }
        MirrorByTransforms(e, a, b);
        return;
    default:
        MirrorByTransforms(e, a, b);
        return;
    }
}
