/*
 * Checks the conversion between entities and curve chains, and the mirroring of entities.
 * EntityChain turns an entity into pieces that follow its path, and EntityFromChain builds an
 * entity from such pieces, taking properties from a model entity. Arcs are stored
 * counter-clockwise whichever way a path walks them, so direction and end widths may have to be
 * swapped on the way into a chain and back again on the way out.
 */
#include "drawing/model/EntityCurves.h"
#include "drawing/document/DrawingSettings.h"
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

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

void ExpectPoint(const CPoint2D& got, const CPoint2D& want, const char* name) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << name;
    EXPECT_NEAR(got.y, want.y, 1e-9) << name;
}

class EntityCurvesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Values that a test later looks for on an entity built from a chain, as proof that the
        // properties were carried over.
        settings.currentColor = 5;
        settings.currentLineweight = 0.7;
    }
    // Along the x axis to (10, 0), then clockwise round (10, 5) through
    // (5, 5) to (10, 10), the arc segment stored counter-clockwise from
    // (10, 10) to (10, 0), so its widths are stored the other way round.
    std::unique_ptr<CPolylineEntity> Track() {
        auto poly = std::make_unique<CPolylineEntity>(settings);
        auto* seg = new CPolylineSegment(settings, CPoint2D(0, 0), CPoint2D(10, 0));
        seg->startWidth = 1;
        seg->endWidth = 2;
        poly->AppendSegment(seg);
        // Width 3 belongs to (10, 10) and width 2 to (10, 0), so the path arrives at the joint
        // with 2, leaves it with 2 and ends with 3.
        auto* arc = new CPolylineArcSegment(settings, CPoint2D(10, 5), CPoint2D(10, 10),
                                            CPoint2D(10, 0), 3, 2, CArcEntity::kCentreStartEnd);
        // Stored from (10, 10) (angle 90 degrees) on to (10, 0) (270).
        arc->startAngle = kHalfPi;
        arc->endAngle = 3 * kHalfPi;
        poly->AppendSegment(arc);
        return poly;
    }
    CDrawingSettings settings;
};

TEST_F(EntityCurvesTest, EachKindGivesItsPath) {
    CLineEntity line(settings, CPoint2D(1, 2), CPoint2D(3, 4));
    CArcEntity arc(settings, CPoint2D(0, 0), 5, 0, kHalfPi);
    CEllipseEntity circle(settings, CPoint2D(1, 1), 2.0);
    // One chain serves all the calls: a successful EntityChain replaces what it held before.
    CCurveChain chain;
    ASSERT_TRUE(EntityChain(line, chain));
    ExpectPoint(chain.Start(), {1, 2}, "line");
    ExpectPoint(chain.End(), {3, 4}, "line");
    ASSERT_TRUE(EntityChain(arc, chain));
    ExpectPoint(chain.Start(), {5, 0}, "arc");
    ExpectPoint(chain.End(), {0, 5}, "arc");
    ASSERT_TRUE(EntityChain(circle, chain));
    EXPECT_TRUE(chain.closed);
    EXPECT_TRUE(chain.pieces[0].curve.IsClosed());
    // A filled shape offers no path, and EntityChain says so by returning false.
    CSolidEntity solid(settings, 0, 0, 1, 1);
    EXPECT_FALSE(EntityChain(solid, chain));
}

TEST_F(EntityCurvesTest, APolylineArcWalkedClockwiseFollowsThePath) {
    auto poly = Track();
    CCurveChain chain;
    ASSERT_TRUE(EntityChain(*poly, chain));
    ASSERT_EQ(chain.pieces.size(), 2u);
    ExpectPoint(chain.pieces[1].curve.Start(), {10, 0}, "arc walked from the joint");
    ExpectPoint(chain.pieces[1].curve.End(), {10, 10}, "arc's far end");
    // A negative sweep means clockwise: the walk runs from 270 degrees back to 90, against the
    // stored direction.
    EXPECT_LT(chain.pieces[1].curve.Sweep(), 0);
    EXPECT_EQ(chain.pieces[1].startWidth, 2);
    EXPECT_EQ(chain.pieces[1].endWidth, 3);
    // And back: the same stored segment, widths where they were.
    std::unique_ptr<CEntity> back(EntityFromChain(*poly, chain));
    ASSERT_EQ(back->GetTypeCode(), kEntityPolyline);
    auto* again = static_cast<CPolylineEntity*>(back.get());
    const CPolylineArcSegment* arc = again->entities.GetTail()->AsArcSegment();
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->startAngle, kHalfPi, 1e-12);
    EXPECT_NEAR(arc->endAngle, 3 * kHalfPi, 1e-12);
    EXPECT_EQ(arc->startWidth, 3);
    EXPECT_EQ(arc->endWidth, 2);
    EXPECT_EQ(back->colorIndex, 5);
    // The segment takes the model's properties too, not just the polyline that holds it.
    EXPECT_EQ(arc->lineweight, 0.7);
}

