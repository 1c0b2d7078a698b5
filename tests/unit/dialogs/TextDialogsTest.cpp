/*
 * Tests the text style and text entry dialogs, partly by calling their handlers and partly by
 * running DoModal with scripted steps. The style dialog edits a working copy: New and Apply change
 * that copy, and MergeInto carries the result into the document. The entry dialog turns its field
 * texts into a text, a style and angles in radians when it is accepted. Script steps are queued
 * before DoModal and act while the dialog is open; once they run out, the dialog ends as Cancel.
 * Message boxes take their answers from a queue, so a test can play each reply.
 */
#include "core/UserMessages.h"
#include "dialogs/TextEntryDlg.h"
#include "dialogs/TextStyleDlg.h"
#include "drawing/document/KorvexCADDoc.h"
#include "geometry/Geometry.h"
#include "interaction/ScriptFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// Message boxes answered from a list (default answers after it), remembered.
class ScriptedMessages : public IUserMessages {
public:
    ScriptedMessages() { SetUserMessages(this); }
    ~ScriptedMessages() override { SetUserMessages(nullptr); }
    int MessageBox(const CString& text, const CString&, unsigned type) override {
        texts.push_back(text);
        // Answers are used from the front, one for each box. With none left the box type decides,
        // so an unexpected box cannot block the run.
        if (answers.empty())
            return DefaultAnswer(type);
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<CString> texts;
    std::deque<int> answers;
};

// A drawing with STANDARD (current) and NOTES (height 2.5); the dialog opens,
// then the script's steps act as a user's.
class TextDialogsTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        ASSERT_TRUE(doc.OnNewDocument());
        standard = doc.m_textStyles.Find("STANDARD");
        notes = new CTextStyle("NOTES", "TXT", 2.5, 0.8, 0.0, false, false);
        // The table holds this very object and not a copy, so tests can compare what Find returns
        // with notes to tell a renamed style from a new one.
        doc.ChangeTable(DocTable::textStyles, [&] { doc.m_textStyles.SetAt(notes->name, notes); });
        doc.ChangeSettings([&](CDrawingSettings& s) { s.currentTextStyle = standard; });
    }
    CKorvexCADDoc doc;
    CTextStyle* standard = nullptr;
    CTextStyle* notes = nullptr;
    ScriptedMessages messages;
};

TEST_F(TextDialogsTest, ANameDifferingOnlyInCaseIsRefusedByNew) {
    CTextStyleDlg dlg(doc.m_textStyles, standard);
    dlg.FillControls();
    dlg.OnStyleTyped("notes");
    // The button looks for an exact match and so stays enabled for "notes" beside "NOTES". The
    // check that ignores case comes when New is pressed, so both steps are needed.
    EXPECT_TRUE(dlg.newEnabled);
    dlg.SendMessage(WM_COMMAND, IDC_TS_NEW);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], CString("Style name \"notes\" is already in use."));
    EXPECT_EQ(dlg.Working().GetCount(), 2);
}

TEST_F(TextDialogsTest, NewStylesJoinTheDrawingOnlyOnMerge) {
    CTextStyleDlg dlg(doc.m_textStyles, standard);
    dlg.FillControls();
    dlg.OnStyleTyped("TITLES");
    // These edits are only pending. OnNew turns them, with the typed name, into a style in the
    // working copy, after which nothing is left to add or apply.
    dlg.OnFieldEdited(IDC_TS_HEIGHT, "5");
    dlg.OnFieldEdited(IDC_TS_OBLIQUE, "15");
    dlg.OnNew();
    EXPECT_FALSE(dlg.newEnabled || dlg.applyEnabled);
    EXPECT_EQ(doc.m_textStyles.Find("TITLES"), nullptr);
    dlg.MergeInto(doc);
    CTextStyle* titles = doc.m_textStyles.Find("TITLES");
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(titles->height, 5.0);
    // The field is in degrees and the style stores radians: 15 becomes about 0.2618.
    EXPECT_NEAR(titles->obliqueAngle, 15.0 * kPi / 180, 1e-12);
    EXPECT_EQ(doc.m_settings.currentTextStyle, standard); // a new style is not made current
}

