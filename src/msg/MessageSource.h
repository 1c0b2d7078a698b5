#pragma once

#include "msg/MsgTypes.h"

class CMessageQueue;

// Where messages come from: the window system, or a script in the tests.
class IMessageSource {
public:
    virtual ~IMessageSource() = default;
    // Appends what has arrived to the queue. With wait, blocks until at least
    // one message has been appended. False when nothing can ever arrive again.
    virtual bool Fetch(CMessageQueue& queue, bool wait) = 0;
    virtual void StartTimer(CMsgWnd* wnd, UINT id, UINT milliseconds) = 0;
    virtual void StopTimer(CMsgWnd* wnd, UINT id) = 0;
    // The window is going away: forget its timers.
    virtual void Forget(CMsgWnd* wnd) {}
};
