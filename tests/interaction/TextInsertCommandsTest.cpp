/*
 * Drives the Text and Insert commands with scripted taps, keys and dialog answers, then checks the
 * entities, blocks, prompts and modified state they leave. TextInsertFixture registers both
 * commands with factories that count the dialogs made. Its EnterText and ChooseFile only queue
 * steps, which RunScript plays in order, so final results are read after RunScript and a state in
 * between is read through script.Call. InsertCommandTest adds drawings saved to a temporary
 * folder, whose contents come in as blocks with layers and nested groups.
 */
#include "DrawFixture.h"

#include "commands/TextInsertCommands.h"
#include "dialogs/BlockInsertDlg.h"
#include "dialogs/TextEntryDlg.h"
#include "display/CoordEntryDlg.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/text/TextEntity.h"
#include "drawing/text/TextStyle.h"
#include "geometry/Geometry.h"
#include "persistence/DocumentFiles.h"
#include "unit/persistence/support/PersistenceFixtures.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using kvxtest::CTempFolder;
using kvxtest::DrawingBytes;

// Text and Insert registered as the program registers them, their dialogs
// the windowless ones the script answers.
class TextInsertFixture : public DrawFixture {
protected:
    // The base fixture is set up first, since the registration uses its registry and view. The
    // factories capture this and raise a counter on each call, which is how the tests tell a
    // dialog that is shown again from one that is made anew.
    void SetUp() override {
        DrawFixture::SetUp();
        CTextInsertDialogs dialogs;
        dialogs.makeTextEntry = [this](CTextStyleTable& styles, CTextStyle* current) {
            ++textDialogsMade;
            return std::make_unique<CTextEntryDlg>(styles, current);
        };
        dialogs.makeBlockInsert = [this](const CBlockTable& blocks) {
            ++blockDialogsMade;
            return std::make_unique<CBlockInsertDlg>(blocks);
        };
        RegisterTextInsertCommands(registry, view, std::move(dialogs));
    }

    // Null both when no dialog is open and when the active one has another type, because
    // dynamic_cast passes null through. It tells something only while the script is running, so
    // callers use it inside script.Call.
    static CTextEntryDlg* TextDialog() {
        return dynamic_cast<CTextEntryDlg*>(CDialog::ActiveDialog());
    }
    static CBlockInsertDlg* BlockDialog() {
        return dynamic_cast<CBlockInsertDlg*>(CDialog::ActiveDialog());
    }
    // Types into the open text entry dialog (line feeds as the edit's CR LF)
    // and closes it with OK; a null height or rotation leaves that field as
    // it is.
    void EnterText(const char* text, const char* height = nullptr, const char* rotation = nullptr) {
        // The step runs later, inside RunScript, so the arguments are captured by value. That
        // copies the pointers and not the characters: text, height and rotation must stay alive
        // until the script has run, as string literals do.
        script.Call([=] {
            CTextEntryDlg* dlg = TextDialog();
            // In a lambda ASSERT_NE leaves only the lambda. The test is marked as failed and the
            // null pointer is not used, but the script goes on with its next step.
            ASSERT_NE(dlg, nullptr) << "no text entry dialog";
            std::string shown;
            for (const char* c = text; *c; ++c) {
                if (*c == '\n')
                    shown += '\r';
                shown += *c;
            }
            dlg->text = CString(shown.c_str());
            // An edited field goes through its handler, as typing would, while the text is
            // assigned directly. Passing null is not the same as passing "0": null calls no
            // handler, so the dialog keeps the height or rotation it already shows.
            if (height)
                dlg->OnHeightEdited(CString(height));
            if (rotation)
                dlg->OnRotationEdited(CString(rotation));
        });
        // Queued after the fields are filled, so OK finds them complete. Steps that must happen in
        // the open dialog, such as choosing a style, have to be queued before EnterText is called.
        script.AnswerDialog(IDOK);
    }
    // The block insert dialog closes with OK on the path, as after "...".
    void ChooseFile(const std::string& path) {
        // The path is copied into the step, so the caller's string need not outlive this call.
        script.Call([path] {
            CBlockInsertDlg* dlg = BlockDialog();
            ASSERT_NE(dlg, nullptr) << "no block insert dialog";
            dlg->OnBrowsed(CString(path.c_str()));
        });
        script.AnswerDialog(IDOK);
    }
    // The prompts asked, without the coordinates the pen shows in between.
    std::vector<std::string> Asked() const {
        // Coordinates are recognised by their first character: a digit, a blank or a minus sign.
        // "Start? <no more>" is kept, while a prompt starting "20" or "-5" is dropped. A command
        // prompt that began with one of these characters would vanish from the list as well.
        std::vector<std::string> asked;
        for (const std::string& p : host.prompts)
            if (!p.empty() && !std::isdigit(static_cast<unsigned char>(p[0])) && p[0] != ' ' &&
                p[0] != '-')
                asked.push_back(p);
        return asked;
    }
    // The texts come in the order of the drawing's entity list, and the tests index them by the
    // order of placing. The pointers refer to the document's own entities; nothing is copied.
    std::vector<const CTextEntity*> Texts() const {
        std::vector<const CTextEntity*> texts;
        for (CEntity* e : doc.GetEntities())
            if (const CTextEntity* t = e->AsText())
                texts.push_back(t);
        return texts;
    }
    std::vector<const CInsertEntity*> References() const {
        std::vector<const CInsertEntity*> refs;
        for (CEntity* e : doc.GetEntities())
            if (const CInsertEntity* r = e->AsInsert())
                refs.push_back(r);
        return refs;
    }
    // A factor on the text height, not a distance: at height 5 two neighbouring lines lie 5 *
    // LineSpacing() apart. The tests read it after the script has run and compute their expected
    // positions from it.
    double LineSpacing() const { return doc.m_settings.currentTextStyle->lineSpacing; }

