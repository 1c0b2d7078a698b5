/*
 * Checks trimming, extending, stretching and mirroring of plane curves against points worked out
 * by hand. Trimming and extending work on curve parameters, so their table loops first intersect
 * the target with the other curves, pass the crossing parameters to TrimChain or
 * ExtensionParameter, and then compare the ends of the result with the table. A chain's parameter
 * advances by one per piece: in a polyline of two segments 0.5 is the middle of the first and 1.5
 * the middle of the second.
 */
#include "geometry/ChainEdit.h"
#include "geometry/CurveIntersection.h"
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Height of the ellipse x^2/16 + y^2/4 = 1 at x = 2: y^2 = 4 * (1 - 4/16) = 3.
const double kS3 = std::sqrt(3.0);
// Where the circle of radius 3 meets x^2/16 + y^2/4 = 1 in the first quadrant,
// and where that ellipse meets its upright twin x^2/4 + y^2/16 = 1.
const double kX = std::sqrt(20.0 / 3), kY = std::sqrt(7.0 / 3), kQ = 4 / std::sqrt(5.0);

// Compares each axis on its own and does not stop the test, so a table loop goes on to its next
// case after a mismatch.
void ExpectPoint(const CPoint2D& got, const CPoint2D& want, const char* name, double tol = 1e-9) {
    EXPECT_NEAR(got.x, want.x, tol) << name;
    EXPECT_NEAR(got.y, want.y, tol) << name;
}

// Gathers where the edges cross the chain, as chain parameters. The list is in edge order, neither
// sorted nor freed of duplicates, so TrimChain is given cuts in whatever order the edges happen to
// come.
std::vector<double> CutsBy(const CCurveChain& chain, const std::vector<CCurve2D>& edges) {
    std::vector<double> cuts;
    for (const CCurve2D& e : edges)
        for (double s : ChainCrossings(chain, e))
            cuts.push_back(s);
    return cuts;
}

// A trimmed piece as its ends and, for an arc, a point inside it.
struct Kept {
    // Ends are in the target's own direction. For a counterclockwise circle, (4, 3) to (4, -3) is
    // therefore the long way round through (-5, 0).
    CPoint2D start, end;
};

// One trim: the part of target around pick is to go, bounded by the nearest crossings with edges
// on either side. The pieces in kept are listed in order along the target, so a pick between two
// cuts on an open curve leaves two of them.
struct TrimCase {
    const char* name;
    CCurveChain target;
    std::vector<CCurve2D> edges;
    CPoint2D pick;
    std::vector<Kept> kept;
};

