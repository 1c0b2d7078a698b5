#pragma once

#include "gdi/GdiTypes.h"

class CDC;

// What drawing code needs of a window: its client area and a device context
// that draws straight onto what the user sees.
class CWnd {
public:
    virtual ~CWnd() = default;
    virtual RECT GetClientRect() const = 0;
    virtual CDC* GetDC() = 0;
    virtual void ReleaseDC(CDC* dc) = 0;
};
