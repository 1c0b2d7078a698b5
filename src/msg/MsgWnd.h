#pragma once

#include "msg/CmdTarget.h"
#include "msg/MsgTypes.h"

#include <functional>
#include <unordered_map>

// A window as the message layer sees it: something messages are sent and
// posted to. The pixels are the window side's business.
class CMsgWnd : public CCmdTarget {
public:
    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;

    CMsgWnd() = default;
    CMsgWnd(const CMsgWnd&) = delete;
    CMsgWnd& operator=(const CMsgWnd&) = delete;
    // Messages still queued for the window are dropped with it.
    ~CMsgWnd() override;

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Timers arrive as WM_TIMER with the id in wParam.
    void SetTimer(UINT id, UINT milliseconds);
    void KillTimer(UINT id);

    // WM_COMMAND: a command that its update handler disables is dropped;
    // otherwise it is routed through OnCmdMsg.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);

    void MapMessage(UINT message, MessageHandler handler);

protected:
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return 0; }

private:
    std::unordered_map<UINT, MessageHandler> m_handlers;
};
