/*
 * Checks the order in which the message pump hands out work: posted messages first, then script
 * steps, with idle work when the queue runs dry. Most tests give a RecordingWnd some posted
 * messages or script steps, let RunScript pump until it ends, and then compare what the window
 * recorded. The quit message, timers and destroyed windows are covered because they change what is
 * still delivered.
 */
#include "ScriptFixture.h"

#include "msg/MsgWnd.h"
#include "msg/RegisteredMessage.h"

#include <string>
#include <vector>

namespace {

// Writes down every message it gets.
class RecordingWnd : public CMsgWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // WM_NULL goes on to the base class unrecorded, so it cannot upset the counts the tests
        // compare.
        if (message != WM_NULL)
            got.push_back({nullptr, message, wParam, lParam, 0});
        return CMsgWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<MSG> got;
};

using PumpTest = ScriptFixture;

TEST_F(PumpTest, PostedMessagesComeBeforeTheScriptAndInOrder) {
    RecordingWnd wnd;
    // Queued first but delivered last: a script step waits until the posted messages are gone.
    script.PenDown(&wnd, 5, 6);
    wnd.PostMessage(WM_USER + 1);
    wnd.PostMessage(WM_USER + 2);
    RunScript();
    ASSERT_EQ(wnd.got.size(), 3u);
    EXPECT_EQ(wnd.got[0].message, WM_USER + 1);
    EXPECT_EQ(wnd.got[1].message, WM_USER + 2);
    EXPECT_EQ(wnd.got[2].message, WM_LBUTTONDOWN);
}

TEST_F(PumpTest, PenPositionsKeepTheirSign) {
    RecordingWnd wnd;
    // Both coordinates share one lParam as 16-bit halves, so -10 travels as 0xFFF6 and must be
    // read back with its sign.
    script.PenMove(&wnd, -10, -10);
    script.PenUp(&wnd, 479, 32767);
    RunScript();
    ASSERT_EQ(wnd.got.size(), 2u);
    EXPECT_EQ(GET_X_LPARAM(wnd.got[0].lParam), -10);
    EXPECT_EQ(GET_Y_LPARAM(wnd.got[0].lParam), -10);
    EXPECT_EQ(GET_X_LPARAM(wnd.got[1].lParam), 479);
    EXPECT_EQ(GET_Y_LPARAM(wnd.got[1].lParam), 32767);
}

TEST_F(PumpTest, QuitEndsTheNestedLoopAndEveryLoopAroundIt) {
    RecordingWnd wnd;
    bool nestedEnded = false;
    // WindowProc records the message before the base class runs this handler, so WM_USER is in the
    // list although the handler is still pumping when the quit arrives.
    wnd.MapMessage(WM_USER, [&](WPARAM, LPARAM) {
        // A command waiting for input: it pumps until the loop gives up.
        while (ThreadMessagePump().PumpMessage()) {
        }
        nestedEnded = true;
        return LRESULT(0);
    });
    script.Message(&wnd, WM_USER, 0, 0);
    script.Call([] { PostQuitMessage(3); });
    script.Message(&wnd, WM_USER + 5, 0, 0);
    EXPECT_EQ(RunScript(), 3);
    EXPECT_TRUE(nestedEnded);
    // The step after the quit never ran.
    EXPECT_EQ(script.Remaining(), 1u);
    EXPECT_EQ(wnd.got.size(), 1u);
}

TEST_F(PumpTest, IdleWorkRunsWhenTheQueueRunsDryUntilItIsDone) {
    RecordingWnd wnd;
    std::vector<long> counts;
    int id = ThreadMessagePump().AddIdleHandler([&](long count) {
        counts.push_back(count);
        // True asks for another round: 0 and 1 do, 2 does not. More counts may follow in a later
        // idle spell, hence the check for at least three.
        return count < 2; // wants three rounds
    });
    script.Command(&wnd, 100);
    RunScript();
    ThreadMessagePump().RemoveIdleHandler(id);
    ASSERT_GE(counts.size(), 3u);
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[2], 2);
}

TEST_F(PumpTest, ThreadMessagesGoToTheMainWindow) {
    RecordingWnd main;
    ThreadMessagePump().SetMainWnd(&main);
    PostMessage(nullptr, WM_CLOSE, 0, 0);
    RunScript();
    ASSERT_EQ(main.got.size(), 1u);
    EXPECT_EQ(main.got[0].message, WM_CLOSE);
}

TEST_F(PumpTest, PenMoveWaitingSeesOnlyQueuedPenMoves) {
    RecordingWnd wnd;
    EXPECT_FALSE(IsPenMoveWaiting());
    wnd.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(1, 1));
    EXPECT_FALSE(IsPenMoveWaiting());
    wnd.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MakePointLParam(2, 2));
    EXPECT_TRUE(IsPenMoveWaiting());
    // Asking leaves the queue as it was.
    EXPECT_EQ(ThreadMessageQueue().Size(), 2u);
}

TEST_F(PumpTest, ADestroyedWindowLosesItsQueuedMessagesAndTimers) {
    RecordingWnd survivor;
    {
        // The inner scope destroys this window while its message is still queued; only the
        // survivor's message may remain.
        RecordingWnd gone;
        gone.PostMessage(WM_USER);
        gone.SetTimer(7, 100);
        EXPECT_TRUE(script.IsTimerRunning(&gone, 7));
        survivor.PostMessage(WM_USER + 1);
    }
    EXPECT_EQ(ThreadMessageQueue().Size(), 1u);
    RunScript();
    ASSERT_EQ(survivor.got.size(), 1u);
}

TEST_F(PumpTest, ATimerFiresOnlyWhileItRuns) {
    RecordingWnd wnd;
    wnd.SetTimer(291, 500);
    script.TimerElapses(&wnd, 291);
    script.Call([&] { wnd.KillTimer(291); });
    // By now the timer is killed, so this step must deliver nothing and one WM_TIMER is left.
    script.TimerElapses(&wnd, 291);
    RunScript();
    ASSERT_EQ(wnd.got.size(), 1u);
    EXPECT_EQ(wnd.got[0].message, WM_TIMER);
    EXPECT_EQ(wnd.got[0].wParam, 291u);
}

TEST(RegisteredMessageTest, ANameAlwaysGivesItsOwnNumber) {
    UINT a = RegisterWindowMessage("korvexCAD:g_SetTBBtnMsg");
    UINT b = RegisterWindowMessage("korvexCAD:g_uShowCmdPalette");
    UINT c = RegisterWindowMessage("korvexCAD:g_uSetSB_XY");
    EXPECT_GE(a, UINT(WM_REGISTERED_FIRST));
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    // The string overload must give the same number as the literal did, and an empty name gives 0.
    EXPECT_EQ(RegisterWindowMessage(std::string("korvexCAD:g_uShowCmdPalette")), b);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

} // namespace