    int textDialogsMade = 0;
    int blockDialogsMade = 0;
};

// --- Text ----------------------------------------------------------------------

using TextCommandTest = TextInsertFixture;

TEST_F(TextCommandTest, AnEmptyMiddleLineLeavesAGapOfTwoLineSpacings) {
    Start(ID_DRAW_TEXT);
    // The middle line holds only a blank and a tab. It makes no entity but still takes up a line,
    // so "Bottom" lies two spacings down, at 80 - 2 * LineSpacing() * 5. The blanks after "Bottom"
    // must not reach the stored text.
    EnterText("Top\n \t\nBottom \t ", "5", "0");
    TapAt(20, 80);
    Cancel();
    RunScript();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, CString("Top"));
    EXPECT_EQ(texts[1]->text, CString("Bottom"));
    EXPECT_EQ(texts[0]->insertionPoint, CPoint2D(20, 80));
    EXPECT_NEAR(texts[1]->insertionPoint.x, 20, 1e-9);
    EXPECT_NEAR(texts[1]->insertionPoint.y, 80 - 2 * LineSpacing() * 5, 1e-9);
    // The font's own spacing, not the value used before a font is read.
    EXPECT_NE(LineSpacing(), kDefaultLineSpacing);
    for (const CTextEntity* t : texts) {
        EXPECT_EQ(t->height, 5);
        EXPECT_EQ(t->rotation, 0);
        EXPECT_EQ(t->style, doc.m_settings.currentTextStyle);
        ExpectCurrentProperties(*t);
    }
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.activeCommandId, 0);
}

TEST_F(TextCommandTest, LinesGoDownwardsRelativeToTheTextDirection) {
    Start(ID_DRAW_TEXT);
    // The rotation is typed in degrees and stored in radians, so "90" becomes kPi / 2. With height
    // 2 the second line is moved by LineSpacing() * 2 along x and keeps its y.
    EnterText("A\nB", "2", "90");
    TapAt(50, 50);
    Cancel();
    RunScript();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[0]->rotation, kPi / 2, 1e-12);
    // Turned a quarter left, "down" is to the right.
    EXPECT_NEAR(texts[1]->insertionPoint.x, 50 + LineSpacing() * 2, 1e-9);
    EXPECT_NEAR(texts[1]->insertionPoint.y, 50, 1e-9);
}

// One way through the height step. The prompt field decides the script: when it is null no answer
// is queued for that step, so a prompt that came up all the same would shift the steps that
// follow. takeDefault counts only when there is a prompt.
struct HeightCase {
    const char* name;
    double styleHeight;
    const char* typedHeight; // null: the field is left alone
    bool takeDefault;        // at the height step; otherwise a tap 6 above the start
    const char* prompt;      // the height step's prompt, null when there is none
    bool defaultOffered;
    double height;
};
// GoogleTest finds this overload through the argument's type and prints the case's name in
// messages. Without it the struct would be shown as raw bytes.
void PrintTo(const HeightCase& c, std::ostream* os) {
    *os << c.name;
}

class TextHeightTest : public TextInsertFixture, public testing::WithParamInterface<HeightCase> {};

TEST_P(TextHeightTest, Steps) {
    const HeightCase& c = GetParam();
    doc.m_settings.currentTextStyle->height = c.styleHeight;
    std::vector<bool> offered;
    Start(ID_DRAW_TEXT);
    EnterText("Note", c.typedHeight, "0");
    TapAt(20, 20);
    if (c.prompt) {
        // Queued between the tap for the start and the answer to the height, so it reads the input
        // while the height step is waiting. Read after RunScript, the flag would belong to another
        // moment.
        script.Call([&] { offered.push_back(view.Input().defaultAllowed); });
        if (c.takeDefault)
            Default();
        else
            TapAt(20, 26);
    }
    Cancel();
    RunScript();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_DOUBLE_EQ(texts[0]->height, c.height);
    // The start is asked again after the text is placed, so the prompt appears at both ends of the
    // list. With a typed height nothing stands between them, as the rotation "0" was typed too.
    std::vector<std::string> expected = {"Start? <no more>"};
    if (c.prompt) {
        expected.push_back(c.prompt);
        EXPECT_EQ(offered, std::vector<bool>{c.defaultOffered});
    }
    expected.push_back("Start? <no more>");
    EXPECT_EQ(Asked(), expected);
}