TEST(TrimChainTest, EachKindAgainstEachEdge) {
    const CCurve2D vertical = CCurve2D::Segment({0, -10}, {0, 10});
    const CCurve2D vertical4 = CCurve2D::Segment({4, -10}, {4, 10});
    // Radius 5 gives whole-number crossings through the 3-4-5 triangle: the line y = 3 meets it at
    // x = -4 and 4, and the circle of radius 5 about (8, 0) meets it at (4, 3) and (4, -3).
    const CCurve2D circle5 = CCurve2D::Circle({0, 0}, 5);
    const CCurve2D ellipse = CCurve2D::EllipticalArc({0, 0}, 4, 0.5, 0, 0, kTwoPi);
    // The same ellipse turned a quarter, so its long axis lies along y.
    const CCurve2D upright = CCurve2D::EllipticalArc({0, 0}, 4, 0.5, kHalfPi, 0, kTwoPi);
    // An L of two segments with its corner at the origin, where the chain parameter is 1. The
    // numbers after each curve are its start and end widths.
    CCurveChain polyline;
    polyline.pieces = {{CCurve2D::Segment({-10, 0}, {0, 0}), 1, 2},
                       {CCurve2D::Segment({0, 0}, {0, 10}), 2, 2}};
    // Rules the table pins down: touching counts as a cut, so the line y = 5 is cut at (0, 5) by
    // the circle of radius 5. An edge cuts just where it really runs, so the upper half circle
    // cuts x = 3 at (3, 4) but not at (3, -4). Crossings further from the pick leave the kept
    // piece whole, and on a closed target what is kept comes back as one chain, even where it
    // passes the point at which the curve starts.
    const TrimCase cases[] = {
        {"line by a line",
         CCurveChain(CCurve2D::Segment({-10, 0}, {10, 0})),
         {vertical},
         {5, 0},
         {{{-10, 0}, {0, 0}}}},
        {"line by a circle, the pick between its crossings",
         CCurveChain(CCurve2D::Segment({-10, 3}, {10, 3})),
         {circle5},
         {1, 3},
         {{{-10, 3}, {-4, 3}}, {{4, 3}, {10, 3}}}},
        {"line by a circle it touches",
         CCurveChain(CCurve2D::Segment({-10, 5}, {10, 5})),
         {circle5},
         {-6, 5},
         {{{0, 5}, {10, 5}}}},
        {"line by an arc",
         CCurveChain(CCurve2D::Segment({3, -10}, {3, 10})),
         {CCurve2D::Arc({0, 0}, 5, 0, kPi)},
         {3, 6},
         {{{3, -10}, {3, 4}}}},
        {"line by an ellipse",
         CCurveChain(CCurve2D::Segment({2, -5}, {2, 5})),
         {ellipse},
         {2, 4},
         {{{2, -5}, {2, kS3}}}},
        {"line between two lines, the pick between them",
         CCurveChain(CCurve2D::Segment({-10, 0}, {10, 0})),
         {vertical, vertical4},
         {2, 0},
         {{{-10, 0}, {0, 0}}, {{4, 0}, {10, 0}}}},
        {"arc by a line",
         CCurveChain(CCurve2D::Arc({0, 0}, 5, 0, kPi)),
         {vertical4},
         {4.9, 1},
         {{{4, 3}, {-5, 0}}}},
        {"arc by a circle",
         CCurveChain(CCurve2D::Arc({0, 0}, 5, 0, kPi)),
         {CCurve2D::Circle({8, 0}, 5)},
         {4.9, 1},
         {{{4, 3}, {-5, 0}}}},
        {"circle by two lines becomes an arc",
         CCurveChain(circle5, true),
         {CCurve2D::Segment({-10, 3}, {10, 3}), CCurve2D::Segment({-10, -3}, {10, -3})},
         {5, 0},
         {{{4, 3}, {4, -3}}}},
        {"circle by a circle becomes an arc",
         CCurveChain(circle5, true),
         {CCurve2D::Circle({8, 0}, 5)},
         {5, 0},
         {{{4, 3}, {4, -3}}}},
        {"ellipse by a line becomes an elliptical arc",
         CCurveChain(ellipse, true),
         {CCurve2D::Segment({2, -5}, {2, 5})},
         {4, 0},
         {{{2, kS3}, {2, -kS3}}}},
        {"ellipse by a circle",
         CCurveChain(ellipse, true),
         {CCurve2D::Circle({0, 0}, 3)},
         {4, 0},
         {{{std::sqrt(20.0 / 3), std::sqrt(7.0 / 3)}, {std::sqrt(20.0 / 3), -std::sqrt(7.0 / 3)}}}},
        {"elliptical arc by a line",
         CCurveChain(CCurve2D::EllipticalArc({0, 0}, 4, 0.5, 0, 0, kPi)),
         {CCurve2D::Segment({2, -5}, {2, 5})},
         {3.9, 0.3},
         {{{2, kS3}, {-4, 0}}}},
        {"polyline across a vertex",
         polyline,
         {CCurve2D::Segment({-5, -5}, {-5, 5}), CCurve2D::Segment({-5, 5}, {5, 5})},
         {0, 0.1},
         {{{-10, 0}, {-5, 0}}, {{0, 5}, {0, 10}}}},
        {"polyline by a circle",
         polyline,
         {circle5},
         {-1, 0},
         {{{-10, 0}, {-5, 0}}, {{0, 5}, {0, 10}}}},
        {"arc by an arc",
         CCurveChain(CCurve2D::Arc({0, 0}, 5, 0, kPi)),
         {CCurve2D::Arc({8, 0}, 5, kHalfPi, 3 * kHalfPi)},
         {4.9, 1},
         {{{4, 3}, {-5, 0}}}},
        {"arc by an ellipse, the pick between its crossings",
         CCurveChain(CCurve2D::Arc({0, 0}, 3, 0, kPi)),
         {ellipse},
         {0, 3},
         {{{3, 0}, {kX, kY}}, {{-kX, kY}, {-3, 0}}}},
        {"circle by an arc",
         CCurveChain(circle5, true),
         {CCurve2D::Arc({8, 0}, 5, kHalfPi, 3 * kHalfPi)},
         {5, 0},
         {{{4, 3}, {4, -3}}}},
        {"circle by an ellipse",
         CCurveChain(CCurve2D::Circle({0, 0}, 3), true),
         {ellipse},
         {3, 0},
         {{{kX, kY}, {kX, -kY}}}},
        {"ellipse by an ellipse",
         CCurveChain(ellipse, true),
         {upright},
         {4, 0},
         {{{kQ, kQ}, {kQ, -kQ}}}},
        {"ellipse by an arc",
         CCurveChain(ellipse, true),
         {CCurve2D::Arc({0, 0}, 3, 0, kPi)},
         {0, 2},
         {{{-kX, kY}, {kX, kY}}}},
        {"elliptical arc by a circle, the pick between its crossings",
         CCurveChain(CCurve2D::EllipticalArc({0, 0}, 4, 0.5, 0, 0, kPi)),
         {CCurve2D::Circle({0, 0}, 3)},
         {0, 2},
         {{{4, 0}, {kX, kY}}, {{-kX, kY}, {-4, 0}}}},
        {"elliptical arc by an ellipse",
         CCurveChain(CCurve2D::EllipticalArc({0, 0}, 4, 0.5, 0, 0, kPi)),
         {upright},
         {3.9, 0.3},
         {{{kQ, kQ}, {-4, 0}}}},
        {"elliptical arc by an arc",
         CCurveChain(CCurve2D::EllipticalArc({0, 0}, 4, 0.5, 0, 0, kPi)),
         {CCurve2D::Arc({0, 0}, 3, 0, kHalfPi)},
         {3.9, 0.3},
         {{{kX, kY}, {-4, 0}}}},
        {"polyline by an arc",
         polyline,
         {CCurve2D::Arc({0, 0}, 5, kHalfPi, kPi)},
         {-1, 0},
         {{{-10, 0}, {-5, 0}}, {{0, 5}, {0, 10}}}},
        {"polyline by an ellipse",
         polyline,
         {upright},
         {-1, 0},
         {{{-10, 0}, {-2, 0}}, {{0, 4}, {0, 10}}}},
    };
    for (const TrimCase& c : cases) {
        std::vector<CCurveChain> kept;
        // TrimChain takes the pick as a chain parameter. Projecting it onto the target lets a pick
        // lie slightly off the curve, as (4.9, 1) does for the circle of radius 5.
        const double pick = c.target.NearestParameter(c.pick);
        ASSERT_TRUE(TrimChain(c.target, CutsBy(c.target, c.edges), pick, kept)) << c.name;
        // Has to stop the test on a mismatch, because the loop below indexes the expected pieces
        // by the number of actual ones.
        ASSERT_EQ(kept.size(), c.kept.size()) << c.name;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            // Matching ends do not settle which way round an arc runs: (4, 3) to (4, -3) fits both
            // the short and the long arc. The distance from the pick, checked last, tells them
            // apart.
            ExpectPoint(kept[i].Start(), c.kept[i].start, c.name);
            ExpectPoint(kept[i].End(), c.kept[i].end, c.name);
            // What is kept does not hold the pick.
            EXPECT_GT(Distance(kept[i].PointAt(kept[i].NearestParameter(c.pick)), c.pick), 0.09)
                << c.name;
        }
    }
}

