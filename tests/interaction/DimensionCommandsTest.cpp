/*
 * Runs the dimension commands from first tap to finished block and checks what the block shows. A
 * dimension ends up in the drawing as one insert entity that refers to a block named *D1, *D2 and
 * so on; SeenIn sorts that insert's entities into lines, arrow tips, arcs and texts for the tests
 * to compare. A table of cases drives two parameterised tests, one that completes and undoes each
 * command and one that cancels it at its last step. The single tests after it cover typed text,
 * style, leaders, taps that fit nothing and block numbering.
 */
#include "DrawFixture.h"

#include "commands/DimensionCommands.h"
#include "commands/UndoCommands.h"
#include "drawing/dimension/DimensionPicture.h"
#include "drawing/dimension/DimensionStyle.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/text/TextEntity.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

class DimensionCommandsTest : public DrawFixture {
protected:
    // The base SetUp has already given the frame a pointer to registry, so commands registered
    // here afterwards are found as well.
    void SetUp() override {
        DrawFixture::SetUp();
        RegisterDimensionCommands(registry, view, style);
        RegisterUndoCommands(registry, view);
    }
    // A line on the command line, as the keys give it.
    void TypeLine(const std::u16string& text) {
        // Sends one character message per UTF-16 unit to the view's window, then Return, which
        // ends the line.
        for (char16_t c : text)
            script.Char(&viewWnd, c);
        script.Key(&viewWnd, VK_RETURN);
    }
    // Looks at the last entity only, since a case may have drawn circles or lines before the
    // dimension. Gives null when the drawing is empty or its last entity is not an insert, so
    // callers check before they use it.
    const CInsertEntity* OnlyDimension() const {
        const std::vector<CEntity*> all = Entities();
        if (all.empty() || !all.back()->AsInsert())
            return nullptr;
        return all.back()->AsInsert();
    }

    // Shared with the registered commands: a test may change it after SetUp and the next dimension
    // follows the change.
    CDimensionStyle style;
};

struct Seen {
    std::vector<CDimensionLine> lines;
    std::vector<CPoint2D> arrowTips;
    std::vector<double> arcRadii;
    std::vector<std::string> texts;
};

// Each entity goes into the first list whose cast succeeds, and other kinds are left out. An arrow
// counts by the first corner of its solid, which is its tip; ticks are plain lines and therefore
// land in lines, leaving arrowTips empty.
Seen SeenIn(const CInsertEntity& ref) {
    Seen seen;
    for (const CEntity* e : ref.entities) {
        if (const CLineEntity* l = e->AsLine())
            seen.lines.push_back({l->start, l->end});
        else if (const CSolidEntity* s = e->AsSolid())
            seen.arrowTips.push_back(s->corners[0]);
        else if (const CArcEntity* a = e->AsArc())
            seen.arcRadii.push_back(a->radius);
        else if (const CTextEntity* t = e->AsText())
            seen.texts.push_back(t->text.ToUtf8());
    }
    return seen;
}

// Accepts the line drawn in either direction, with each coordinate within 1e-9, so a case need not
// know which end the command starts from.
bool HasLine(const Seen& seen, const CDimensionLine& want) {
    auto near = [](const CPoint2D& a, const CPoint2D& b) {
        return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9;
    };
    for (const CDimensionLine& l : seen.lines)
        if ((near(l.start, want.start) && near(l.end, want.end)) ||
            (near(l.start, want.end) && near(l.end, want.start)))
            return true;
    return false;
}

