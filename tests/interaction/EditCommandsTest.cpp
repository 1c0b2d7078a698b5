/*
 * Drives the mirror, offset, trim, extend and stretch commands with scripted taps, keys and typed
 * text, then compares the geometry, messages and prompts that result. Calls such as Start, TapAt,
 * ExpectPrompt and ExpectTold queue steps, and RunScript plays them in order, so plain assertions
 * on the outcome belong after it. The starting entities go straight into the document before the
 * script runs. The parameterised suite at the end builds on the same fixture: it runs each listed
 * case, checks that it left one history entry, and undoes it back to identical bytes.
 */
#include "DrawFixture.h"

#include "commands/EditCommands.h"
#include "commands/UndoCommands.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/text/TextEntity.h"
#include "unit/persistence/support/PersistenceFixtures.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using kvxtest::Bytes;
using kvxtest::DrawingBytes;

// Mirror, Offset, Trim, Extend and Stretch as the frame runs them, on the
// 100 by 100 unit drawing of InputFixture (pick tolerance 10 units), with
// Undo beside them.
class EditCommandsTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        // The commands are registered before a test body runs, yet a test may still change options
        // afterwards, as the one setting mirrorText does. That works only while the commands read
        // this very object when they run.
        RegisterEditCommands(registry, view, options);
        RegisterUndoCommands(registry, view);
    }
    // A line typed on the command line, then Enter.
    void Type(const std::u16string& text) {
        for (char16_t c : text)
            script.Char(&viewWnd, c);
        script.Key(&viewWnd, VK_RETURN);
    }
    void Undo() { script.Command(&frame, ID_EDIT_UNDO); }
    std::vector<std::string> Told() const {
        std::vector<std::string> lines;
        for (const CString& line : view.CommandLine().Log())
            lines.push_back(line.ToUtf8());
        return lines;
    }
    void ExpectTold(const std::string& text) {
        // The check is queued so that it sees the log as it stands at this point of the script.
        // The text is captured by value because the argument may be a temporary that is gone when
        // the script plays. Only the newest line is compared, so place the call right after the
        // step that should speak.
        script.Call([this, text] {
            const auto told = Told();
            ASSERT_FALSE(told.empty()) << "nothing told, expected " << text;
            EXPECT_EQ(told.back(), text);
        });
    }
    void ExpectPrompt(const std::string& prompt) {
        // Queued like ExpectTold, so it compares the prompt showing between two steps, not the one
        // left at the end. The emptiness check comes first because back() on an empty list is
        // undefined.
        script.Call([this, prompt] {
            ASSERT_FALSE(host.prompts.empty());
            EXPECT_EQ(host.prompts.back(), prompt);
        });
    }
    static void ExpectPoint(const CPoint2D& got, const CPoint2D& want, double tol = 1e-9) {
        EXPECT_NEAR(got.x, want.x, tol);
        EXPECT_NEAR(got.y, want.y, tol);
    }
    // Direction counts: a line with start and end swapped fails. The ASSERTs leave only this
    // helper, so the calling test goes on after a null or a wrong type.
    static void ExpectLine(const CEntity* e, CPoint2D from, CPoint2D to) {
        ASSERT_NE(e, nullptr);
        const CLineEntity* line = e->AsLine();
        ASSERT_NE(line, nullptr);
        ExpectPoint(line->start, from);
        ExpectPoint(line->end, to);
    }
    // The drawing holds the returned object itself, so a test can read its centre after a command
    // has moved it. Do not rely on the pointer after a command that replaces the entity, as
    // trimming a circle to an arc does.
    CEllipseEntity* AddCircle(double x, double y, double r) {
        auto* c = new CEllipseEntity(doc.m_settings, CPoint2D(x, y), r);
        doc.AppendEntity(c);
        return c;
    }
    // Checks at once instead of queueing, so it must follow RunScript. A finished or cancelled
    // command has to leave no active command and no entity selected.
    void ExpectEnded() {
        EXPECT_EQ(view.activeCommandId, 0);
        for (const CEntity* e : doc.GetEntities())
            EXPECT_FALSE(e->selected);
    }

    CEditOptions options;
};

