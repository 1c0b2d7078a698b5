/*
 * Shifts curves sideways by a signed distance and checks the result, where a positive distance
 * means the left of the direction of travel. Single curves come first, then chains whose
 * neighbouring pieces must be cut back or lengthened until they meet again, and last ellipses,
 * whose offset is built from arcs and segments within a tolerance. Simple shapes are compared with
 * exact ends and radii, while the ellipse results are sampled and measured against the source
 * curve. Each group also covers distances that leave no valid curve, for which the call must
 * return false.
 */
#include "geometry/CurveOffset.h"
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

void ExpectPoint(const CPoint2D& got, const CPoint2D& want, const std::string& name) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << name;
    EXPECT_NEAR(got.y, want.y, 1e-9) << name;
}

struct CurveCase {
    const char* name;
    CCurve2D curve;
    double d;
    bool ok;
    CPoint2D start, end;
    double radius; // of an arc
};

TEST(OffsetCurveTest, BothSidesOfEachKind) {
    const CCurve2D seg = CCurve2D::Segment({0, 0}, {10, 0});
    const CCurve2D upper = CCurve2D::Arc({0, 0}, 5, 0, kPi);
    const CCurve2D circle = CCurve2D::Circle({0, 0}, 5);
    // The left of a counter-clockwise arc is its inside, so radius 5 with d = 1 gives 4. Reversing
    // the arc turns its left outwards and the same d gives 6. At d = 5 the radius would be 0 and
    // at 5.5 it would be -0.5: both are refused, and no arc is flipped to the far side of the
    // centre.
    const CurveCase cases[] = {
        {"segment to the left", seg, 2, true, {0, 2}, {10, 2}, 0},
        {"segment to the right", seg, -2, true, {0, -2}, {10, -2}, 0},
        {"counter-clockwise arc inwards", upper, 1, true, {4, 0}, {-4, 0}, 4},
        {"counter-clockwise arc outwards", upper, -1, true, {6, 0}, {-6, 0}, 6},
        {"clockwise arc to its left, outwards", upper.Reversed(), 1, true, {-6, 0}, {6, 0}, 6},
        {"circle inwards", circle, 2, true, {3, 0}, {3, 0}, 3},
        {"circle outwards", circle, -2, true, {7, 0}, {7, 0}, 7},
        {"circle onto its centre", circle, 5, false, {}, {}, 0},
        {"circle past its centre", circle, 6, false, {}, {}, 0},
        {"arc past its centre", upper, 5.5, false, {}, {}, 0},
    };
    for (const CurveCase& c : cases) {
        CCurve2D out;
        ASSERT_EQ(OffsetCurve(c.curve, c.d, out), c.ok) << c.name;
        // After a refusal nothing is assumed about out.
        if (!c.ok)
            continue;
        ExpectPoint(out.Start(), c.start, c.name);
        ExpectPoint(out.End(), c.end, c.name);
        if (out.IsArc()) {
            EXPECT_DOUBLE_EQ(out.radius, c.radius) << c.name;
        }
    }
}

struct ChainCase {
    const char* name;
    CCurveChain chain;
    double d;
    // The offset's pieces by their ends, and each arc's radius (0: a segment).
    std::vector<std::pair<CPoint2D, CPoint2D>> ends;
    // Runs parallel to ends, one entry per piece.
    std::vector<double> radii;
};

// Gives the pieces different widths, 0.5 to 0.75 for the first, 1 to 1.25 for the second and so
// on, so a width that ended up on the wrong piece would show.
CCurveChain Path(std::vector<CCurve2D> curves, bool closed = false) {
    CCurveChain chain;
    double w = 0.5;
    for (const CCurve2D& c : curves) {
        chain.pieces.push_back({c, w, w + 0.25});
        w += 0.5;
    }
    chain.closed = closed;
    return chain;
}

