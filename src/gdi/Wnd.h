#pragma once

#include "gdi/GdiTypes.h"
#include "geometry/Box2D.h"

class CDC;

// What drawing code needs of a window: its client area and a device context
// that draws straight onto what the user sees.
class CWnd {
public:
    virtual ~CWnd() = default;
    virtual RECT GetClientRect() const = 0;
    virtual CDC* GetDC() = 0;
    virtual void ReleaseDC(CDC* dc) = 0;
    // The world area that drawing on the window may reach past the limits
    // (the limits and the drawing's extents together); empty for the limits
    // alone.
    virtual CBox2D GetWorkingArea() const { return CBox2D(); }
};