// Widths change linearly along a piece, so a cut in the middle of one must leave the width found
// there.
TEST(TrimChainTest, KeepsTheWidthsAtTheCuts) {
    CCurveChain polyline;
    polyline.pieces = {{CCurve2D::Segment({-10, 0}, {0, 0}), 1, 2},
                       {CCurve2D::Segment({0, 0}, {0, 10}), 2, 4}};
    std::vector<CCurveChain> kept;
    // The edges cross at (-5, 0) and (0, 5), which are chain parameters 0.5 and 1.5.
    const std::vector<double> cuts = CutsBy(
        polyline, {CCurve2D::Segment({-5, -5}, {-5, 5}), CCurve2D::Segment({-5, 5}, {5, 5})});
    // The pick at 1.0 is the corner itself, so the removed part takes the second half of the first
    // segment and the first half of the second.
    ASSERT_TRUE(TrimChain(polyline, cuts, 1.0, kept));
    ASSERT_EQ(kept.size(), 2u);
    ASSERT_EQ(kept[0].pieces.size(), 1u);
    EXPECT_DOUBLE_EQ(kept[0].pieces[0].startWidth, 1.0);
    // Halfway from 1 to 2.
    EXPECT_DOUBLE_EQ(kept[0].pieces[0].endWidth, 1.5);
    ASSERT_EQ(kept[1].pieces.size(), 1u);
    // Halfway from 2 to 4.
    EXPECT_DOUBLE_EQ(kept[1].pieces[0].startWidth, 3.0);
    EXPECT_DOUBLE_EQ(kept[1].pieces[0].endWidth, 4.0);
}

