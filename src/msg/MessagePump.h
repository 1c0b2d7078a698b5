#pragma once

#include "msg/MsgTypes.h"

#include <functional>
#include <utility>
#include <vector>

class CMessageQueue;

// Takes messages off the queue one at a time and hands them to their window.
// The main loop and every nested loop (a command waiting for a point, a
// modal dialog) run the same pump.
class CMessagePump {
public:
    // Idle work gets a count that grows while the queue stays empty; it
    // returns true while it wants more idle time.
    using IdleHandler = std::function<bool(long count)>;
    // Sees every message before it is dispatched; true consumes it.
    using PreTranslate = std::function<bool(const MSG&)>;

    explicit CMessagePump(CMessageQueue& queue);

    // Dispatches one message, doing idle work and waiting for the source when
    // the queue is empty. False once the quit message has been taken (it
    // stays taken, so every enclosing loop ends too) or nothing can arrive.
    bool PumpMessage();
    // The main loop: pumps until quit; gives the quit message's exit code.
    int Run();
    void Dispatch(const MSG& msg);

    // The id serves to remove the handler again.
    int AddIdleHandler(IdleHandler handler);
    void RemoveIdleHandler(int id);
    void SetPreTranslate(PreTranslate filter) { m_preTranslate = std::move(filter); }

    // Messages posted without a window go to the main window.
    void SetMainWnd(CMsgWnd* wnd) { m_mainWnd = wnd; }
    CMsgWnd* GetMainWnd() const { return m_mainWnd; }

    bool QuitReceived() const { return m_quit; }
    int ExitCode() const { return m_exitCode; }
    // The message being dispatched (its keyState, for one).
    const MSG& CurrentMessage() const { return m_current; }
    // Forgets a quit and the idle state, for a fresh start.
    void Reset();

private:
    void RunIdle();

    CMessageQueue& m_queue;
    std::vector<std::pair<int, IdleHandler>> m_idle;
    int m_nextIdleId = 1;
    PreTranslate m_preTranslate;
    CMsgWnd* m_mainWnd = nullptr;
    MSG m_current;
    bool m_quit = false;
    bool m_exhausted = false;
    int m_exitCode = 0;
};

CMessagePump& ThreadMessagePump();

// Posts the quit message; loops end once they take it.
void PostQuitMessage(int exitCode);
// Posts to a window, or with no window to the main window.
void PostMessage(CMsgWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
// Is a pen move waiting in the queue? Asked by previews that can be
// abandoned because the pen has already moved on.
bool IsPenMoveWaiting();
