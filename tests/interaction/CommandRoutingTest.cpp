/*
 * Checks how a frame window routes WM_COMMAND: which target's handler gets it, what happens while
 * another command still waits in a nested message loop, and how keys and menu states tie in. The
 * fixture's handlers write each step to log. Tests either queue steps in script and play them with
 * RunScript or send to the frame directly, then compare the whole log in order. The flag waiting
 * joins the handlers: a command sets it and pumps messages, and the cancel handler, run from
 * inside that pump, clears it.
 */
#include "ScriptFixture.h"

#include "msg/Accelerator.h"
#include "msg/CmdUI.h"
#include "msg/Dialog.h"
#include "msg/FrameWnd.h"
#include "resources/CommandIds.h"
#include "resources/ShellTables.h"

#include <string>
#include <vector>

namespace {

// A frame with the program's replacement list, a document and a view whose
// circle command waits for points in a nested loop, as point input does.
class RoutingTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        ThreadMessagePump().SetMainWnd(&frame);
        frame.SetActiveView(&view, &doc);
        frame.SetReplacementList(ReplacingCommands(), ID_PROMPT_CANCEL);

        view.MapCommand(ID_DRAW_CIRCLE_RADIUS, [this] {
            log.push_back("circle starts");
            // Set before the first pump, because the cancel handler runs inside PumpMessage and is
            // enabled only while this flag is true.
            waiting = true;
            while (waiting && ThreadMessagePump().PumpMessage()) {
            }
            // The flag tells the two ways out apart: cancel has cleared it, while a pump that
            // returned false leaves it true.
            log.push_back(waiting ? "circle loop gone" : "circle ends");
            waiting = false;
        });
        view.MapCommand(ID_PROMPT_CANCEL, [this] {
            log.push_back("cancel");
            waiting = false;
        });
        view.MapUpdate(ID_PROMPT_CANCEL, [this](CCmdUI& ui) { ui.Enable(waiting); });
        // Text asks in a dialog first, then waits for a point.
        view.MapCommand(ID_DRAW_TEXT, [this] {
            log.push_back("text asks");
            CDialog question;
            // While the dialog is open, waiting is still false, so a cancel delivered now would be
            // disabled and lost; the point loop starts only after DoModal returns.
            question.DoModal();
            log.push_back("text waits");
            waiting = true;
            while (waiting && ThreadMessagePump().PumpMessage()) {
            }
            log.push_back(waiting ? "text loop gone" : "text ends");
            waiting = false;
        });
        view.MapCommand(ID_MODIFY_MOVE, [this] {
            log.push_back(std::string("move while running ") +
                          std::to_string(frame.runningCommandId));
        });
        view.MapCommand(ID_DRAW_LINE, [this] {
            log.push_back(std::string("line while running ") +
                          std::to_string(frame.runningCommandId));
        });
        view.MapCommand(ID_ZOOM_ALL, [this] {
            log.push_back(std::string("zoom inside ") + std::to_string(frame.runningCommandId) +
                          (waiting ? " waiting" : ""));
        });
        doc.MapCommand(ID_FILE_SAVE, [this] { log.push_back("doc saves"); });
        frame.MapCommand(ID_FILE_SAVE, [this] { log.push_back("frame saves"); });
        frame.MapCommand(ID_APP_ABOUT, [this] { log.push_back("frame about"); });
    }

    CFrameWnd frame;
    CCmdTarget view;
    CCmdTarget doc;
    std::vector<std::string> log;
    bool waiting = false;
};

// The circle's handler is still on the stack when the line is chosen. The cancel has to end its
// loop and let it return before the line's handler starts, hence "circle ends" ahead of the line's
// entry.
TEST_F(RoutingTest, AListedCommandCancelsTheRunningOneAndStartsAfterIt) {
    script.Command(&frame, ID_DRAW_CIRCLE_RADIUS);
    script.Command(&frame, ID_DRAW_LINE);
    // What the frame posts is handled before the script goes on.
    script.Call([this] { log.push_back("script resumes"); });
    RunScript();
    std::vector<std::string> expected = {"circle starts", "cancel", "circle ends",
                                         "line while running 32778", "script resumes"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(frame.runningCommandId, 0u);
}

TEST_F(RoutingTest, AListedCommandWaitsForTheRunningCommandsModalWindowToClose) {
    // Reposted without end, the command would keep the queue from running dry:
    // a bound ends the loops instead.
    int moves = 0;
    // Sees messages before they are dispatched; returning false lets them go on, so counting
    // changes nothing. Moves 1 to 50 pass, and the 51st posts the quit message.
    ThreadMessagePump().SetPreTranslate([&](const MSG& msg) {
        if (msg.message == WM_COMMAND && LOWORD(msg.wParam) == ID_MODIFY_MOVE && ++moves > 50)
            PostQuitMessage(1);
        return false;
    });
    script.Command(&frame, ID_DRAW_TEXT);
    script.Command(&frame, ID_MODIFY_MOVE);
    // Logged ahead of "text waits" and "cancel": the move chosen behind the dialog has been put
    // off, and nothing was cancelled or started yet.
    script.Call([this] { log.push_back("dialog still open"); });
    script.AnswerDialog(IDOK);
    script.Call([this] { log.push_back("script resumes"); });
    EXPECT_EQ(RunScript(), 0);
    std::vector<std::string> expected = {
        "text asks",     "dialog still open",
        "text waits",    "cancel",
        "text ends",     "move while running " + std::to_string(ID_MODIFY_MOVE),
        "script resumes"};
    EXPECT_EQ(log, expected);
    // As chosen, and once more after the window closed.
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(frame.runningCommandId, 0u);
}

TEST_F(RoutingTest, AnUnlistedCommandRunsInsideTheWaitingOne) {
    script.Command(&frame, ID_DRAW_CIRCLE_RADIUS);
    script.Command(&frame, ID_ZOOM_ALL);
    script.Command(&frame, ID_PROMPT_CANCEL);
    RunScript();
    std::vector<std::string> expected = {"circle starts", "zoom inside 32785 waiting", "cancel",
                                         "circle ends"};
    EXPECT_EQ(log, expected);
}

// Setting runningCommandId by hand makes the frame act as if a circle were waiting, with no loop
// to take the posted messages. The cancel has to come first in the queue, or the move would start
// inside the command it replaces.
TEST_F(RoutingTest, TheReplacementPostsCancelThenTheCommandItself) {
    frame.runningCommandId = ID_DRAW_CIRCLE_RADIUS;
    EXPECT_TRUE(frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_MODIFY_MOVE, 0), 0));
    MSG first, second;
    // Peek with true also takes the message out, so the second call sees the next one and two
    // calls empty the queue.
    ASSERT_TRUE(ThreadMessageQueue().Peek(first, true));
    ASSERT_TRUE(ThreadMessageQueue().Peek(second, true));
    EXPECT_EQ(first.message, WM_COMMAND);
    EXPECT_EQ(LOWORD(first.wParam), ID_PROMPT_CANCEL);
    EXPECT_EQ(LOWORD(second.wParam), ID_MODIFY_MOVE);
    EXPECT_TRUE(ThreadMessageQueue().IsEmpty());
    EXPECT_TRUE(log.empty());
}

