/*
 * Drives the modify commands from start to end through the frame: a command is started, entities
 * are tapped, the default "no more" closes the picking, and further points or drags supply the
 * operation. The steps are only queued until RunScript, so checks on a state in between sit in
 * script.Call, while checks after RunScript see the final drawing. TapAt takes drawing units, but
 * the script's pen calls take pixels: here pixel (px, py) is the point (px - 1, 101 - py), so (21,
 * 81) is (20, 20).
 */
#include "InputFixture.h"

#include "commands/CommandRegistry.h"
#include "commands/ModifyCommands.h"
#include "drawing/tables/Layer.h"
#include "msg/CmdUI.h"

#include <cmath>

namespace {

// The modify commands as the frame runs them, on lines in the 100 by 100
// unit drawing of InputFixture (pick tolerance 10 units).
class ModifyCommandsTest : public InputFixture {
protected:
    // The frame and view come from the base fixture, so its SetUp must run before the commands are
    // registered.
    void SetUp() override {
        InputFixture::SetUp();
        frame.SetCommands(&registry);
        RegisterModifyCommands(registry, view);
    }
    void Start(UINT id) { script.Command(&frame, id); }
    // "no more", "<Settings>" or "<done>": the default of the request.
    void TakeDefault() { script.Command(&frame, ID_PROMPT_DEFAULT); }
    void Cancel() { script.Command(&frame, ID_PROMPT_CANCEL); }
    // The state every finished command must leave: none active, an empty selection, and no entity
    // still flagged. List and flags are checked separately because an entity carries its own
    // selected flag.
    void ExpectEnded() {
        EXPECT_EQ(view.activeCommandId, 0);
        EXPECT_TRUE(doc.m_selection.IsEmpty());
        for (const CEntity* e : doc.GetEntities())
            EXPECT_FALSE(e->selected);
    }
    // The entities in list order, which is drawing order from the bottom up: the last one is on
    // top.
    std::vector<const CEntity*> Order() const {
        std::vector<const CEntity*> order;
        for (const CEntity* e : doc.GetEntities())
            order.push_back(e);
        return order;
    }
    // Borrows the linetype of layer "0", so the document must already have that layer.
    CLayer* AddLayer(const char* name, std::uint8_t flags) {
        CLayer* zero = doc.m_layers.Find("0");
        auto* layer = new CLayer(name, flags, zero->linetype, 7, -3.0);
        doc.m_layers.SetAt(layer->name, layer);
        return layer;
    }
    // For results that go through scaling or turning, where the last digits may differ from the
    // exact point.
    static void ExpectNear(const CPoint2D& got, const CPoint2D& want) {
        EXPECT_NEAR(got.x, want.x, 1e-9);
        EXPECT_NEAR(got.y, want.y, 1e-9);
    }

