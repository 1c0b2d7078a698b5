#pragma once

#include "core/String.h"
#include "gdi/GdiTypes.h"
#include "msg/ScrollBar.h"

#include <vector>

class CDC;
class CPoint2D;

enum class PenEvent { down, move };

// What the view needs of the window that shows it. The window side implements
// it; tests use a fake.
class CViewHost {
public:
    virtual ~CViewHost() = default;

    virtual RECT GetClientRect() const = 0;
    // A surface that draws straight onto what the user sees.
    virtual CDC* GetDC() = 0;
    virtual void ReleaseDC(CDC* dc) = 0;
    // Asks for a paint later; UpdateWindow paints what is invalid at once.
    virtual void Invalidate(bool erase) = 0;
    virtual void UpdateWindow() = 0;
    virtual void SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw) = 0;

    // Shows at once what has been drawn on the screen so far.
    virtual void Flush() {}
    // Queues a pen event for the view, behind what is already waiting.
    virtual void PostPenEvent(PenEvent event, POINT at) {}
    // Tells the tool bar whether a command's button shows pressed.
    virtual void ReportButton(int commandId, bool pressed) {}

    // The prompt bar covers the tool bar while a point request runs.
    virtual void ShowPromptBar(bool on) {}
    virtual void SetPromptText(const CString& text) {}
    // The pen belongs to the view from a pen down to its pen up.
    virtual void SetCapture(bool on) {}
    // The window system's pointer, hidden while the view's own cursor shows.
    virtual void ShowSystemCursor(bool on) {}
    // The snapped world point under the pointer, for the status line, with
    // what is said beside its coordinates.
    virtual void ShowPointerPosition(const CPoint2D& world, const CString& beside) {}
    // What a command found (a measurement), for the status line.
    virtual void ShowStatusText(const CString& text) {}
    // A right-click with nothing running: a menu of these commands at the
    // pointer (the first repeats the last command when there was one).
    virtual void ShowContextMenu(POINT at, const std::vector<unsigned>& commands) {}
};
