/*
 * Draws lines, solids and free lines through the scripted pump and checks the entities made, the
 * prompts and the state the commands leave behind. Taps answer point requests, Default accepts the
 * offered default and Cancel ends a command that would go on asking; RunScript plays them in the
 * order queued. Free lines are drawn as pen strokes, gathered into groups that end up as a block
 * definition with an insert in the drawing.
 */
#include "DrawFixture.h"

#include "drawing/model/InsertEntity.h"
#include "drawing/model/SolidEntity.h"

namespace {

using LineCommandsTest = DrawFixture;

TEST_F(LineCommandsTest, TheChainClosesBackToItsStartFromTheThirdLine) {
    Start(ID_DRAW_LINE);
    TapAt(10, 10);
    TapAt(50, 10);
    TapAt(50, 50);
    // At the third end point the default is the start of the chain, so this draws the line from
    // (50, 50) back to (10, 10) and ends the command.
    Default();
    RunScript();
    const auto lines = Entities();
    ASSERT_EQ(lines.size(), 3u);
    // The first point is repeated at the end, so that chain[i] to chain[i + 1] also covers the
    // closing line.
    const CPoint2D chain[] = {{10, 10}, {50, 10}, {50, 50}, {10, 10}};
    for (size_t i = 0; i < 3; ++i) {
        const CLineEntity* line = lines[i]->AsLine();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->start, chain[i]);
        EXPECT_EQ(line->end, chain[i + 1]);
        ExpectCurrentProperties(*line);
    }
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.activeCommandId, 0);
    // Prompts with the point the pen shows come in between.
    std::vector<std::string> asked;
    // Finding the text at position 0 means the prompt begins with it.
    for (const std::string& p : host.prompts)
        if (p.rfind("End?", 0) == 0 || p.rfind("Start?", 0) == 0)
            asked.push_back(p);
    EXPECT_EQ(asked, (std::vector<std::string>{"Start?", "End?", "End?", "End? <10,10 to close>"}));
}

TEST_F(LineCommandsTest, TheDrawingIsModifiedWhileTheCommandStillWaits) {
    doc.SetModifiedFlag(FALSE);
    bool modified = false, waiting = false;
    Start(ID_DRAW_LINE);
    TapAt(10, 10);
    TapAt(50, 10);
    // Taken while the command still asks for a point. A check after RunScript could not tell
    // whether the line was added at once or only at the end.
    script.Call([&] {
        modified = doc.IsModified() != FALSE;
        waiting = view.Input().inputState == Waiting;
    });
    Cancel();
    RunScript();
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(modified);
    EXPECT_EQ(doc.GetHistory().UndoCount(), 1);
}

TEST_F(LineCommandsTest, TheDefaultIsNotOfferedForTheFirstTwoLines) {
    std::vector<bool> offered;
    Start(ID_DRAW_LINE);
    TapAt(10, 10);
    script.Call([&] { offered.push_back(view.Input().defaultAllowed); });
    TapAt(50, 10);
    script.Call([&] { offered.push_back(view.Input().defaultAllowed); });
    TapAt(50, 50);
    script.Call([&] { offered.push_back(view.Input().defaultAllowed); });
    Cancel();
    RunScript();
    // One entry for each point given: closing needs two lines, so it is offered only after the
    // third point.
    EXPECT_EQ(offered, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(doc.GetEntities().GetCount(), 2);
}

TEST_F(LineCommandsTest, AZeroLengthLineAnsweredNoIsNotMadeAndTheEndIsAskedAgain) {
    Start(ID_DRAW_LINE);
    TapAt(10, 10);
    TapAt(10, 10);
    ExpectBox("Do you really want to create zero length line?", IDNO);
    // The refused line left the start where it was, so this tap makes the line (10, 10)-(30, 10).
    TapAt(30, 10);
    Cancel();
    RunScript();
    const auto lines = Entities();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->AsLine()->start, CPoint2D(10, 10));
    EXPECT_EQ(lines[0]->AsLine()->end, CPoint2D(30, 10));
}