    CCommandRegistry registry;
};

TEST_F(ModifyCommandsTest, MoveLiftedOutsideKeepsTheEntitiesAndWaitsThenMovesOnce) {
    CLineEntity* line = AddLine(10, 10, 30, 10);
    CLineEntity* other = AddLine(10, 80, 30, 80);
    Start(ID_MODIFY_MOVE);
    TapAt(20, 10);
    TakeDefault();
    TapAt(10, 10); // base point
    script.PenDown(&viewWnd, 40, 40);
    script.PenMove(&viewWnd, 50, 50);
    // The pen lifts outside the view, so the drag gives no second point. The command must go on
    // asking for one instead of moving by the last position seen.
    script.PenUp(&viewWnd, -5, -5);
    script.Call([&] {
        EXPECT_EQ(view.activeCommandId, static_cast<int>(ID_MODIFY_MOVE));
        EXPECT_EQ(view.Input().inputState, Waiting);
        EXPECT_EQ(host.prompts.back(), "Second point?");
        // Only the preview moved.
        EXPECT_EQ(line->start, CPoint2D(10, 10));
        EXPECT_EQ(line->end, CPoint2D(30, 10));
        EXPECT_TRUE(line->selected);
    });
    // The move runs from the base (10, 10) to here, an offset of (20, 30): the line's end goes
    // from (30, 10) to (50, 40).
    TapAt(30, 40);
    script.Call([&] {
        // Back at picking, with nothing selected.
        EXPECT_EQ(host.prompts.back(), "Select object? <no more>");
        EXPECT_TRUE(doc.m_selection.IsEmpty());
    });
    Cancel();
    RunScript();
    EXPECT_EQ(line->start, CPoint2D(30, 40));
    EXPECT_EQ(line->end, CPoint2D(50, 40));
    EXPECT_EQ(other->start, CPoint2D(10, 80));
    // The index saw the move: the line is found where it went, not where it was.
    CPoint2D q;
    // (40, 40) is the middle of the moved line and (20, 10) that of the old place. A stale index
    // would fail one of the two lookups.
    EXPECT_EQ(doc.PickEntity(CPoint2D(40, 40), q, 1.0), line);
    EXPECT_EQ(doc.PickEntity(CPoint2D(20, 10), q, 1.0), nullptr);
    EXPECT_TRUE(doc.IsModified());
    ExpectEnded();
}

TEST_F(ModifyCommandsTest, MoveCancelledAtTheSecondPointChangesNothing) {
    CLineEntity* line = AddLine(10, 10, 30, 10);
    Start(ID_MODIFY_MOVE);
    TapAt(20, 10);
    TakeDefault();
    TapAt(10, 10);
    script.PenDown(&viewWnd, 40, 40);
    script.PenMove(&viewWnd, 50, 50);
    // Cancels in the middle of the drag, when the preview has moved but the line has not. The
    // document must not even be marked modified.
    Cancel();
    RunScript();
    EXPECT_EQ(line->start, CPoint2D(10, 10));
    EXPECT_EQ(line->end, CPoint2D(30, 10));
    EXPECT_FALSE(doc.IsModified());
    ExpectEnded();
}

TEST_F(ModifyCommandsTest, CopyLeavesOneCopyPerTapAndNoMoreReturnsToPicking) {
    AddLine(10, 10, 20, 10);
    Start(ID_MODIFY_COPY);
    TapAt(15, 10);
    TakeDefault();
    TapAt(10, 10); // base point
    // Unlike the move, which keeps its entities selected while it waits for the second point, the
    // copy has already let go of the selection here.
    script.Call([&] { EXPECT_TRUE(doc.m_selection.IsEmpty()); });
    script.PenDown(&viewWnd, 40, 40);
    script.PenMove(&viewWnd, 21, 81); // (20, 20)
    script.PenUp(&viewWnd, 21, 81);
    TapAt(30, 40);
    // At the second point the default stops the copying but not the command, which returns to
    // picking.
    TakeDefault();
    script.Call([&] {
        EXPECT_EQ(view.activeCommandId, static_cast<int>(ID_MODIFY_COPY));
        EXPECT_EQ(host.prompts.back(), "Select object? <no more>");
    });
    Cancel();
    RunScript();
    const auto order = Order();
    ASSERT_EQ(order.size(), 3u);
    // Original first, then the copies in the order of the taps. Each is offset from the base (10,
    // 10), so the second tap at (30, 40) shifts the original by (20, 30).
    const CPoint2D want[3][2] = {{{10, 10}, {20, 10}}, {{20, 20}, {30, 20}}, {{30, 40}, {40, 40}}};
    for (int i = 0; i < 3; ++i) {
        const CLineEntity* l = order[i]->AsLine();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->start, want[i][0]) << i;
        EXPECT_EQ(l->end, want[i][1]) << i;
        EXPECT_FALSE(l->selected) << i;
    }
    // The copies are in the index.
    CPoint2D q;
    EXPECT_EQ(doc.PickEntity(CPoint2D(35, 40), q, 1.0), order[2]);
    ExpectEnded();
}