// A trim needs a cut that separates the pick from something to keep; otherwise the whole curve
// would go, and TrimChain returns false instead.
TEST(TrimChainTest, RefusesWhatNoCutBounds) {
    const CCurveChain line(CCurve2D::Segment({-10, 0}, {10, 0}));
    std::vector<CCurveChain> kept;
    EXPECT_FALSE(TrimChain(line, {}, 0.5, kept));
    // A cut at the line's very end bounds nothing.
    EXPECT_FALSE(TrimChain(line, {1.0}, 0.5, kept));
    // A circle cut once would go whole.
    EXPECT_FALSE(TrimChain(CCurveChain(CCurve2D::Circle({0, 0}, 5), true), {0.25}, 0.5, kept));
}

// One extension: the end of target chosen by atEnd grows until it meets the first boundary ahead,
// while the other end stays where it is.
struct ExtendCase {
    const char* name;
    CCurve2D target;
    bool atEnd;
    std::vector<CCurve2D> boundaries;
    CPoint2D start, end; // of the grown curve
};

TEST(ExtendTest, EachKindToEachBoundary) {
    const CCurve2D circle5 = CCurve2D::Circle({0, 0}, 5);
    const CCurve2D ellipse = CCurve2D::EllipticalArc({0, 0}, 4, 0.5, 0, 0, kTwoPi);
    // Runs counterclockwise from (5, 0) to (0, 5). Growing its end goes on towards (-5, 0),
    // growing its start goes back towards (0, -5).
    const CCurve2D quarter = CCurve2D::Arc({0, 0}, 5, 0, kHalfPi);
    // Besides the pairs of curve kinds, the table covers choosing among crossings. With lines at x
    // = 9 and x = 6, listed farther first, the nearer one wins. The line y = 3 starts inside the
    // circle and also meets it at x = -4, but that crossing lies behind the growing end and must
    // not be taken. The reversed quarter shows that growth follows the curve's direction, not a
    // fixed turn.
    const ExtendCase cases[] = {
        {"line to a line",
         CCurve2D::Segment({0, 0}, {2, 0}),
         true,
         {CCurve2D::Segment({6, -1}, {6, 1})},
         {0, 0},
         {6, 0}},
        {"line to the nearer of two lines",
         CCurve2D::Segment({0, 0}, {2, 0}),
         true,
         {CCurve2D::Segment({9, -1}, {9, 1}), CCurve2D::Segment({6, -1}, {6, 1})},
         {0, 0},
         {6, 0}},
        {"line's start to a line",
         CCurve2D::Segment({0, 0}, {2, 0}),
         false,
         {CCurve2D::Segment({-3, -1}, {-3, 1})},
         {-3, 0},
         {2, 0}},
        {"line to a circle", CCurve2D::Segment({0, 3}, {1, 3}), true, {circle5}, {0, 3}, {4, 3}},
        {"line to a circle it touches",
         CCurve2D::Segment({-3, 5}, {-1, 5}),
         true,
         {circle5},
         {-3, 5},
         {0, 5}},
        {"line to an arc",
         CCurve2D::Segment({3, -1}, {3, 0}),
         true,
         {CCurve2D::Arc({0, 0}, 5, 0, kPi)},
         {3, -1},
         {3, 4}},
        {"line to an ellipse",
         CCurve2D::Segment({2, 0}, {2, 1}),
         true,
         {ellipse},
         {2, 0},
         {2, kS3}},
        {"arc to a line", quarter, true, {CCurve2D::Segment({-3, -10}, {-3, 10})}, {5, 0}, {-3, 4}},
        {"arc's start to a line",
         quarter,
         false,
         {CCurve2D::Segment({-10, -3}, {10, -3})},
         {4, -3},
         {0, 5}},
        {"clockwise arc to a line",
         quarter.Reversed(),
         true,
         {CCurve2D::Segment({-10, -3}, {10, -3})},
         {0, 5},
         {4, -3}},
        {"arc to a circle", quarter, true, {CCurve2D::Circle({-8, 0}, 5)}, {5, 0}, {-4, 3}},
        {"elliptical arc to a line",
         CCurve2D::EllipticalArc({0, 0}, 4, 0.5, 0, 0, kHalfPi),
         true,
         {CCurve2D::Segment({-2, -5}, {-2, 5})},
         {4, 0},
         {-2, kS3}},
        {"arc to an arc",
         quarter,
         true,
         {CCurve2D::Arc({-8, 0}, 5, -kHalfPi, kHalfPi)},
         {5, 0},
         {-4, 3}},
        {"arc to an ellipse",
         CCurve2D::Arc({0, 0}, 3, 0, kHalfPi),
         true,
         {ellipse},
         {3, 0},
         {-kX, kY}},
        {"elliptical arc to an ellipse",
         CCurve2D::EllipticalArc({0, 0}, 4, 0.5, 0, 0, 0.1),
         true,
         {CCurve2D::EllipticalArc({0, 0}, 4, 0.5, kHalfPi, 0, kTwoPi)},
         {4, 0},
         {kQ, kQ}},
        {"elliptical arc to an arc",
         CCurve2D::EllipticalArc({0, 0}, 4, 0.5, 0, 0, 0.1),
         true,
         {CCurve2D::Arc({0, 0}, 3, kHalfPi, kPi)},
         {4, 0},
         {-kX, kY}},
        {"elliptical arc to a circle",
         CCurve2D::EllipticalArc({0, 0}, 4, 0.5, 0, 0, 0.1),
         true,
         {CCurve2D::Circle({0, 0}, 3)},
         {4, 0},
         {std::sqrt(20.0 / 3), std::sqrt(7.0 / 3)}},
    };
    for (const ExtendCase& c : cases) {
        // Crossings are wanted beyond the target's ends, while a boundary counts just over its own
        // extent. The case of an elliptical arc against an arc depends on this: the arc covers the
        // second quadrant, so growth must pass (kX, kY), where the full circle would have stopped
        // it, and reach (-kX, kY).
        std::vector<double> us;
        for (const CCurve2D& b : c.boundaries)
            for (const CCurveCrossing& x : IntersectCurves(c.target, b, true, false))
                us.push_back(x.ua);
        double grown = 0;
        // The result is a parameter of the original curve and lies outside 0 to 1. Growing the
        // segment from x = 0 to 2 up to x = 6 gives 3; growing its start back to x = -3 gives
        // -1.5.
        ASSERT_TRUE(ExtensionParameter(c.target, c.atEnd, us, grown)) << c.name;
        // The fixed end keeps its parameter, 0 or 1, and Sub is asked for a range that reaches
        // past the other one.
        const CCurve2D g = c.atEnd ? c.target.Sub(0, grown) : c.target.Sub(grown, 1);
        ExpectPoint(g.Start(), c.start, c.name);
        ExpectPoint(g.End(), c.end, c.name);
    }
}

