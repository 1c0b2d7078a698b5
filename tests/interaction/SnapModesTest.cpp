#include "InputFixture.h"

#include "display/ViewCommands.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/text/TextEntity.h"
#include "geometry/Geometry.h"
#include "msg/Accelerator.h"
#include "msg/CmdUI.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace {

// One unit a pixel (InputFixture), an aperture of 10 pixels, object snap on.
class SnapModesTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        doc.m_settings.objectSnapOn = true;
        view.Input().snapAperturePixels = 10;
    }
    // One request, with base as its last point when given, answered by a tap.
    struct Answer {
        int state = -1;
        CPoint2D point;
        SnapMode kind = kSnapNone;
        std::string status;
    };
    Answer TapRequest(CPoint2D tap, std::optional<CPoint2D> base = {}) {
        Answer a;
        RunCommand([&] {
            const CPoint2D b = base.value_or(CPoint2D(0, 0));
            a.state = view.Input().GetPoint(b, b, a.point, IDS_ZOOM_CORNER1, 0,
                                            NoDragUpdates | (base ? 0 : PromptShowsDefault));
            a.kind = view.Input().snappedKind;
            a.status = host.beside;
        });
        TapAt(tap.x, tap.y);
        RunScript();
        return a;
    }
    // The hover at a world point, as the window system sends it.
    void HoverAt(double x, double y) {
        const POINT p = Screen(x, y);
        script.Message(&viewWnd, WM_MOUSEMOVE, 0, MakePointLParam(p.x, p.y));
    }
};

const CDrawingSettings kSettings;

using Build = std::function<void(CKorvexCADDoc&)>;

void Line(CKorvexCADDoc& doc) {
    doc.AppendEntity(new CLineEntity(doc.m_settings, 20, 20, 60, 20));
}
void Crossing(CKorvexCADDoc& doc) {
    Line(doc);
    doc.AppendEntity(new CLineEntity(doc.m_settings, 30, 10, 30, 40));
}
// The quarter about (50, 50) of radius 20 from +x to +y.
void Arc(CKorvexCADDoc& doc) {
    doc.AppendEntity(new CArcEntity(doc.m_settings, CPoint2D(50, 50), 20.0, 0.0, kPi / 2));
}
void Circle(CKorvexCADDoc& doc) {
    doc.AppendEntity(new CEllipseEntity(doc.m_settings, CPoint2D(50, 50), 20.0));
}
// Axes 30 along x and 15 along y about (50, 50).
void Ellipse(CKorvexCADDoc& doc) {
    doc.AppendEntity(new CEllipseEntity(doc.m_settings, CPoint2D(50, 50), 30.0, 0.5));
}
// (20, 20)-(60, 20), then the right half circle about (60, 30) up to (60, 40).
void Polyline(CKorvexCADDoc& doc) {
    auto* p = new CPolylineEntity(doc.m_settings);
    p->AppendSegment(new CPolylineSegment(doc.m_settings, CPoint2D(20, 20), CPoint2D(60, 20)));
    p->AppendSegment(new CPolylineArcSegment(doc.m_settings, CPoint2D(60, 30), CPoint2D(60, 20),
                                             CPoint2D(60, 40), 0, 0, CArcEntity::kCentreStartEnd));
    doc.AppendEntity(p);
}
void Text(CKorvexCADDoc& doc) {
    auto* t = new CTextEntity();
    t->insertionPoint = CPoint2D(40, 40);
    t->height = 5;
    t->widthFactor = 1;
    t->style = doc.m_settings.currentTextStyle;
    t->text = "AB";
    doc.AppendEntity(t);
}

const double kRoot3 = std::sqrt(3.0);
const double kHalfRoot2 = std::sqrt(0.5);

struct ModeCase {
    const char* name;
    Build build;
    SnapMode mode;
    CPoint2D tap;
    std::optional<CPoint2D> base;
    CPoint2D expected;
    const char* said;
};

class ModeTest : public SnapModesTest, public ::testing::WithParamInterface<ModeCase> {};

