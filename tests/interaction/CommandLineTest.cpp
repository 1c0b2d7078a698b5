/*
 * Drives the command line with characters, keys and right clicks sent to the view window, and
 * checks the entities made, the prompt, the log and the running command. The helpers only queue
 * input; nothing happens until RunScript, so a state that exists between two keys is looked at
 * from a queued call. Most tests start a command by its typed name, answer its prompts with typed
 * points, and send Escape to end a command that would go on asking. Two parameterized suites cover
 * the forms of a typed point and the answers given by an empty line.
 */
#include "DrawFixture.h"

#include "drawing/model/EllipseEntity.h"
#include "drawing/model/PolylineEntity.h"

#include <string>
#include <vector>

namespace {

// The command line as the keys reach it: characters, then Enter.
class CommandLineTest : public DrawFixture {
protected:
    void Type(const std::u16string& text) {
        for (char16_t c : text)
            script.Char(&viewWnd, c);
    }
    void Line(const std::u16string& text) {
        Type(text);
        script.Key(&viewWnd, VK_RETURN);
    }
    void RightClick() {
        const POINT p = Screen(50, 50);
        script.Message(&viewWnd, WM_RBUTTONUP, 0, MakePointLParam(p.x, p.y));
    }
    void Escape() { script.Key(&viewWnd, VK_ESCAPE); }
    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        for (const CString& line : view.CommandLine().Log())
            lines.push_back(line.ToUtf8());
        return lines;
    }
    // Compares with a tolerance because polar forms go through sine and cosine. A failed ASSERT
    // returns from this helper alone, which keeps the null pointer from being read but lets the
    // calling test run on.
    static void ExpectLine(const CEntity* e, CPoint2D from, CPoint2D to) {
        ASSERT_NE(e, nullptr);
        const CLineEntity* line = e->AsLine();
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->start.x, from.x, 1e-9);
        EXPECT_NEAR(line->start.y, from.y, 1e-9);
        EXPECT_NEAR(line->end.x, to.x, 1e-9);
        EXPECT_NEAR(line->end.y, to.y, 1e-9);
    }
};

// One typed answer to the line's second prompt, with the end expected when the line starts at (10,
// 10).
struct FormCase {
    const char* name;
    std::u16string typed;
    bool pointerAbove; // the pointer at (10, 60) before typing
    CPoint2D end;
};

class TypedFormTest : public CommandLineTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(TypedFormTest, TheLineEndsWhereTheTypedFormSays) {
    const FormCase& c = GetParam();
    Line(u"line");
    Line(u"10,10");
    // The move is queued after the start point is taken, so the pointer lies straight above it and
    // a bare distance is measured along +y.
    if (c.pointerAbove) {
        const POINT p = Screen(10, 60);
        script.PenMove(&viewWnd, p.x, p.y);
    }
    Line(c.typed);
    // The line command asks for a further point after each segment; Escape ends the chain and
    // leaves the finished segment in the drawing.
    Escape();
    RunScript();
    const auto lines = Entities();
    ASSERT_EQ(lines.size(), 1u);
    ExpectLine(lines[0], {10, 10}, c.end);
    ExpectCurrentProperties(*lines[0]);
    EXPECT_EQ(view.activeCommandId, 0);
}