TEST_F(ModifyCommandsTest, CopyLiftedOutsideAddsNothingAndWaitsForTheSecondPoint) {
    AddLine(10, 10, 20, 10);
    Start(ID_MODIFY_COPY);
    TapAt(15, 10);
    TakeDefault();
    TapAt(10, 10);
    script.PenDown(&viewWnd, 40, 40);
    // Lifted left of the view: no copy may be made, and the base point stays valid for the next
    // tap.
    script.PenUp(&viewWnd, -5, 40);
    script.Call([&] {
        EXPECT_EQ(view.activeCommandId, static_cast<int>(ID_MODIFY_COPY));
        EXPECT_EQ(doc.GetEntities().GetCount(), 1);
    });
    // Offset (0, 20) from the base, so the one copy starts at (10, 30).
    TapAt(10, 30);
    Cancel();
    RunScript();
    ASSERT_EQ(doc.GetEntities().GetCount(), 2);
    EXPECT_EQ(doc.GetEntities().GetTail()->AsLine()->start, CPoint2D(10, 30));
    ExpectEnded();
}

// The end is where the end point of the line from (10, 10) to (20, 10) must land when scaled about
// its start.
struct ScaleCase {
    const char* name;
    CPoint2D second;
    CPoint2D end;
};

class ScaleTest : public ModifyCommandsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleTest, ScalesAboutTheBaseByTheDistanceOfTheSecondPoint) {
    CLineEntity* line = AddLine(10, 10, 20, 10);
    Start(ID_MODIFY_SCALE);
    TapAt(15, 10);
    TakeDefault();
    TapAt(10, 10);
    // The drag starts well away from the base, so a factor taken at pen down instead of at the
    // lift would give a wrong length.
    script.PenDown(&viewWnd, 60, 60);
    const POINT second = Screen(GetParam().second.x, GetParam().second.y);
    script.PenMove(&viewWnd, second.x, second.y);
    script.PenUp(&viewWnd, second.x, second.y);
    Cancel();
    RunScript();
    ExpectNear(line->start, CPoint2D(10, 10));
    ExpectNear(line->end, GetParam().end);
    EXPECT_TRUE(doc.IsModified());
    ExpectEnded();
}