// Only the mode under test runs: the tap gets its point, the kind it reports
// and the status line's name for it.
TEST_P(ModeTest, TheModeCatchesItsPointAndSaysWhatItCaught) {
    const ModeCase& c = GetParam();
    c.build(doc);
    view.Input().snapModes = c.mode;
    const Answer a = TapRequest(c.tap, c.base);
    EXPECT_EQ(a.state, Accepted);
    EXPECT_NEAR(a.point.x, c.expected.x, 1e-6);
    EXPECT_NEAR(a.point.y, c.expected.y, 1e-6);
    EXPECT_EQ(a.kind, c.mode);
    EXPECT_NE(a.status.find(c.said), std::string::npos) << a.status;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModeTest,
    ::testing::Values(
        ModeCase{"LineEnd", Line, kSnapEnd, {23, 22}, {}, {20, 20}, "Endpoint"},
        ModeCase{"LineMid", Line, kSnapMid, {41, 23}, {}, {40, 20}, "Midpoint"},
        ModeCase{"LinePerpendicular",
                 Line,
                 kSnapPerpendicular,
                 {36, 24},
                 CPoint2D(35, 60),
                 {35, 20},
                 "Perpendicular"},
        ModeCase{"LineNearest", Line, kSnapNearest, {47, 23}, {}, {47, 20}, "Nearest"},
        ModeCase{
            "LinesCrossing", Crossing, kSnapIntersection, {32, 23}, {}, {30, 20}, "Intersection"},
        ModeCase{"ArcEnd", Arc, kSnapEnd, {68, 53}, {}, {70, 50}, "Endpoint"},
        ModeCase{"ArcMid",
                 Arc,
                 kSnapMid,
                 {63, 62},
                 {},
                 {50 + 20 * kHalfRoot2, 50 + 20 * kHalfRoot2},
                 "Midpoint"},
        ModeCase{"ArcCentre", Arc, kSnapCentre, {53, 52}, {}, {50, 50}, "Center"},
        ModeCase{"CircleCentre", Circle, kSnapCentre, {53, 52}, {}, {50, 50}, "Center"},
        ModeCase{"CircleQuadrant", Circle, kSnapQuadrant, {68, 53}, {}, {70, 50}, "Quadrant"},
        // From (90, 50), 40 from the centre, the tangents touch 60 degrees round.
        ModeCase{"CircleTangent",
                 Circle,
                 kSnapTangent,
                 {61, 65},
                 CPoint2D(90, 50),
                 {60, 50 + 10 * kRoot3},
                 "Tangent"},
        ModeCase{"CirclePerpendicular",
                 Circle,
                 kSnapPerpendicular,
                 {28, 52},
                 CPoint2D(90, 50),
                 {30, 50},
                 "Perpendicular"},
        ModeCase{"EllipseQuadrant", Ellipse, kSnapQuadrant, {78, 52}, {}, {80, 50}, "Quadrant"},
        ModeCase{"EllipseNearest", Ellipse, kSnapNearest, {50, 68}, {}, {50, 65}, "Nearest"},
        ModeCase{"PolylineSegmentEnd", Polyline, kSnapEnd, {57, 22}, {}, {60, 20}, "Endpoint"},
        ModeCase{"PolylineSegmentMid", Polyline, kSnapMid, {41, 23}, {}, {40, 20}, "Midpoint"},
        ModeCase{"PolylineArcCentre", Polyline, kSnapCentre, {62, 31}, {}, {60, 30}, "Center"},
        ModeCase{"TextInsertion", Text, kSnapInsertion, {42, 38}, {}, {40, 40}, "Insertion point"}),
    [](const auto& info) { return std::string(info.param.name); });

// The command switches the mode inside the waiting request: the next pen move
// no longer catches the end point, and switching it back catches it again.
TEST_F(SnapModesTest, AModeSwitchedOffIsNotCaughtAtTheNextMove) {
    Line(doc);
    view.Input().snapModes = kDefaultSnapModes;
    std::vector<CPoint2D> seen;
    RunCommand([&] {
        CPoint2D p;
        InputState s;
        while ((s = view.Input().GetPoint(p, p, p, IDS_ZOOM_CORNER1, 0, PromptShowsDefault)) ==
               PenDown)
            seen.push_back(p);
    });
    HoverAt(23, 22);
    script.Command(&frame, ID_SNAP_MODE_END);
    HoverAt(24, 22);
    script.Command(&frame, ID_SNAP_MODE_END);
    HoverAt(23, 23);
    script.Command(&frame, ID_PROMPT_CANCEL);
    RunScript();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], CPoint2D(20, 20));
    EXPECT_EQ(seen[1], CPoint2D(24, 22));
    EXPECT_EQ(seen[2], CPoint2D(20, 20));
    EXPECT_EQ(view.Input().snapModes, kDefaultSnapModes);
}

