/*
 * Drives the text entry window by keys and clicks and checks what its dialog object holds
 * afterwards. Each test builds the window from the document's text styles and queues its script
 * steps before DoModal, which returns only when the window closes; the steps run while it is open.
 * Results are copied into locals during the steps and compared once DoModal is back.
 */
#include "UiFixture.h"

#include "core/UserMessages.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/text/TextStyle.h"
#include "shell/QtUserMessages.h"
#include "shell/TextEntryWindow.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

void Key(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Looks the window up afresh on every call, so a null result also tells that it is no longer
// shown.
QDialog* Entry() {
    return ShownWindow<QDialog>("textEntry160");
}

// Needs the window to be open, as Entry is not checked here. findChild gives null when the name or
// the widget type does not match.
template <class W> W* In(const char* name) {
    return Entry()->findChild<W*>(QString::fromLatin1(name));
}

class TextEntryUiTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(doc.OnNewDocument());
        standard = doc.m_textStyles.Find("STANDARD");
        // A style listed after STANDARD, so Down in the list reaches it.
        for (const char* name : {"A1", "B2", "C3", "D4", "ZNOTES"}) {
            // The height of 2.5 is what the window must show once one of these styles is chosen.
            auto* s = new CTextStyle(name, "TXT", 2.5, 0.8, 0.0, false, false);
            doc.ChangeTable(DocTable::textStyles, [&] { doc.m_textStyles.SetAt(s->name, s); });
        }
    }
    void TearDown() override {
        // The registered object is a member of this fixture and is destroyed after TearDown, so
        // the global pointer must be cleared first.
        SetUserMessages(nullptr);
        UiFixture::TearDown();
    }
    CKorvexCADDoc doc;
    CTextStyle* standard = nullptr;
    CQtUserMessages messages;
};

TEST_F(TextEntryUiTest, ChoosingAnotherStyleResetsTheHeightAndTheEditedFlag) {
    std::unique_ptr<CTextEntryDlg> dlg = MakeTextEntryWindow(nullptr, doc.m_textStyles, standard);
    bool editedAfterTyping = false;
    QString heightAfterChoice;
    CTextStyle* chosen = nullptr;
    script.Call([&] {
        ASSERT_NE(Entry(), nullptr);
        QLineEdit* height = In<QLineEdit>("edit1098");
        height->setFocus();
        // With everything selected, the typed 9 replaces the old height instead of being added to
        // it.
        height->selectAll();
        TypeKeys(height, "9");
        // Taken now, because choosing a style clears the flag again.
        editedAfterTyping = dlg->heightEdited;
        auto* combo = In<QComboBox>("combo1097");
        combo->setFocus();
        int from = combo->currentIndex();
        // The last entry has nothing below it, so Up is used there; either way the choice changes.
        Key(combo, from + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
        // The dialog's style list runs parallel to the combo box, so the index serves for both.
        chosen = dlg->styles[combo->currentIndex()].style;
        heightAfterChoice = height->text();
        TypeKeys(In<QPlainTextEdit>("edit1049"), "Hi");
        Entry()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_EQ(dlg->DoModal(), IDOK);
    EXPECT_TRUE(editedAfterTyping);
    ASSERT_NE(chosen, standard);
    // The typed 9 gives way to the chosen style's 2.5, and the height no longer counts as edited.
    EXPECT_EQ(heightAfterChoice, QStringLiteral("2.5"));
    EXPECT_FALSE(dlg->heightEdited);
    EXPECT_EQ(dlg->Style(), chosen);
    EXPECT_EQ(dlg->Height(), 2.5);
    EXPECT_EQ(dlg->Text(), CString("Hi"));
}

TEST_F(TextEntryUiTest, AnEmptyTextIsRefusedWithItsMessage) {
    SetUserMessages(&messages);
    std::unique_ptr<CTextEntryDlg> dlg = MakeTextEntryWindow(nullptr, doc.m_textStyles, standard);
    QString asked;
    bool stillOpen = false;
    // Ok without a text brings up the message box, which is answered in a step of its own.
    script.Call(
        [] { Entry()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); });
    script.Call([&] {
        auto* box = ShownWindow<QMessageBox>("messageBox");
        // If no box came up, asked stays empty and the comparison at the end reports it.
        if (box) {
            asked = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    script.Call([&] {
        stillOpen = Entry() != nullptr;
        auto* text = In<QPlainTextEdit>("edit1049");
        text->setFocus();
        Key(text, Qt::Key_Return); // a line break alone is a text
        Entry()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(dlg->DoModal(), IDOK);
    EXPECT_EQ(asked, QStringLiteral("Please enter a text."));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dlg->Text(), CString("\n"));
}

} // namespace