TEST_F(LineCommandsTest, AZeroLengthCloseAnsweredNoEndsTheCommandWithoutALine) {
    Start(ID_DRAW_LINE);
    TapAt(10, 10);
    TapAt(50, 10);
    TapAt(10, 10); // back at the chain start
    Default();
    ExpectBox("Do you really want to create zero length line?", IDNO);
    // No Cancel is queued: unlike a refused end point, a refused close does not ask again.
    script.Call([this] { EXPECT_EQ(view.activeCommandId, 0); });
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), 2);
}

TEST_F(LineCommandsTest, AZeroLengthLineAnsweredYesIsMade) {
    Start(ID_DRAW_LINE);
    TapAt(10, 10);
    TapAt(10, 10);
    ExpectBox("Do you really want to create zero length line?", IDYES);
    // The accepted line continues the chain, so the command still has to be ended.
    Cancel();
    RunScript();
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    EXPECT_EQ(Entities()[0]->AsLine()->end, CPoint2D(10, 10));
}

TEST_F(LineCommandsTest, TheSolidDefaultMakesATriangleAndTheStripGoesOnFromTheLastEdge) {
    Start(ID_DRAW_SOLID);
    TapAt(10, 10);
    TapAt(50, 10);
    TapAt(10, 50); // third
    TapAt(50, 50); // fourth, stored third
    TapAt(10, 90); // third of the next solid
    Default();     // a triangle
    Cancel();
    RunScript();
    const auto solids = Entities();
    ASSERT_EQ(solids.size(), 2u);
    // Corners are stored round the outline, so the fourth tap (50, 50) comes before the third (10,
    // 50).
    const CPoint2D first[] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    // The last edge, (10, 50)-(50, 50), gives the first two corners, and the default repeats the
    // third point (10, 90) as the fourth.
    const CPoint2D second[] = {{10, 50}, {50, 50}, {10, 90}, {10, 90}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(solids[0]->AsSolid()->corners[i], first[i]) << i;
        EXPECT_EQ(solids[1]->AsSolid()->corners[i], second[i]) << i;
    }
    ExpectCurrentProperties(*solids[1]);
}

TEST_F(LineCommandsTest, CancellingTheSolidsThirdPointMakesNothing) {
    Start(ID_DRAW_SOLID);
    TapAt(10, 10);
    TapAt(50, 10);
    Cancel();
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), 0);
    EXPECT_EQ(view.activeCommandId, 0);
}

// --- free lines ----------------------------------------------------------------

class FreeLineTest : public DrawFixture {
protected:
    // Needs at least one point, as the first is read without a check. The pen goes up at the last
    // point reached, so a single point makes a tap.
    void Stroke(std::initializer_list<std::pair<int, int>> points) {
        auto it = points.begin();
        POINT p = Screen(it->first, it->second);
        script.PenDown(&viewWnd, p.x, p.y);
        for (++it; it != points.end(); ++it) {
            p = Screen(it->first, it->second);
            script.PenMove(&viewWnd, p.x, p.y);
        }
        script.PenUp(&viewWnd, p.x, p.y);
    }
    // Gives null for an index past the end and for an entity that is not an insert, so callers
    // must test the result.
    const CInsertEntity* Group(size_t i) const {
        const auto all = Entities();
        return i < all.size() ? all[i]->AsInsert() : nullptr;
    }
};