// The mirror line is the vertical x = 50, so x becomes 100 - x: 10 turns into 90 and 30 into 70,
// while y stays. Answering No keeps the source first in the list and appends the image.
TEST_F(EditCommandsTest, MirrorKeepsTheOriginalsAndAddsTheirImages) {
    AddLine(10, 10, 30, 20);
    Start(ID_MODIFY_MIRROR);
    TapAt(20, 15);
    Default(); // no more
    ExpectPrompt("First point of mirror line?");
    TapAt(50, 0);
    TapAt(50, 100);
    ExpectBox("Erase the source objects?", IDNO);
    Cancel(); // at the next selection
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 2u);
    ExpectLine(all[0], {10, 10}, {30, 20});
    ExpectLine(all[1], {90, 10}, {70, 20});
    ExpectEnded();
}

// With Yes the entities themselves are changed, so the pointers taken before the run are still the
// ones to check. The insertion point goes from x = 20 to 80, but rotation, height and width factor
// stay as they were, which keeps the text readable.
TEST_F(EditCommandsTest, MirrorErasingTheOriginalsMirrorsThemInPlaceAndTextsStayReadable) {
    CLineEntity* line = AddLine(10, 10, 30, 20);
    auto* text = new CTextEntity(CPoint2D(20, 40), 3, 0, 1, 0, CString("Hall"), doc.m_settings);
    doc.AppendEntity(text);
    doc.SelectEntity(line);
    doc.SelectEntity(text);
    Start(ID_MODIFY_MIRROR); // takes the selection made before
    TapAt(50, 0);
    TapAt(50, 100);
    ExpectBox("Erase the source objects?", IDYES);
    RunScript();
    ASSERT_EQ(Entities().size(), 2u);
    ExpectLine(line, {90, 10}, {70, 20});
    ExpectPoint(text->insertionPoint, {80, 40});
    EXPECT_EQ(text->rotation, 0);
    EXPECT_EQ(text->height, 3);
    EXPECT_EQ(text->widthFactor, 1);
    ExpectEnded();
}

TEST_F(EditCommandsTest, MirrorTurnsTextsRoundWhenTheSettingsSaySo) {
    options.mirrorText = true;
    auto* text = new CTextEntity(CPoint2D(20, 40), 3, 0, 1, 0, CString("Hall"), doc.m_settings);
    doc.AppendEntity(text);
    doc.SelectEntity(text);
    Start(ID_MODIFY_MIRROR);
    TapAt(50, 0);
    TapAt(50, 100);
    ExpectBox("Erase the source objects?", IDYES);
    RunScript();
    ExpectPoint(text->insertionPoint, {80, 40});
    // The glyphs run leftwards now.
    EXPECT_LT(std::cos(text->rotation) * text->widthFactor, 0);
}

TEST_F(EditCommandsTest, MirrorRefusesALineOfOnePointAndCancelChangesNothing) {
    AddLine(10, 10, 30, 20);
    const Bytes before = DrawingBytes(doc);
    Start(ID_MODIFY_MIRROR);
    TapAt(20, 15);
    Default();
    TapAt(50, 50);
    // The second tap repeats the first point, which gives the line no direction. The command must
    // tell this and ask for the second point again, keeping the first, rather than end.
    TapAt(50, 50);
    ExpectTold("The mirror line needs two different points");
    ExpectPrompt("Second point of mirror line?");
    Cancel();
    RunScript();
    EXPECT_TRUE(DrawingBytes(doc) == before);
    EXPECT_FALSE(doc.IsModified());
    ExpectEnded();
}

// The second tap chooses a side only, not a distance: it lies 10 below the line, yet the copy
// lands 5 below, at y = 45, as typed.
TEST_F(EditCommandsTest, OffsetByATypedDistanceToTheSidePicked) {
    AddLine(10, 50, 90, 50);
    Start(ID_MODIFY_OFFSET);
    ExpectPrompt("Offset distance? <Through>");
    Type(u"5");
    TapAt(50, 50);
    ExpectPrompt("Side to offset towards?");
    TapAt(50, 40);
    ExpectPrompt("Select object to offset? <done>");
    Default();
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 2u);
    ExpectLine(all[1], {10, 45}, {90, 45});
    ExpectCurrentProperties(*all[1]);
    ExpectEnded();
}