// The last two cases offer the same default of 2.5 and differ in the answer: taking it gives 2.5,
// while the tap at (20, 26) gives its distance of 6 from the start at (20, 20). With a style
// height of 0 the prompt carries no default.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextHeightTest,
    testing::Values(
        HeightCase{"TypedHeightSkipsTheStep", 2.5, "4", false, nullptr, false, 4},
        HeightCase{"ZeroHeightAsksWithoutADefault", 0, nullptr, false, "Height?", false, 6},
        HeightCase{"TheStylesHeightIsTheDefault", 2.5, nullptr, true, "Height? <2.5>", true, 2.5},
        HeightCase{"ATapSetsTheHeight", 2.5, nullptr, false, "Height? <2.5>", true, 6}),
    [](const testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

TEST_F(TextCommandTest, TheRotationStepTakesTheAngleToThePen) {
    Start(ID_DRAW_TEXT);
    // The height is typed and the rotation is not, so the second tap answers the angle: from (20,
    // 20) to (30, 30) is 45 degrees, or kPi / 4. For the same reason the angle is the second
    // prompt asked.
    EnterText("Slope", "3");
    TapAt(20, 20);
    TapAt(30, 30);
    Cancel();
    RunScript();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0]->rotation, kPi / 4, 1e-12);
    const auto asked = Asked();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[1], "Angle? <0>");
}

TEST_F(TextCommandTest, ASecondTapPlacesTheSameTextWithoutAskingAgain) {
    doc.m_settings.currentTextStyle->height = 0;
    std::vector<bool> offered;
    Start(ID_DRAW_TEXT);
    EnterText("AB\nC");
    // Taken while the first start is asked, when nothing has been placed yet and no default may be
    // taken. The same reading before the second start gives true, although the prompt text is the
    // same both times.
    script.Call([&] { offered.push_back(view.Input().defaultAllowed); });
    TapAt(20, 80);
    TapAt(20, 84); // height 4
    TapAt(10, 80); // rotation: a half turn
    script.Call([&] { offered.push_back(view.Input().defaultAllowed); });
    TapAt(60, 40);
    Cancel();
    RunScript();
    EXPECT_EQ(offered, (std::vector<bool>{false, true}));
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 4u);
    // Each placing makes two entities, "AB" and "C", so entity i of the first belongs with i + 2
    // of the second. The start moved from (20, 80) to (60, 40), so both lines must have moved by
    // (40, -40) with height and rotation unchanged.
    for (int i = 0; i < 2; ++i) {
        const CTextEntity& first = *texts[i];
        const CTextEntity& again = *texts[i + 2];
        EXPECT_EQ(again.text, first.text);
        EXPECT_EQ(again.height, 4);
        EXPECT_NEAR(again.rotation, kPi, 1e-12);
        EXPECT_NEAR(again.insertionPoint.x - first.insertionPoint.x, 40, 1e-9);
        EXPECT_NEAR(again.insertionPoint.y - first.insertionPoint.y, -40, 1e-9);
    }
    EXPECT_EQ(texts[2]->insertionPoint, CPoint2D(60, 40));
    EXPECT_EQ(Asked(), (std::vector<std::string>{"Start? <no more>", "Height?", "Angle? <0>",
                                                 "Start? <no more>", "Start? <no more>"}));
    EXPECT_EQ(textDialogsMade, 1);
}

TEST_F(TextCommandTest, NoMoreReopensTheDialogWithTheTextAndTheHeightLastUsed) {
    // With a style height of 0 the 7 seen later can only come from the height last used. It has to
    // show up twice: in the reopened dialog, and as the default when the height is asked again.
    doc.m_settings.currentTextStyle->height = 0;
    CString shownText, shownHeight;
    Start(ID_DRAW_TEXT);
    EnterText("Keep me");
    TapAt(20, 20);
    TapAt(20, 27); // height 7
    Default();     // rotation 0
    Default();     // "<no more>"
    script.Call([&] {
        CTextEntryDlg* dlg = TextDialog();
        ASSERT_NE(dlg, nullptr);
        shownText = dlg->text;
        shownHeight = dlg->heightText;
    });
    script.AnswerDialog(IDOK); // as it stands: the height is asked again
    TapAt(50, 50);
    Default(); // the height last used
    // This one takes the angle and the next takes "<no more>", which brings the dialog up a third
    // time. The count of dialogs made still has to be 1, so it is the same object on each
    // occasion.
    Default();
    Default();
    script.Call([&] { EXPECT_NE(TextDialog(), nullptr); });
    script.AnswerDialog(IDCANCEL);
    RunScript();
    EXPECT_EQ(shownText, CString("Keep me"));
    EXPECT_EQ(shownHeight, CString("7"));
    EXPECT_EQ(textDialogsMade, 1);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1]->height, 7);
    EXPECT_EQ(texts[1]->insertionPoint, CPoint2D(50, 50));
    EXPECT_EQ(view.activeCommandId, 0);
}

