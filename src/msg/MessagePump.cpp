#include "msg/MessagePump.h"

#include "msg/MessageQueue.h"
#include "msg/MsgWnd.h"

CMessagePump::CMessagePump(CMessageQueue& queue) : m_queue(queue) {}

bool CMessagePump::PumpMessage() {
    if (m_quit)
        return false;
    MSG msg;
    while (!m_queue.Peek(msg, true)) {
        if (m_exhausted)
            return false;
        // Take what has already arrived before doing idle work; a source may
        // wake up with nothing for us (events it handled itself), so wait on.
        bool alive = m_queue.Fetch(false);
        if (!m_queue.IsEmpty())
            continue;
        RunIdle();
        if (!m_queue.IsEmpty())
            continue;
        if (!alive || !m_queue.Fetch(true)) {
            if (m_queue.IsEmpty())
                m_exhausted = true;
        }
    }
    if (msg.message == WM_QUIT) {
        m_quit = true;
        m_exitCode = static_cast<int>(msg.wParam);
        return false;
    }
    if (m_preTranslate && m_preTranslate(msg))
        return true;
    Dispatch(msg);
    return true;
}

int CMessagePump::Run() {
    while (PumpMessage()) {
    }
    return m_exitCode;
}

void CMessagePump::Dispatch(const MSG& msg) {
    CMsgWnd* target = msg.hwnd ? msg.hwnd : m_mainWnd;
    if (!target)
        return;
    MSG outer = m_current;
    m_current = msg;
    m_current.hwnd = target;
    target->WindowProc(msg.message, msg.wParam, msg.lParam);
    m_current = outer;
}

int CMessagePump::AddIdleHandler(IdleHandler handler) {
    m_idle.emplace_back(m_nextIdleId, std::move(handler));
    return m_nextIdleId++;
}

void CMessagePump::RemoveIdleHandler(int id) {
    std::erase_if(m_idle, [id](const auto& entry) { return entry.first == id; });
}

void CMessagePump::Reset() {
    m_quit = false;
    m_exhausted = false;
    m_exitCode = 0;
}

void CMessagePump::RunIdle() {
    for (long count = 0;; ++count) {
        bool more = false;
        // A copy: idle work may add or remove handlers.
        auto handlers = m_idle;
        for (auto& entry : handlers)
            more = entry.second(count) || more;
        if (!more)
            return;
        m_queue.Fetch(false);
        if (!m_queue.IsEmpty())
            return;
    }
}

CMessagePump& ThreadMessagePump() {
    static CMessagePump pump(ThreadMessageQueue());
    return pump;
}

void PostQuitMessage(int exitCode) {
    ThreadMessageQueue().Post(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0});
}

void PostMessage(CMsgWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadMessageQueue().Post(MSG{wnd, message, wParam, lParam, 0});
}

bool IsPenMoveWaiting() {
    CMessageQueue& queue = ThreadMessageQueue();
    queue.Fetch(false);
    MSG msg;
    return queue.Peek(msg, false, WM_MOUSEMOVE, WM_MOUSEMOVE);
}