struct CommandCase {
    const char* name;
    UINT id;
    // What is drawn before the command starts.
    std::function<void(DimensionCommandsTest&)> setUp;
    // The taps (and typing) up to the last step, which one more tap ends.
    std::vector<CPoint2D> taps;
    // The tap that places the dimension. It is kept apart from taps so that the cancelling test
    // can stop right before it.
    CPoint2D last;
    // What the dimension shows: its dimension line (or, without one, the
    // first line), its text and its arc's radius (0: no arc).
    CDimensionLine line;
    // Compared with the complete list of texts, so a second text in the block fails the case too.
    const char* text;
    // The distance from the angle's vertex to the placing tap. For AngularTwoLines the lines meet
    // at (10, 10) and the tap is at (40, 40), which gives 30 times the root of 2, about 42.43.
    double arcRadius;
};
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class DimensionCommandTest : public DimensionCommandsTest,
                             public testing::WithParamInterface<CommandCase> {
protected:
    void AddCircle(double x, double y, double r) {
        doc.AppendEntity(new CEllipseEntity(doc.m_settings, CPoint2D(x, y), r));
    }
    void AddArc(double x, double y, double r, double a0, double a1) {
        doc.AppendEntity(new CArcEntity(doc.m_settings, CPoint2D(x, y), r, a0, a1));
    }
    // Draws what the case needs; the drawing's entity count after it.
    int Prepare(const CommandCase& c) {
        // An empty std::function throws when called, and the cases that measure free points have
        // none to call.
        if (c.setUp)
            c.setUp(*this);
        return doc.GetEntities().GetCount();
    }
    void Steps(const CommandCase& c) {
        Start(c.id);
        for (const CPoint2D& p : c.taps)
            TapAt(p.x, p.y);
    }
    // Lets Setups call the protected AddCircle and AddArc.
    friend struct Setups;
};

// The functions take the base fixture because CommandCase is declared before DimensionCommandTest.
// The downcasts hold only while Prepare, which passes itself, is the sole caller; a test of
// another class must not use them.
struct Setups {
    // Centre (50, 50) and radius 20, so the picking taps at (70, 50) and (50, 70) lie on the
    // curve.
    static void Circle(DimensionCommandsTest& t) {
        static_cast<DimensionCommandTest&>(t).AddCircle(50, 50, 20);
    }
    // Both lines start at (10, 10) and stand at a right angle, which is the 90.00° the angular
    // case expects.
    static void TwoLines(DimensionCommandsTest& t) {
        static_cast<DimensionCommandTest&>(t).AddLine(10, 10, 90, 10);
        static_cast<DimensionCommandTest&>(t).AddLine(10, 10, 10, 90);
    }
    // A quarter turn in radians, from (70, 50) up to (50, 70).
    static void Arc(DimensionCommandsTest& t) {
        static_cast<DimensionCommandTest&>(t).AddArc(50, 50, 20, 0, 1.5707963267948966);
    }
};

// Measures while the script is still running, because the undo queued behind the checks removes
// the dimension again. Prepare draws directly into the document, so its entities are not part of
// the undone step and the count returns to before.
TEST_P(DimensionCommandTest, MeasuresWhatIsPickedAndAddsOneBlock) {
    const CommandCase& c = GetParam();
    const int before = Prepare(c);
    Steps(c);
    TapAt(c.last.x, c.last.y);
    // Capturing by reference works because RunScript plays this call before the test function
    // returns. A failed ASSERT leaves only the lambda, and the script still goes on to the undo.
    script.Call([&] {
        ASSERT_EQ(doc.GetEntities().GetCount(), before + 1);
        const CInsertEntity* ref = OnlyDimension();
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->blockName, CString("*D1"));
        ASSERT_NE(doc.m_blocks.FindBlock("*D1"), nullptr);
        EXPECT_EQ(ref->layer, doc.m_settings.currentLayer);
        const Seen seen = SeenIn(*ref);
        // A line whose two ends are equal marks a case with no line to look for, as in
        // AngularTwoLines.
        if (!(c.line.start == c.line.end)) {
            EXPECT_TRUE(HasLine(seen, c.line));
        }
        EXPECT_EQ(seen.texts, std::vector<std::string>{c.text});
        // Also protects the access to arcRadii[0] below when the arc is missing.
        ASSERT_EQ(seen.arcRadii.size(), c.arcRadius > 0 ? 1u : 0u);
        if (c.arcRadius > 0) {
            EXPECT_NEAR(seen.arcRadii[0], c.arcRadius, 1e-9);
        }
        EXPECT_FALSE(seen.arrowTips.empty());
    });
    // One step of the history: undone, neither the reference nor its block stay.
    Start(ID_EDIT_UNDO);
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), before);
    EXPECT_EQ(doc.m_blocks.FindBlock("*D1"), nullptr);
}