// The factor is the distance from the base (10, 10) in drawing units. (10, 12) is 2 away, so the
// length of 10 becomes 20 and the end lands on (30, 10). A distance of zero counts as factor 1, so
// the line does not collapse into a point.
INSTANTIATE_TEST_SUITE_P(
    Factors, ScaleTest,
    ::testing::Values(ScaleCase{"SecondPointOnTheBaseScalesByOne", {10, 10}, {20, 10}},
                      ScaleCase{"TwoUnitsAwayDoubles", {10, 12}, {30, 10}},
                      ScaleCase{"ThreeUnitsAwayTriples", {13, 10}, {40, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModifyCommandsTest, RotateTurnsToTheAbsoluteDirectionOfTheSecondPoint) {
    CLineEntity* line = AddLine(50, 50, 60, 50);
    Start(ID_MODIFY_ROTATE);
    TapAt(55, 50);
    TakeDefault();
    TapAt(50, 50);
    // The drag starts at 45 degrees and ends at 90: the turn is 90, not 45.
    const POINT diagonal = Screen(60, 60), up = Screen(50, 70);
    script.PenDown(&viewWnd, diagonal.x, diagonal.y);
    script.PenMove(&viewWnd, up.x, up.y);
    script.PenUp(&viewWnd, up.x, up.y);
    Cancel();
    RunScript();
    ExpectNear(line->start, CPoint2D(50, 50));
    ExpectNear(line->end, CPoint2D(50, 60));
    ExpectEnded();
}

TEST_F(ModifyCommandsTest, RotateLiftedOutsideLeavesTheEntitiesAndKeepsWaiting) {
    CLineEntity* line = AddLine(50, 50, 60, 50);
    Start(ID_MODIFY_ROTATE);
    TapAt(55, 50);
    TakeDefault();
    TapAt(50, 50);
    // Pixel (51, 31) is the point (50, 70), straight above the base, so the preview has turned by
    // 90 degrees when the pen leaves the view. The entity itself must still end at (60, 50).
    script.PenDown(&viewWnd, 51, 31);
    script.PenUp(&viewWnd, 200, 31);
    script.Call([&] {
        EXPECT_EQ(view.activeCommandId, static_cast<int>(ID_MODIFY_ROTATE));
        EXPECT_EQ(line->end, CPoint2D(60, 50));
    });
    // Directly left of the base: a direction of 180 degrees, which swings the end from (60, 50) to
    // (40, 50).
    const POINT left = Screen(40, 50);
    script.Tap(&viewWnd, left.x, left.y);
    Cancel();
    RunScript();
    ExpectNear(line->end, CPoint2D(40, 50));
    ExpectEnded();
}

// A and B cross; D lies apart. Each is tapped where the others are far.
class OrderTest : public ModifyCommandsTest {
protected:
    // The order of creation is the starting order: d at the bottom, then a, then b on top.
    void SetUp() override {
        ModifyCommandsTest::SetUp();
        d = AddLine(60, 80, 90, 80);
        a = AddLine(10, 10, 40, 40);
        b = AddLine(10, 40, 40, 10);
    }
    // Each tap lies on its own line and about 18 units from the other, beyond the tolerance of 10.
    // A tap near the crossing at (25, 25) would find both.
    void PickAAndB() {
        TapAt(12, 12);
        TapAt(12, 38);
        TakeDefault();
    }
    CLineEntity *d = nullptr, *a = nullptr, *b = nullptr;
};

TEST_F(OrderTest, BringToFrontSwapsTwoSelectedOverlappingEntitiesAboveTheRest) {
    Start(ID_MODIFY_TO_FRONT);
    PickAAndB();
    script.Call([&] { EXPECT_EQ(view.activeCommandId, static_cast<int>(ID_MODIFY_TO_FRONT)); });
    Cancel();
    RunScript();
    // From d, a, b: the two selected lines overlap and change places, so a ends up above b.
    EXPECT_EQ(Order(), (std::vector<const CEntity*>{d, b, a}));
    // Where they cross, the one on top now is a.
    CPoint2D q;
    EXPECT_EQ(doc.PickEntity(CPoint2D(25, 25), q, 1.0), a);
    EXPECT_TRUE(doc.IsModified());
    ExpectEnded();
}

TEST_F(OrderTest, SendToBackKeepsTheOrderOfTheSelectedEntitiesBelowTheRest) {
    Start(ID_MODIFY_TO_BACK);
    PickAAndB();
    Cancel();
    RunScript();
    // The selected pair moves below d but stays in its own order, unlike when brought to the
    // front.
    EXPECT_EQ(Order(), (std::vector<const CEntity*>{a, b, d}));
    ExpectEnded();
}

TEST_F(OrderTest, SendToBackNeverMovesTheFirstEntity) {
    Start(ID_MODIFY_TO_BACK);
    // Although selected, d does not move. Only b is lifted out and put below it, so d, a, b
    // becomes b, d, a.
    TapAt(75, 80); // d, the first
    TapAt(12, 38); // b
    TakeDefault();
    Cancel();
    RunScript();
    EXPECT_EQ(Order(), (std::vector<const CEntity*>{b, d, a}));
}

// Both lines are equally far from the tap, so only the drawing order can decide, and the one on
// top wins.
TEST_F(ModifyCommandsTest, OfTwoCoincidentEntitiesPickingTakesTheLaterOne) {
    CLineEntity* first = AddLine(10, 50, 90, 50);
    CLineEntity* later = AddLine(10, 50, 90, 50);
    Start(ID_MODIFY_ERASE);
    TapAt(50, 50);
    script.Call([&] {
        EXPECT_TRUE(later->selected);
        EXPECT_FALSE(first->selected);
        EXPECT_EQ(doc.m_selection.GetCount(), 1);
    });
    TakeDefault();
    Cancel();
    RunScript();
    EXPECT_EQ(Order(), (std::vector<const CEntity*>{first}));
    ExpectEnded();
}

// The first command sends the later line to the back, which leaves the other one on top. The
// second command's tap at the same place must then pick and erase that one.
TEST_F(ModifyCommandsTest, AfterSendToBackPickingTakesTheEntityNowOnTop) {
    CLineEntity* first = AddLine(10, 50, 90, 50);
    CLineEntity* later = AddLine(10, 50, 90, 50);
    Start(ID_MODIFY_TO_BACK);
    TapAt(50, 50);
    TakeDefault();
    Cancel();
    Start(ID_MODIFY_ERASE);
    TapAt(50, 50);
    TakeDefault();
    Cancel();
    RunScript();
    EXPECT_EQ(Order(), (std::vector<const CEntity*>{later}));
    (void)first;
}

TEST_F(ModifyCommandsTest, TappingASelectedEntityAgainDeselectsIt) {
    CLineEntity* line = AddLine(10, 50, 90, 50);
    Start(ID_MODIFY_ERASE);
    TapAt(50, 50);
    // The same tap again takes the line out of the selection; the tap on empty space after it must
    // change nothing.
    TapAt(50, 50);
    TapAt(50, 10); // empty space
    script.Call([&] {
        EXPECT_FALSE(line->selected);
        EXPECT_TRUE(doc.m_selection.IsEmpty());
    });
    // Nothing selected: "no more" ends the command.
    TakeDefault();
    script.Call([&] { EXPECT_EQ(view.activeCommandId, 0); });
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), 1);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ModifyCommandsTest, EraseEndsByItselfWhenTheDrawingIsEmpty) {
    AddLine(10, 50, 90, 50);
    AddLine(10, 20, 90, 20);
    Start(ID_MODIFY_ERASE);
    TapAt(50, 50);
    TakeDefault();
    script.Call([&] {
        EXPECT_EQ(doc.GetEntities().GetCount(), 1);
        EXPECT_EQ(view.activeCommandId, static_cast<int>(ID_MODIFY_ERASE));
    });
    // Erases the last entity. With nothing left to pick the command must end on its own, so no
    // cancel follows, whereas after the first erase it was still active.
    TapAt(50, 20);
    TakeDefault();
    script.Call([&] { EXPECT_EQ(view.activeCommandId, 0); });
    RunScript();
    EXPECT_TRUE(doc.GetEntities().IsEmpty());
    EXPECT_TRUE(doc.IsModified());
    ExpectEnded();
}

TEST_F(ModifyCommandsTest, EntitiesOnLockedOrFrozenLayersCannotBePicked) {
    CLineEntity* locked = AddLine(10, 50, 90, 50);
    // The layer is set after the line was added, so picking has to look at the layer's flags at
    // the time of the tap.
    locked->layer = AddLayer("Locked", kLayerLocked);
    CLineEntity* frozen = AddLine(10, 20, 90, 20);
    frozen->layer = AddLayer("Frozen", kLayerFrozen);
    Start(ID_MODIFY_ERASE);
    TapAt(50, 50);
    TapAt(50, 20);
    script.Call([&] {
        EXPECT_FALSE(locked->selected);
        EXPECT_FALSE(frozen->selected);
        EXPECT_TRUE(doc.m_selection.IsEmpty());
    });
    // With nothing selected "no more" ends the command, and both lines must survive it.
    TakeDefault();
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), 2);
    ExpectEnded();
}

