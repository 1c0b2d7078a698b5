/*
 * Tests the text style window on a running program and the block insert window on a bare block
 * table. The style window edits a working copy, so the tests look at the document's own table
 * after the window has closed. Actions that raise a message box or a file dialog are followed by a
 * separate queued step that answers it. The order of the queued steps must therefore match the
 * order in which the windows appear.
 */
#include "UiFixture.h"

#include "drawing/tables/BlockDef.h"
#include "drawing/text/TextStyle.h"
#include "msg/Dialog.h"
#include "resources/CommandIds.h"
#include "shell/TextStyleDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

QDialog* Styles() {
    return ShownWindow<QDialog>("textStyles165");
}

// The style name is typed into the combo box's own edit line, so the box has to be editable for
// this to be non-null.
QLineEdit* StyleEdit() {
    return Styles()->findChild<QComboBox*>("combo1100")->lineEdit();
}

// Qt ignores click on a disabled button, so a disabled one shows only through the missing effect.
void Button(const char* name) {
    Styles()->findChild<QPushButton*>(name)->click();
}

void Finish(QDialogButtonBox::StandardButton which) {
    Styles()->findChild<QDialogButtonBox*>()->button(which)->click();
}

// A drawing with STANDARD (current) and NOTES.
class TextStyleUiTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Start();
        frame->NewDocument();
        CKorvexCADDoc& doc = app->doc;
        standard = doc.m_textStyles.Find("STANDARD");
        auto* notes = new CTextStyle("NOTES", "TXT", 2.5, 1.0, 0.0, false, false);
        doc.ChangeTable(DocTable::textStyles, [&] { doc.m_textStyles.SetAt(notes->name, notes); });
        // The current style is kept as a pointer to the style object, not as a name, which the
        // renaming test relies on.
        doc.ChangeSettings([&](CDrawingSettings& s) { s.currentTextStyle = standard; });
    }
    // Answers the message box with the button, remembering its text.
    void Answer(QMessageBox::StandardButton button) {
        // Queued after the step that raises the box. The button is captured by value because the
        // parameter is gone when the step runs.
        script.Call([this, button] {
            auto* box = ShownWindow<QMessageBox>("messageBox");
            ASSERT_NE(box, nullptr);
            // The texts pile up in the order the boxes came, so a test can also check how many
            // there were.
            asked.push_back(box->text());
            box->button(button)->click();
        });
    }
    CTextStyle* standard = nullptr;
    QStringList asked;
};

TEST_F(TextStyleUiTest, NewRefusesANameDifferingOnlyInCase) {
    script.Command(frame, ID_TEXT_STYLES);
    bool newOn = false;
    script.Call([&] {
        ASSERT_NE(Styles(), nullptr);
        Retype(StyleEdit(), "notes");
        // Read before the click: the button stays enabled for a name in use, and the refusal comes
        // as a message.
        newOn = Styles()->findChild<QPushButton*>("button1101")->isEnabled();
        Button("button1101");
    });
    Answer(QMessageBox::Ok);
    script.Call([] { Finish(QDialogButtonBox::Cancel); });
    Pump();
    EXPECT_TRUE(newOn);
    EXPECT_EQ(asked, QStringList{"Style name \"notes\" is already in use."});
    EXPECT_EQ(app->doc.m_textStyles.GetCount(), 2);
    // Find tells upper from lower case, so it does not return NOTES here, while the check for a
    // name in use ignores case. A null result shows that no second style was added.
    EXPECT_EQ(app->doc.m_textStyles.Find("notes"), nullptr);
}

TEST_F(TextStyleUiTest, RenamingTheCurrentStyleKeepsItCurrent) {
    script.Command(frame, ID_TEXT_STYLES);
    script.Call([] {
        // The window opens on the current style, so the new name applies to STANDARD.
        Retype(StyleEdit(), "BODY");
        Button("button1103");
        Finish(QDialogButtonBox::Ok);
    });
    Pump();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(app->doc.m_textStyles.Find("STANDARD"), nullptr);
    // The same object now stands under the new name, which is why the drawing's pointer to its
    // current style stays valid.
    EXPECT_EQ(app->doc.m_textStyles.Find("BODY"), standard);
    EXPECT_EQ(app->doc.m_settings.currentTextStyle, standard);
}

