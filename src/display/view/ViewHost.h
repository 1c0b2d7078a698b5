#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/msg/ScrollBar.h"

class CDC;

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
};
