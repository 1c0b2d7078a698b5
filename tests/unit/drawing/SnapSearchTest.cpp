/*
 * Tests which point of an entity a snap search ends up with, given the cursor, the modes switched
 * on and, for some modes, a base point. A table row holds a factory function and the expected
 * result; the shared test body builds the entity, lets it offer its points to a CSnapSearch and
 * reads the winner back from the search. A second test sweeps a grid of cursor positions and
 * demands the same answer from the default modes as from NearestSnapPoint, so the two paths cannot
 * drift apart unnoticed.
 */
#include "drawing/model/SnapSearch.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "geometry/Geometry.h"
#include "support/NearPoint.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// One object serves the factories below; it is const, so no test changes what another one sees.
const CDrawingSettings settings;

// Lies on the x axis, so the foot of a perpendicular keeps the x of the base: from (3, 5) it is
// (3, 0), while from (12, 5) it would be (12, 0), past the end at 10.
std::unique_ptr<CEntity> Line() {
    return std::make_unique<CLineEntity>(settings, CPoint2D(0, 0), CPoint2D(10, 0));
}
std::unique_ptr<CEntity> Circle() {
    return std::make_unique<CEllipseEntity>(settings, CPoint2D(0, 0), 5.0);
}
// The quarter from the +x axis to the +y axis.
std::unique_ptr<CEntity> QuarterArc() {
    // The angles are in radians and run counterclockwise, which puts the middle of the arc at 45
    // degrees, about (3.54, 3.54).
    return std::make_unique<CArcEntity>(settings, CPoint2D(0, 0), 5.0, 0.0, kPi / 2);
}
// Major radius 10 along x, minor 5.
std::unique_ptr<CEntity> Ellipse() {
    return std::make_unique<CEllipseEntity>(settings, CPoint2D(0, 0), 10.0, 0.5);
}
// (0, 0)-(10, 0), then the right half circle about (10, 5) up to (10, 10).
std::unique_ptr<CEntity> Polyline() {
    auto p = std::make_unique<CPolylineEntity>(settings);
    p->AppendSegment(new CPolylineSegment(settings, CPoint2D(0, 0), CPoint2D(10, 0)));
    // Starts where the line ended and turns counterclockwise, so it passes through (15, 5) but not
    // (5, 5). PolylineArcPerpendicular relies on this: the line from (0, 5) through the centre
    // meets the full circle at both points, and only (15, 5) is on the arc.
    p->AppendSegment(new CPolylineArcSegment(settings, CPoint2D(10, 5), CPoint2D(10, 0),
                                             CPoint2D(10, 10), 0, 0, CArcEntity::kCentreStartEnd));
    return p;
}

// The sine of 60 degrees. A tangent from (10, 0) touches the circle of radius 5 where the cosine
// is 5 / 10, hence at (2.5, 4.33). For the ellipse seen from (20, 0) the cosine is 10 / 20, which
// gives (5, 4.33).
const double kHalfSqrt3 = std::sqrt(3.0) / 2;

struct ModeCase {
    const char* name;
    // Holds the factory and not an entity, because gtest needs to copy the parameters and a
    // unique_ptr cannot be copied.
    std::function<std::unique_ptr<CEntity>()> make;
    unsigned modes;
    CPoint2D from;
    // The point that perpendiculars and tangents are drawn from. Rows for other modes leave it
    // empty, as does LinePerpendicularNeedsABase, which expects no catch without it.
    std::optional<CPoint2D> base;
    // Nothing caught when kind is kSnapNone.
    CPoint2D expected;
    // The mode expected to win, which matters when a row allows several: LineMid allows ends too,
    // and from (4, 1) the middle at distance 1.41 beats the end (0, 0) at 4.12.
    SnapMode kind;
};

class SnapModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SnapModeTest, TheModeOffersItsPoint) {
    const ModeCase& c = GetParam();
    const auto e = c.make();
    // The pointer leads into the optional inside the test parameter, which outlives the search. An
    // empty optional must become nullptr here, since dereferencing it would be undefined.
    CSnapSearch s(c.from, c.modes, c.base ? &*c.base : nullptr);
    e->OfferSnapPoints(s);
    EXPECT_EQ(s.kind, c.kind);
    // Without a catch the point means nothing, so the row's expected point is ignored and the
    // distance must still be kNoSnap.
    if (c.kind == kSnapNone)
        EXPECT_EQ(s.distance, CSnapSearch::kNoSnap);
    else
        EXPECT_TRUE(NearPoint(s.point, c.expected, 1e-9));
}

