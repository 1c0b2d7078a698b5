/*
 * Replaces a drawing surface and its window in tests, so drawing code can run without a screen.
 * State setters store the new value and return the one before it, which lets code under test
 * restore it, while draw calls at most raise a counter.
 */
#pragma once

#include "gdi/DC.h"
#include "gdi/Wnd.h"

#include <vector>

// A drawing surface that only remembers what it was asked to do.
class CRecordingDC : public CDC {
public:
    CPen SelectPen(const CPen& p) override { return Swap(pen, p); }
    CBrush SelectBrush(const CBrush& b) override { return Swap(brush, b); }
    COLORREF SetTextColor(COLORREF c) override { return Swap(textColor, c); }
    COLORREF SetBkColor(COLORREF c) override { return Swap(bkColor, c); }
    int SetBkMode(int m) override { return Swap(bkMode, m); }
    int SetROP2(int r) override { return Swap(rop, r); }
    int GetROP2() const override { return rop; }
    void SelectClipRect(const RECT* r) override { clipped = r != nullptr; }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override { ++lines; }
    // Counts calls, not segments, in the counter LineTo also uses: five points in one call add 1.
    void Polyline(const POINT*, int) override { ++lines; }
    void Polygon(const POINT*, int) override { ++polygons; }
    void Ellipse(int, int, int, int) override {}
    void FillSolidRect(const RECT&, COLORREF) override { ++fills; }
    void TextOut(int, int, const CString&) override {}

    CPen pen;
    CBrush brush;
    COLORREF textColor = 0, bkColor = 0xFFFFFF;
    int bkMode = 0, rop = 13;
    bool clipped = false;
    int lines = 0, polygons = 0, fills = 0;

protected:
    template <class T> static T Swap(T& slot, const T& v) {
        T old = slot;
        slot = v;
        return old;
    }
};

// Hands out the same dc on each GetDC, so its state and counts carry over; comparing gets with
// releases shows whether they balance.
class CRecordingWnd : public CWnd {
public:
    RECT GetClientRect() const override { return RECT{0, 0, 240, 300}; }
    CDC* GetDC() override {
        ++gets;
        return &dc;
    }
    void ReleaseDC(CDC*) override { ++releases; }
    CRecordingDC dc;
    int gets = 0, releases = 0;
};