// The points already given must leave neither an insert nor an unused block behind, and the
// command must no longer be active.
TEST_P(DimensionCommandTest, CancelledAtTheLastStepAddsNothing) {
    const CommandCase& c = GetParam();
    const int before = Prepare(c);
    Steps(c);
    Cancel();
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), before);
    EXPECT_TRUE(doc.m_blocks.IsEmpty());
    EXPECT_EQ(view.activeCommandId, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DimensionCommandTest,
                         testing::Values(
                             // Above the two points: horizontal.
                             CommandCase{"LinearAbove",
                                         ID_DIM_LINEAR,
                                         nullptr,
                                         {{10, 10}, {50, 20}},
                                         {30, 40},
                                         {{10, 40}, {50, 40}},
                                         "40.00",
                                         0},
                             // Beside them: vertical.
                             CommandCase{"LinearBeside",
                                         ID_DIM_LINEAR,
                                         nullptr,
                                         {{10, 10}, {50, 20}},
                                         {70, 15},
                                         {{70, 10}, {70, 20}},
                                         "10.00",
                                         0},
                             CommandCase{"HorizontalBesideStaysHorizontal",
                                         ID_DIM_HORIZONTAL,
                                         nullptr,
                                         {{10, 10}, {50, 20}},
                                         {70, 15},
                                         {{10, 15}, {50, 15}},
                                         "40.00",
                                         0},
                             CommandCase{"VerticalAboveStaysVertical",
                                         ID_DIM_VERTICAL,
                                         nullptr,
                                         {{10, 10}, {50, 20}},
                                         {30, 40},
                                         {{30, 10}, {30, 20}},
                                         "10.00",
                                         0},
                             // Placed through the second point, the line runs between the points.
                             CommandCase{"Aligned",
                                         ID_DIM_ALIGNED,
                                         nullptr,
                                         {{10, 10}, {50, 20}},
                                         {50, 20},
                                         {{10, 10}, {50, 20}},
                                         "41.23",
                                         0},
                             CommandCase{"RadiusInside",
                                         ID_DIM_RADIUS,
                                         Setups::Circle,
                                         {{70, 50}},
                                         {60, 50},
                                         {{50, 50}, {70, 50}},
                                         "R20.00",
                                         0},
                             CommandCase{"RadiusTextOutside",
                                         ID_DIM_RADIUS,
                                         Setups::Circle,
                                         {{70, 50}},
                                         {90, 50},
                                         {{50, 50}, {90, 50}},
                                         "R20.00",
                                         0},
                             CommandCase{"Diameter",
                                         ID_DIM_DIAMETER,
                                         Setups::Circle,
                                         {{50, 70}},
                                         {50, 60},
                                         {{50, 30}, {50, 70}},
                                         "\u00D840.00",
                                         0},
                             CommandCase{"AngularTwoLines",
                                         ID_DIM_ANGULAR,
                                         Setups::TwoLines,
                                         {{50, 10}, {10, 50}},
                                         {40, 40},
                                         {{0, 0}, {0, 0}},
                                         "90.00\u00B0",
                                         30 * std::sqrt(2.0)},
                             CommandCase{"AngularArc",
                                         ID_DIM_ANGULAR,
                                         Setups::Arc,
                                         {{70, 50}},
                                         {80, 80},
                                         {{70.625, 50}, {50 + 30 * std::sqrt(2.0) + 1.25, 50}},
                                         "90.00\u00B0",
                                         30 * std::sqrt(2.0)}),
                         [](const testing::TestParamInfo<CommandCase>& info) {
                             // GoogleTest builds the test's name from this, so case names must be
                             // unique and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

// The line is typed while the command waits for its placing tap. The measured value replaces <>,
// so 50 - 10 = 40 reads "40.00 max", and the tap afterwards still places the dimension.
TEST_F(DimensionCommandsTest, ATypedLineIsTheTextAroundTheMeasuredValue) {
    Start(ID_DIM_LINEAR);
    TapAt(10, 10);
    TapAt(50, 20);
    TypeLine(u"<> max");
    TapAt(30, 40);
    RunScript();
    const CInsertEntity* ref = OnlyDimension();
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(SeenIn(*ref).texts, std::vector<std::string>{"40.00 max"});
    // The text went no further than the dimension.
    EXPECT_FALSE(view.Input().takeText);
}

// One decimal and the suffix turn the distance of 40 into "40.0 mm". The text is read from the
// tail of the list, so this also relies on the text being the block's last entity.
TEST_F(DimensionCommandsTest, TheStyleMakesTheTextAndTheArrows) {
    style.decimals = 1;
    style.suffix = " mm";
    style.arrowKind = CDimensionStyle::kTick;
    style.textHeight = 4;
    Start(ID_DIM_HORIZONTAL);
    TapAt(10, 10);
    TapAt(50, 10);
    TapAt(30, 30);
    RunScript();
    const CInsertEntity* ref = OnlyDimension();
    ASSERT_NE(ref, nullptr);
    const Seen seen = SeenIn(*ref);
    EXPECT_EQ(seen.texts, std::vector<std::string>{"40.0 mm"});
    EXPECT_TRUE(seen.arrowTips.empty());
    EXPECT_EQ(seen.lines.size(), 5u); // two extension lines, the line, two ticks
    EXPECT_EQ(ref->entities.GetTail()->AsText()->height, 4);
}

// Default ends the row of points, and only then is the typed line taken as text. Three taps make
// two segments, with a single arrow at the first tap.
TEST_F(DimensionCommandsTest, ALeaderTakesItsTextFromTheCommandLine) {
    Start(ID_DIM_LEADER);
    TapAt(10, 10);
    TapAt(30, 30);
    TapAt(50, 30);
    Default();
    TypeLine(u"See note 3");
    RunScript();
    const CInsertEntity* ref = OnlyDimension();
    ASSERT_NE(ref, nullptr);
    const Seen seen = SeenIn(*ref);
    EXPECT_EQ(seen.texts, std::vector<std::string>{"See note 3"});
    EXPECT_TRUE(HasLine(seen, {{10, 10}, {30, 30}}));
    EXPECT_TRUE(HasLine(seen, {{30, 30}, {50, 30}}));
    ASSERT_EQ(seen.arrowTips.size(), 1u);
    EXPECT_EQ(seen.arrowTips[0], CPoint2D(10, 10));
}

// The points are complete by then, but the dimension is added only once its text is given, so
// cancelling here leaves the drawing and its blocks empty.
TEST_F(DimensionCommandsTest, ALeaderCancelledAtItsTextAddsNothing) {
    Start(ID_DIM_LEADER);
    TapAt(10, 10);
    TapAt(30, 30);
    Default();
    Cancel();
    RunScript();
    EXPECT_TRUE(doc.GetEntities().IsEmpty());
    EXPECT_TRUE(doc.m_blocks.IsEmpty());
}

// Unlike a refused point in the draw commands, a tap that fits nothing is scripted here without a
// box to answer: the command simply goes on asking until the circle is hit at (60, 40).
TEST_F(DimensionCommandsTest, TapsOnNothingThatFitsArePassedOver) {
    AddLine(10, 80, 90, 80);
    doc.AppendEntity(new CEllipseEntity(doc.m_settings, CPoint2D(50, 40), 10));
    Start(ID_DIM_RADIUS);
    TapAt(50, 80); // a line: not a curve to measure
    TapAt(5, 5);   // nothing
    TapAt(60, 40); // the circle
    TapAt(55, 40);
    RunScript();
    const CInsertEntity* ref = OnlyDimension();
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(SeenIn(*ref).texts, std::vector<std::string>{"R10.00"});
}

// The block *D1 exists without any insert that refers to it, and its number still counts as taken:
// the name is checked against the drawing's blocks, not against its entities.
TEST_F(DimensionCommandsTest, NumbersSkipTheBlocksTheDrawingHas) {
    CEntityList none(true);
    doc.m_blocks.CreateBlock("*D1", none, CPoint2D(), CPoint2D());
    Start(ID_DIM_VERTICAL);
    TapAt(10, 10);
    TapAt(10, 50);
    TapAt(30, 30);
    RunScript();
    const CInsertEntity* ref = OnlyDimension();
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->blockName, CString("*D2"));
}

} // namespace