// Worked from the start (10, 10): "@30,-5" adds to it and gives (40, 5); "@20<90" goes 20 upwards
// to (10, 30); "50<0" has no @, so it is measured from the origin and gives (50, 0). The bare 15
// runs along x to (25, 10), and the bare 20, with the pointer above, ends at (10, 30).
INSTANTIATE_TEST_SUITE_P(
    Forms, TypedFormTest,
    ::testing::Values(FormCase{"Absolute", u"40,30", false, {40, 30}},
                      FormCase{"Relative", u"@30,-5", false, {40, 5}},
                      FormCase{"PolarFromTheLastPoint", u"@20<90", false, {10, 30}},
                      FormCase{"PolarFromTheOrigin", u"50<0", false, {50, 0}},
                      FormCase{"ADistanceAlongXWithThePointerAway", u"15", false, {25, 10}},
                      FormCase{"ADistanceTowardsThePointer", u"20", true, {10, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, BadInputIsToldAndTheSamePromptIsAskedAgain) {
    Line(u"line");
    Line(u"10,10");
    Line(u"ten,10");
    script.Call([this] {
        EXPECT_EQ(view.Input().inputState, Waiting);
        EXPECT_EQ(view.CommandLine().Prompt().ToUtf8(), "End?");
        EXPECT_EQ(doc.GetEntities().GetCount(), 0);
    });
    Line(u"@5,0");
    Escape();
    RunScript();
    const auto lines = Entities();
    ASSERT_EQ(lines.size(), 1u);
    ExpectLine(lines[0], {10, 10}, {15, 10});
    // The refused text stays in the log with its prompt, followed by the message, and the same
    // prompt then appears again with the accepted answer. Escape adds no line.
    const std::vector<std::string> expected = {"Command: line", "Start? 10,10", "End? ten,10",
                                               LoadString(IDS_TYPED_POINT).ToUtf8(), "End? @5,0"};
    EXPECT_EQ(Log(), expected);
}

TEST_F(CommandLineTest, EnterOnAnEmptyLineRepeatsTheLastCommand) {
    Line(u"c");
    Line(u"50,50");
    Line(u"10");
    // Without this, the empty Enter could be taken as an answer to a prompt instead of a request
    // to repeat the command.
    Escape();
    script.Key(&viewWnd, VK_RETURN);
    Line(u"20,20");
    Line(u"5");
    Escape();
    RunScript();
    const auto circles = Entities();
    ASSERT_EQ(circles.size(), 2u);
    const double radii[] = {10, 5};
    const CPoint2D centres[] = {{50, 50}, {20, 20}};
    for (size_t i = 0; i < 2; ++i) {
        const CEllipseEntity* circle = circles[i]->AsCircle();
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(circle->centre, centres[i]);
        EXPECT_DOUBLE_EQ(circle->radius, radii[i]);
    }
    EXPECT_EQ(view.CommandLine().LastCommand(), unsigned(ID_DRAW_CIRCLE_RADIUS));
}

TEST_F(CommandLineTest, KeysTypedAheadWaitForTheCommandTheyStart) {
    // All in the queue at once, as a fast typist's keys come from the window.
    script.Call([this] {
        // The first Enter starts the command, whose own waiting has to take the remaining keys
        // from the queue. The last one comes on an empty line and ends the chain, so no Escape is
        // needed.
        for (char16_t c : std::u16string(u"line\r0,0\r@50,0\r\r")) {
            if (c == u'\r')
                viewWnd.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
            else
                viewWnd.PostMessage(WM_CHAR, c, 1);
        }
    });
    RunScript();
    const auto lines = Entities();
    ASSERT_EQ(lines.size(), 1u);
    ExpectLine(lines[0], {0, 0}, {50, 0});
    EXPECT_EQ(view.activeCommandId, 0);
}

TEST_F(CommandLineTest, SpaceIsEnter) {
    Type(u"line ");
    Type(u"0,0 ");
    Type(u"20,0 ");
    Escape();
    RunScript();
    const auto lines = Entities();
    ASSERT_EQ(lines.size(), 1u);
    ExpectLine(lines[0], {0, 0}, {20, 0});
}

TEST_F(CommandLineTest, RightClickEndsALineChainWithoutTheClosingLine) {
    Line(u"line");
    Line(u"0,0");
    Line(u"50,0");
    Line(u"50,30");
    // From here on the default would close the chain.
    Line(u"0,30");
    RightClick();
    script.Call([this] { EXPECT_EQ(view.activeCommandId, 0); });
    RunScript();
    const auto lines = Entities();
    // The segments are (0, 0) to (50, 0), on to (50, 30), and on to (0, 30). A fourth, back to (0,
    // 0), would mean that the right click had taken the closing default.
    ASSERT_EQ(lines.size(), 3u);
    ExpectLine(lines[2], {50, 30}, {0, 30});
}

TEST_F(CommandLineTest, RightClickFinishesAPolylineAndThenTheCommand) {
    Line(u"pline");
    Line(u"0,0");
    Line(u"50,0");
    Line(u"@0,30");
    // The first right click finishes the polyline but leaves the command running for another one;
    // the second, with no points given, ends the command. The call between them sees both the
    // stored entity and the active command.
    RightClick();
    script.Call([this] {
        EXPECT_EQ(view.activeCommandId, int(ID_DRAW_POLYLINE));
        EXPECT_EQ(doc.GetEntities().GetCount(), 1);
    });
    RightClick();
    RunScript();
    EXPECT_EQ(view.activeCommandId, 0);
    const auto made = Entities();
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0]->GetTypeCode(), kEntityPolyline);
    const auto* polyline = static_cast<const CPolylineEntity*>(made[0]);
    EXPECT_EQ(polyline->entities.GetCount(), 2);
    EXPECT_FALSE(polyline->closed);
}

// The request's flags, the way the empty answer is given, and the state GetPoint must return.
struct EmptyAnswerCase {
    const char* name;
    int flags;
    bool rightClick;
    InputState expected;
};

class EmptyAnswerTest : public CommandLineTest,
                        public ::testing::WithParamInterface<EmptyAnswerCase> {};

TEST_P(EmptyAnswerTest, AValueDefaultIsTakenOtherwiseTheRequestEnds) {
    const EmptyAnswerCase& c = GetParam();
    InputState state = Idle;
    CPoint2D out;
    RunCommand([&] {
        // The base (1, 1) and the default (2, 1) differ, so the check on out can tell which of
        // them was returned.
        state = view.Input().GetPoint(CPoint2D(1, 1), CPoint2D(2, 1), out, IDS_INSERT_SCALE, 0,
                                      c.flags | NoDragUpdates);
    });
    if (c.rightClick)
        RightClick();
    else
        script.Key(&viewWnd, VK_RETURN);
    // Ends the request when the answer did not.
    Escape();
    RunScript();
    EXPECT_EQ(state, c.expected);
    if (state == DefaultTaken) {
        EXPECT_EQ(out, CPoint2D(2, 1));
    }
}

// A plain default is taken by Enter and right click alike, and NoDefault turns both into an end of
// the request. KeepDefault brings the default back even beside NoDefault, while
// DefaultAddsGeometry makes a right click end the request, which is what stops a line chain from
// closing itself.
INSTANTIATE_TEST_SUITE_P(
    Answers, EmptyAnswerTest,
    ::testing::Values(
        EmptyAnswerCase{"RightClickTakesTheDefault", 0, true, DefaultTaken},
        EmptyAnswerCase{"EnterTakesTheDefault", 0, false, DefaultTaken},
        EmptyAnswerCase{"RightClickWithoutADefaultEnds", NoDefault, true, Enter},
        EmptyAnswerCase{"EnterWithoutADefaultEnds", NoDefault, false, Enter},
        EmptyAnswerCase{"AKeptDefaultIsTaken", NoDefault | KeepDefault, true, DefaultTaken},
        EmptyAnswerCase{"ADefaultThatAddsGeometryEnds", DefaultAddsGeometry, true, Enter}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, EscapeEmptiesTheLineAndCancelsTheCommand) {
    Line(u"line");
    Line(u"10,10");
    // No Enter follows, so the half-typed point is still on the line when the single Escape has to
    // clear it and cancel the command as well.
    Type(u"@5");
    Escape();
    script.Call([this] {
        EXPECT_EQ(view.CommandLine().Input(), u"");
        EXPECT_EQ(view.activeCommandId, 0);
    });
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), 0);
}

