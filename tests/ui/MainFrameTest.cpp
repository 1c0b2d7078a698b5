#include "UiFixture.h"

#include "core/OsPath.h"
#include "core/UserMessages.h"
#include "display/KorvexCADView.h"
#include "msg/CmdUI.h"
#include "resources/CommandIds.h"
#include "shell/DocListWidget.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QToolButton>

#include <filesystem>

namespace {

using MainFrameTest = AppFixture;

// Sends the press straight to the widget, past Qt's shortcut map, and returns once it is handled,
// so the event can live on the stack. No release follows.
void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

TEST_F(MainFrameTest, WithoutADrawingTheDocumentListShowsTheFoldersDrawings) {
    // Made in the order b, a, so finding "a" in row 0 shows that the list sorts by name. The row's
    // text has no extension.
    MakeDrawing("b.korvexDWG");
    MakeDrawing("a.korvexDWG");
    Start();
    ASSERT_TRUE(frame->IsDocumentListShown());
    EXPECT_FALSE(app->openedWithFile);
    CDocListWidget* list = frame->DocumentList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("a"));
}

TEST_F(MainFrameTest, AMissingDocumentsFolderIsCreated) {
    Start();
    EXPECT_TRUE(QFileInfo(docs).isDir());
    EXPECT_TRUE(frame->IsDocumentListShown());
}

TEST_F(MainFrameTest, ADrawingOnTheCommandLineIsOpened) {
    QString path = MakeDrawing("plan.korvexDWG");
    Start({path});
    EXPECT_TRUE(app->openedWithFile);
    EXPECT_FALSE(frame->IsDocumentListShown());
    EXPECT_EQ(QString::fromStdU16String(app->doc.GetPathName().str()), path);
}

// A name that is not UTF-8 opens, and the drawing saves back under it.
TEST_F(MainFrameTest, ADrawingWhoseNameIsNotUtf8OpensAndSaves) {
    QDir().mkpath(docs);
    // Neither byte forms valid UTF-8 here, and 0xFF never occurs in it. The path is therefore
    // built as raw bytes and not as a QString.
    const std::string bytes = QFile::encodeName(docs).toStdString() + "/caf\xE9 \xFF.korvexDWG";
    {
        // The block ends this document before the program opens the file it wrote.
        CKorvexCADDoc doc;
        doc.OnNewDocument();
        ASSERT_TRUE(SaveDrawingFile(doc, PathFromOs(bytes)));
    }
    ASSERT_TRUE(std::filesystem::is_regular_file(bytes));
    Start({QString::fromStdU16String(PathFromOs(bytes).str())});
    ASSERT_FALSE(frame->IsDocumentListShown());
    // The name went in through PathFromOs; turning it back must give the very same bytes, or a
    // save would go to another file.
    EXPECT_EQ(PathToOs(app->doc.GetPathName()), bytes);
    // Flipping a setting makes the drawing differ from the file on disk, so reading it back below
    // proves that the save reached this file.
    app->doc.m_settings.gridOn = !app->doc.m_settings.gridOn;
    ASSERT_TRUE(frame->SaveDocument());
    CKorvexCADDoc again;
    ASSERT_TRUE(ReadDrawingFile(again, PathFromOs(bytes)));
    EXPECT_EQ(again.m_settings.gridOn, app->doc.m_settings.gridOn);
    const std::filesystem::path folder = QFile::encodeName(docs).toStdString();
    // One entry in the folder shows that the save left no second file under a changed spelling of
    // the name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_TRUE(std::filesystem::is_regular_file(bytes));
    // Qt's temporary folder could not remove a name it cannot spell.
    std::filesystem::remove(bytes);
}

TEST_F(MainFrameTest, TheCloseControlSendsCommandOne) {
    Start();
    frame->NewDocument();
    frame->CloseButton()->click();
    MSG msg;
    // Peek with false leaves the message in the queue, so Pump can still deliver it and bring the
    // list back.
    ASSERT_TRUE(ThreadMessageQueue().Peek(msg, false));
    EXPECT_EQ(msg.hwnd, frame);
    EXPECT_EQ(msg.message, WM_COMMAND);
    EXPECT_EQ(LOWORD(msg.wParam), ID_OK);
    Pump();
    EXPECT_TRUE(frame->IsDocumentListShown());
}