// Where an entity has several points for a mode, the cursor decides: CirclePerpendicular could
// give (5, 0) or (-5, 0), and the cursor at (-4, 1) selects the second. The row names become part
// of the test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Modes, SnapModeTest,
    ::testing::Values(
        ModeCase{"LineEnd", Line, kSnapEnd, {1, 1}, {}, {0, 0}, kSnapEnd},
        ModeCase{"LineMid", Line, kSnapMid | kSnapEnd, {4, 1}, {}, {5, 0}, kSnapMid},
        ModeCase{"LinePerpendicular",
                 Line,
                 kSnapPerpendicular,
                 {3, 1},
                 CPoint2D(3, 5),
                 {3, 0},
                 kSnapPerpendicular},
        // The foot beyond the segment is no point of it.
        ModeCase{"LinePerpendicularOffTheSegment",
                 Line,
                 kSnapPerpendicular,
                 {11, 1},
                 CPoint2D(12, 5),
                 {},
                 kSnapNone},
        ModeCase{
            "LinePerpendicularNeedsABase", Line, kSnapPerpendicular, {3, 1}, {}, {}, kSnapNone},
        ModeCase{"LineNearest", Line, kSnapNearest, {7, 2}, {}, {7, 0}, kSnapNearest},
        ModeCase{"LineHasNoCentre", Line, kSnapCentre | kSnapQuadrant, {5, 0}, {}, {}, kSnapNone},
        ModeCase{"CircleCentre", Circle, kSnapCentre, {1, 1}, {}, {0, 0}, kSnapCentre},
        ModeCase{"CircleQuadrant", Circle, kSnapQuadrant, {4, 1}, {}, {5, 0}, kSnapQuadrant},
        ModeCase{"CirclePerpendicular",
                 Circle,
                 kSnapPerpendicular,
                 {-4, 1},
                 CPoint2D(10, 0),
                 {-5, 0},
                 kSnapPerpendicular},
        ModeCase{"CircleTangent",
                 Circle,
                 kSnapTangent,
                 {2, 4},
                 CPoint2D(10, 0),
                 {2.5, 5 * kHalfSqrt3},
                 kSnapTangent},
        ModeCase{"CircleNoTangentFromInside",
                 Circle,
                 kSnapTangent,
                 {2, 4},
                 CPoint2D(1, 0),
                 {},
                 kSnapNone},
        ModeCase{"CircleNearest", Circle, kSnapNearest, {0, 7}, {}, {0, 5}, kSnapNearest},
        ModeCase{"ArcEnd", QuarterArc, kSnapEnd, {5, 1}, {}, {5, 0}, kSnapEnd},
        ModeCase{"ArcMid",
                 QuarterArc,
                 kSnapMid,
                 {3, 3},
                 {},
                 {5 / std::sqrt(2.0), 5 / std::sqrt(2.0)},
                 kSnapMid},
        ModeCase{"ArcCentre", QuarterArc, kSnapCentre, {1, 0}, {}, {0, 0}, kSnapCentre},
        ModeCase{
            "ArcQuadrantOnTheArc", QuarterArc, kSnapQuadrant, {1, 4}, {}, {0, 5}, kSnapQuadrant},
        // (-5, 0) lies off the quarter: (0, 5) is the nearest quadrant it has.
        ModeCase{
            "ArcQuadrantOffTheArc", QuarterArc, kSnapQuadrant, {-5, 1}, {}, {0, 5}, kSnapQuadrant},
        // Of the two tangents from (10, 0) only the upper touches the quarter.
        ModeCase{"ArcTangent",
                 QuarterArc,
                 kSnapTangent,
                 {2, -4},
                 CPoint2D(10, 0),
                 {2.5, 5 * kHalfSqrt3},
                 kSnapTangent},
        ModeCase{"ArcNearest",
                 QuarterArc,
                 kSnapNearest,
                 {6, 6},
                 {},
                 {5 / std::sqrt(2.0), 5 / std::sqrt(2.0)},
                 kSnapNearest},
        ModeCase{"EllipseQuadrant", Ellipse, kSnapQuadrant, {1, 4}, {}, {0, 5}, kSnapQuadrant},
        ModeCase{"EllipseCentre", Ellipse, kSnapCentre, {1, 1}, {}, {0, 0}, kSnapCentre},
        ModeCase{"EllipseTangent",
                 Ellipse,
                 kSnapTangent,
                 {5, 4},
                 CPoint2D(20, 0),
                 {5, 5 * kHalfSqrt3},
                 kSnapTangent},
        ModeCase{"EllipseNearest", Ellipse, kSnapNearest, {0, 6}, {}, {0, 5}, kSnapNearest},
        ModeCase{"PolylineVertex", Polyline, kSnapEnd, {9, 1}, {}, {10, 0}, kSnapEnd},
        ModeCase{"PolylineSegmentMid", Polyline, kSnapMid, {4, 1}, {}, {5, 0}, kSnapMid},
        ModeCase{"PolylineArcCentre", Polyline, kSnapCentre, {11, 5}, {}, {10, 5}, kSnapCentre},
        ModeCase{
            "PolylineArcQuadrant", Polyline, kSnapQuadrant, {14, 6}, {}, {15, 5}, kSnapQuadrant},
        ModeCase{"PolylineArcPerpendicular",
                 Polyline,
                 kSnapPerpendicular,
                 {15, 6},
                 CPoint2D(0, 5),
                 {15, 5},
                 kSnapPerpendicular},
        ModeCase{"PolylineNearest", Polyline, kSnapNearest, {3, -1}, {}, {3, 0}, kSnapNearest},
        ModeCase{"PolylineNoInsertion", Polyline, kSnapInsertion, {0, 0}, {}, {}, kSnapNone}),
    [](const auto& info) { return std::string(info.param.name); });

// With the kinds of old, the entities give NearestSnapPoint's answers (an
// ellipse's points are now measured in the drawing, not in its circle space).
TEST(SnapSearch, TheDefaultModesGiveTheNearestSnapPoint) {
    // Steps of 1.5 and 1.25 are exact in binary, so the loop values do not drift. They give 19 by
    // 16 cursor positions for each of the three entities.
    for (auto make : {Line, Circle, Polyline})
        for (double x = -12; x <= 16; x += 1.5)
            for (double y = -7; y <= 12; y += 1.25) {
                const auto e = make();
                CPoint2D expected;
                const double d = e->NearestSnapPoint(CPoint2D(x, y), expected);
                CSnapSearch s(CPoint2D(x, y), kDefaultSnapModes);
                e->OfferSnapPoints(s);
                // Comparing the points as well as the distances means that a tie between two
                // candidates has to be settled the same way on both paths.
                EXPECT_TRUE(NearPoint(s.point, expected, 1e-12)) << x << ", " << y;
                EXPECT_NEAR(s.distance, d, 1e-12);
            }
}

} // namespace