class MatchTest : public ModifyCommandsTest {
protected:
    // Source and targets differ in layer, colour and lineweight at once, so a match that forgets
    // one of the three is noticed. The lines are 30 units apart, so that a tap on one cannot reach
    // another.
    void SetUp() override {
        ModifyCommandsTest::SetUp();
        red = AddLayer("Red", 0);
        blue = AddLayer("Blue", 0);
        source = AddLine(10, 80, 90, 80);
        source->layer = red;
        source->SetColor(1);
        source->lineweight = 0.5;
        t1 = AddLine(10, 50, 90, 50);
        t2 = AddLine(10, 20, 90, 20);
        for (CLineEntity* t : {t1, t2}) {
            t->layer = blue;
            t->SetColor(5);
            t->lineweight = 0.25;
        }
    }
    void ExpectLike(const CEntity& e, const CLayer* layer, int color, double lineweight) {
        EXPECT_EQ(e.layer, layer);
        EXPECT_EQ(e.colorIndex, color);
        EXPECT_EQ(e.lineweight, lineweight);
    }
    CLayer *red = nullptr, *blue = nullptr;
    CLineEntity *source = nullptr, *t1 = nullptr, *t2 = nullptr;
};

TEST_F(MatchTest, SettingsAtTheSourceAppliesTheCurrentPropertiesToEveryTarget) {
    // These values differ from the source's and the targets' wherever possible, so the result
    // shows that the current settings were applied and not the source's colour or lineweight.
    doc.m_settings.currentLayer = red;
    doc.m_settings.currentColor = 3;
    doc.m_settings.currentLineweight = 0.35;
    Start(ID_MODIFY_MATCH);
    script.Call([&] {
        EXPECT_EQ(host.prompts.back(), "Select source object? <Settings>");
        EXPECT_EQ(view.Input().cursorRadius, 10);
    });
    // Taken at the source prompt, the default makes the current settings the source; no entity is
    // tapped.
    TakeDefault();
    script.Call([&] { EXPECT_EQ(host.prompts.back(), "Select target object? <done>"); });
    TapAt(50, 50);
    TapAt(50, 20);
    // 15 units from either target, outside the pick radius of 10.
    TapAt(50, 35); // nothing there: asked again
    TakeDefault(); // "<done>": the source again
    script.Call([&] {
        EXPECT_EQ(view.activeCommandId, static_cast<int>(ID_MODIFY_MATCH));
        EXPECT_EQ(host.prompts.back(), "Select source object? <Settings>");
    });
    Cancel();
    RunScript();
    ExpectLike(*t1, red, 3, 0.35);
    ExpectLike(*t2, red, 3, 0.35);
    // The source line was never a target, so it keeps its own colour and lineweight.
    ExpectLike(*source, red, 1, 0.5);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.Input().cursorRadius, 0);
    ExpectEnded();
}