TEST_F(CommandLineTest, ACommandNamedAtAPromptReplacesTheWaitingCommand) {
    Line(u"line");
    Line(u"10,10");
    // A name is matched whatever its case, and at a point prompt it is tried as a command. The
    // start at (10, 10) is given up with the line; the circle then takes (30, 30) as centre, and
    // "@0,4" lies 4 away from it, which is the radius.
    Line(u"CIRCLE");
    script.Call([this] { EXPECT_EQ(view.activeCommandId, int(ID_DRAW_CIRCLE_RADIUS)); });
    Line(u"30,30");
    Line(u"@0,4");
    Escape();
    RunScript();
    const auto made = Entities();
    ASSERT_EQ(made.size(), 1u);
    ASSERT_NE(made[0]->AsCircle(), nullptr);
    EXPECT_DOUBLE_EQ(made[0]->AsCircle()->radius, 4);
}

TEST_F(CommandLineTest, AnUnknownNameIsToldAndNothingRuns) {
    Line(u"lien");
    RunScript();
    EXPECT_EQ(view.activeCommandId, 0);
    const std::vector<std::string> expected = {
        "Command: lien",
        CString::Formatted(LoadString(IDS_UNKNOWN_COMMAND), CString("lien")).ToUtf8()};
    EXPECT_EQ(Log(), expected);
}

