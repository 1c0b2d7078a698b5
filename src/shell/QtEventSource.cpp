/*
 * Lets Qt deliver its events whenever the message loop asks for more, and turns timer ticks into
 * WM_TIMER messages on the thread's queue. Once Qt announces that the application is about to
 * quit, Fetch returns false from then on. The timers belong to m_timers, keyed by window and id,
 * until they are stopped, forgotten or destroyed with the source.
 */
#include "shell/QtEventSource.h"

#include "msg/MessageQueue.h"
#include "msg/MsgWnd.h"

#include <QCoreApplication>
#include <QTimer>

// The application object must already exist, since its signal is connected here.
CQtEventSource::CQtEventSource() {
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { m_closing = true; });
}

CQtEventSource::~CQtEventSource() {
    for (auto& [key, timer] : m_timers)
        delete timer;
}

bool CQtEventSource::Fetch(CMessageQueue& queue, bool wait) {
    if (m_closing)
        return false;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    // Tested again because the events just delivered may have started the quit.
    return !m_closing;
}

void CQtEventSource::StartTimer(CMsgWnd* wnd, UINT id, UINT milliseconds) {
    // A new key gives a null pointer, and the reference stores the new timer straight into the
    // map. Starting a known timer again just restarts it with the new interval, without a second
    // connection.
    QTimer*& timer = m_timers[{wnd, id}];
    if (!timer) {
        timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [wnd, id] {
            ThreadMessageQueue().Post(MSG{wnd, WM_TIMER, id, 0, 0});
        });
    }
    timer->start(static_cast<int>(milliseconds));
}

void CQtEventSource::StopTimer(CMsgWnd* wnd, UINT id) {
    auto it = m_timers.find({wnd, id});
    if (it == m_timers.end())
        return;
    delete it->second;
    m_timers.erase(it);
}

// Drops all timers of one window; any left running would go on posting messages that carry its
// pointer.
void CQtEventSource::Forget(CMsgWnd* wnd) {
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->first.first == wnd) {
            delete it->second;
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

UINT KeyStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    UINT state = 0;
    if (modifiers & Qt::ControlModifier)
        state |= MK_CONTROL;
    if (modifiers & Qt::ShiftModifier)
        state |= MK_SHIFT;
    if (modifiers & Qt::AltModifier)
        state |= MK_ALT;
    if (buttons & Qt::LeftButton)
        state |= MK_LBUTTON;
    if (buttons & Qt::MiddleButton)
        state |= MK_MBUTTON;
    return state;
}

UINT VirtualKeyOf(int qtKey) {
    // Letters, digits and function keys run in sequence on both sides, so an offset is enough:
    // Key_C is 'A' + 2, which is 'C'.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<UINT>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<UINT>('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return static_cast<UINT>(VK_F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}