TEST_F(FreeLineTest, AStraightStrokeGivesOneLineAndTheGroupBecomesABlock) {
    Start(ID_DRAW_FREE_LINE);
    // The radius is negative while the command runs and is back at 0 after it, which the last
    // check confirms.
    script.Call([this] { EXPECT_LT(view.Input().cursorRadius, 0); });
    Stroke({{10, 50}, {20, 50}, {30, 50}, {40, 50}, {45, 50}});
    Default();
    Cancel();
    RunScript();
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    const CInsertEntity* group = Group(0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->blockName.ToUtf8(), "*FLD0");
    EXPECT_EQ(group->insertionPoint, CPoint2D(10, 50));
    ExpectCurrentProperties(*group);
    // Four steps in the same direction are joined into one line from the first point to the last.
    ASSERT_EQ(group->entities.GetCount(), 1);
    const CLineEntity* line = group->entities.GetHead()->AsLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->start, CPoint2D(10, 50));
    EXPECT_EQ(line->end, CPoint2D(45, 50));
    // The definition holds the lines relative to the insertion point.
    const CBlockDef* def = doc.m_blocks.FindBlock(CString("*FLD0"));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->basePoint, CPoint2D(0, 0));
    // The frame is the extent of the group: 45 - 10 = 35 wide and 50 - 50 = 0 high.
    EXPECT_EQ(def->frameSize, CPoint2D(35, 0));
    ASSERT_EQ(def->entities.GetCount(), 1);
    EXPECT_EQ(def->entities.GetHead()->AsLine()->start, CPoint2D(0, 0));
    EXPECT_EQ(def->entities.GetHead()->AsLine()->end, CPoint2D(35, 0));
    EXPECT_EQ(view.Input().cursorRadius, 0);
}

TEST_F(FreeLineTest, ATurnStartsANewLineAndADiagonalOfEqualStepsStaysOne) {
    Start(ID_DRAW_FREE_LINE);
    Stroke({{10, 10}, {20, 20}, {30, 30}, {40, 30}, {50, 30}});
    // The steps are (1, 2) and then (2, 1), so the stroke gives two lines.
    Stroke({{60, 60}, {61, 62}, {63, 63}}); // the steps change their ratio
    // No Default comes between the strokes, so both belong to one group, and Cancel finishes it.
    Cancel();
    RunScript();
    const CInsertEntity* group = Group(0);
    ASSERT_NE(group, nullptr);
    std::vector<std::pair<CPoint2D, CPoint2D>> lines;
    for (const CEntity* e : group->entities)
        lines.emplace_back(e->AsLine()->start, e->AsLine()->end);
    const std::vector<std::pair<CPoint2D, CPoint2D>> expected = {
        {{10, 10}, {30, 30}}, {{30, 30}, {50, 30}}, {{60, 60}, {61, 62}}, {{61, 62}, {63, 63}}};
    EXPECT_EQ(lines, expected);
    const CBlockDef* def = doc.m_blocks.FindBlock(CString("*FLD0"));
    ASSERT_NE(def, nullptr);
    // Both strokes count: x and y each run from 10 to 63, which is 53.
    EXPECT_EQ(def->frameSize, CPoint2D(53, 53));
}

TEST_F(FreeLineTest, ANewGroupOnNothingCreatesNothing) {
    Start(ID_DRAW_FREE_LINE);
    Default();
    TapAt(30, 30); // a tap draws no line: the group it began leaves again
    Default();
    Cancel();
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), 0);
    EXPECT_TRUE(doc.m_blocks.IsEmpty());
    EXPECT_EQ(view.activeCommandId, 0);
}

TEST_F(FreeLineTest, ASecondRunSkipsTheNamesAlreadyTaken) {
    // Default closes the first group of a run and Cancel the second, so each run takes two names
    // and the second must begin at *FLD2.
    for (int run = 0; run < 2; ++run) {
        Start(ID_DRAW_FREE_LINE);
        Stroke({{10, 10 + run * 10}, {40, 10 + run * 10}});
        Default();
        Stroke({{10, 50 + run * 10}, {40, 50 + run * 10}});
        Cancel();
    }
    RunScript();
    std::vector<std::string> names;
    for (const CEntity* e : doc.GetEntities())
        names.push_back(e->AsInsert()->blockName.ToUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"*FLD0", "*FLD1", "*FLD2", "*FLD3"}));
    EXPECT_EQ(doc.m_blocks.GetCount(), 4);
}

} // namespace
