/*
 * Checks how clicks and dragged boxes build a selection while no command runs, and how the modify
 * commands then use it. Pen, key and command steps are queued and played by RunScript, with
 * script.Call for checks on the way. Selected() returns the selection as a set and compares the
 * document's list with the flags on the entities each time it is called. A derived fixture starts
 * every test with two lines already selected and checks that commands ask for no further pick.
 */
#include "InputFixture.h"

#include "commands/CommandRegistry.h"
#include "commands/ModifyCommands.h"
#include "commands/UndoCommands.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/tables/Layer.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// The selection made while no command runs, on the 100 by 100 unit drawing of
// InputFixture (pick tolerance 10 units). The box of the drags runs from
// (10, 10) to (50, 60); of the entities one lies inside it, one line and one
// circle cross its edges, one line lies outside, and a diagonal line only
// comes near: its box meets the box but the line does not.
class PreselectionTest : public InputFixture {
protected:
    // The commands are registered here because tests start them by ID through the frame. The order
    // of the entities matters too: erase and reorder tests check the head and tail of the list.
    void SetUp() override {
        InputFixture::SetUp();
        frame.SetCommands(&registry);
        RegisterModifyCommands(registry, view);
        RegisterUndoCommands(registry, view);
        inside = AddLine(20, 20, 30, 30);
        // Runs from x = 40 to x = 70 at y = 40, so it crosses the right edge of the box at x = 50.
        across = AddLine(40, 40, 70, 40);
        outside = AddLine(70, 80, 90, 80);
        // Lies on x + y = 120, while the nearest corner of the box, (50, 60), sums to only 110.
        // The line passes that corner although the two bounding boxes overlap.
        nearby = AddLine(45, 75, 75, 45);
        // Spans x from 6 to 14, so the left edge of the box at x = 10 cuts it.
        circle = new CEllipseEntity(doc.m_settings, CPoint2D(10, 30), 4.0);
        doc.AppendEntity(circle);
    }
    // Takes drawing units and turns them into screen points. The keys go with every event, so
    // Shift counts as held from pen down to pen up.
    void Drag(double x1, double y1, double x2, double y2, UINT keys = 0) {
        const POINT a = Screen(x1, y1), b = Screen(x2, y2);
        script.PenDown(&viewWnd, a.x, a.y, keys);
        script.PenMove(&viewWnd, (a.x + b.x) / 2, (a.y + b.y) / 2, keys);
        script.PenMove(&viewWnd, b.x, b.y, keys);
        script.PenUp(&viewWnd, b.x, b.y, keys);
    }
    void ShiftTapAt(double x, double y) {
        const POINT p = Screen(x, y);
        script.PenDown(&viewWnd, p.x, p.y, MK_SHIFT);
        script.PenUp(&viewWnd, p.x, p.y, MK_SHIFT);
    }
    // The selection is kept twice, as a list in the document and as a flag on each entity. The
    // first loop checks that what is listed is flagged, the second that an entity is flagged
    // exactly when it is listed, so every call also tests that the two agree.
    std::set<const CEntity*> Selected() const {
        std::set<const CEntity*> s;
        for (const CEntity* e : doc.m_selection) {
            EXPECT_TRUE(e->selected);
            s.insert(e);
        }
        // Catches a flag left set on an entity that has dropped out of the list.
        for (const CEntity* e : doc.GetEntities())
            EXPECT_EQ(e->selected, s.count(e) != 0);
        return s;
    }
    // Borrows the line type of layer "0", which must therefore exist in the document.
    CLayer* AddLayer(const char* name, std::uint8_t flags) {
        CLayer* zero = doc.m_layers.Find("0");
        auto* layer = new CLayer(name, flags, zero->linetype, 7, -3.0);
        doc.m_layers.SetAt(layer->name, layer);
        return layer;
    }
    void Start(UINT id) { script.Command(&frame, id); }

    // The frame is given only the address of this, so it has to be a member and not a local of
    // SetUp.
    CCommandRegistry registry;
    CLineEntity* inside = nullptr;
    CLineEntity* across = nullptr;
    CLineEntity* outside = nullptr;
    CLineEntity* nearby = nullptr;
    CEllipseEntity* circle = nullptr;
};

// The point (60, 40) lies on the across line and about 14 units from the nearby one, outside the
// tolerance of 10, so the click has one candidate. At (80, 10) nothing is within reach.
TEST_F(PreselectionTest, AClickSelectsTheEntityUnderThePenAloneAndOnEmptySpaceClears) {
    TapAt(60, 40);
    script.Call([&] { EXPECT_EQ(Selected(), (std::set<const CEntity*>{across})); });
    TapAt(80, 80);
    script.Call([&] { EXPECT_EQ(Selected(), (std::set<const CEntity*>{outside})); });
    TapAt(80, 10);
    RunScript();
    EXPECT_TRUE(Selected().empty());
    // Selecting is not an edit: it neither marks the document as changed nor adds an undo step.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.GetHistory().CanUndo());
}