TEST_F(MainFrameTest, CtrlWClosesTheDrawingAndCtrlNMakesANewOne) {
    Start();
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    PressKey(frame, Qt::Key_N, Qt::ControlModifier);
    Pump();
    EXPECT_FALSE(frame->IsDocumentListShown());
    PressKey(frame, Qt::Key_W, Qt::ControlModifier);
    Pump();
    EXPECT_TRUE(frame->IsDocumentListShown());
}

TEST_F(MainFrameTest, ClosingADrawingFromTheCommandLineEndsTheProgram) {
    Start({MakeDrawing("plan.korvexDWG")});
    // The same command that returns to the list in other tests ends the program here, because the
    // drawing came from the command line.
    script.Command(frame, ID_OK);
    Pump();
    EXPECT_TRUE(ThreadMessagePump().QuitReceived());
    EXPECT_EQ(ThreadMessagePump().ExitCode(), 0);
}

TEST_F(MainFrameTest, ExitClosesTheWindow) {
    Start();
    frame->NewDocument();
    script.Command(frame, ID_APP_EXIT);
    Pump();
    EXPECT_TRUE(ThreadMessagePump().QuitReceived());
}

TEST_F(MainFrameTest, AModifiedDrawingAsksToBeSavedAndCancelKeepsItOpen) {
    // Stands in for the message boxes: it counts the questions and gives the answer currently set,
    // which the test changes between the two exits.
    struct Answer : IUserMessages {
        int answer = IDCANCEL;
        int asked = 0;
        int MessageBox(const CString&, const CString&, unsigned) override {
            ++asked;
            return answer;
        }
    } answers;
    Start();
    frame->NewDocument();
    app->doc.SetModifiedFlag(TRUE);
    // The handler is shared by the program and answers is a local, so the old one must be back
    // before this test returns. The checks in between are EXPECTs, which do not return early.
    IUserMessages* saved = GetUserMessages();
    SetUserMessages(&answers);
    script.Command(frame, ID_APP_EXIT);
    Pump();
    EXPECT_EQ(answers.asked, 1);
    EXPECT_FALSE(ThreadMessagePump().QuitReceived());
    answers.answer = IDNO;
    script.Command(frame, ID_APP_EXIT);
    Pump();
    EXPECT_TRUE(ThreadMessagePump().QuitReceived());
    SetUserMessages(saved);
}

TEST_F(MainFrameTest, SaveAsWritesTheChosenFormat) {
    Start();
    frame->NewDocument();
    QString native = QDir(docs).filePath("saved.korvexDWG");
    QString dxf = QDir(docs).filePath("export.dxf");
    // The hook replaces the file dialog. It returns the path and sets the format through filter: 1
    // writes the drawing's own format, 2 writes DXF.
    frame->askSaveAsPath = [&](const QString&, int& filter) {
        filter = 1;
        return native;
    };
    script.Command(frame, ID_FILE_SAVE_AS);
    Pump();
    EXPECT_TRUE(QFileInfo::exists(native));
    EXPECT_EQ(QString::fromStdU16String(app->doc.GetPathName().str()), native);
    frame->askSaveAsPath = [&](const QString&, int& filter) {
        filter = 2;
        return dxf;
    };
    script.Command(frame, ID_FILE_SAVE_AS);
    Pump();
    EXPECT_TRUE(QFileInfo::exists(dxf));
    // An export leaves the drawing's own path alone.
    EXPECT_EQ(QString::fromStdU16String(app->doc.GetPathName().str()), native);
}

TEST_F(MainFrameTest, AHandedOverDrawingOpensOnceTheRunningCommandIsCancelled) {
    QString path = MakeDrawing("handed.korvexDWG");
    Start();
    frame->NewDocument();
    // "Zoom by window" waits for its first corner when the drawing arrives.
    script.Command(frame, ID_ZOOM_WINDOW);
    bool waited = false;
    // The state is recorded inside the call, while the zoom command is still waiting; after Pump
    // the command is over and both ids are 0.
    script.Call([&] {
        waited =
            frame->runningCommandId == ID_ZOOM_WINDOW && app->view.Input().inputState == Waiting;
        frame->HandOverDrawing(path);
    });
    Pump();
    EXPECT_TRUE(waited);
    EXPECT_EQ(app->view.activeCommandId, 0);
    EXPECT_EQ(frame->runningCommandId, 0u);
    EXPECT_EQ(QString::fromStdU16String(app->doc.GetPathName().str()), path);
}