TEST_F(TextStyleUiTest, OkAsksAboutUnappliedChangesAndCancelKeepsItOpen) {
    script.Command(frame, ID_TEXT_STYLES);
    script.Call([] {
        // The height is typed but not applied, which makes Ok ask first.
        Retype(Styles()->findChild<QLineEdit*>("edit1098"), "4.5");
        Finish(QDialogButtonBox::Ok);
    });
    Answer(QMessageBox::Cancel);
    bool stillOpen = false;
    script.Call([&] {
        stillOpen = Styles() != nullptr;
        // The second Ok asks the same question, since Cancel in the box kept both the window and
        // the unapplied height. Yes then applies the height and closes the window.
        Finish(QDialogButtonBox::Ok);
    });
    Answer(QMessageBox::Yes);
    Pump();
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], QStringLiteral("Do you want to apply style changes?"));
    // The change must arrive in the document's existing style object, not in a replacement for it.
    EXPECT_EQ(standard->height, 4.5);
}

TEST_F(TextStyleUiTest, CancelDropsTheWorkingCopy) {
    script.Command(frame, ID_TEXT_STYLES);
    script.Call([] {
        Retype(StyleEdit(), "TITLES");
        // The new style enters the working copy only, so after Cancel the document still has its
        // two styles.
        Button("button1101");
        Finish(QDialogButtonBox::Cancel);
    });
    Pump();
    EXPECT_EQ(app->doc.m_textStyles.Find("TITLES"), nullptr);
    EXPECT_EQ(app->doc.m_textStyles.GetCount(), 2);
}

using BlockInsertUiTest = UiFixture;

TEST_F(BlockInsertUiTest, HidesFreeLineGroupsAndAddsABrowsedDrawing) {
    CBlockTable blocks;
    // The name with the leading asterisk must be missing from the list the window shows, while the
    // other two appear.
    for (const char* name : {"Door", "*FLD1", "Window"})
        blocks.SetAt(name, new CBlockDef(name, CPoint2D(0, 0), CPoint2D(1, 1)));
    QString path = QDir(temp.path()).filePath("parts.korvexDWG");
    // The file has to exist for the file dialog to select it. It can be empty, as the window hands
    // back its path.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList shown, after;
    QString first;
    // Appends the names in the list to the given one, so it can record the list both before and
    // after browsing.
    auto items = [](QStringList& into) {
        auto* list = ShownWindow<QDialog>("blockInsert196")->findChild<QComboBox*>("combo1116");
        for (int i = 0; i < list->count(); ++i)
            into << list->itemText(i);
    };
    script.Call([&] {
        items(shown);
        first = ShownWindow<QDialog>("blockInsert196")
                    ->findChild<QComboBox*>("combo1116")
                    ->currentText();
        ShownWindow<QDialog>("blockInsert196")->findChild<QPushButton*>("button1115")->click();
    });
    script.Call([&] {
        auto* files = ShownWindow<QFileDialog>("blockFileDialog");
        ASSERT_NE(files, nullptr);
        files->selectFile(path);
        // QFileDialog declares accept as protected; through the base class it is public, and being
        // virtual it still runs the file dialog's version.
        static_cast<QDialog*>(files)->accept(); // what its Open button does
    });
    script.Call([&] {
        items(after);
        ShownWindow<QDialog>("blockInsert196")
            ->findChild<QDialogButtonBox*>()
            ->button(QDialogButtonBox::Ok)
            ->click();
    });
    // The steps above are queued before this because Run holds control until the window closes.
    std::unique_ptr<CBlockInsertChoice> window = MakeBlockInsertWindow(nullptr, blocks);
    window->Run();
    const CString& result = window->Result();
    EXPECT_EQ(shown, (QStringList{"Door", "Window"}));
    EXPECT_EQ(first, QStringLiteral("Door"));
    EXPECT_TRUE(after.contains(path));
    // For a browsed drawing the result is its full path, where a listed block would give its name.
    EXPECT_EQ(QString::fromStdU16String(result.str()), path);
}

} // namespace