TEST(ExtendTest, RefusesWhenNothingLiesAhead) {
    const CCurve2D line = CCurve2D::Segment({0, 0}, {2, 0});
    double grown = 0;
    // The crossing lies behind the end being grown, or on it.
    EXPECT_FALSE(ExtensionParameter(line, true, {-1.5}, grown));
    EXPECT_FALSE(ExtensionParameter(line, true, {1.0}, grown));
    // A full circle has no free end to grow, even with a crossing at hand.
    EXPECT_FALSE(ExtensionParameter(CCurve2D::Circle({0, 0}, 5), true, {0.5}, grown));
}

// Points of a curve that lie in the box move by v and the others stay put, so a curve partly
// inside changes shape instead of position.
TEST(StretchChainTest, MovesTheEndsInTheBox) {
    // Holds (10, 0), the point shared by the shapes below, but not their far ends.
    const CBox2D box(9, -1, 11, 1);
    const CPoint2D v(0, 2);
    // A line's end inside.
    CCurveChain line = StretchChain(CCurveChain(CCurve2D::Segment({0, 0}, {10, 0})), box, v);
    ExpectPoint(line.Start(), {0, 0}, "line start");
    ExpectPoint(line.End(), {10, 2}, "line end");
    // A polyline's vertex inside: both segments meeting there follow it.
    CCurveChain poly;
    poly.pieces = {{CCurve2D::Segment({0, 0}, {10, 0})}, {CCurve2D::Segment({10, 0}, {10, 10})}};
    // The corner is stored twice, as the end of one piece and the start of the next. Both copies
    // have to move, or the chain would come apart there.
    CCurveChain moved = StretchChain(poly, box, v);
    ExpectPoint(moved.pieces[0].curve.End(), {10, 2}, "vertex, first piece");
    ExpectPoint(moved.pieces[1].curve.Start(), {10, 2}, "vertex, second piece");
    ExpectPoint(moved.pieces[1].curve.End(), {10, 10}, "far vertex");
    // A half circle keeps its other end and its half turn.
    const CCurveChain half(CCurve2D::Arc({5, 0}, 5, kPi, 0));
    // The half circle runs clockwise from (0, 0) over the top to (10, 0). Moving that end by 2
    // widens the chord from 10 to 12; with the half turn kept, the centre must sit at the chord's
    // middle, (6, 0), and the radius becomes 6.
    const CCurve2D arc = StretchChain(half, box, CPoint2D(2, 0)).pieces[0].curve;
    ExpectPoint(arc.Start(), {0, 0}, "arc's other end");
    ExpectPoint(arc.End(), {12, 0}, "arc's moved end");
    // The sign matters: a positive half turn has the same ends and centre but passes below the
    // chord.
    EXPECT_NEAR(arc.Sweep(), -kPi, 1e-12);
    ExpectPoint(arc.centre, {6, 0}, "arc's centre");
    // A piece wholly inside moves whole; a circle only when all of it is.
    const CCurveChain small(CCurve2D::Circle({10, 0}, 0.5), true);
    // Spans x from 9.5 to 10.5 and y from -0.5 to 0.5, so all of it is in the box.
    ExpectPoint(StretchChain(small, box, v).pieces[0].curve.centre, {10, 2}, "small circle");
    const CCurveChain large(CCurve2D::Circle({5, 0}, 5), true);
    // Passes through the box at (10, 0) but reaches back to x = 0, so it stays where it is.
    ExpectPoint(StretchChain(large, box, v).pieces[0].curve.centre, {5, 0}, "large circle");
}

// The axis is given by two points on it, not by a point and a direction. The first two cases
// cannot show the difference because their axis starts at the origin. The last can: read as a
// direction, (2, 2) would make the axis y = x + 2 and send (0, 0) to (-2, 2) instead of (0, 4).
TEST(MirrorPointTest, Cases) {
    ExpectPoint(MirrorPoint({3, 4}, {0, 0}, {0, 1}), {-3, 4}, "about the y axis");
    ExpectPoint(MirrorPoint({3, 4}, {0, 0}, {1, 1}), {4, 3}, "about the diagonal");
    ExpectPoint(MirrorPoint({0, 0}, {0, 2}, {2, 2}), {0, 4}, "about y = 2");
}

} // namespace