// The modes and ortho are the program's: switching them neither marks the
// drawing nor records a step, and the program is told so it keeps them.
TEST_F(SnapModesTest, TheModesAreTheProgramsSettingsNotTheDrawings) {
    doc.SetModifiedFlag(FALSE);
    int told = 0;
    view.Input().settingsChanged = [&] { ++told; };
    for (const CSnapModeCommand& c : kSnapModeCommands)
        script.Command(&frame, static_cast<UINT>(c.id));
    script.Command(&frame, ID_ORTHO);
    RunScript();
    EXPECT_EQ(view.Input().snapModes, kAllSnapModes & ~kDefaultSnapModes);
    EXPECT_TRUE(view.Input().orthoOn);
    EXPECT_EQ(told, 10);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.GetHistory().CanUndo());
    // The menu items and buttons follow the input.
    CCmdUI end(ID_SNAP_MODE_END), tangent(ID_SNAP_MODE_TANGENT), ortho(ID_ORTHO);
    for (CCmdUI* ui : {&end, &tangent, &ortho})
        frame.UpdateCmdUI(*ui);
    EXPECT_EQ(end.GetCheck(), 0);
    EXPECT_EQ(tangent.GetCheck(), 1);
    EXPECT_EQ(ortho.GetCheck(), 1);
}

struct KeyCase {
    const char* name;
    UINT key;
    std::function<bool(const CKorvexCADDoc&, const CPointInput&)> on;
};

class KeyTest : public SnapModesTest, public ::testing::WithParamInterface<KeyCase> {};

