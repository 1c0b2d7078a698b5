#pragma once

#include "platform/core/String.h"
#include "platform/gdi/GdiTypes.h"

class CBitmap;

// The drawing surface the system's code draws on. Plain C++: entities draw
// through it, and an image-backed implementation lives on the window side.
class CDC {
public:
    virtual ~CDC() = default;

    // Each returns what was selected or set before.
    virtual CPen SelectPen(const CPen& pen) = 0;
    virtual CBrush SelectBrush(const CBrush& brush) = 0;
    virtual COLORREF SetTextColor(COLORREF color) = 0;
    virtual COLORREF SetBkColor(COLORREF color) = 0;
    virtual int SetBkMode(int mode) = 0;
    virtual int SetROP2(int rop) = 0;
    virtual int GetROP2() const = 0;

    // Drawing is cut to the rectangle; null removes the clip.
    virtual void SelectClipRect(const RECT* rect) = 0;

    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void Polyline(const POINT* points, int count) = 0;
    // Filled with the brush, outlined with the pen.
    virtual void Polygon(const POINT* points, int count) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    virtual void FillSolidRect(const RECT& rect, COLORREF color) = 0;
    virtual void TextOut(int x, int y, const CString& text) = 0;
};