struct EscapeCase {
    const char* name;
    const char* typedHeight; // null: the height is asked with the pen
    const char* prompt;      // of the step Escape is pressed at
};
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class TextEscapeTest : public TextInsertFixture, public testing::WithParamInterface<EscapeCase> {};

// Escape at a step the dialog left to the pen takes the user back to the text
// they typed, not out of the command.
TEST_P(TextEscapeTest, EscapeAtAPenStepGoesBackToTheDialogWithTheText) {
    // The first start at (20, 20) is given up with Escape and must leave nothing behind; only the
    // text placed at (40, 40) may exist at the end.
    const EscapeCase& c = GetParam();
    doc.m_settings.currentTextStyle->height = 2;
    CString shown;
    Start(ID_DRAW_TEXT);
    EnterText("Keep me", c.typedHeight);
    TapAt(20, 20);
    script.Call([&] { EXPECT_EQ(Asked().back(), c.prompt); });
    script.Key(&viewWnd, VK_ESCAPE);
    script.Call([&] {
        CTextEntryDlg* dlg = TextDialog();
        ASSERT_NE(dlg, nullptr) << "no text entry dialog after Escape";
        shown = dlg->text;
    });
    script.AnswerDialog(IDOK);
    TapAt(40, 40);
    // A height typed before Escape still holds when the dialog is confirmed unchanged, so only the
    // angle is left to answer. When none was typed, the height step comes round again and needs an
    // answer of its own.
    if (!c.typedHeight)
        Default(); // the height
    Default();     // the angle
    Cancel();
    RunScript();
    EXPECT_EQ(shown, CString("Keep me"));
    EXPECT_EQ(textDialogsMade, 1);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, CString("Keep me"));
    EXPECT_EQ(texts[0]->insertionPoint, CPoint2D(40, 40));
    EXPECT_EQ(view.activeCommandId, 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, TextEscapeTest,
                         testing::Values(EscapeCase{"AtTheAngle", "3", "Angle? <0>"},
                                         EscapeCase{"AtTheHeight", nullptr, "Height? <2>"}),
                         [](const testing::TestParamInfo<EscapeCase>& info) {
                             return std::string(info.param.name);
                         });

// Another command chosen while the angle is asked still ends Text: the
// dialog the cancelled step goes back to is cancelled too, and Line starts.
TEST_F(TextCommandTest, ADrawCommandChosenAtTheAngleEndsTextAndStarts) {
    Start(ID_DRAW_TEXT);
    EnterText("Gone", "3");
    TapAt(20, 20);
    // Chosen while Text is still waiting for the angle. No answer is queued for the dialog Text
    // goes back to, so it has to close by itself before Line can become the active command.
    Start(ID_DRAW_LINE);
    script.Call([&] { EXPECT_EQ(view.activeCommandId, static_cast<int>(ID_DRAW_LINE)); });
    Cancel();
    RunScript();
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(textDialogsMade, 1);
    EXPECT_EQ(view.activeCommandId, 0);
}

TEST_F(TextCommandTest, TheStyleChosenInTheDialogBecomesCurrent) {
    auto* titles = new CTextStyle("TITLES", "ROMANS", 3, 1, 0, false, false);
    doc.ChangeTable(DocTable::textStyles, [&] { doc.m_textStyles.SetAt(titles->name, titles); });
    Start(ID_DRAW_TEXT);
    // Queued ahead of EnterText, so the style is chosen while the dialog is open and before OK.
    // The entry is found by its style pointer, which makes the test independent of how the list is
    // ordered.
    script.Call([&] {
        CTextEntryDlg* dlg = TextDialog();
        ASSERT_NE(dlg, nullptr);
        for (size_t i = 0; i < dlg->styles.size(); ++i)
            if (dlg->styles[i].style == titles)
                dlg->OnStyleChosen(static_cast<int>(i));
    });
    EnterText("Title", nullptr, "0");
    TapAt(20, 20);
    // The null height passed to EnterText leaves the height to the pen step, whose default must
    // now be the 3 of the chosen style and not the height of the style that was current at the
    // start.
    Default(); // the style's height
    Cancel();
    RunScript();
    EXPECT_EQ(doc.m_settings.currentTextStyle, titles);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->style, titles);
    EXPECT_EQ(texts[0]->height, 3);
}

TEST_F(TextCommandTest, CancellingTheDialogEndsTheCommandWithNothing) {
    Start(ID_DRAW_TEXT);
    script.AnswerDialog(IDCANCEL);
    // Checked inside the script, right after the dialog is cancelled, so it shows that the cancel
    // itself ended the command.
    script.Call([this] { EXPECT_EQ(view.activeCommandId, 0); });
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), 0);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(TextCommandTest, OnlyLineBreaksPlaceNothing) {
    Start(ID_DRAW_TEXT);
    // Height and rotation are typed, so the tap for the start is all the command still needs. It
    // completes the placing, yet no entity may come of it.
    EnterText("\n\n", "1", "0");
    TapAt(20, 20);
    Cancel();
    RunScript();
    EXPECT_EQ(doc.GetEntities().GetCount(), 0);
}

