/*
 * Runs the distance, area and list inquiries from scripted input and checks the texts they tell,
 * the status line and the end of the command. Start, Typed, TapAt, Default and Cancel only queue
 * input that RunScript then plays, so a check in the middle of a command has to be queued with
 * script.Call.
 */
#include "EditFixture.h"

#include "drawing/model/EllipseEntity.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "unit/persistence/support/PersistenceFixtures.h"

namespace {

using kvxtest::Bytes;
using kvxtest::DrawingBytes;

using InquiryCommandsTest = EditFixture;

TEST_F(InquiryCommandsTest, DistanceTellsLengthAngleAndOffsetsOnTheLineAndTheStatusLine) {
    const Bytes before = DrawingBytes(doc);
    Start(ID_INQUIRY_DISTANCE);
    script.Call([&] { EXPECT_EQ(LastPrompt(), "First point?"); });
    Typed(u"10,10");
    TapAt(40, 50);
    RunScript();
    // The offsets are 40 - 10 = 30 and 50 - 10 = 40, so the length is sqrt(900 + 1600) = 50.
    const std::string want = "Distance = 50, angle = 53.130102, dX = 30, dY = 40";
    EXPECT_TRUE(Told(want));
    EXPECT_EQ(host.status, want);
    EXPECT_TRUE(DrawingBytes(doc) == before);
    EXPECT_EQ(view.activeCommandId, 0);
}

TEST_F(InquiryCommandsTest, DistanceCancelledTellsNothing) {
    Start(ID_INQUIRY_DISTANCE);
    TapAt(10, 10);
    Cancel();
    RunScript();
    EXPECT_EQ(host.status, "");
    EXPECT_EQ(view.activeCommandId, 0);
}

TEST_F(InquiryCommandsTest, AreaOfThePointsGiven) {
    Start(ID_INQUIRY_AREA);
    Typed(u"0,0");
    Typed(u"40,0");
    Typed(u"40,30");
    Default(); // done
    RunScript();
    // The side back from (40, 30) to (0, 0) is never typed but counts: 40 + 30 + 50 = 120.
    EXPECT_TRUE(Told("Area = 600, perimeter = 120"));
    EXPECT_EQ(host.status, "Area = 600, perimeter = 120");
}

TEST_F(InquiryCommandsTest, AreaOfACircleAndOfAClosedPolyline) {
    doc.AppendEntity(new CEllipseEntity(doc.m_settings, CPoint2D(30, 30), 10));
    Start(ID_INQUIRY_AREA);
    Default(); // an object
    // The tap is on the rim, at centre 30 + radius 10, not inside the circle.
    TapAt(40, 30);
    script.Call([&] { EXPECT_TRUE(Told("Area = 314.159265, perimeter = 62.831853")); });

    auto* poly = new CPolylineEntity(doc.m_settings);
    // The first corner is repeated so that four segments, each from i to i + 1, go all the way
    // round.
    const CPoint2D corners[] = {{60, 60}, {90, 60}, {90, 80}, {60, 80}, {60, 60}};
    for (int i = 0; i < 4; ++i)
        poly->AppendSegment(new CPolylineSegment(doc.m_settings, corners[i], corners[i + 1]));
    poly->closed = true;
    // Queued, so the polyline joins the drawing only after the first inquiry.
    script.Call([&] { doc.AppendEntity(poly); });
    Start(ID_INQUIRY_AREA);
    Default();
    TapAt(75, 60);
    RunScript();
    EXPECT_TRUE(Told("Area = 600, perimeter = 100"));
}

TEST_F(InquiryCommandsTest, AreaRefusesAnOpenObjectAndAsksAgain) {
    AddLine(10, 10, 50, 10);
    Start(ID_INQUIRY_AREA);
    Default();
    TapAt(30, 10);
    script.Call([&] {
        EXPECT_TRUE(
            Told("The object is not closed: pick a circle, an ellipse or a closed polyline."));
        EXPECT_EQ(LastPrompt(), "Select a circle, an ellipse or a closed polyline?");
    });
    // The refusal leaves the command waiting for another pick, so it must be cancelled to end.
    Cancel();
    RunScript();
    EXPECT_EQ(host.status, "");
    EXPECT_EQ(view.activeCommandId, 0);
}

TEST_F(InquiryCommandsTest, ListTellsALinesPropertiesAndValues) {
    AddLine(10, 20, 40, 60);
    Start(ID_INQUIRY_LIST);
    // This is the middle of the line.
    TapAt(25, 40);
    RunScript();
    EXPECT_TRUE(Told("Line on layer 0, colour 3, linetype BYLAYER, lineweight 0.5"));
    const std::string values = "from 10,20 to 40,60, length 50, angle 53.130102";
    EXPECT_TRUE(Told(values));
    EXPECT_EQ(host.status, values);
}

TEST_F(InquiryCommandsTest, ListCancelledTellsNothing) {
    AddLine(10, 20, 40, 60);
    Start(ID_INQUIRY_LIST);
    Cancel();
    RunScript();
    EXPECT_EQ(host.status, "");
    EXPECT_EQ(view.activeCommandId, 0);
}

} // namespace