TEST(OffsetChainTest, PolylinesBothSides) {
    const CCurveChain corner =
        Path({CCurve2D::Segment({0, 0}, {10, 0}), CCurve2D::Segment({10, 0}, {10, 10})});
    // Along the x axis, a half circle round (10, 5) and back along y = 10.
    const CCurveChain track =
        Path({CCurve2D::Segment({0, 0}, {10, 0}), CCurve2D::Arc({10, 5}, 5, -kHalfPi, kHalfPi),
              CCurve2D::Segment({10, 10}, {0, 10})});
    // The square runs counter-clockwise, so a positive distance shrinks it.
    const CCurveChain square =
        Path({CCurve2D::Segment({0, 0}, {10, 0}), CCurve2D::Segment({10, 0}, {10, 10}),
              CCurve2D::Segment({10, 10}, {0, 10}), CCurve2D::Segment({0, 10}, {0, 0})},
             true);
    // The corner turns left at (10,0). Offset by 1 to the left, the two lines cross early at
    // (9,1); to the right they must grow to (11,-1). On the track the lines run into the arc
    // smoothly, so the joints move straight across and only the radius changes, from 5 to 4 or 6.
    // In the closed square the last piece has to meet the first as well, at (1,1) or (-1,-1).
    const ChainCase cases[] = {
        {"corner cut back inside", corner, 1, {{{0, 1}, {9, 1}}, {{9, 1}, {9, 10}}}, {0, 0}},
        {"corner mitred outside", corner, -1, {{{0, -1}, {11, -1}}, {{11, -1}, {11, 10}}}, {0, 0}},
        {"arc segment inside",
         track,
         1,
         {{{0, 1}, {10, 1}}, {{10, 1}, {10, 9}}, {{10, 9}, {0, 9}}},
         {0, 4, 0}},
        {"arc segment outside",
         track,
         -1,
         {{{0, -1}, {10, -1}}, {{10, -1}, {10, 11}}, {{10, 11}, {0, 11}}},
         {0, 6, 0}},
        {"closed square inside",
         square,
         1,
         {{{1, 1}, {9, 1}}, {{9, 1}, {9, 9}}, {{9, 9}, {1, 9}}, {{1, 9}, {1, 1}}},
         {0, 0, 0, 0}},
        {"closed square outside",
         square,
         -1,
         {{{-1, -1}, {11, -1}}, {{11, -1}, {11, 11}}, {{11, 11}, {-1, 11}}, {{-1, 11}, {-1, -1}}},
         {0, 0, 0, 0}},
    };
    for (const ChainCase& c : cases) {
        CCurveChain out;
        ASSERT_TRUE(OffsetChain(c.chain, c.d, out)) << c.name;
        // The offset has as many pieces as its source, so no joining piece may be inserted at a
        // corner. The indexing below depends on this.
        ASSERT_EQ(out.pieces.size(), c.ends.size()) << c.name;
        EXPECT_EQ(out.closed, c.chain.closed) << c.name;
        for (std::size_t i = 0; i < c.ends.size(); ++i) {
            const std::string name = std::string(c.name) + ", piece " + std::to_string(i);
            ExpectPoint(out.pieces[i].curve.Start(), c.ends[i].first, name);
            ExpectPoint(out.pieces[i].curve.End(), c.ends[i].second, name);
            EXPECT_EQ(out.pieces[i].curve.IsArc(), c.radii[i] != 0) << name;
            if (c.radii[i] != 0) {
                EXPECT_NEAR(out.pieces[i].curve.radius, c.radii[i], 1e-12) << name;
            }
            // Widths go with their pieces.
            EXPECT_EQ(out.pieces[i].startWidth, c.chain.pieces[i].startWidth) << name;
            EXPECT_EQ(out.pieces[i].endWidth, c.chain.pieces[i].endWidth) << name;
        }
    }
}

TEST(OffsetChainTest, RefusesAnArcSegmentThatWouldVanish) {
    const CCurveChain track =
        Path({CCurve2D::Segment({0, 0}, {10, 0}), CCurve2D::Arc({10, 5}, 5, -kHalfPi, kHalfPi)});
    CCurveChain out;
    // The arc of radius 5 would shrink to nothing, and one vanished piece refuses the whole chain.
    // On the other side its radius grows to 10.
    EXPECT_FALSE(OffsetChain(track, 5, out));
    EXPECT_TRUE(OffsetChain(track, -5, out));
}