TEST_F(TextDialogsTest, RenamingTheCurrentStyleKeepsItCurrent) {
    CTextStyleDlg dlg(doc.m_textStyles, standard);
    dlg.FillControls();
    dlg.OnStyleTyped("BODY");
    dlg.SendMessage(WM_COMMAND, IDC_TS_APPLY);
    // The renamed style is expected at the end of the list, so an index taken before Apply may no
    // longer fit.
    EXPECT_EQ(dlg.styles.back().name, CString("BODY"));
    // Then another style is looked at; it does not become current.
    for (int i = 0; i < static_cast<int>(dlg.styles.size()); ++i)
        if (dlg.styles[i].name == CString("NOTES"))
            dlg.OnStyleSelected(i);
    // The height shown proves that NOTES was really selected; otherwise the later check on the
    // current style would say little.
    EXPECT_EQ(dlg.heightText, CString("2.5"));
    dlg.MergeInto(doc);
    EXPECT_EQ(doc.m_textStyles.Find("STANDARD"), nullptr);
    // The document's own object is renamed and put under the new key. The settings refer to the
    // style by pointer, so it stays current without being set again.
    EXPECT_EQ(doc.m_textStyles.Find("BODY"), standard);
    EXPECT_EQ(doc.m_settings.currentTextStyle, standard);
    EXPECT_EQ(standard->name, CString("BODY"));
}

TEST_F(TextDialogsTest, ANewStyleMayTakeTheNameARenamedOneLeft) {
    CTextStyleDlg dlg(doc.m_textStyles, notes);
    dlg.FillControls();
    // The rename frees the name NOTES in the working copy, and the new style then takes it.
    // MergeInto has to follow objects rather than names, or it would take the new NOTES for the
    // old one.
    dlg.OnStyleTyped("REMARKS");
    dlg.OnApply();
    dlg.OnStyleTyped("NOTES");
    dlg.OnNew();
    dlg.MergeInto(doc);
    EXPECT_EQ(doc.m_textStyles.Find("REMARKS"), notes);
    ASSERT_NE(doc.m_textStyles.Find("NOTES"), nullptr);
    EXPECT_NE(doc.m_textStyles.Find("NOTES"), notes);
    // STANDARD, REMARKS and the new NOTES.
    EXPECT_EQ(doc.m_textStyles.GetCount(), 3);
}

struct OkCase {
    const char* name;
    int answer;
    bool closes;
    double heightAfter; // the edited style's height in the working copy
};

TEST_F(TextDialogsTest, OkAsksAboutUnappliedChanges) {
    for (OkCase c : {OkCase{"Yes", IDYES, true, 7.0}, OkCase{"No", IDNO, true, 0.0},
                     OkCase{"Cancel", IDCANCEL, false, 0.0}}) {
        CTextStyleDlg dlg(doc.m_textStyles, standard);
        // The fixture is shared by all three passes, so the messages of the pass before must go
        // for the count of one to hold.
        messages.texts.clear();
        messages.answers = {c.answer};
        // Queued now and run inside DoModal. The edit is left unapplied, which makes OK ask.
        script.Call([&] { dlg.OnFieldEdited(IDC_TS_HEIGHT, "7"); });
        script.Command(&dlg, IDOK);
        // A refused OK leaves the dialog open until the script runs out,
        // which ends it as Cancel.
        EXPECT_EQ(dlg.DoModal() == IDOK, c.closes) << c.name;
        ASSERT_EQ(messages.texts.size(), 1u) << c.name;
        EXPECT_EQ(messages.texts[0], CString("Do you want to apply style changes?"));
        // Yes writes 7 into the working copy, while No and Cancel leave the 0 that STANDARD came
        // with. No pass merges, so each one starts from the same style.
        EXPECT_EQ(dlg.Edited()->height, c.heightAfter) << c.name;
    }
}