// --- Insert --------------------------------------------------------------------

// A drawing saved by the program's own save path: two lines from (10, 10), one on
// a layer the open drawing lacks, its view window at (10, 10) of
// size 40 by 30.
class InsertCommandTest : public TextInsertFixture {
protected:
    // The view window fixes what the tests expect of the block: its origin (10, 10) becomes the
    // base point and its size 40 by 30 the frame size. The entities are stored relative to that
    // origin, so the line from (10, 10) to (20, 10) becomes (0, 0) to (10, 0). Whatever extra adds
    // follows the two lines and is saved with them.
    std::string SaveDrawing(const std::string& name,
                            const std::function<void(CKorvexCADDoc&)>& extra = nullptr) {
        CKorvexCADDoc file;
        file.OnNewDocument();
        auto* walls = new CLayer("Walls", 0, LinetypeContinuous(), 1, 0.5);
        file.ChangeTable(DocTable::layers, [&] { file.m_layers.SetAt(walls->name, walls); });
        file.ChangeSettings([](CDrawingSettings& s) {
            s.viewOrigin = CPoint2D(10, 10);
            s.viewSize = CPoint2D(40, 30);
        });
        auto* line = new CLineEntity(file.m_settings, CPoint2D(10, 10), CPoint2D(20, 10));
        line->layer = walls;
        file.AppendEntity(line);
        file.AppendEntity(new CLineEntity(file.m_settings, CPoint2D(10, 10), CPoint2D(10, 15)));
        if (extra)
            extra(file);
        const std::string path = folder / name;
        EXPECT_TRUE(SaveDrawingFile(file, CString(path.c_str())));
        return path;
    }
    // A free-line group as the free-line command leaves it: a block of
    // strokes and a reference to it.
    static void AddFreeLineGroup(CKorvexCADDoc& d, const char* name, const CPoint2D& at,
                                 const CPoint2D& stroke) {
        // The order matters: the block is created inside ChangeTable, which sets def, and def is
        // dereferenced at the end, once the reference is in the drawing. The stroke's end point
        // serves as the block's frame size too.
        CEntityList strokes;
        strokes.AddTail(new CLineEntity(d.m_settings, CPoint2D(0, 0), stroke));
        const CBlockDef* def = nullptr;
        d.ChangeTable(DocTable::blocks,
                      [&] { def = d.m_blocks.CreateBlock(name, strokes, CPoint2D(0, 0), stroke); });
        d.AppendEntity(new CInsertEntity(d.m_settings, name, at, 1, 1, 0));
        d.RedefineBlockReferences(*def);
    }
    // Base point (1, 1), frame size (2, 2) and the single line all differ from what SaveDrawing
    // writes, so a test can tell which of the two definitions of "Door" is in force.
    void DefineDoor() {
        CEntityList one;
        one.AddTail(new CLineEntity(doc.m_settings, CPoint2D(0, 0), CPoint2D(3, 3)));
        doc.ChangeTable(DocTable::blocks, [&] {
            doc.m_blocks.CreateBlock("Door", one, CPoint2D(1, 1), CPoint2D(2, 2));
        });
    }
    // Start and end of each line in list order, with other kinds of entity left out. A nested
    // reference therefore does not show up here and has to be looked for separately.
    static std::vector<std::pair<CPoint2D, CPoint2D>> Lines(const CEntityList& list) {
        std::vector<std::pair<CPoint2D, CPoint2D>> lines;
        for (const CEntity* e : list)
            if (const CLineEntity* l = e->AsLine())
                lines.emplace_back(l->start, l->end);
        return lines;
    }
    static constexpr const char* kReload =
        "The block Door is already defined!\n\nDo you want to reload it?";

    CTempFolder folder;
};

struct PlacementCase {
    const char* name;
    bool tapScale;    // else the default
    bool tapRotation; // else the default
    double sx, sy, angle;
};
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class InsertPlacementTest : public InsertCommandTest,
                            public testing::WithParamInterface<PlacementCase> {};

