#include "drawing/model/PolylineVertices.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/model/EntityCurves.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "geometry/CurveChain.h"
#include "support/NearPoint.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

CDrawingSettings settings;

// (0, 0) to (10, 0) with widths 1 and 2, a tangent arc on to (10, arcEndY)
// with widths 3 and 4 along the path (counter-clockwise upwards, clockwise
// downwards, where the arc's own angles run against the path), then on to
// (20, arcEndY).
std::unique_ptr<CPolylineEntity> LineArcLine(double arcEndY) {
    auto poly = std::make_unique<CPolylineEntity>(settings);
    auto* first = new CPolylineSegment(settings, CPoint2D(0, 0), CPoint2D(10, 0));
    first->startWidth = 1;
    first->endWidth = 2;
    poly->AppendSegment(first);
    // The widths given are the arc's own, at its start and end angles.
    const bool clockwise = arcEndY < 0;
    auto* arc = new CPolylineArcSegment(settings, CPoint2D(0, 0), CPoint2D(10, 0),
                                        CPoint2D(10, arcEndY), clockwise ? 4 : 3, clockwise ? 3 : 4,
                                        CArcEntity::kTangentContinuation);
    poly->AppendSegment(arc);
    poly->AppendSegment(
        new CPolylineSegment(settings, CPoint2D(10, arcEndY), CPoint2D(20, arcEndY)));
    return poly;
}

double ArcSweep(const CPolylineEntity& poly) {
    CCurveChain chain;
    EXPECT_TRUE(EntityChain(poly, chain));
    return chain.pieces[1].curve.Sweep();
}

struct MoveCase {
    const char* name;
    double arcEndY;
    std::size_t vertex;
    CPoint2D to;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class PolylineVertexMove : public ::testing::TestWithParam<MoveCase> {};

// The segments meeting at the vertex follow it, the arc keeps the way and the
// amount it turns, every other vertex and every width along the path stays.
TEST_P(PolylineVertexMove, TheNeighboursFollowAndTheArcKeepsItsTurn) {
    const MoveCase& c = GetParam();
    auto poly = LineArcLine(c.arcEndY);
    std::vector<CPolylineVertex> before, after;
    ASSERT_TRUE(PolylineVertices(*poly, before));
    ASSERT_EQ(before.size(), 4u);
    EXPECT_EQ(before[1].startWidth, 3);
    EXPECT_EQ(before[1].endWidth, 4);
    const double sweep = ArcSweep(*poly);
    ASSERT_TRUE(MovePolylineVertex(*poly, c.vertex, c.to));
    ASSERT_TRUE(PolylineVertices(*poly, after));
    ASSERT_EQ(after.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(NearPoint(after[i].point, i == c.vertex ? c.to : before[i].point)) << i;
        EXPECT_EQ(after[i].startWidth, before[i].startWidth) << i;
        EXPECT_EQ(after[i].endWidth, before[i].endWidth) << i;
    }
    EXPECT_NEAR(ArcSweep(*poly), sweep, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Vertices, PolylineVertexMove,
                         ::testing::Values(MoveCase{"ArcStartCounterClockwise", 10, 1,
                                                    CPoint2D(8, -2)},
                                           MoveCase{"ArcStartClockwise", -10, 1, CPoint2D(8, 2)},
                                           MoveCase{"ArcEndClockwise", -10, 2, CPoint2D(12, -14)},
                                           MoveCase{"FirstVertex", 10, 0, CPoint2D(-5, 3)},
                                           MoveCase{"LastVertex", -10, 3, CPoint2D(25, -5)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PolylineVertices, AWidthAlongTheWayGoesOntoTheArcsOwnEnd) {
    auto poly = LineArcLine(-10);
    ASSERT_TRUE(SetPolylineWidth(*poly, 1, false, 7));
    const auto* arc = poly->entities.GetAt(poly->entities.FindIndex(1))->AsArcSegment();
    // Clockwise: the path starts at the arc's own end.
    EXPECT_EQ(arc->endWidth, 7);
    EXPECT_EQ(arc->startWidth, 4);
    std::vector<CPolylineVertex> v;
    ASSERT_TRUE(PolylineVertices(*poly, v));
    EXPECT_EQ(v[1].startWidth, 7);
    EXPECT_EQ(v[1].endWidth, 4);
}

TEST(PolylineVertices, AVertexOntoItsNeighbourIsRefusedAndChangesNothing) {
    auto poly = LineArcLine(10);
    std::vector<CPolylineVertex> before, after;
    ASSERT_TRUE(PolylineVertices(*poly, before));
    EXPECT_FALSE(MovePolylineVertex(*poly, 1, before[2].point));
    EXPECT_FALSE(MovePolylineVertex(*poly, 2, before[3].point));
    ASSERT_TRUE(PolylineVertices(*poly, after));
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i].point, before[i].point);
}

} // namespace
