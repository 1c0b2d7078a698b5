/*
 * Runs modal dialogs and message boxes without a user: DoModal and AfxMessageBox pump messages
 * themselves, and the script steps queued beforehand act as the clicks. A shared log of strings
 * records the order of events, so a test can show what happened while a box was open and what had
 * to wait for its answer. The parameterized part checks which answer each set of buttons gives for
 * a sequence of commands.
 */
#include "ScriptFixture.h"

#include "msg/Dialog.h"
#include "msg/FrameWnd.h"
#include "msg/MessageBoxDialog.h"
#include "msg/ModalUserMessages.h"
#include "resources/CommandIds.h"

#include <string>
#include <vector>

namespace {

// A dialog that writes down when its window shows and hides.
class RecordingDialog : public CDialog {
public:
    // Passing false for init makes OnInitDialog refuse, which ends DoModal before the window is
    // shown. The log is held by reference and must outlive the dialog.
    explicit RecordingDialog(std::vector<std::string>& log, bool init = true)
        : m_log(log), m_init(init) {}

protected:
    bool OnInitDialog() override {
        m_log.push_back("init");
        return m_init;
    }
    void ShowDialogWindow(bool show) override { m_log.push_back(show ? "shown" : "hidden"); }

private:
    std::vector<std::string>& m_log;
    bool m_init;
};

// The frame asks a question through the user-message service, as the shell
// does before it throws a drawing away.
class ModalDialogTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        ThreadMessagePump().SetMainWnd(&frame);
        // From here AfxMessageBox opens its boxes through this object. TearDown takes it out
        // again, because the member is destroyed with the fixture.
        SetUserMessages(&boxes);
        frame.MapCommand(ID_FILE_NEW, [this] {
            int answer = AfxMessageBox(CString("Save changes to plan?"),
                                       MB_YESNOCANCEL | MB_ICONEXCLAMATION);
            log.push_back("answer " + std::to_string(answer));
        });
        // The timer and the posted message add OpenBox to their entry, so the log tells whether
        // they arrived while the question was still waiting.
        frame.MapMessage(WM_TIMER, [this](WPARAM id, LPARAM) -> LRESULT {
            log.push_back("timer " + std::to_string(id) + OpenBox());
            return 0;
        });
        frame.MapMessage(WM_USER + 1, [this](WPARAM, LPARAM) -> LRESULT {
            log.push_back("posted" + OpenBox());
            return 0;
        });
    }
    void TearDown() override {
        SetUserMessages(nullptr);
        ScriptFixture::TearDown();
    }
    // " during <text>" while a message box is open.
    static std::string OpenBox() {
        // With no dialog open, or one of another type, the cast gives null and the suffix stays
        // empty.
        auto* box = dynamic_cast<CMessageBoxDialog*>(CDialog::ActiveDialog());
        return box ? " during " + box->Text().ToUtf8() : "";
    }

    CFrameWnd frame;
    CModalUserMessages boxes;
    std::vector<std::string> log;
};

TEST_F(ModalDialogTest, AQuestionWaitsForTheScriptsAnswerWhileTimersAndPostedMessagesFlow) {
    frame.SetTimer(7, 500);
    script.Command(&frame, ID_FILE_NEW);
    script.Call([this] {
        auto* box = dynamic_cast<CMessageBoxDialog*>(CDialog::ActiveDialog());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Type(), unsigned(MB_YESNOCANCEL | MB_ICONEXCLAMATION));
        EXPECT_EQ(box->Buttons(), (std::vector<int>{IDYES, IDNO, IDCANCEL}));
        // Posted from inside the box's loop. It is logged before the timer, since queued messages
        // go ahead of the next script step.
        frame.PostMessage(WM_USER + 1);
    });
    script.TimerElapses(&frame, 7);
    script.AnswerDialog(IDNO);
    script.Call([this] { log.push_back("after" + OpenBox()); });
    RunScript();
    // The 7 in "answer 7" is IDNO. It comes third because the command handler stays inside
    // AfxMessageBox until the script answers.
    std::vector<std::string> expected = {"posted during Save changes to plan?",
                                         "timer 7 during Save changes to plan?", "answer 7",
                                         "after"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(CDialog::ActiveDialog(), nullptr);
}