// How far p lies from the ellipse.
double FromEllipse(const CCurve2D& ellipse, const CPoint2D& p) {
    // The distance has no sign, so it cannot tell inside from outside. Callers that care about the
    // side need a further check.
    return Distance(ellipse.PointAt(ellipse.NearestParameter(p)), p);
}

TEST(OffsetEllipseTest, ArcsStayWithinTheToleranceOfTheTrueOffset) {
    struct Case {
        const char* name;
        CCurve2D ellipse;
        double d;
    };
    const CCurve2D whole = CCurve2D::EllipticalArc({3, -2}, 4, 0.5, 0.3, 0, kTwoPi);
    // An ellipse with half axes a and b is most tightly curved at the ends of its long axis, with
    // radius b^2/a. That is 1 for the whole ellipse, so 0.5 inwards still fits. The 10 by 3 arcs
    // have 0.9 there and are both offset outwards by 2: the right of a counter-clockwise arc and
    // the left of a clockwise one are the same side.
    const Case cases[] = {
        {"whole ellipse inwards", whole, 0.5},
        {"whole ellipse outwards", whole, -1.5},
        {"elliptical arc outwards", CCurve2D::EllipticalArc({0, 0}, 10, 0.3, 0, 0.2, 2.5), -2},
        {"clockwise elliptical arc to its left",
         CCurve2D::EllipticalArc({0, 0}, 10, 0.3, 0, 2.5, 0.2), 2},
    };
    for (const Case& c : cases) {
        CCurveChain out;
        ASSERT_TRUE(OffsetEllipse(c.ellipse, c.d, 0.01, out)) << c.name;
        ASSERT_GT(out.pieces.size(), 1u) << c.name;
        EXPECT_EQ(out.closed, c.ellipse.IsClosed()) << c.name;
        // The first point must lie on the true offset almost exactly; the wider tolerance of 0.01
        // applies along the pieces.
        EXPECT_NEAR(FromEllipse(c.ellipse, out.Start()), std::fabs(c.d), 1e-9) << c.name;
        double worst = 0;
        for (std::size_t i = 0; i < out.pieces.size(); ++i) {
            const CCurve2D& arc = out.pieces[i].curve;
            EXPECT_TRUE(arc.IsCircular() || arc.IsSegment()) << c.name;
            if (i + 1 < out.pieces.size()) {
                // Neighbours must join without a gap.
                EXPECT_LT(Distance(arc.End(), out.pieces[i + 1].curve.Start()), 1e-9) << c.name;
            }
            // Seventeen samples per piece, both ends included.
            for (int k = 0; k <= 16; ++k)
                worst = std::max(worst, std::fabs(FromEllipse(c.ellipse, arc.PointAt(k / 16.0)) -
                                                  std::fabs(c.d)));
        }
        EXPECT_LE(worst, 0.01) << c.name;
        // The side asked for: inwards the offset lies inside the ellipse.
        const CPoint2D mid = out.PointAt(out.Span() / 2);
        // ToCircle undoes the flattening, so being inside the ellipse becomes a plain comparison
        // with the radius.
        const CPoint2D q = c.ellipse.ToCircle(mid) - c.ellipse.centre;
        const bool inside = std::hypot(q.x, q.y) < c.ellipse.radius;
        // Left is inside when the sweep is positive and outside when it is negative. A clockwise
        // arc with d = 2 compares true with false and so expects the outside.
        EXPECT_EQ(inside, (c.d > 0) == (c.ellipse.Sweep() > 0)) << c.name;
    }
}

TEST(OffsetEllipseTest, RefusesToFoldInside) {
    // Half axes 4 and 2: the tightest curvature has radius 1.
    const CCurve2D ellipse = CCurve2D::EllipticalArc({0, 0}, 4, 0.5, 0, 0, kTwoPi);
    CCurveChain out;
    // A distance equal to the tightest radius is already refused, while 0.99 still leaves a radius
    // of 0.01.
    EXPECT_FALSE(OffsetEllipse(ellipse, 1.0, 0.01, out));
    EXPECT_TRUE(OffsetEllipse(ellipse, 0.99, 0.01, out));
    EXPECT_TRUE(OffsetEllipse(ellipse, -5, 0.01, out));
}

} // namespace