TEST_F(EditCommandsTest, OffsetByTwoPointsAndThroughAPoint) {
    AddCircle(50, 50, 20);
    Start(ID_MODIFY_OFFSET);
    // The taps are 3 apart in x and 4 in y, so the distance is 5. Taken towards the centre, the
    // radius goes from 20 to 15.
    TapAt(10, 10); // a distance of 5 between two points
    TapAt(13, 14);
    TapAt(50, 70);
    TapAt(50, 50); // inside
    Cancel();
    Start(ID_MODIFY_OFFSET);
    Default(); // <Through>
    TapAt(50, 70);
    ExpectPrompt("Through point?");
    // The point is 78 - 50 = 28 from the centre, which becomes the new radius. The circle of
    // radius 15 made before shares that centre, so the result does not depend on which of the two
    // the pick takes.
    TapAt(50, 78);
    Default();
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 3u);
    ASSERT_NE(all[1]->AsCircle(), nullptr);
    EXPECT_NEAR(all[1]->AsCircle()->radius, 15, 1e-9);
    ASSERT_NE(all[2]->AsCircle(), nullptr);
    EXPECT_NEAR(all[2]->AsCircle()->radius, 28, 1e-9);
    ExpectPoint(all[2]->AsCircle()->centre, {50, 50});
}

TEST_F(EditCommandsTest, OffsetRefusesACircleThatWouldVanishAndWhatIsNoCurve) {
    AddCircle(50, 50, 5);
    doc.AppendEntity(new CSolidEntity(doc.m_settings, 80, 80, 10, 10));
    const Bytes before = DrawingBytes(doc);
    Start(ID_MODIFY_OFFSET);
    // The distance exceeds the circle's radius of 5, so an inward offset would need a radius of 5
    // - 6 = -1. Both refusals return to the object prompt, which lets one run of the command cover
    // the solid, the circle and the cancel.
    Type(u"6");
    TapAt(85, 85);
    ExpectTold("Only a line, arc, circle, ellipse or polyline can be offset");
    ExpectPrompt("Select object to offset? <done>");
    TapAt(55, 50);
    TapAt(51, 50); // inside
    ExpectTold(
        "The offset would shrink the curve to nothing or fold it over itself; nothing was made");
    ExpectPrompt("Select object to offset? <done>");
    TapAt(55, 50);
    Cancel(); // at the side
    RunScript();
    EXPECT_TRUE(DrawingBytes(doc) == before);
    ExpectEnded();
}

// The half axes are 30 and 30 * 0.5 = 15, putting vertices at (80, 50) and (50, 65). A curve
// parallel to an ellipse is not an ellipse, so the result is checked as a closed polyline, within
// 0.01 at two points instead of exactly.
TEST_F(EditCommandsTest, OffsetOfAnEllipseIsAPolylineOfArcs) {
    doc.AppendEntity(new CEllipseEntity(doc.m_settings, CPoint2D(50, 50), 30, 0.5, 0));
    Start(ID_MODIFY_OFFSET);
    Type(u"2");
    TapAt(80, 50);
    TapAt(90, 50); // outside
    Default();
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 2u);
    ASSERT_EQ(all[1]->GetTypeCode(), kEntityPolyline);
    const auto* poly = static_cast<const CPolylineEntity*>(all[1]);
    EXPECT_TRUE(poly->closed);
    EXPECT_GT(poly->entities.GetCount(), 4);
    // Through (82, 50) and (50, 67), 2 beyond the ellipse's vertices.
    CPoint2D q;
    EXPECT_LT(poly->NearestPoint(CPoint2D(82, 50), q), 0.01);
    EXPECT_LT(poly->NearestPoint(CPoint2D(50, 67), q), 0.01);
}

