#pragma once

#include "msg/MessageSource.h"

#include <QObject>

#include <map>
#include <utility>

class QTimer;

// Feeds our queue from Qt: waiting for messages lets Qt deliver its events,
// which the windows translate into posted messages; timers are Qt timers that
// post WM_TIMER.
class CQtEventSource : public QObject, public IMessageSource {
    Q_OBJECT
public:
    CQtEventSource();
    ~CQtEventSource() override;

    bool Fetch(CMessageQueue& queue, bool wait) override;
    void StartTimer(CMsgWnd* wnd, UINT id, UINT milliseconds) override;
    void StopTimer(CMsgWnd* wnd, UINT id) override;
    void Forget(CMsgWnd* wnd) override;

private:
    std::map<std::pair<CMsgWnd*, UINT>, QTimer*> m_timers;
    bool m_closing = false;
};

// Key state of the keyboard as our messages carry it.
UINT KeyStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
// The virtual key of a Qt key, 0 for keys the program does not know.
UINT VirtualKeyOf(int qtKey);
