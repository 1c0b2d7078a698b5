/*
 * Plays whole circle, arc and ellipse commands through the frame and view and checks the entities
 * they leave in the drawing. Start, TapAt, Default, Cancel and ExpectBox only queue steps; nothing
 * happens until RunScript, so checks in the middle of a command go through script.Call. A refused
 * point brings up a box that the script must answer before its next tap, and the command then asks
 * for that same point again.
 */
#include "DrawFixture.h"

#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EllipticalArcEntity.h"
#include "geometry/Geometry.h"

#include <cmath>

namespace {

constexpr double kEps = 1e-9;

using CurveCommandsTest = DrawFixture;

// The second tap equals the centre and is refused, but the centre is kept: the tap at (60, 50)
// completes a circle of radius 10. The command is still active afterwards, so the script has to
// cancel it.
TEST_F(CurveCommandsTest, CircleByRadiusRefusesEqualPointsAndAsksAgain) {
    Start(ID_DRAW_CIRCLE_RADIUS);
    TapAt(50, 50);
    TapAt(50, 50);
    ExpectBox("Distance between points must be greater than zero.", IDOK);
    script.Call([this] { EXPECT_FALSE(view.Input().defaultAllowed); });
    TapAt(60, 50);
    script.Call([this] { EXPECT_EQ(view.activeCommandId, int(ID_DRAW_CIRCLE_RADIUS)); });
    Cancel();
    RunScript();
    const auto all = Entities();
    // Stops the test here when nothing was drawn, since all[0] on an empty vector would be
    // undefined.
    ASSERT_EQ(all.size(), 1u);
    const CEllipseEntity* circle = all[0]->AsCircle();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->centre, CPoint2D(50, 50));
    EXPECT_EQ(circle->radius, 10.0);
    ExpectCurrentProperties(*circle);
}

// The taps are the ends of a diameter 40 long: the centre is (20 + 60) / 2 = 40 across and the
// radius 20.
TEST_F(CurveCommandsTest, CircleByDiameterTakesTheMidpoint) {
    Start(ID_DRAW_CIRCLE_DIAMETER);
    TapAt(20, 50);
    TapAt(60, 50);
    Cancel();
    RunScript();
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    const CEllipseEntity* circle = Entities()[0]->AsCircle();
    EXPECT_EQ(circle->centre, CPoint2D(40, 50));
    EXPECT_EQ(circle->radius, 20.0);
}

// The three points on the diagonal have no common circle. The first two stay, and with (30, 10)
// each point lies 10 from (20, 10).
TEST_F(CurveCommandsTest, AThreePointCircleOnCollinearPointsAsksForTheThirdAgain) {
    Start(ID_DRAW_CIRCLE_3POINTS);
    TapAt(10, 10);
    TapAt(20, 20);
    TapAt(30, 30);
    ExpectBox("Invalid 3rd point of circle.", IDOK);
    TapAt(30, 10);
    Cancel();
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 1u);
    const CEllipseEntity* circle = all[0]->AsCircle();
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->centre.x, 20, kEps);
    EXPECT_NEAR(circle->centre.y, 10, kEps);
    EXPECT_NEAR(circle->radius, 10, kEps);
}

// The start point fixes the radius at 20 and the angle at 0. The end tap is 40 away from the
// centre, yet the radius stays 20 and only its angle, a quarter turn, is taken.
TEST_F(CurveCommandsTest, ArcByCenterStartEnd) {
    Start(ID_DRAW_ARC_CENTER);
    TapAt(50, 50);
    TapAt(50, 50);
    ExpectBox("Distance between points must be greater than zero.", IDOK);
    TapAt(70, 50);
    TapAt(50, 90); // only the direction counts
    Cancel();
    RunScript();
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    const CArcEntity* arc = Entities()[0]->AsArc();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetTypeCode(), kEntityArc);
    EXPECT_EQ(arc->centre, CPoint2D(50, 50));
    EXPECT_NEAR(arc->radius, 20, kEps);
    EXPECT_NEAR(arc->startAngle, 0, kEps);
    EXPECT_NEAR(arc->endAngle, kTwoPi / 4, kEps);
}

TEST_F(CurveCommandsTest, AnArcThroughCollinearPointsIsRefused) {
    Start(ID_DRAW_ARC_3POINTS);
    TapAt(10, 10);
    TapAt(20, 20);
    TapAt(30, 30);
    ExpectBox("Invalid end point of arc.", IDOK);
    TapAt(30, 10);
    Cancel();
    RunScript();
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    const CArcEntity* arc = Entities()[0]->AsArc();
    EXPECT_NEAR(arc->centre.x, 20, kEps);
    EXPECT_NEAR(arc->centre.y, 10, kEps);
}