// The keys go through the accelerators as the program's pump hands them over.
TEST_P(KeyTest, TheFunctionKeySwitchesItsAidBothWays) {
    const KeyCase& c = GetParam();
    ThreadMessagePump().SetPreTranslate(
        [this](const MSG& msg) { return TranslateAccelerator(&frame, AllAccelerators(), msg); });
    const bool before = c.on(doc, view.Input());
    bool between = before;
    script.Key(&viewWnd, c.key);
    script.Call([&] { between = c.on(doc, view.Input()); });
    script.Key(&viewWnd, c.key);
    RunScript();
    EXPECT_NE(between, before);
    EXPECT_EQ(c.on(doc, view.Input()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    ::testing::Values(
        KeyCase{
            "F3ObjectSnap", VK_F3,
            [](const CKorvexCADDoc& d, const CPointInput&) { return d.m_settings.objectSnapOn; }},
        KeyCase{"F7Grid", VK_F7,
                [](const CKorvexCADDoc& d, const CPointInput&) { return d.m_settings.gridOn; }},
        KeyCase{"F8Ortho", VK_F8,
                [](const CKorvexCADDoc&, const CPointInput& in) { return in.orthoOn; }},
        KeyCase{"F9GridSnap", VK_F9,
                [](const CKorvexCADDoc& d, const CPointInput&) { return d.m_settings.snapOn; }}),
    [](const auto& info) { return std::string(info.param.name); });

struct OrthoCase {
    const char* name;
    CPoint2D tap;
    bool grid;
    CPoint2D expected;
};

class OrthoTest : public SnapModesTest, public ::testing::WithParamInterface<OrthoCase> {};

// From the last point (50, 50): the axis the pointer is nearer to holds it;
// the grid rounds along that axis only.
TEST_P(OrthoTest, ThePointLiesOnTheAxisThePointerIsNearer) {
    const OrthoCase& c = GetParam();
    doc.m_settings.objectSnapOn = false;
    doc.m_settings.snapOn = c.grid;
    doc.m_settings.snapSpacing = 10;
    script.Command(&frame, ID_ORTHO);
    const Answer a = TapRequest(c.tap, CPoint2D(50, 53));
    EXPECT_EQ(a.point, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ortho, OrthoTest,
    ::testing::Values(OrthoCase{"Horizontal", {80, 60}, false, {80, 53}},
                      OrthoCase{"Vertical", {44, 90}, false, {50, 90}},
                      OrthoCase{"HorizontalOnTheGrid", {77, 60}, true, {80, 53}},
                      OrthoCase{"VerticalOnTheGrid", {44, 17}, true, {50, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

// A typed point is where it is typed; the rubber band's point follows ortho.
TEST_F(SnapModesTest, OrthoLeavesTypedPointsAndHoldsThePreview) {
    doc.m_settings.objectSnapOn = false;
    view.Input().orthoOn = true;
    std::vector<CPoint2D> dragged;
    CPoint2D typed;
    InputState last = Idle;
    RunCommand([&] {
        const CPoint2D base(50, 50);
        while ((last = view.Input().GetPoint(base, base, typed, IDS_ZOOM_CORNER1, 0, 0)) == PenDown)
            dragged.push_back(typed);
    });
    HoverAt(70, 56);
    for (char16_t ch : std::u16string(u"@10,7"))
        script.Char(&viewWnd, ch);
    script.Key(&viewWnd, VK_RETURN);
    RunScript();
    ASSERT_EQ(dragged.size(), 1u);
    EXPECT_EQ(dragged[0], CPoint2D(70, 50));
    EXPECT_EQ(last, Accepted);
    EXPECT_EQ(typed, CPoint2D(60, 57));
}

// The status line: the coordinates, and with a last point the distance and
// angle from it (degrees counter-clockwise), and what was caught.
TEST_F(SnapModesTest, TheStatusLineGivesDistanceAndAngleFromTheLastPoint) {
    Line(doc);
    std::vector<std::string> said;
    RunCommand([&] {
        CPoint2D p;
        const CPoint2D base(10, 60);
        while (view.Input().GetPoint(base, base, p, IDS_ZOOM_CORNER1, 0, 0) == PenDown)
            said.push_back(host.beside);
    });
    HoverAt(13, 64);
    HoverAt(7, 56);
    HoverAt(22, 22);
    script.Command(&frame, ID_PROMPT_CANCEL);
    // With nothing asked there is no last point.
    HoverAt(21, 21);
    RunScript();
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[0], "Distance 5.0000  Angle 53.1301\u00b0");
    EXPECT_EQ(said[1], "Distance 5.0000  Angle 233.1301\u00b0");
    // The line's start (20, 20) is caught: 41.2311 away at 284.0362 degrees.
    EXPECT_EQ(said[2], "Distance 41.2311  Angle 284.0362\u00b0    Endpoint");
    EXPECT_EQ(host.pointer, CPoint2D(20, 20));
    EXPECT_EQ(host.beside, "Endpoint");
}

// While a point is asked the cross-hair follows the pointer in place of the
// window system's; once the command is over both are as before.
TEST_F(SnapModesTest, TheCrossHairIsThePointerWhileAPointIsAsked) {
    doc.m_settings.objectSnapOn = false;
    bool hiddenWhileAsked = false, shownWhileAsked = false;
    POINT cursorWhileAsked{};
    RunCommand([&] {
        view.BeginCommand(kTestCommand);
        CPoint2D p;
        while (view.Input().GetPoint(p, p, p, IDS_ZOOM_CORNER1, 0, PromptShowsDefault) == PenDown) {
            hiddenWhileAsked = !host.systemCursor;
            shownWhileAsked = view.Input().cursorShown;
            cursorWhileAsked = view.Input().cursorPoint;
        }
        view.EndCommand();
    });
    HoverAt(30, 40);
    script.Command(&frame, ID_PROMPT_CANCEL);
    RunScript();
    EXPECT_TRUE(hiddenWhileAsked);
    EXPECT_TRUE(shownWhileAsked);
    EXPECT_EQ(cursorWhileAsked.x, Screen(30, 40).x);
    EXPECT_EQ(cursorWhileAsked.y, Screen(30, 40).y);
    EXPECT_TRUE(host.systemCursor);
    EXPECT_FALSE(view.Input().cursorShown);
}

} // namespace