TEST_P(InsertPlacementTest, FixesScaleAndRotationAtTheFirstReference) {
    const PlacementCase& c = GetParam();
    const std::string path = SaveDrawing("Part.korvexDWG");
    Start(ID_DRAW_INSERT);
    ChooseFile(path);
    TapAt(10, 10);
    // The frame is 40 by 30, so a corner 80 to the right and 15 up gives 80 / 40 = 2 and 15 / 30 =
    // 0.5. The two factors are independent of each other.
    if (c.tapScale)
        TapAt(10 + 80, 10 + 15); // twice the width, half the height
    else
        Default();
    if (c.tapRotation)
        TapAt(10, 20); // a quarter turn
    else
        Default();
    // The second reference is placed by this tap alone. Scale and rotation are kept from the first
    // one, and the list of prompts below shows that neither is asked again.
    TapAt(60, 60);
    Default(); // "<done>"
    script.AnswerDialog(IDCANCEL);
    RunScript();

    // Looked up as "PART" although the file is named "Part": the lookup ignores case, while the
    // block keeps the spelling of the file name.
    const CBlockDef* def = doc.m_blocks.FindBlock("PART");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->name, CString("Part"));
    EXPECT_EQ(def->basePoint, CPoint2D(10, 10));
    EXPECT_EQ(def->frameSize, CPoint2D(40, 30));
    const std::vector<std::pair<CPoint2D, CPoint2D>> relative = {{{0, 0}, {10, 0}},
                                                                 {{0, 0}, {0, 5}}};
    EXPECT_EQ(Lines(def->entities), relative);
    ASSERT_NE(doc.m_layers.Find("Walls"), nullptr);
    // Compares pointers, not names: the entity must point at the layer object in the open
    // drawing's own table. The file's layer belongs to another document.
    EXPECT_EQ(def->entities.GetHead()->layer, doc.m_layers.Find("Walls"));

    const auto refs = References();
    ASSERT_EQ(refs.size(), 2u);
    // For factor 2 and a quarter turn the first line's end is 10 * 2 = 20 straight up from the
    // insertion point, so it runs from (10, 10) to (10, 30) in the first reference.
    const CPoint2D at[] = {{10, 10}, {60, 60}};
    for (int i = 0; i < 2; ++i) {
        const CInsertEntity& ref = *refs[i];
        EXPECT_EQ(ref.blockName, CString("Part"));
        EXPECT_EQ(ref.insertionPoint, at[i]);
        EXPECT_DOUBLE_EQ(ref.xScale, c.sx);
        EXPECT_DOUBLE_EQ(ref.yScale, c.sy);
        EXPECT_NEAR(ref.rotation, c.angle, 1e-12);
        ExpectCurrentProperties(ref);
        const auto lines = Lines(ref.entities);
        ASSERT_EQ(lines.size(), 2u);
        // The first line runs along x by 10 scaled, then turned.
        const CPoint2D along(10 * c.sx * std::cos(c.angle), 10 * c.sx * std::sin(c.angle));
        EXPECT_NEAR(lines[0].first.x, at[i].x, 1e-9);
        EXPECT_NEAR(lines[0].first.y, at[i].y, 1e-9);
        EXPECT_NEAR(lines[0].second.x, at[i].x + along.x, 1e-9);
        EXPECT_NEAR(lines[0].second.y, at[i].y + along.y, 1e-9);
        EXPECT_EQ(ref.entities.GetHead()->layer, doc.m_layers.Find("Walls"));
    }
    EXPECT_EQ(Asked(), (std::vector<std::string>{"Insertion point? <done>", "Scale factor? <1>",
                                                 "Rotation angle? <0>", "Insertion point? <done>",
                                                 "Insertion point? <done>"}));
    EXPECT_EQ(blockDialogsMade, 2); // "<done>" made a new one
    EXPECT_EQ(view.activeCommandId, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertPlacementTest,
    testing::Values(PlacementCase{"DefaultsGiveFactorsOneAndNoRotation", false, false, 1, 1, 0},
                    PlacementCase{"APickedCornerGivesTheFactors", true, false, 2, 0.5, 0},
                    PlacementCase{"APickedAngleTurnsEveryReference", true, true, 2, 0.5, kPi / 2}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST_F(InsertCommandTest, CollidingFreeLineGroupsGetFreshNamesAndTheDrawingsStay) {
    const std::string path = SaveDrawing("Sketch.korvexDWG", [](CKorvexCADDoc& file) {
        AddFreeLineGroup(file, "*FLD1", CPoint2D(12, 12), CPoint2D(7, 7));
    });
    AddFreeLineGroup(doc, "*FLD1", CPoint2D(5, 5), CPoint2D(1, 2));
    // Kept to compare the pointer afterwards: the drawing must still hold this very definition,
    // not an equal one built in its place.
    const CBlockDef* mine = doc.m_blocks.FindBlock("*FLD1");
    Start(ID_DRAW_INSERT);
    ChooseFile(path);
    TapAt(50, 50);
    Default();
    Default();
    Cancel();
    RunScript();

    // The drawing's own group and reference are as they were.
    EXPECT_EQ(doc.m_blocks.FindBlock("*FLD1"), mine);
    EXPECT_EQ(Lines(mine->entities),
              (std::vector<std::pair<CPoint2D, CPoint2D>>{{{0, 0}, {1, 2}}}));
    const auto refs = References();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0]->blockName, CString("*FLD1"));
    // The file's group came in under a number free in both drawings.
    const CBlockDef* loaded = doc.m_blocks.FindBlock("*FLD2");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name, CString("*FLD2"));
    EXPECT_EQ(Lines(loaded->entities),
              (std::vector<std::pair<CPoint2D, CPoint2D>>{{{0, 0}, {7, 7}}}));
    // refs[1] is the reference to the whole file, appended after the drawing's own group. The
    // group from the file sits one level deeper, among that reference's entities, and must carry
    // the new name, or it would show the strokes of the drawing's "*FLD1".
    const CInsertEntity* nested = nullptr;
    for (const CEntity* e : refs[1]->entities)
        if (e->AsInsert())
            nested = e->AsInsert();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->blockName, CString("*FLD2"));
    // At (12, 12) of the file, whose view starts at (10, 10): 2 from the pen.
    EXPECT_EQ(nested->insertionPoint, CPoint2D(52, 52));
}