TEST_F(EditCommandsTest, TrimToAChosenEdgeRemovesThePartPicked) {
    AddLine(50, 10, 50, 90);
    CLineEntity* across = AddLine(10, 50, 90, 50);
    Start(ID_MODIFY_TRIM);
    ExpectPrompt("Select cutting edges? <all>");
    TapAt(50, 20);
    Default();
    ExpectPrompt("Select object to trim? <done>");
    // The pick lies right of the crossing at (50, 50), so that side goes and the end moves there.
    // The line is shortened in place, which is why its pointer is still checked.
    TapAt(80, 50);
    Default();
    RunScript();
    ASSERT_EQ(Entities().size(), 2u);
    ExpectLine(across, {10, 50}, {50, 50});
    ExpectEnded();
}

// The order of the taps matters. The circle loses its top half first, and the arc left still ends
// at (30, 50) and (70, 50), so it cuts the line at both places. Removing the middle leaves two
// pieces: the first stays in the original line, the second is appended as a new entity.
TEST_F(EditCommandsTest, TrimWithEveryEdgeCutsACircleIntoAnArcAndALineInTwo) {
    AddCircle(50, 50, 20);
    CLineEntity* line = AddLine(10, 50, 90, 50);
    Start(ID_MODIFY_TRIM);
    Default(); // every entity cuts
    TapAt(50, 71);
    TapAt(50, 50);
    Default();
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 3u);
    const CArcEntity* arc = all[0]->AsArc();
    ASSERT_NE(arc, nullptr) << "the circle became an arc in its place";
    ExpectPoint(arc->StartPoint(), {30, 50});
    ExpectPoint(arc->EndPoint(), {70, 50});
    // The middle angle tells the two halves apart, since both share the same end points. The lower
    // half passes through (50, 30), the upper one would pass through (50, 70).
    ExpectPoint(arc->Frame().PointAt((arc->startAngle + arc->endAngle) / 2), {50, 30});
    // The line lost the part inside the circle, between the crossings.
    ExpectLine(line, {10, 50}, {30, 50});
    ExpectLine(all[2], {70, 50}, {90, 50});
}

TEST_F(EditCommandsTest, TrimTellsWhenNothingCutsAndCancelKeepsWhatWasDone) {
    AddLine(10, 20, 90, 20);
    AddLine(10, 80, 40, 80);
    AddLine(50, 70, 50, 90);
    Start(ID_MODIFY_TRIM);
    Default();
    TapAt(50, 20);
    ExpectTold("No cutting edge crosses that object next to the pick");
    ExpectPrompt("Select object to trim? <done>");
    // The upright is 2 units from the tap and the other line's end about 9.4, both within the pick
    // tolerance. That line stops at x = 40 and would meet the upright only if prolonged, so it
    // does not count as a cutting edge here.
    TapAt(48, 85); // the upright one, above the other line's end
    ExpectTold("No cutting edge crosses that object next to the pick");
    Cancel();
    RunScript();
    EXPECT_FALSE(doc.IsModified());
    ExpectEnded();
}

TEST_F(EditCommandsTest, ExtendGrowsTheNearerEndToTheBoundary) {
    CLineEntity* line = AddLine(10, 50, 30, 50);
    AddLine(60, 10, 60, 90);
    Start(ID_MODIFY_EXTEND);
    ExpectPrompt("Select boundary edges? <all>");
    TapAt(60, 20);
    Default();
    // x = 28 is 2 from the right end and 18 from the left, so the right end grows, from 30 to the
    // boundary at x = 60.
    TapAt(28, 50);
    ExpectPrompt("Select object to extend? <done>");
    TapAt(60, 88); // the boundary itself: nothing lies ahead of it
    ExpectTold("No boundary edge lies ahead of that end");
    Default();
    RunScript();
    ExpectLine(line, {10, 50}, {60, 50});
    ExpectEnded();
}