// Shift toggles: the click on an unselected entity adds it, the second click on the across line
// takes it out again.
TEST_F(PreselectionTest, ShiftClickAddsAndRemoves) {
    TapAt(60, 40);
    ShiftTapAt(80, 80);
    script.Call([&] { EXPECT_EQ(Selected(), (std::set<const CEntity*>{across, outside})); });
    ShiftTapAt(60, 40);
    script.Call([&] { EXPECT_EQ(Selected(), (std::set<const CEntity*>{outside})); });
    // Shift on empty space keeps what is selected.
    ShiftTapAt(80, 10);
    RunScript();
    EXPECT_EQ(Selected(), (std::set<const CEntity*>{outside}));
}

// The two corners of the drag in the order they are drawn, then for each entity whether the box
// should take it.
struct BoxCase {
    const char* name;
    double x1, y1, x2, y2;
    bool inside, across, outside, nearby, circle;
};

class PreselectionBoxTest : public PreselectionTest,
                            public ::testing::WithParamInterface<BoxCase> {};

TEST_P(PreselectionBoxTest, TakesWhatItsKindOfBoxTakes) {
    const BoxCase& c = GetParam();
    Drag(c.x1, c.y1, c.x2, c.y2);
    RunScript();
    const std::set<const CEntity*> s = Selected();
    EXPECT_EQ(s.count(inside) != 0, c.inside);
    EXPECT_EQ(s.count(across) != 0, c.across);
    EXPECT_EQ(s.count(outside) != 0, c.outside);
    EXPECT_EQ(s.count(nearby) != 0, c.nearby);
    EXPECT_EQ(s.count(circle) != 0, c.circle);
    EXPECT_FALSE(doc.IsModified());
}