TEST_F(InsertCommandTest, APathWhoseBlockExistsAnsweredNoIsTheBlockByName) {
    DefineDoor();
    const std::string path = SaveDrawing("Door.korvexDWG");
    Start(ID_DRAW_INSERT);
    // The block is placed once by name and once by path with the reload refused. Both go to (30,
    // 30) with default scale and rotation, so their lines can be compared directly.
    ChooseBlock("Door");
    TapAt(30, 30);
    Default();
    Default();
    Default(); // "<done>"
    ChooseFile(path);
    ExpectBox(kReload, IDNO);
    TapAt(30, 30);
    Default();
    Default();
    Default();
    script.AnswerDialog(IDCANCEL);
    RunScript();

    const auto refs = References();
    ASSERT_EQ(refs.size(), 2u);
    for (const CInsertEntity* ref : refs) {
        EXPECT_EQ(ref->blockName, CString("Door"));
        EXPECT_EQ(ref->insertionPoint, CPoint2D(30, 30));
        EXPECT_EQ(ref->xScale, 1);
        EXPECT_EQ(ref->yScale, 1);
    }
    // The lines start at the insertion point itself, (30, 30) to (33, 33). The block's entities
    // are already relative to its base point, so (1, 1) is not taken off again.
    EXPECT_EQ(Lines(refs[0]->entities), Lines(refs[1]->entities));
    EXPECT_EQ(Lines(refs[0]->entities),
              (std::vector<std::pair<CPoint2D, CPoint2D>>{{{30, 30}, {33, 33}}}));
    const CBlockDef* door = doc.m_blocks.FindBlock("DOOR");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->name, CString("Door"));
    EXPECT_EQ(door->basePoint, CPoint2D(1, 1));
    EXPECT_EQ(door->frameSize, CPoint2D(2, 2));
    EXPECT_EQ(Lines(door->entities),
              (std::vector<std::pair<CPoint2D, CPoint2D>>{{{0, 0}, {3, 3}}}));
    // The file's layer was never read.
    EXPECT_EQ(doc.m_layers.Find("Walls"), nullptr);
}

TEST_F(InsertCommandTest, AReloadRebuildsTheReferencesAlreadyThere) {
    DefineDoor();
    // Placed before the command runs, this reference at first shows the old line, (80, 80) to (83,
    // 83). After the reload it must show the file's two lines from the same point, without having
    // been touched by the command's taps.
    doc.AppendEntity(new CInsertEntity(doc.m_settings, "Door", CPoint2D(80, 80), 1, 1, 0));
    doc.RedefineBlockReferences(*doc.m_blocks.FindBlock("Door"));
    const std::string path = SaveDrawing("Door.korvexDWG");
    Start(ID_DRAW_INSERT);
    ChooseFile(path);
    ExpectBox(kReload, IDYES);
    TapAt(30, 30);
    Default();
    Default();
    Cancel();
    RunScript();
    const auto refs = References();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(Lines(refs[0]->entities), (std::vector<std::pair<CPoint2D, CPoint2D>>{
                                            {{80, 80}, {90, 80}}, {{80, 80}, {80, 85}}}));
    EXPECT_EQ(doc.m_blocks.FindBlock("Door")->basePoint, CPoint2D(10, 10));
}

struct FailureCase {
    const char* name;
    bool broken; // a file with a bad body; otherwise no file at all
    int answer;  // to the reload question, 0 when none is asked
};
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class InsertFailureTest : public InsertCommandTest,
                          public testing::WithParamInterface<FailureCase> {};