// The tap at x = 33 is nearer the start at 30 than the corner at 50, so the start runs left to the
// line at x = 10. The unequal widths would show if the segment were rebuilt without them or
// reversed.
TEST_F(EditCommandsTest, ExtendGrowsAPolylinesFirstSegmentAtItsStart) {
    CDrawingSettings& s = doc.m_settings;
    auto* poly = new CPolylineEntity(s);
    auto* first = new CPolylineSegment(s, CPoint2D(30, 50), CPoint2D(50, 50));
    first->startWidth = 1;
    first->endWidth = 2;
    poly->AppendSegment(first);
    poly->AppendSegment(new CPolylineSegment(s, CPoint2D(50, 50), CPoint2D(50, 70)));
    doc.AppendEntity(poly);
    AddLine(10, 10, 10, 90);
    Start(ID_MODIFY_EXTEND);
    Default(); // every entity a boundary
    TapAt(33, 50);
    Default();
    RunScript();
    const auto all = Entities();
    ASSERT_EQ(all.size(), 2u);
    ASSERT_EQ(all[0], poly) << "changed in place";
    const CPolylineSegment* grown = poly->entities.GetHead()->AsLineSegment();
    ASSERT_NE(grown, nullptr);
    ExpectPoint(grown->start, {10, 50});
    ExpectPoint(grown->end, {50, 50});
    EXPECT_EQ(grown->startWidth, 1);
    EXPECT_EQ(grown->endWidth, 2);
    const CPolylineSegment* second = poly->entities.GetTail()->AsLineSegment();
    ASSERT_NE(second, nullptr);
    ExpectPoint(second->end, {50, 70});
}

TEST_F(EditCommandsTest, ExtendRefusesACircleAndCancelChangesNothing) {
    AddCircle(50, 50, 10);
    AddLine(90, 10, 90, 90);
    const Bytes before = DrawingBytes(doc);
    Start(ID_MODIFY_EXTEND);
    Default();
    TapAt(50, 60);
    ExpectTold("Only a line, an arc, an elliptical arc or an open polyline can be extended");
    Cancel();
    RunScript();
    EXPECT_TRUE(DrawingBytes(doc) == before);
    ExpectEnded();
}

// The box spans x 35 to 65 and y 45 to 72, and the move is (0, 10). Each line has one end inside,
// so only that end moves and the line tilts. The small circle moves whole; the large one reaches
// into the box at (50, 70), but its centre is outside, so it stays.
TEST_F(EditCommandsTest, StretchMovesTheEndsInTheCrossingBox) {
    CLineEntity* left = AddLine(10, 50, 40, 50);
    CLineEntity* right = AddLine(60, 50, 90, 50);
    CEllipseEntity* inside = AddCircle(50, 50, 2);
    CEllipseEntity* across = AddCircle(50, 80, 10);
    Start(ID_MODIFY_STRETCH);
    ExpectPrompt("First corner of crossing box?");
    TapAt(35, 45);
    TapAt(65, 72);
    ExpectPrompt("Base point?");
    TapAt(50, 50);
    TapAt(50, 60);
    RunScript();
    ExpectLine(left, {10, 50}, {40, 60});
    ExpectLine(right, {60, 60}, {90, 50});
    ExpectPoint(inside->centre, {50, 60});
    ExpectPoint(across->centre, {50, 80});
    ExpectEnded();
}

TEST_F(EditCommandsTest, StretchTellsAnEmptyBoxAndCancelChangesNothing) {
    AddLine(10, 50, 40, 50);
    const Bytes before = DrawingBytes(doc);
    Start(ID_MODIFY_STRETCH);
    TapAt(60, 10);
    TapAt(80, 20);
    ExpectTold("The box catches nothing");
    ExpectPrompt("First corner of crossing box?");
    // The second box catches the end at (40, 50), so the command goes on to ask for its points.
    // Cancel comes after the base point, when a move is under way but not yet applied.
    TapAt(35, 45);
    TapAt(45, 55);
    TapAt(40, 50);
    Cancel();
    RunScript();
    EXPECT_TRUE(DrawingBytes(doc) == before);
    ExpectEnded();
}

// Each command on a drawing of its own, one step of the history that Undo
// takes back to the same file.
class EditUndoTable;
// Forward declaring the fixture is enough for the function types here. The struct must be complete
// before the fixture, which takes it as its parameter type.
struct UndoCase {
    const char* name;
    std::function<void(EditUndoTable&)> setUp;
    std::function<void(EditUndoTable&)> run;
};

