#pragma once

#include "core/String.h"
#include "gdi/GdiTypes.h"

#include <cstdint>

class CBitmap;

// The drawing surface entities and the view draw on. Plain C++; the
// image-backed implementation lives on the window side.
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
    // A thin polyline of which only the stretches that can show are given,
    // each counts[i] points long; between two of them, and before the first
    // when outsideBefore, it runs wholly outside the window GetStretchWindow
    // gives. closing is the whole polyline's last piece (two points) when it
    // ends where it starts, else null. The pixels are those Polyline sets for
    // the whole; only a surface whose GetStretchWindow is true draws these.
    virtual bool GetStretchWindow(RECT& window) const { return false; }
    virtual void PolylineStretches(const POINT* points, const int* counts, int stretches,
                                   bool outsideBefore, const POINT* closing) {}
    // Filled with the brush, outlined with the pen.
    virtual void Polygon(const POINT* points, int count) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    virtual void FillSolidRect(const RECT& rect, COLORREF color) = 0;
    virtual void TextOut(int x, int y, const CString& text) = 0;

    // Drawing back to front: in copy mode only pixels nothing has set yet (a
    // clear top byte, as on a bitmap cleared to zero) take what is drawn, and
    // a filled shape's outline goes before its fill. A surface that cannot
    // says false.
    virtual bool SetDrawUnder(bool /*under*/) { return false; }

    // State queries, for code that restores what it changed.
    virtual COLORREF GetTextColor() const { return 0; }
    virtual COLORREF GetBkColor() const { return 0xFFFFFF; }
    virtual int GetBkMode() const { return OPAQUE; }
    // False when nothing clips.
    virtual bool GetClipRect(RECT& rect) const { return false; }

    // A memory surface draws into the bitmap selected into it; the bitmap must
    // outlive the selection. Returns the bitmap selected before.
    virtual CBitmap* SelectBitmap(CBitmap* bitmap) { return nullptr; }
    virtual CBitmap* GetCurrentBitmap() const { return nullptr; }

    // Copies a block of src's bitmap here with SRCCOPY or SRCINVERT, cut to this
    // surface's clip rectangle; a monochrome source takes this surface's text
    // colour for clear bits and background colour for set bits.
    virtual bool BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY,
                        std::uint32_t rop);
};
