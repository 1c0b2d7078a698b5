#pragma once

#include "geometry/Point2D.h"

// The kinds of point object snap catches; a set of them is the running modes.
enum SnapMode : unsigned {
    kSnapNone = 0,
    kSnapEnd = 1u << 0,
    kSnapMid = 1u << 1,
    kSnapCentre = 1u << 2,
    kSnapQuadrant = 1u << 3,
    kSnapIntersection = 1u << 4,
    kSnapPerpendicular = 1u << 5,
    kSnapTangent = 1u << 6,
    kSnapNearest = 1u << 7,
    kSnapInsertion = 1u << 8,
};
inline constexpr unsigned kAllSnapModes = (1u << 9) - 1;
// The points object snap has always caught: ends, midpoints, centres, an
// ellipse's axis ends and a text's insertion point.
inline constexpr unsigned kDefaultSnapModes =
    kSnapEnd | kSnapMid | kSnapCentre | kSnapQuadrant | kSnapInsertion;

// One entity's search for its point nearest to from among the kinds asked
// for; perpendicular and tangent points are seen from base, the last point.
class CSnapSearch {
public:
    CSnapSearch(const CPoint2D& from, unsigned modes, const CPoint2D* base = nullptr)
        : from(from), modes(modes), hasBase(base != nullptr), base(base ? *base : CPoint2D()) {}
    bool Wants(SnapMode m) const { return (modes & m) != 0; }
    bool WantsFromBase(SnapMode m) const { return hasBase && Wants(m); }
    // Kept when strictly nearer than what was offered before.
    void Offer(const CPoint2D& q, SnapMode kind);
    // A fresh search from the same point with the same modes.
    CSnapSearch Again() const { return CSnapSearch(from, modes, hasBase ? &base : nullptr); }

    CPoint2D from;
    unsigned modes;
    bool hasBase;
    CPoint2D base;
    // kNoSnap when nothing was offered.
    static constexpr double kNoSnap = 3.4028234663852886e38;
    double distance = kNoSnap;
    CPoint2D point;
    SnapMode kind = kSnapNone;
};

struct CEllipseFrame;

// The points of the curve of f from parameter a0 to a1 (counter-clockwise;
// a whole turn or more is the whole curve) that quadrant, perpendicular (on
// circles), tangent and nearest snap ask for; nearest is given as the
// entity's own nearest point.
void OfferCurveSnaps(CSnapSearch& s, const CEllipseFrame& f, double a0, double a1,
                     const CPoint2D& nearest);