// Save has a handler in both the document and the frame. The document's ends the search, so "frame
// saves" stays out of the log; About is mapped in the frame alone and gets that far.
TEST_F(RoutingTest, TheViewComesBeforeTheDocumentAndTheDocumentBeforeTheFrame) {
    frame.SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    frame.SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
    std::vector<std::string> expected = {"doc saves", "frame about"};
    EXPECT_EQ(log, expected);
}

TEST_F(RoutingTest, ADisabledCommandIsSwallowed) {
    // Cancel is enabled only while something waits.
    frame.SendMessage(WM_COMMAND, ID_PROMPT_CANCEL, 0);
    EXPECT_TRUE(log.empty());
}

struct UpdateCase {
    const char* name;
    UINT id;
    bool waiting;
    bool enabled;
};
// Test labels show the case's name rather than its bytes.
void PrintTo(const UpdateCase& c, std::ostream* os) {
    *os << c.name;
}

class UpdateTest : public RoutingTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateTest, MenuStateComesFromTheHandlers) {
    // Read by the cancel command's update handler. The other ids have no update handler, so their
    // state follows from whether a target handles the command at all.
    waiting = GetParam().waiting;
    CCmdUI ui(GetParam().id);
    frame.UpdateCmdUI(ui);
    EXPECT_EQ(ui.IsEnabled(), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UpdateTest,
    ::testing::Values(UpdateCase{"CancelWhileWaiting", ID_PROMPT_CANCEL, true, true},
                      UpdateCase{"CancelWithNothingToCancel", ID_PROMPT_CANCEL, false, false},
                      UpdateCase{"HandledByTheDocument", ID_FILE_SAVE, false, true},
                      UpdateCase{"HandledByTheFrame", ID_APP_ABOUT, false, true},
                      UpdateCase{"NobodyHandlesIt", ID_DRAWING_SETTINGS, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct AccelCase {
    const char* name;
    UINT key;
    UINT keyState;
    UINT command; // 0: not an accelerator
};
// Test labels show the case's name rather than its bytes.
void PrintTo(const AccelCase& c, std::ostream* os) {
    *os << c.name;
}

class AcceleratorTest : public ::testing::TestWithParam<AccelCase> {};

// Modifiers have to match exactly: N with Ctrl gives ID_FILE_NEW, but N alone or with Ctrl and
// Shift gives 0.
TEST_P(AcceleratorTest, KeysOfTheMainTable) {
    EXPECT_EQ(FindAccelerator(MainAccelerators(), GetParam().key, GetParam().keyState),
              GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(Table128, AcceleratorTest,
                         ::testing::Values(AccelCase{"CtrlC", 'C', MK_CONTROL, ID_EDIT_COPY},
                                           AccelCase{"CtrlX", 'X', MK_CONTROL, ID_EDIT_CUT},
                                           AccelCase{"CtrlV", 'V', MK_CONTROL, ID_EDIT_PASTE},
                                           AccelCase{"CtrlZ", 'Z', MK_CONTROL, ID_EDIT_UNDO},
                                           AccelCase{"CtrlN", 'N', MK_CONTROL, ID_FILE_NEW},
                                           AccelCase{"CtrlQ", 'Q', MK_CONTROL, ID_APP_EXIT},
                                           AccelCase{"PlainN", 'N', 0, 0},
                                           AccelCase{"CtrlShiftN", 'N', MK_CONTROL | MK_SHIFT, 0},
                                           AccelCase{"CtrlW", 'W', MK_CONTROL, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutingTest, AnAcceleratorKeyArrivesAsItsCommand) {
    frame.MapCommand(ID_FILE_NEW, [this] { log.push_back("new"); });
    ThreadMessagePump().SetPreTranslate(
        [this](const MSG& msg) { return TranslateAccelerator(&frame, MainAccelerators(), msg); });
    script.Key(&frame, 'N', MK_CONTROL);
    script.Key(&frame, 'N', 0);
    RunScript();
    std::vector<std::string> expected = {"new"};
    EXPECT_EQ(log, expected);
}

} // namespace