TEST_F(TextDialogsTest, EmptyNamesAndOutOfRangeNumbersAreRefused) {
    struct Case {
        const char* name;
        const char* style;
        const char* width;
        const char* message;
    };
    // A null message means that the wording is not checked, only that one box appeared. Width 101
    // is refused as out of range.
    for (Case c : {Case{"NoName", "", "1", "Please enter name of style."},
                   Case{"WideOut", "X", "101", nullptr}}) {
        CTextStyleDlg dlg(doc.m_textStyles, standard);
        dlg.FillControls();
        dlg.OnStyleTyped(c.style);
        dlg.OnFieldEdited(IDC_TS_WIDTH, c.width);
        messages.texts.clear();
        dlg.OnNew();
        ASSERT_EQ(messages.texts.size(), 1u) << c.name;
        if (c.message) {
            EXPECT_EQ(messages.texts[0], CString(c.message));
        }
        // Still STANDARD and NOTES: a refused New adds nothing to the working copy.
        EXPECT_EQ(dlg.Working().GetCount(), 2) << c.name;
    }
}

TEST_F(TextDialogsTest, ChoosingAStyleResetsTheHeightAndClearsTheEditedFlags) {
    CTextEntryDlg dlg(doc.m_textStyles, standard);
    dlg.FillControls();
    dlg.OnHeightEdited("9");
    dlg.OnRotationEdited("30");
    EXPECT_TRUE(dlg.heightEdited && dlg.rotationEdited);
    int notesIndex = -1;
    for (int i = 0; i < static_cast<int>(dlg.styles.size()); ++i)
        if (dlg.styles[i].style == notes)
            notesIndex = i;
    ASSERT_GE(notesIndex, 0);
    // Height and width are taken from the style, so the typed 9 is lost. The rotation is no part
    // of the style and keeps its 30, but its edited flag is cleared with the other.
    dlg.OnStyleChosen(notesIndex);
    EXPECT_EQ(dlg.heightText, CString("2.5"));
    EXPECT_EQ(dlg.widthText, CString("0.8"));
    EXPECT_EQ(dlg.rotationText, CString("30"));
    EXPECT_FALSE(dlg.heightEdited);
    EXPECT_FALSE(dlg.rotationEdited);
}

TEST_F(TextDialogsTest, AnEmptyTextIsRefusedAndLineBreaksAreNotEmpty) {
    CTextEntryDlg dlg(doc.m_textStyles, standard);
    // Carriage returns are removed on OK, which leaves "\n", and a lone line break counts as text.
    // The lone "\r" further down leaves nothing and is refused.
    script.Call([&] { dlg.text = CString("\r\n"); });
    script.Command(&dlg, IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.Text(), CString("\n"));
    EXPECT_TRUE(messages.texts.empty());

    CTextEntryDlg empty(doc.m_textStyles, standard);
    script.Call([&] { empty.text = CString("\r"); });
    script.Command(&empty, IDOK);
    EXPECT_EQ(empty.DoModal(), IDCANCEL); // stays open until the script runs out
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], CString("Please enter a text."));
}

TEST_F(TextDialogsTest, TheEntryGivesRadiansAndTheChosenStyleAndKeepsItsText) {
    CTextEntryDlg dlg(doc.m_textStyles, standard);
    int notesIndex = -1;
    // The list is searched inside the step, when the dialog has opened and its list is filled.
    script.Call([&] {
        for (int i = 0; i < static_cast<int>(dlg.styles.size()); ++i)
            if (dlg.styles[i].style == notes)
                notesIndex = i;
        dlg.OnStyleChosen(notesIndex);
        dlg.text = CString("A\r\nB");
        dlg.rotationText = CString("90");
        dlg.obliqueText = CString("10");
    });
    script.Command(&dlg, IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.Text(), CString("A\nB"));
    EXPECT_NEAR(dlg.Rotation(), kPi / 2, 1e-12);
    EXPECT_NEAR(dlg.Oblique(), 10 * kPi / 180, 1e-12);
    EXPECT_EQ(dlg.Style(), notes);
    // No height was typed; 2.5 came in with the choice of NOTES.
    EXPECT_EQ(dlg.Height(), 2.5);
    // Reopened, it shows the text with the edit's line breaks.
    CString shown;
    // The text is captured while the dialog is open again. No OK follows, so the second run ends
    // when the script does.
    script.Call([&] { shown = dlg.text; });
    dlg.DoModal();
    EXPECT_EQ(shown, CString("A\r\nB"));
}

} // namespace
