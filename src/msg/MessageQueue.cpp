/*
 * Keeps posted messages in arrival order and hands them out by number range, while fetching and
 * timers are passed on to the attached source. The source appends to this same queue from within
 * Fetch, so a caller peeks again afterwards. Without a source, timer calls do nothing and Fetch
 * returns false.
 */
#include "msg/MessageQueue.h"

#include "msg/MessageSource.h"

#include <algorithm>

void CMessageQueue::Post(const MSG& msg) {
    m_messages.push_back(msg);
}

bool CMessageQueue::Peek(MSG& out, bool remove, UINT first, UINT last) {
    bool any = first == 0 && last == 0;
    for (auto it = m_messages.begin(); it != m_messages.end(); ++it) {
        // Both ends are included: 0x0100 to 0x0102 passes over an earlier WM_PAINT, which keeps
        // its place, and finds a later WM_CHAR.
        if (any || (it->message >= first && it->message <= last)) {
            out = *it;
            // Erasing invalidates the iterator, so the loop must not go on after it.
            if (remove)
                m_messages.erase(it);
            return true;
        }
    }
    return false;
}

void CMessageQueue::RemoveFor(CMsgWnd* wnd) {
    std::erase_if(m_messages, [wnd](const MSG& m) { return m.hwnd == wnd; });
    if (m_source)
        m_source->Forget(wnd);
}

bool CMessageQueue::Fetch(bool wait) {
    return m_source && m_source->Fetch(*this, wait);
}

void CMessageQueue::SetTimer(CMsgWnd* wnd, UINT id, UINT milliseconds) {
    if (m_source)
        m_source->StartTimer(wnd, id, milliseconds);
}

void CMessageQueue::KillTimer(CMsgWnd* wnd, UINT id) {
    if (m_source)
        m_source->StopTimer(wnd, id);
}

CMessageQueue& ThreadMessageQueue() {
    static CMessageQueue queue;
    return queue;
}