TEST_P(InsertFailureTest, EndsTheCommandWithoutChanges) {
    const FailureCase& c = GetParam();
    DefineDoor();
    // Only the reload cases name a block the drawing has.
    std::string path = folder / (c.answer ? "Door.korvexDWG" : "Part.korvexDWG");
    if (c.broken)
        kvxtest::WriteFileBytes(path, kvxtest::Bytes{'Q', 'O', 'R', 'D', 'E', 'X', '0', '4', 1, 2});
    // Defining the door changed the document, so the flag is cleared here and the bytes are taken
    // afterwards. What differs at the end can then come only from the command, and the bytes cover
    // the tables as well as the entities.
    doc.SetModifiedFlag(FALSE);
    const kvxtest::Bytes before = DrawingBytes(doc);
    std::vector<std::string> boxes;
    Start(ID_DRAW_INSERT);
    ChooseFile(path);
    if (c.answer)
        ExpectBox(kReload, c.answer);
    // Collects the text of a message box if one is open at this point; with no dialog, or one of
    // another type, the list stays empty.
    script.Call([&] {
        if (auto* box = dynamic_cast<CMessageBoxDialog*>(CDialog::ActiveDialog()))
            boxes.push_back(box->Text().ToUtf8());
    });
    script.AnswerDialog(IDOK);
    script.Call([this] { EXPECT_EQ(view.activeCommandId, 0); });
    TapAt(30, 30); // no command takes it
    RunScript();
    EXPECT_EQ(DrawingBytes(doc), before);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetEntities().GetCount(), 0);
    for (const std::string& p : Asked())
        EXPECT_EQ(p.find("Insertion point"), std::string::npos) << p;
    // The file is just as broken in this case, yet no message may appear: after Cancel at the
    // reload question there is no complaint about its format.
    if (c.answer == IDCANCEL) {
        EXPECT_TRUE(boxes.empty());
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        // Searching backwards from position 0 can match only at the very beginning, so this tests
        // that the message starts with the phrase and lets anything follow it.
        EXPECT_EQ(
            boxes[0].rfind(c.broken ? "Unexpected file format." : "Failed to open document.", 0),
            0u)
            << boxes[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertFailureTest,
                         testing::Values(FailureCase{"ABrokenFile", true, 0},
                                         FailureCase{"AMissingFile", false, 0},
                                         FailureCase{"ABrokenFileToReload", true, IDYES},
                                         FailureCase{"CancelAtTheReloadQuestion", true, IDCANCEL}),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(InsertCommandTest, AnEmptyChoiceReturnsToTheDialog) {
    Start(ID_DRAW_INSERT);
    script.Call([] {
        ASSERT_NE(BlockDialog(), nullptr);
        EXPECT_TRUE(BlockDialog()->items.empty());
    });
    script.AnswerDialog(IDOK);
    // OK with nothing chosen must not end the command. The dialog that comes up next is a new one,
    // hence the count of 2 below.
    script.Call([] { EXPECT_NE(BlockDialog(), nullptr); });
    script.AnswerDialog(IDCANCEL);
    RunScript();
    EXPECT_EQ(blockDialogsMade, 2);
    EXPECT_EQ(view.activeCommandId, 0);
    EXPECT_EQ(doc.GetEntities().GetCount(), 0);
}

// The panel opens on the corner that means factor 1; ticking Relative shows
// that corner as the block's size, which still means 1.
TEST_F(InsertCommandTest, RelativeInTheScalePanelShowsTheBlocksSizeAndKeepsFactorOne) {
    const std::string path = SaveDrawing("Part.korvexDWG");
    std::u16string x, y;
    Start(ID_DRAW_INSERT);
    ChooseFile(path);
    TapAt(10, 10);
    script.Command(&frame, ID_PROMPT_DIALOG);
    script.Call([&] {
        auto* panel = dynamic_cast<CCoordEntryDlg*>(CDialog::ActiveDialog());
        ASSERT_NE(panel, nullptr);
        // Notification code 0 in the high word is a button click, so this ticks the box as the
        // mouse would. SendMessage returns after the click is handled, so the fields read next
        // already show the relative values. The corner for factor 1 is (10 + 40, 10 + 30), and
        // relative to the insertion point it reads 40 and 30.
        panel->SendMessage(WM_COMMAND, MAKEWPARAM(CCoordEntryDlg::kRelativeCheck, 0), 0);
        x = panel->Entry().xText;
        y = panel->Entry().yText;
    });
    script.AnswerDialog(IDOK);
    Default(); // no rotation
    Default(); // "<done>"
    script.AnswerDialog(IDCANCEL);
    RunScript();
    EXPECT_EQ(x, u"40");
    EXPECT_EQ(y, u"30");
    const auto refs = References();
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_DOUBLE_EQ(refs[0]->xScale, 1);
    EXPECT_DOUBLE_EQ(refs[0]->yScale, 1);
}

TEST_F(InsertCommandTest, CancellingTheScaleStepDefinesNothing) {
    const std::string path = SaveDrawing("Part.korvexDWG");
    Start(ID_DRAW_INSERT);
    ChooseFile(path);
    TapAt(30, 30);
    // By now the file has been chosen and the insertion point given. Stopping at the scale must
    // still leave neither the block nor the file's "Walls" layer in the drawing.
    Cancel();
    RunScript();
    EXPECT_EQ(doc.m_blocks.FindBlock("Part"), nullptr);
    EXPECT_EQ(doc.m_layers.Find("Walls"), nullptr);
    EXPECT_EQ(doc.GetEntities().GetCount(), 0);
    EXPECT_EQ(view.activeCommandId, 0);
}

} // namespace