// Only the horizontal direction decides the kind of box, so each kind is dragged both upwards and
// downwards with the same result expected.
INSTANTIATE_TEST_SUITE_P(
    Boxes, PreselectionBoxTest,
    ::testing::Values(
        // Left to right: only what lies wholly inside.
        BoxCase{"WindowDownwards", 10, 60, 50, 10, true, false, false, false, false},
        BoxCase{"WindowUpwards", 10, 10, 50, 60, true, false, false, false, false},
        // Right to left: also what the box crosses, by the geometry, not the box.
        BoxCase{"CrossingDownwards", 50, 60, 10, 10, true, true, false, false, true},
        BoxCase{"CrossingUpwards", 50, 10, 10, 60, true, true, false, false, true},
        // A window round everything takes everything.
        BoxCase{"WindowRoundAll", 2, 98, 98, 2, true, true, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The box is drawn in XOR as the pen goes: a window as one solid outline,
// drawn and erased in pairs so none is left, a crossing box as dashes.
TEST_F(PreselectionTest, TheBoxIsDrawnAsItGoesSolidForAWindowAndDashedForACrossing) {
    int before = 0;
    // The count is read when the script gets here, so lines drawn earlier do not matter and only
    // differences are compared.
    script.Call([&] { before = host.screenDC.lines; });
    const POINT a = Screen(10, 60), b = Screen(50, 10);
    script.PenDown(&viewWnd, a.x, a.y);
    script.PenMove(&viewWnd, b.x, b.y);
    script.Call([&] {
        EXPECT_EQ(host.screenDC.lines - before, 1);
        // The drawing mode must be back to normal between moves, or whatever is drawn next on this
        // DC would be combined with the screen in XOR.
        EXPECT_EQ(host.screenDC.rop, R2_COPYPEN);
    });
    script.PenMove(&viewWnd, b.x, b.y + 5);
    script.PenUp(&viewWnd, b.x, b.y + 5);
    script.Call([&] {
        // Drawn, erased, drawn again and erased as the pen came up.
        EXPECT_EQ(host.screenDC.lines - before, 4);
        before = host.screenDC.lines;
    });
    script.PenDown(&viewWnd, b.x, b.y);
    script.PenMove(&viewWnd, a.x, a.y);
    // Each dash counts as a line of its own, so a single crossing box gives many. The exact number
    // depends on the size of the box and is left open.
    script.Call([&] { EXPECT_GT(host.screenDC.lines - before, 8); });
    script.PenUp(&viewWnd, a.x, a.y);
    RunScript();
    EXPECT_EQ(Selected(), (std::set<const CEntity*>{inside, across, circle}));
}

TEST_F(PreselectionTest, ABoxReplacesTheSelectionAndWithShiftAddsToIt) {
    TapAt(80, 80);
    Drag(10, 60, 50, 10);
    script.Call([&] { EXPECT_EQ(Selected(), (std::set<const CEntity*>{inside})); });
    // A plain click brings the selection back to the outside line alone, so the Shift drag starts
    // from a known state.
    TapAt(80, 80);
    Drag(10, 60, 50, 10, MK_SHIFT);
    RunScript();
    EXPECT_EQ(Selected(), (std::set<const CEntity*>{inside, outside}));
}

// The tap at (25, 25) is right on the locked line, and the next nearest entity, the circle, is
// almost 12 units away, so nothing can be picked in its place. The crossing box would otherwise
// take inside, across and circle; only the circle is left.
TEST_F(PreselectionTest, LockedAndFrozenLayersAreNeitherClickedBoxedNorSelectedByAll) {
    CLayer* locked = AddLayer("L", kLayerLocked);
    CLayer* frozen = AddLayer("F", kLayerFrozen);
    inside->layer = locked;
    across->layer = frozen;
    TapAt(25, 25);
    script.Call([&] { EXPECT_TRUE(Selected().empty()); });
    Drag(50, 60, 10, 10);
    script.Call([&] { EXPECT_EQ(Selected(), (std::set<const CEntity*>{circle})); });
    Start(ID_EDIT_SELECT_ALL);
    RunScript();
    EXPECT_EQ(Selected(), (std::set<const CEntity*>{outside, nearby, circle}));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(PreselectionTest, EscapeClearsTheSelection) {
    Start(ID_EDIT_SELECT_ALL);
    script.Call([&] { EXPECT_EQ(Selected().size(), 5u); });
    script.Key(&viewWnd, VK_ESCAPE);
    RunScript();
    EXPECT_TRUE(Selected().empty());
}

TEST_F(PreselectionTest, NoSelectionWhileACommandAsksForAPoint) {
    Start(ID_MODIFY_MOVE);
    // Without a command this same drag is a window that selects the inside line, which is why that
    // line's flag is checked.
    Drag(10, 60, 50, 10);
    script.Call([&] {
        // The drag was the command's pick: nothing is taken by a box.
        EXPECT_EQ(view.activeCommandId, static_cast<int>(ID_MODIFY_MOVE));
        EXPECT_FALSE(inside->selected);
    });
    script.Command(&frame, ID_PROMPT_CANCEL);
    RunScript();
    EXPECT_TRUE(Selected().empty());
}

// The crossing box takes three of the five entities, which leaves two.
TEST_F(PreselectionTest, DeleteErasesTheSelectionInOneStepAndUndoBringsItBackUnselected) {
    Drag(50, 60, 10, 10);
    Start(ID_EDIT_CLEAR);
    script.Call([&] {
        EXPECT_EQ(doc.GetEntities().GetCount(), 2);
        EXPECT_TRUE(Selected().empty());
        EXPECT_TRUE(doc.IsModified());
    });
    // Delete with nothing selected is not enabled: nothing changes.
    Start(ID_EDIT_CLEAR);
    // Selects the outside line so that undo has a selection to clear.
    TapAt(80, 80);
    Start(ID_EDIT_UNDO);
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), 5);
    // The selection was part of no step, and undo cleared it.
    EXPECT_TRUE(Selected().empty());
    // One undo brought back all three entities and emptied the history, so the erase was a single
    // step and neither the second Delete nor the click added one.
    EXPECT_FALSE(doc.GetHistory().CanUndo());
}

TEST_F(PreselectionTest, UndoClearsASelectionMadeAfterTheStep) {
    Drag(10, 60, 50, 10);
    Start(ID_EDIT_CLEAR);
    Start(ID_EDIT_SELECT_ALL);
    // Five entities less the inside line just deleted.
    script.Call([&] { EXPECT_EQ(Selected().size(), 4u); });
    Start(ID_EDIT_UNDO);
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), 5);
    EXPECT_TRUE(Selected().empty());
    // Redo takes the inside line out again, not what was selected after.
    EXPECT_TRUE(doc.GetHistory().CanRedo());
}

// Each modify command with a selection made beforehand: it asks for no pick,
// does its one operation and ends.
class PreselectedCommandTest : public PreselectionTest {
protected:
    // These taps are only queued here. They stand at the head of the script, so the steps a test
    // adds find the inside and across lines selected.
    void SetUp() override {
        PreselectionTest::SetUp();
        TapAt(25, 25); // the inside line
        ShiftTapAt(60, 40);
    }
    // Looks through all recorded prompts and not just the last, so a pick asked for at any time
    // fails the test. It needs the command to have run, so call it after RunScript or from a
    // queued step.
    void ExpectEndedWithoutPicking() {
        EXPECT_EQ(view.activeCommandId, 0);
        EXPECT_TRUE(Selected().empty());
        for (const std::string& p : host.prompts)
            EXPECT_EQ(p.find("Select object?"), std::string::npos) << p;
    }
};

