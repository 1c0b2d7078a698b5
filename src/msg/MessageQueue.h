#pragma once

#include "msg/MsgTypes.h"

#include <cstddef>
#include <deque>

class IMessageSource;

// The thread's message queue. It alone decides the order in which messages
// are handled, whatever their source.
class CMessageQueue {
public:
    void Post(const MSG& msg);
    // The first message whose number lies in [first, last] (both 0: any).
    bool Peek(MSG& out, bool remove, UINT first = 0, UINT last = 0);
    bool IsEmpty() const { return m_messages.empty(); }
    std::size_t Size() const { return m_messages.size(); }
    void Clear() { m_messages.clear(); }
    void RemoveFor(CMsgWnd* wnd);

    // Pulls what the source has (waiting for it with wait); false when the
    // source is gone or exhausted.
    bool Fetch(bool wait);
    void SetSource(IMessageSource* source) { m_source = source; }
    IMessageSource* GetSource() const { return m_source; }

    void SetTimer(CMsgWnd* wnd, UINT id, UINT milliseconds);
    void KillTimer(CMsgWnd* wnd, UINT id);

private:
    std::deque<MSG> m_messages;
    IMessageSource* m_source = nullptr;
};

CMessageQueue& ThreadMessageQueue();