// The first Tab extends "ci" to "circle", the part shared by all three names. The second can add
// nothing, so it lists the choices in the log; with no Enter sent, that list is the only log line.
TEST_F(CommandLineTest, TabCompletesANameAndListsTheChoicesLeft) {
    Type(u"ci");
    script.Key(&viewWnd, VK_TAB);
    script.Call([this] { EXPECT_EQ(view.CommandLine().Input(), u"circle"); });
    script.Key(&viewWnd, VK_TAB);
    RunScript();
    EXPECT_EQ(Log(), std::vector<std::string>{"circle  circle2p  circle3p"});
}

TEST_F(CommandLineTest, UpAndDownWalkTheHistoryWhileTheLineHoldsText) {
    Line(u"line");
    Line(u"1,1");
    Escape();
    std::vector<std::u16string> shown;
    // Queues a copy of the line as it stands at that point of the script. The copies go into a
    // local vector by reference, so RunScript has to finish within this test.
    auto look = [&] { script.Call([&] { shown.push_back(view.CommandLine().Input()); }); };
    // The unfinished text is kept while the history is walked: two steps up reach "line", and the
    // second step down goes past the newest entry back to "x". Typed points and command names
    // share one history.
    Type(u"x");
    script.Key(&viewWnd, VK_UP);
    look();
    script.Key(&viewWnd, VK_UP);
    look();
    script.Key(&viewWnd, VK_DOWN);
    look();
    script.Key(&viewWnd, VK_DOWN);
    look();
    RunScript();
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"1,1", u"line", u"1,1", u"x"}));
}

TEST_F(CommandLineTest, WithAnEmptyLineTheArrowsScrollAsBefore) {
    // Half the sheet shows, so there is room to scroll.
    doc.m_settings.viewSize = CPoint2D(50, 50);
    const CPoint2D origin = doc.m_settings.viewOrigin;
    script.Key(&viewWnd, VK_RIGHT);
    RunScript();
    EXPECT_GT(doc.m_settings.viewOrigin.x, origin.x);
}

TEST_F(CommandLineTest, RightClickWithNothingRunningAsksForTheContextMenu) {
    // Running and cancelling a line first leaves nothing active but gives the menu a last command,
    // whose id is expected at its head.
    Line(u"line");
    Escape();
    RightClick();
    RunScript();
    ASSERT_EQ(host.menus.size(), 1u);
    EXPECT_EQ(host.menus[0], (std::vector<unsigned>{ID_DRAW_LINE, ID_EDIT_UNDO, ID_EDIT_REDO,
                                                    ID_ZOOM_ALL, ID_ZOOM_WINDOW}));
}

} // namespace