// The two taps give a shift of (10, 0), which moves the two selected lines and leaves the outside
// line in place.
TEST_F(PreselectedCommandTest, MoveAsksForTheBasePointAtOnce) {
    Start(ID_MODIFY_MOVE);
    script.Call([&] { EXPECT_EQ(host.prompts.back(), "Base point?"); });
    TapAt(20, 20);
    TapAt(30, 20);
    RunScript();
    EXPECT_EQ(inside->start, CPoint2D(30, 20));
    EXPECT_EQ(across->start, CPoint2D(50, 40));
    EXPECT_EQ(outside->start, CPoint2D(70, 80));
    ExpectEndedWithoutPicking();
}

// The first tap is the base point and the next two each leave a copy of both lines: 5 + 2 * 2 = 9.
// The originals stay where they were.
TEST_F(PreselectedCommandTest, CopyLeavesCopiesUntilNoMore) {
    Start(ID_MODIFY_COPY);
    TapAt(20, 20);
    TapAt(20, 25);
    TapAt(20, 30);
    script.Command(&frame, ID_PROMPT_DEFAULT);
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), 9);
    EXPECT_EQ(inside->start, CPoint2D(20, 20));
    ExpectEndedWithoutPicking();
}

// The second tap is straight above the base point, so the turn is 90 degrees. The inside end lies
// (10, 10) from the base, which turns into (-10, 10) and gives (10, 30); the across start goes
// from (20, 20) to (-20, 20), giving x = 0.
TEST_F(PreselectedCommandTest, RotateTurnsTheSelection) {
    Start(ID_MODIFY_ROTATE);
    TapAt(20, 20);
    TapAt(20, 50); // 90 degrees
    RunScript();
    EXPECT_NEAR(inside->end.x, 10, 1e-9);
    EXPECT_NEAR(inside->end.y, 30, 1e-9);
    EXPECT_NEAR(across->start.x, 0, 1e-9);
    EXPECT_EQ(outside->start, CPoint2D(70, 80));
    ExpectEndedWithoutPicking();
}

// The factor is the distance of the second tap from the base point, here 2. The inside end goes
// from 10 to 20 units right of the base, x = 40, and the across end from 50 to 100, x = 120.
TEST_F(PreselectedCommandTest, ScaleScalesTheSelection) {
    Start(ID_MODIFY_SCALE);
    TapAt(20, 20);
    TapAt(22, 20); // factor 2
    RunScript();
    EXPECT_NEAR(inside->end.x, 40, 1e-9);
    EXPECT_NEAR(across->end.x, 120, 1e-9);
    EXPECT_EQ(outside->end, CPoint2D(90, 80));
    ExpectEndedWithoutPicking();
}

// Needs no tap at all. With the first two lines gone, the outside line moves up to the head of the
// list.
TEST_F(PreselectedCommandTest, EraseErasesTheSelection) {
    Start(ID_MODIFY_ERASE);
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), 3);
    EXPECT_EQ(doc.GetEntities().GetHead(), outside);
    ExpectEndedWithoutPicking();
}

// The front is the tail of the entity list and the back is its head. Of the two lines brought
// forward, the inside one ends up last although it was picked first.
TEST_F(PreselectedCommandTest, BringToFrontAndSendToBackReorderTheSelection) {
    Start(ID_MODIFY_TO_FRONT);
    script.Call([&] {
        EXPECT_EQ(doc.GetEntities().GetTail(), inside);
        ExpectEndedWithoutPicking();
    });
    // The left edge of the circle, 10 - 4 = 6. The command before cleared the selection, so the
    // circle is now selected alone.
    TapAt(6, 30); // the circle
    Start(ID_MODIFY_TO_BACK);
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetHead(), circle);
    ExpectEndedWithoutPicking();
}

// The targets are already selected, so the command goes straight to asking for the source. The
// outside line is given its own layer and colour before the script runs, and the nearby line, not
// selected, must keep its layer.
TEST_F(PreselectedCommandTest, MatchPropertiesPutsTheSourceOntoTheSelection) {
    CLayer* red = AddLayer("R", 0);
    outside->layer = red;
    outside->SetColor(1);
    Start(ID_MODIFY_MATCH);
    script.Call([&] { EXPECT_EQ(host.prompts.back(), "Select source object? <Settings>"); });
    TapAt(80, 80);
    RunScript();
    EXPECT_EQ(inside->layer, red);
    EXPECT_EQ(across->layer, red);
    EXPECT_EQ(inside->colorIndex, 1);
    EXPECT_NE(nearby->layer, red);
    EXPECT_EQ(view.activeCommandId, 0);
    EXPECT_TRUE(Selected().empty());
}

} // namespace