TEST_F(ModalDialogTest, TheQuitMessageCancelsTheBoxAndEndsTheLoopsAroundIt) {
    script.Command(&frame, ID_FILE_NEW);
    script.Call([] { PostQuitMessage(4); });
    // Never reached: the quit ends the box first with IDCANCEL, which is 2, and this step is the
    // one left over.
    script.AnswerDialog(IDYES);
    EXPECT_EQ(RunScript(), 4);
    std::vector<std::string> expected = {"answer 2"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(script.Remaining(), 1u);
}

TEST_F(ModalDialogTest, ABoxNobodyAnswersIsCancelledWhenTheScriptRunsOut) {
    script.Command(&frame, ID_FILE_NEW);
    RunScript();
    std::vector<std::string> expected = {"answer 2"};
    EXPECT_EQ(log, expected);
}

// Two dialogs are nested here. The first answer, IDYES (6), must close the inner box and the
// second, IDOK, the outer dialog; answers given to the outer one first would change the order of
// the log.
TEST_F(ModalDialogTest, TheAnswerGoesToTheInnermostDialog) {
    std::vector<std::string> steps;
    RecordingDialog outer(steps);
    frame.MapCommand(ID_APP_ABOUT, [&] {
        int inner = AfxMessageBox(CString("Inner?"), MB_YESNO | MB_ICONQUESTION);
        steps.push_back("inner " + std::to_string(inner));
    });
    script.Command(&frame, ID_APP_ABOUT);
    script.AnswerDialog(IDYES);
    script.AnswerDialog(IDOK);
    script.Call([&] { steps.push_back("outer still open " + std::to_string(outer.IsRunning())); });
    // A value that neither a refused start (-1) nor the expected IDOK gives, so a handler that
    // never ran is noticed.
    int result = -2;
    frame.MapMessage(WM_USER + 2, [&](WPARAM, LPARAM) -> LRESULT {
        result = outer.DoModal();
        return 0;
    });
    // The outer dialog opens from a posted message, which runs before the script's first step. So
    // the command for the inner box finds the outer dialog already pumping.
    frame.PostMessage(WM_USER + 2);
    RunScript();
    EXPECT_EQ(result, IDOK);
    std::vector<std::string> expected = {"init", "shown", "inner 6", "hidden",
                                         "outer still open 0"};
    EXPECT_EQ(steps, expected);
}

TEST_F(ModalDialogTest, ADialogThatRefusesToStartNeitherShowsNorWaits) {
    std::vector<std::string> steps;
    RecordingDialog dialog(steps, false);
    // Stays queued: a dialog that refuses to start must not pump, or this step would run and add
    // to the log.
    script.Call([&] { steps.push_back("script"); });
    EXPECT_EQ(dialog.DoModal(), -1);
    std::vector<std::string> expected = {"init"};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(script.Remaining(), 1u);
}

struct AnswerCase {
    const char* name;
    unsigned type;
    std::vector<UINT> pressed; // the commands the script sends, in order
    int answer;
};
// Test labels show the case's name rather than its bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class MessageBoxAnswerTest : public ScriptFixture,
                             public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessageBoxAnswerTest, TheButtonsOfTheTypeGiveTheAnswer) {
    CModalUserMessages boxes;
    // The answers are queued first because MessageBox returns only once the box is closed; its own
    // loop takes them from the script.
    for (UINT id : GetParam().pressed)
        script.AnswerDialog(id);
    EXPECT_EQ(boxes.MessageBox(CString("Text"), CString("korvexCAD"), GetParam().type),
              GetParam().answer);
}

// A command without a button is ignored: with MB_YESNO, IDOK leaves the box open and the following
// IDNO gives the answer. Escape arrives as IDCANCEL and is turned into a button the box has, IDOK
// for a plain OK box and IDNO for yes and no.
INSTANTIATE_TEST_SUITE_P(
    Types, MessageBoxAnswerTest,
    ::testing::Values(AnswerCase{"OkBoxOk", MB_OK, {IDOK}, IDOK},
                      AnswerCase{"OkBoxEscapeIsOk", MB_OK | MB_ICONSTOP, {IDCANCEL}, IDOK},
                      AnswerCase{"OkBoxIgnoresYes", MB_OK, {IDYES, IDOK}, IDOK},
                      AnswerCase{"OkCancelEscape", MB_OKCANCEL, {IDCANCEL}, IDCANCEL},
                      AnswerCase{"YesNoYes", MB_YESNO | MB_ICONQUESTION, {IDYES}, IDYES},
                      AnswerCase{"YesNoIgnoresOk", MB_YESNO, {IDOK, IDNO}, IDNO},
                      AnswerCase{"YesNoEscapeIsNo", MB_YESNO, {IDCANCEL}, IDNO},
                      AnswerCase{"YesNoCancelCancel", MB_YESNOCANCEL, {IDCANCEL}, IDCANCEL},
                      AnswerCase{"YesNoCancelNo", MB_YESNOCANCEL, {IDNO}, IDNO}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