TEST_F(EntityCurvesTest, ShapesBecomeTheirKinds) {
    CEllipseEntity circle(settings, CPoint2D(0, 0), 5.0);
    CEllipseEntity ellipse(settings, CPoint2D(0, 0), 4.0, 0.5, 0.0);
    CLineEntity line(settings, CPoint2D(0, 0), CPoint2D(1, 0));
    // The kind of the result follows the shape of the chain: an open piece of a circle becomes an
    // arc, while a full circle is stored as an ellipse entity, there being one kind for both.
    struct Case {
        const char* name;
        const CEntity& like;
        CCurveChain chain;
        int type;
    };
    const Case cases[] = {
        {"a cut circle is an arc", circle, CCurveChain(CCurve2D::Arc({0, 0}, 5, 0.5, 2)),
         kEntityArc},
        {"a cut ellipse is an elliptical arc", ellipse,
         CCurveChain(CCurve2D::EllipticalArc({0, 0}, 4, 0.5, 0, 0.5, 2)), kEntityEllipticalArc},
        {"a segment is a line", line, CCurveChain(CCurve2D::Segment({0, 0}, {2, 0})), kEntityLine},
        {"a closed arc is a circle", circle, CCurveChain(CCurve2D::Circle({0, 0}, 3), true),
         kEntityEllipse},
        {"several pieces are a polyline", ellipse,
         [] {
             // Both arcs lie on one circle and meet at angle 1; they stay two pieces and are not
             // merged into a single arc.
             CCurveChain c;
             c.pieces = {{CCurve2D::Arc({0, 0}, 5, 0, 1)}, {CCurve2D::Arc({0, 0}, 5, 1, 2)}};
             return c;
         }(),
         kEntityPolyline},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CEntity> e(EntityFromChain(c.like, c.chain));
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->GetTypeCode(), c.type) << c.name;
        CCurveChain back;
        ASSERT_TRUE(EntityChain(*e, back)) << c.name;
        ExpectPoint(back.Start(), c.chain.Start(), c.name);
        ExpectPoint(back.End(), c.chain.End(), c.name);
    }
    // A clockwise arc is stored counter-clockwise.
    std::unique_ptr<CEntity> cw(
        EntityFromChain(circle, CCurveChain(CCurve2D::Arc({0, 0}, 5, 2, 0.5))));
    EXPECT_NEAR(cw->AsArc()->startAngle, 0.5, 1e-12);
    EXPECT_NEAR(cw->AsArc()->endAngle, 2, 1e-12);
}

TEST_F(EntityCurvesTest, MirrorReflectsEachKindExactly) {
    // About the line x = 1.
    const CPoint2D a(1, 0), b(1, 5);
    // Mirroring about x = 1 maps x to 2 - x and keeps y: 2 becomes 0 and 3 becomes -1.
    CLineEntity line(settings, CPoint2D(2, 0), CPoint2D(3, 4));
    MirrorEntity(line, a, b, true);
    ExpectPoint(line.start, {0, 0}, "line start");
    ExpectPoint(line.end, {-1, 4}, "line end");

    // The quarter from (5, 0) to (0, 5) about the origin goes to the one from
    // (2, 5) to (-3, 0) about (2, 0).
    CArcEntity arc(settings, CPoint2D(0, 0), 5, 0, kHalfPi);
    MirrorEntity(arc, a, b, true);
    ExpectPoint(arc.centre, {2, 0}, "arc centre");
    // Reflection reverses the turning direction, so the ends swap to keep the arc
    // counter-clockwise: the old end (0, 5) becomes the start at (2, 5).
    ExpectPoint(arc.StartPoint(), {2, 5}, "arc start");
    ExpectPoint(arc.EndPoint(), {-3, 0}, "arc end");

    // An ellipse along x turned by 30 degrees mirrors to one turned by 150.
    CEllipseEntity ellipse(settings, CPoint2D(3, 0), 4.0, 0.5, kPi / 6);
    MirrorEntity(ellipse, a, b, true);
    ExpectPoint(ellipse.centre, {-1, 0}, "ellipse centre");
    // An ellipse turned by -30 degrees would have the same outline as one turned by 150; asking
    // for the point at parameter 0 tells the two apart.
    ExpectPoint(ellipse.PointAt(0), {-1 - 4 * std::cos(kPi / 6), 4 * std::sin(kPi / 6)},
                "ellipse major vertex");

    auto poly = Track();
    MirrorEntity(*poly, a, b, true);
    CCurveChain chain;
    ASSERT_TRUE(EntityChain(*poly, chain));
    // By the same rule the joint moves from (10, 0) to (-8, 0) and the arc's middle from (5, 5) to
    // (-3, 5).
    ExpectPoint(chain.Start(), {2, 0}, "polyline start");
    ExpectPoint(chain.pieces[1].curve.Start(), {-8, 0}, "polyline joint");
    ExpectPoint(chain.End(), {-8, 10}, "polyline end");
    // The mirrored arc now turns counter-clockwise along the path and keeps
    // its widths at their ends.
    EXPECT_GT(chain.pieces[1].curve.Sweep(), 0);
    EXPECT_EQ(chain.pieces[1].startWidth, 2);
    EXPECT_EQ(chain.pieces[1].endWidth, 3);
    ExpectPoint(chain.pieces[1].curve.PointAt(0.5), {-3, 5}, "polyline arc's middle");

    CTextEntity readable(CPoint2D(3, 2), 1, 0, 1, 0, CString("A"), settings);
    MirrorEntity(readable, a, b, true);
    ExpectPoint(readable.insertionPoint, {-1, 2}, "readable text");
    EXPECT_EQ(readable.rotation, 0);
    // A negative product would mean glyphs drawn mirrored.
    EXPECT_GT(readable.height * readable.widthFactor, 0);
    CTextEntity mirrored(CPoint2D(3, 2), 1, 0, 1, 0, CString("A"), settings);
    MirrorEntity(mirrored, a, b, false);
    ExpectPoint(mirrored.insertionPoint, {-1, 2}, "mirrored text");
    // Its glyphs now run leftwards.
    CPoint2D right(mirrored.widthFactor, 0);
    // Rotating the signed width vector gives the reading direction, whether the text is reversed
    // through its rotation or through a negative width factor.
    CRotation2D(0, 0, mirrored.rotation).Apply(right);
    EXPECT_LT(right.x, 0);
}

} // namespace
