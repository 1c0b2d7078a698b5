/*
 * Records user actions as closures and plays them from Fetch when a loop waits, so each step meets
 * the state the earlier ones left. The pen, key and command helpers go through Message, which
 * fixes its MSG at recording time; timer and dialog steps look at the current state when they are
 * played. Recorded messages hold plain window pointers, so the window must still exist when its
 * step comes.
 */
#include "msg/ScriptedMessageSource.h"

#include "msg/Dialog.h"
#include "msg/MessageQueue.h"

void CScriptedMessageSource::PenDown(CMsgWnd* wnd, int x, int y, UINT keyState) {
    Message(wnd, WM_LBUTTONDOWN, MK_LBUTTON | keyState, MakePointLParam(x, y), keyState);
}

void CScriptedMessageSource::PenMove(CMsgWnd* wnd, int x, int y, UINT keyState) {
    Message(wnd, WM_MOUSEMOVE, MK_LBUTTON | keyState, MakePointLParam(x, y), keyState);
}

void CScriptedMessageSource::PenUp(CMsgWnd* wnd, int x, int y, UINT keyState) {
    // MK_LBUTTON is left out here, unlike in the down and move messages, because the button is no
    // longer held.
    Message(wnd, WM_LBUTTONUP, keyState, MakePointLParam(x, y), keyState);
}

void CScriptedMessageSource::Tap(CMsgWnd* wnd, int x, int y) {
    PenDown(wnd, x, y);
    PenMove(wnd, x, y);
    PenUp(wnd, x, y);
}

void CScriptedMessageSource::Key(CMsgWnd* wnd, UINT virtualKey, UINT keyState) {
    Message(wnd, WM_KEYDOWN, virtualKey, 1, keyState);
}

void CScriptedMessageSource::Char(CMsgWnd* wnd, char16_t ch) {
    Message(wnd, WM_CHAR, ch, 1);
}

void CScriptedMessageSource::Command(CMsgWnd* wnd, UINT id) {
    Message(wnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void CScriptedMessageSource::Message(CMsgWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT keyState) {
    MSG msg{wnd, message, wParam, lParam, keyState};
    m_steps.push_back([msg](CMessageQueue& queue) { queue.Post(msg); });
}

void CScriptedMessageSource::TimerElapses(CMsgWnd* wnd, UINT id) {
    m_steps.push_back([this, wnd, id](CMessageQueue& queue) {
        // Tested when the step is played, so a timer started by an earlier step counts and one
        // stopped by then posts nothing.
        if (IsTimerRunning(wnd, id))
            queue.Post(MSG{wnd, WM_TIMER, id, 0, 0});
    });
}

void CScriptedMessageSource::AnswerDialog(UINT id) {
    m_steps.push_back([id](CMessageQueue& queue) {
        // Looked up at play time, because the dialog usually does not exist yet while the script
        // is being written.
        if (CDialog* dialog = CDialog::ActiveDialog())
            queue.Post(MSG{dialog, WM_COMMAND, MAKEWPARAM(id, 0), 0, 0});
    });
}

void CScriptedMessageSource::Call(std::function<void()> action) {
    // The no-op message that follows lets a waiting loop look at its state again.
    m_steps.push_back([action = std::move(action)](CMessageQueue& queue) {
        action();
        queue.Post(MSG{nullptr, WM_NULL, 0, 0, 0});
    });
}

void CScriptedMessageSource::Event(std::function<void()> action) {
    m_steps.push_back([action = std::move(action)](CMessageQueue&) { action(); });
}

bool CScriptedMessageSource::Fetch(CMessageQueue& queue, bool wait) {
    // Without wait no step is played; the result only tells whether anything can still come, so it
    // may be true with an empty queue.
    if (!wait)
        return !m_steps.empty() || !queue.IsEmpty();
    // Steps that post nothing (a timer that was stopped, a call) run on until
    // one does or the script ends.
    while (!m_steps.empty()) {
        // The step is taken out before it runs, because it may start a nested loop that calls
        // Fetch again or may record further steps.
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        step(queue);
        if (!queue.IsEmpty())
            return true;
    }
    return !queue.IsEmpty();
}

void CScriptedMessageSource::StartTimer(CMsgWnd* wnd, UINT id, UINT) {
    // The set keeps one entry however often the timer is started, so a single StopTimer ends it.
    // The interval is ignored.
    m_timers.insert({wnd, id});
}

void CScriptedMessageSource::StopTimer(CMsgWnd* wnd, UINT id) {
    m_timers.erase({wnd, id});
}

void CScriptedMessageSource::Forget(CMsgWnd* wnd) {
    std::erase_if(m_timers, [wnd](const auto& t) { return t.first == wnd; });
}