TEST_F(MainFrameTest, ADrawCommandWhileAnotherRunsPostsCancelAndThenItself) {
    Start();
    frame->NewDocument();
    // The id alone marks a command as running; no command is really started. SendMessage returns
    // after the frame has queued both messages, so they are read without Pump, oldest first.
    frame->runningCommandId = ID_DRAW_CIRCLE_RADIUS;
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_DRAW_LINE, 0), 0);
    MSG first, second;
    ASSERT_TRUE(ThreadMessageQueue().Peek(first, true));
    ASSERT_TRUE(ThreadMessageQueue().Peek(second, true));
    EXPECT_EQ(LOWORD(first.wParam), ID_PROMPT_CANCEL);
    EXPECT_EQ(LOWORD(second.wParam), ID_DRAW_LINE);
    // Clears the pretended command so that teardown does not find one running.
    frame->runningCommandId = 0;
}

TEST_F(MainFrameTest, TheListsMailAndRenameNeedASelection) {
    MakeDrawing("one.korvexDWG");
    MakeDrawing("two.korvexDWG");
    Start();
    // Mail needs exactly one selected row and rename at least one: with none both are off, with
    // two only rename is on, with one mail is on too. The states are refreshed only by
    // UpdateCmdUI, so it is called again after each change.
    CCmdUI mail(ID_FILE_SEND_MAIL), rename(ID_FILE_RENAME_MOVE);
    frame->UpdateCmdUI(mail);
    frame->UpdateCmdUI(rename);
    EXPECT_FALSE(mail.IsEnabled());
    EXPECT_FALSE(rename.IsEnabled());
    frame->DocumentList()->item(0)->setSelected(true);
    frame->DocumentList()->item(1)->setSelected(true);
    frame->UpdateCmdUI(mail);
    frame->UpdateCmdUI(rename);
    EXPECT_FALSE(mail.IsEnabled());
    EXPECT_TRUE(rename.IsEnabled());
    frame->DocumentList()->item(1)->setSelected(false);
    frame->UpdateCmdUI(mail);
    EXPECT_TRUE(mail.IsEnabled());
}

TEST_F(MainFrameTest, RenameMoveRenamesTheSelectedDrawing) {
    MakeDrawing("one.korvexDWG");
    Start();
    // The answer is a bare name; the drawing stays in its folder and keeps its extension, giving
    // "renamed.korvexDWG".
    frame->askRenameTarget = [](const QString&) { return QStringLiteral("renamed"); };
    frame->DocumentList()->item(0)->setSelected(true);
    script.Command(frame, ID_FILE_RENAME_MOVE);
    Pump();
    EXPECT_TRUE(QFileInfo::exists(QDir(docs).filePath("renamed.korvexDWG")));
    ASSERT_EQ(frame->DocumentList()->count(), 1);
    EXPECT_EQ(frame->DocumentList()->item(0)->text(), QStringLiteral("renamed"));
}

// Four fifths of the screen the first time; the size it was closed with after.
TEST_F(MainFrameTest, TheWindowOpensAtFourFifthsOfTheScreenThenAtItsLastSize) {
    Start();
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // A free area of 1920 by 1080 gives a window of 1536 by 864.
    EXPECT_EQ(frame->size(), screen * 4 / 5);
    // Half the screen plus 7 and 3 differs from the first size, so the last check cannot pass by
    // falling back to four fifths. For 1920 by 1080 it asks for 967 by 543.
    frame->resize(screen.width() / 2 + 7, screen.height() / 2 + 3);
    const QSize closedAt = frame->size();
    script.Command(frame, ID_APP_EXIT);
    app->Run();
    // The first program must be gone and the pump's quit state cleared before a second start in
    // the same process. The size then has to come from what the first run stored.
    app.reset();
    ThreadMessagePump().Reset();
    Start();
    EXPECT_EQ(frame->size(), closedAt);
}

} // namespace
