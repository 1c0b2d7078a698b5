#include "UiFixture.h"

#include "msg/Dialog.h"
#include "msg/MsgWnd.h"
#include "qt/QtDialog.h"
#include "resources/CommandIds.h"
#include "shell/QtEventSource.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

// The program's modal windows run on our loop: a script sees them open,
// answers them with their own buttons, and the queue flows meanwhile.
using ModalWindowTest = AppFixture;

TEST_F(ModalWindowTest, TheSaveQuestionIsAnsweredInItsBoxWhileATimerIsServed) {
    Start();
    frame->NewDocument();
    app->doc.SetModifiedFlag(TRUE);
    CMsgWnd clock;
    std::vector<std::string> log;
    clock.MapMessage(WM_TIMER, [&](WPARAM, LPARAM) -> LRESULT {
        log.push_back(ShownWindow<QMessageBox>("messageBox") ? "tick while asking" : "tick");
        return 0;
    });
    clock.SetTimer(1, 100);
    script.Command(frame, ID_APP_EXIT);
    script.TimerElapses(&clock, 1);
    script.Call([&] {
        auto* box = ShownWindow<QMessageBox>("messageBox");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), box);
        EXPECT_TRUE(box->text().startsWith(QStringLiteral("Save changes to ")));
        log.push_back("asked");
        box->button(QMessageBox::No)->click();
    });
    Pump();
    std::vector<std::string> expected = {"tick while asking", "asked"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(ShownWindow<QMessageBox>("messageBox"), nullptr);
    EXPECT_TRUE(ThreadMessagePump().QuitReceived());
}

TEST_F(ModalWindowTest, EscapeInTheSaveQuestionCancelsTheClosing) {
    Start();
    frame->NewDocument();
    app->doc.SetModifiedFlag(TRUE);
    script.Command(frame, ID_APP_EXIT);
    script.Call([] {
        auto* box = ShownWindow<QMessageBox>("messageBox");
        ASSERT_NE(box, nullptr);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &escape);
    });
    Pump();
    EXPECT_FALSE(ThreadMessagePump().QuitReceived());
    EXPECT_TRUE(app->doc.IsModified());
    EXPECT_EQ(CDialog::ActiveDialog(), nullptr);
}

TEST_F(ModalWindowTest, TheAboutBoxShowsUntilItsOkIsPressed) {
    Start();
    bool shown = false;
    script.Command(frame, ID_APP_ABOUT);
    script.Call([&] {
        auto* box = ShownWindow<QDialog>("aboutBox");
        ASSERT_NE(box, nullptr);
        shown = true;
        // The version --version gives, not one of its own.
        auto* text = box->findChild<QLabel*>("aboutText");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), QStringLiteral("korvexCAD\nVersion " KVX_VERSION));
        box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    script.Call([] { EXPECT_EQ(CDialog::ActiveDialog(), nullptr); });
    Pump();
    EXPECT_TRUE(shown);
    EXPECT_EQ(ShownWindow<QDialog>("aboutBox"), nullptr);
}

TEST_F(ModalWindowTest, SaveAsChoosesInTheFileDialogAndAsksBeforeReplacing) {
    Start();
    frame->NewDocument();
    QString path = QDir(docs).filePath("chosen.dxf");
    auto choose = [&] {
        auto* dialog = ShownWindow<QFileDialog>("saveAsDialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        dialog->selectNameFilter(QStringLiteral("DXF Drawing (*.dxf)"));
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept(); // what its Save button does
    };
    script.Command(frame, ID_FILE_SAVE_AS);
    script.Call(choose);
    Pump();
    ASSERT_TRUE(QFileInfo::exists(path));

    // The same name again: the question comes on our loop; No brings the
    // file dialog back, which the script then cancels, leaving the file alone.
    QFile marked(path);
    ASSERT_TRUE(marked.open(QIODevice::WriteOnly | QIODevice::Truncate));
    marked.write("marker");
    marked.close();
    bool asked = false, dialogAgain = false;
    script.Command(frame, ID_FILE_SAVE_AS);
    script.Call(choose);
    script.Call([&] {
        auto* box = ShownWindow<QMessageBox>("messageBox");
        ASSERT_NE(box, nullptr);
        asked = box->text().startsWith(QStringLiteral("chosen.dxf already exists."));
        box->button(QMessageBox::No)->click();
    });
    script.Call([&] {
        auto* dialog = ShownWindow<QFileDialog>("saveAsDialog");
        ASSERT_NE(dialog, nullptr);
        dialogAgain = true;
        dialog->reject();
    });
    Pump();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(dialogAgain);
    ASSERT_TRUE(marked.open(QIODevice::ReadOnly));
    EXPECT_EQ(marked.readAll(), QByteArray("marker"));
}

// A dialog whose OK does not take the first time, as when its data does not
// read back.
class RefusingOnce : public CQtDialog {
public:
    explicit RefusingOnce(QDialog* window) : CQtDialog(window, nullptr) {}
    int refused = 0;

protected:
    void OnOK() override {
        if (refused++ == 0)
            return;
        CQtDialog::OnOK();
    }
};

using QtDialogTest = UiFixture;

TEST_F(QtDialogTest, ARefusedOkBringsTheClosedWindowBack) {
    QDialog window;
    RefusingOnce dialog(&window);
    bool backAgain = false;
    script.Call([&] {
        ASSERT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isModal());
        window.accept(); // Qt closes the window at once
    });
    script.Call([&] {
        backAgain = window.isVisible();
        window.accept();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(backAgain);
    EXPECT_EQ(dialog.refused, 2);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(QtDialogTest, RejectingTheWindowAnswersCancel) {
    QDialog window;
    CQtDialog dialog(&window, nullptr);
    script.Call([&] { window.reject(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(QtDialogTest, FedByQtAClickInTheWindowEndsTheDialog) {
    CQtEventSource qt;
    ThreadMessageQueue().SetSource(&qt);
    QDialog window;
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    QObject::connect(ok, &QPushButton::clicked, &window, &QDialog::accept);
    CQtDialog dialog(&window, nullptr);
    // Qt delivers the click once our loop waits for its events, as it would a
    // user's; the quit behind it only ends a loop the click failed to end.
    QMetaObject::invokeMethod(
        ok, [ok] { ok->click(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        ok, [] { PostQuitMessage(1); }, Qt::QueuedConnection);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ThreadMessageQueue().SetSource(&script);
}

} // namespace