// The case lambdas and PolylineOfTwo are not members, so they cannot reach the protected helpers.
// These using declarations make them public; a case needing another helper must have it added
// here.
class EditUndoTable : public EditCommandsTest, public ::testing::WithParamInterface<UndoCase> {
public:
    using EditCommandsTest::AddCircle;
    using EditCommandsTest::AddLine;
    using EditCommandsTest::Cancel;
    using EditCommandsTest::Default;
    using EditCommandsTest::doc;
    using EditCommandsTest::ExpectBox;
    using EditCommandsTest::Start;
    using EditCommandsTest::TapAt;
    using EditCommandsTest::Type;
};

// The taper from 1 to 2 is part of the saved drawing, so the byte comparison also notices widths
// that Undo fails to restore.
void PolylineOfTwo(EditUndoTable& self) {
    CDrawingSettings& s = self.doc.m_settings;
    auto* poly = new CPolylineEntity(s);
    auto* a = new CPolylineSegment(s, CPoint2D(10, 50), CPoint2D(50, 50));
    a->startWidth = 1;
    a->endWidth = 2;
    poly->AppendSegment(a);
    poly->AppendSegment(new CPolylineSegment(s, CPoint2D(50, 50), CPoint2D(50, 90)));
    self.doc.AppendEntity(poly);
}

// Each case must leave the command finished by the end of its run, because Undo is queued right
// behind it. TrimCircle trims twice in one command and still has to count as one history step. The
// Stretch box catches only the shared corner at (50, 50), which has to move in both segments.
const UndoCase kUndoCases[] = {
    {"Mirror", [](auto& t) { t.AddLine(10, 10, 30, 20); },
     [](auto& t) {
         t.Start(ID_MODIFY_MIRROR);
         t.TapAt(20, 15);
         t.Default();
         t.TapAt(50, 0);
         t.TapAt(50, 100);
         t.ExpectBox("Erase the source objects?", IDNO);
         t.Cancel();
     }},
    {"OffsetPolyline", PolylineOfTwo,
     [](auto& t) {
         t.Start(ID_MODIFY_OFFSET);
         t.Type(u"3");
         t.TapAt(30, 50);
         t.TapAt(30, 40);
         t.Default();
     }},
    {"TrimCircle",
     [](auto& t) {
         t.AddCircle(50, 50, 20);
         t.AddLine(10, 50, 90, 50);
     },
     [](auto& t) {
         t.Start(ID_MODIFY_TRIM);
         t.Default();
         t.TapAt(50, 71);
         t.TapAt(50, 50);
         t.Default();
     }},
    {"TrimPolyline",
     [](auto& t) {
         PolylineOfTwo(t);
         t.AddLine(30, 10, 30, 90);
     },
     [](auto& t) {
         t.Start(ID_MODIFY_TRIM);
         t.Default();
         t.TapAt(40, 50);
         t.Default();
     }},
    {"Extend",
     [](auto& t) {
         t.AddLine(10, 50, 30, 50);
         t.AddLine(60, 10, 60, 90);
     },
     [](auto& t) {
         t.Start(ID_MODIFY_EXTEND);
         t.Default();
         t.TapAt(28, 50);
         t.Default();
     }},
    {"Stretch", PolylineOfTwo,
     [](auto& t) {
         t.Start(ID_MODIFY_STRETCH);
         t.TapAt(45, 45);
         t.TapAt(55, 55);
         t.TapAt(50, 50);
         t.TapAt(60, 60);
     }},
};

TEST_P(EditUndoTable, UndoGivesBackTheFileByteForByte) {
    GetParam().setUp(*this);
    // Adding the starting entities may mark the document as changed. Clearing the flag makes this
    // state the unmodified one that Undo has to get back to.
    doc.SetModifiedFlag(FALSE);
    const Bytes before = DrawingBytes(doc);
    GetParam().run(*this);
    // Runs between the command and Undo. Without the first check, a command that did nothing would
    // pass the comparison after Undo. The references stay valid because RunScript is called in
    // this same scope.
    script.Call([&] {
        EXPECT_FALSE(DrawingBytes(doc) == before) << "the command changed nothing";
        EXPECT_EQ(doc.GetHistory().UndoCount(), 1);
    });
    Undo();
    RunScript();
    EXPECT_TRUE(DrawingBytes(doc) == before);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.activeCommandId, 0);
}

INSTANTIATE_TEST_SUITE_P(EachCommand, EditUndoTable, ::testing::ValuesIn(kUndoCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