TEST_F(MatchTest, ASourceGivesItsPropertiesToTheTargetsAndThePromptTurnsToDone) {
    Start(ID_MODIFY_MATCH);
    TapAt(50, 80);
    // The default is still the settings as long as no target has been tapped. After the first
    // target it turns into "<done>".
    script.Call([&] { EXPECT_EQ(host.prompts.back(), "Select target object? <Settings>"); });
    TapAt(50, 50);
    script.Call([&] { EXPECT_EQ(host.prompts.back(), "Select target object? <done>"); });
    Cancel();
    RunScript();
    ExpectLike(*t1, red, 1, 0.5);
    // The untapped target keeps its properties.
    ExpectLike(*t2, blue, 5, 0.25);
    EXPECT_FALSE(t1->selected);
    ExpectEnded();
}

TEST_F(MatchTest, SettingsAtTheTargetMakesTheSourcesPropertiesCurrent) {
    Start(ID_MODIFY_MATCH);
    TapAt(50, 80);
    // Here the default works the other way round than at the source prompt: the tapped source's
    // properties become the current settings, and the targets stay as they are. The prompt still
    // offers the settings afterwards.
    TakeDefault();
    script.Call([&] {
        EXPECT_EQ(doc.m_settings.currentLayer, red);
        EXPECT_EQ(doc.m_settings.currentColor, 1);
        EXPECT_EQ(doc.m_settings.currentLineweight, 0.5);
        EXPECT_EQ(host.prompts.back(), "Select target object? <Settings>");
    });
    Cancel();
    RunScript();
    ExpectLike(*t1, blue, 5, 0.25);
    EXPECT_EQ(view.activeCommandId, 0);
}

// Their catalogue rows need entities, which the frame checks before the registry.
TEST_F(ModifyCommandsTest, TheCommandsAreEnabledOnlyWithEntities) {
    // Asked on an empty drawing, the frame must refuse although the command is registered; a
    // single line is enough to enable it.
    CCmdUI empty(ID_MODIFY_MOVE);
    frame.UpdateCmdUI(empty);
    EXPECT_FALSE(empty.IsEnabled());
    AddLine(10, 10, 20, 20);
    CCmdUI full(ID_MODIFY_MOVE);
    frame.UpdateCmdUI(full);
    EXPECT_TRUE(full.IsEnabled());
    // The eight, Delete and Select All.
    EXPECT_EQ(registry.Ids().size(), 10u);
}

} // namespace
