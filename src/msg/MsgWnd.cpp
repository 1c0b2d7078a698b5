/*
 * Dispatches a window's messages: WM_COMMAND goes to OnCommand, other numbers to their mapped
 * handler or, without one, to DefWindowProc. SendMessage runs this path at once on the caller's
 * stack, while PostMessage and the timer calls go through the thread's queue.
 */
#include "msg/MsgWnd.h"

#include "msg/CmdUI.h"
#include "msg/MessageQueue.h"

CMsgWnd::~CMsgWnd() {
    ThreadMessageQueue().RemoveFor(this);
}

LRESULT CMsgWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        return OnCommand(wParam, lParam) ? 1 : 0;
    auto it = m_handlers.find(message);
    if (it != m_handlers.end()) {
        // The copy keeps the callable alive while it runs, even if it maps its own message anew or
        // destroys the window.
        MessageHandler handler = it->second;
        return handler(wParam, lParam);
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CMsgWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
}

void CMsgWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadMessageQueue().Post(MSG{this, message, wParam, lParam, 0});
}

void CMsgWnd::SetTimer(UINT id, UINT milliseconds) {
    ThreadMessageQueue().SetTimer(this, id, milliseconds);
}

void CMsgWnd::KillTimer(UINT id) {
    ThreadMessageQueue().KillTimer(this, id);
}

bool CMsgWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only the low word is the command: 0x00010064 is routed as 0x64.
    UINT id = LOWORD(wParam);
    CCmdUI state(id);
    OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state);
    // Returning true makes WindowProc answer 1, the same as for a command that was handled.
    if (!state.IsEnabled())
        return true; // disabled meanwhile: swallowed
    return OnCmdMsg(id, CN_COMMAND, nullptr);
}

void CMsgWnd::MapMessage(UINT message, MessageHandler handler) {
    m_handlers[message] = std::move(handler);
}
