#pragma once

#include "msg/MessageSource.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <set>
#include <utility>

// Plays a script of user actions into the queue, one step each time the
// queue runs dry, so a test drives commands and nested loops exactly as a
// user would, without clocks. Timers fire only when the script says so.
class CScriptedMessageSource : public IMessageSource {
public:
    void PenDown(CMsgWnd* wnd, int x, int y, UINT keyState = 0);
    void PenMove(CMsgWnd* wnd, int x, int y, UINT keyState = 0);
    void PenUp(CMsgWnd* wnd, int x, int y, UINT keyState = 0);
    // Down, move and up at one point: a tap.
    void Tap(CMsgWnd* wnd, int x, int y);
    void Key(CMsgWnd* wnd, UINT virtualKey, UINT keyState = 0);
    void Char(CMsgWnd* wnd, char16_t ch);
    void Command(CMsgWnd* wnd, UINT id);
    void Message(CMsgWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, UINT keyState = 0);
    // The timer's WM_TIMER, if it is running when the step comes.
    void TimerElapses(CMsgWnd* wnd, UINT id);
    // Presses a button of the innermost open dialog: its command (IDOK,
    // IDYES, ...) is posted to the dialog. Nothing happens when none is open.
    void AnswerDialog(UINT id);
    // Runs code as a step, e.g. to look at a dialog the command has opened.
    void Call(std::function<void()> action);
    // Runs code as the window system delivers an event (a click on a Qt
    // widget): only what it posts wakes a waiting loop, so a loop that is
    // to end on it must be told through the queue.
    void Event(std::function<void()> action);

    std::size_t Remaining() const { return m_steps.size(); }
    bool IsTimerRunning(CMsgWnd* wnd, UINT id) const { return m_timers.count({wnd, id}) != 0; }

    bool Fetch(CMessageQueue& queue, bool wait) override;
    void StartTimer(CMsgWnd* wnd, UINT id, UINT milliseconds) override;
    void StopTimer(CMsgWnd* wnd, UINT id) override;
    void Forget(CMsgWnd* wnd) override;

private:
    std::deque<std::function<void(CMessageQueue&)>> m_steps;
    std::set<std::pair<CMsgWnd*, UINT>> m_timers;
};