// The axis point is 10 from the centre and the other point 30, so the longer one becomes the major
// axis: radius 30, ratio 10/30, rotation a quarter turn. The two defaults answer the start and end
// angles.
TEST_F(CurveCommandsTest, TheEllipsesOtherPointFartherOutSwapsTheAxesAndTheDefaultsGiveAWholeTurn) {
    Start(ID_DRAW_ELLIPSE_CENTER);
    TapAt(50, 50);
    TapAt(60, 50);
    TapAt(50, 80); // farther from the centre than the axis point
    Default();
    Default();
    Cancel();
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0]->GetTypeCode(), kEntityEllipticalArc);
    const CArcEntity* arc = all[0]->AsArc();
    EXPECT_EQ(arc->centre, CPoint2D(50, 50));
    EXPECT_NEAR(arc->radius, 30, kEps); // the major axis now points up
    EXPECT_NEAR(arc->ratio, 10.0 / 30.0, kEps);
    EXPECT_NEAR(arc->rotation, kTwoPi / 4, kEps);
    EXPECT_NEAR(arc->startAngle, 0, kEps);
    EXPECT_NEAR(arc->endAngle - arc->startAngle, kTwoPi, kEps);
    ExpectCurrentProperties(*arc);
}

// The axis ends give centre (40, 50) and radius 20. The angle taps lie 40 out, but the arc's ends
// stay on the curve, at (40, 70) and (20, 50).
TEST_F(CurveCommandsTest, TheDefaultOtherAxisByTheAxisEndsGivesEqualAxes) {
    Start(ID_DRAW_ELLIPSE_AXIS);
    TapAt(20, 50);
    TapAt(60, 50);
    Default();     // other axis as long as this one
    TapAt(40, 90); // start angle 90 degrees
    TapAt(0, 50);  // end angle 180 degrees
    Cancel();
    RunScript();
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    const CArcEntity* arc = Entities()[0]->AsArc();
    EXPECT_EQ(arc->centre, CPoint2D(40, 50));
    EXPECT_NEAR(arc->radius, 20, kEps);
    EXPECT_NEAR(arc->ratio, 1.0, kEps);
    EXPECT_NEAR(arc->StartPoint().x, 40, 1e-9);
    EXPECT_NEAR(arc->StartPoint().y, 70, 1e-9);
    EXPECT_NEAR(arc->EndPoint().x, 20, 1e-9);
    EXPECT_NEAR(arc->EndPoint().y, 50, 1e-9);
}

// After the refusal the other point is 10 from the centre, shorter than the first axis of 20, so
// nothing is swapped and the ratio is 10/20.
TEST_F(CurveCommandsTest, TheEllipsesOtherPointAtTheCentreIsRefused) {
    Start(ID_DRAW_ELLIPSE_CENTER);
    TapAt(50, 50);
    TapAt(70, 50);
    TapAt(50, 50);
    ExpectBox("Distance between points must be greater than zero.", IDOK);
    TapAt(50, 60);
    Default();
    Default();
    Cancel();
    RunScript();
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    const CArcEntity* arc = Entities()[0]->AsArc();
    EXPECT_NEAR(arc->radius, 20, kEps);
    EXPECT_NEAR(arc->ratio, 0.5, kEps);
    EXPECT_NEAR(arc->rotation, 0, kEps);
}

TEST_F(CurveCommandsTest, CancellingAtTheSecondPointCreatesNothing) {
    for (UINT id :
         {ID_DRAW_ARC_CENTER, ID_DRAW_ARC_3POINTS, ID_DRAW_CIRCLE_RADIUS, ID_DRAW_CIRCLE_DIAMETER,
          ID_DRAW_CIRCLE_3POINTS, ID_DRAW_ELLIPSE_CENTER, ID_DRAW_ELLIPSE_AXIS}) {
        Start(id);
        TapAt(50, 50);
        Cancel();
    }
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), 0);
    EXPECT_EQ(view.activeCommandId, 0);
}

// No cancel is scripted between the two commands: choosing the line ends the waiting circle, whose
// centre tap leaves no entity behind.
TEST_F(CurveCommandsTest, LineChosenAtTheRadiusPointReplacesTheCircle) {
    Start(ID_DRAW_CIRCLE_RADIUS);
    TapAt(50, 50);
    Start(ID_DRAW_LINE);
    script.Call([this] { EXPECT_EQ(view.activeCommandId, int(ID_DRAW_LINE)); });
    TapAt(10, 10);
    TapAt(30, 10);
    Cancel();
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(all[0]->AsLine(), nullptr);
}

// With a view of 50 by 50 the tap at (20, 20) means (10, 10) in the drawing; after the zoom to 100
// by 100, (40, 20) means itself. The centre is kept in drawing units, so the radius is the root of
// 30² + 10², about 31.62.
TEST_F(CurveCommandsTest, ZoomAllAtTheRadiusPointLeavesTheCircleWaiting) {
    doc.m_settings.viewSize = CPoint2D(50, 50);
    Start(ID_DRAW_CIRCLE_RADIUS);
    TapAt(20, 20);
    script.Command(&frame, ID_ZOOM_ALL);
    script.Call([this] { EXPECT_EQ(view.activeCommandId, int(ID_DRAW_CIRCLE_RADIUS)); });
    TapAt(40, 20);
    Cancel();
    RunScript();
    EXPECT_EQ(doc.m_settings.viewSize, CPoint2D(100, 100));
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    // The centre was tapped in the zoomed window, the radius point after the zoom.
    const CEllipseEntity* circle = Entities()[0]->AsCircle();
    EXPECT_EQ(circle->centre, CPoint2D(10, 10));
    EXPECT_NEAR(circle->radius, Distance(CPoint2D(10, 10), CPoint2D(40, 20)), kEps);
}

} // namespace
