/*
 * Replaces the window system for the view: a DC that paints fills and copies into a bitmap, a
 * factory for such DCs, and a host window that records calls. The host owns a screen bitmap and
 * one DC with that bitmap selected, and hands out the same DC on every GetDC. State and counts on
 * it therefore last from one paint to the next. Nothing recorded is sent back to the view, so a
 * test has to call the view's painting or pen methods itself.
 */
#pragma once

#include "display/ViewHost.h"
#include "gdi/Bitmap.h"
#include "gdi/DC.h"
#include "gdi/DCFactory.h"

#include <memory>
#include <string>
#include <vector>

// A surface over a plain bitmap: rectangle fills and block copies change
// pixels (the copies through the base class); everything else is only
// counted. Enough to follow the view's painting without a window system.
class CFakeDC : public CDC {
public:
    CFakeDC() = default;
    explicit CFakeDC(CBitmap* bitmap) : m_bitmap(bitmap) {}

    CPen SelectPen(const CPen& p) override { return Swap(pen, p); }
    CBrush SelectBrush(const CBrush& b) override { return Swap(brush, b); }
    COLORREF SetTextColor(COLORREF c) override { return Swap(textColor, c); }
    COLORREF SetBkColor(COLORREF c) override { return Swap(bkColor, c); }
    int SetBkMode(int m) override { return Swap(bkMode, m); }
    int SetROP2(int r) override { return Swap(rop, r); }
    int GetROP2() const override { return rop; }
    void SelectClipRect(const RECT* r) override {
        // A null rectangle lifts the clip; the old one stays in clip but is ignored while clipped
        // is false.
        clipped = r != nullptr;
        if (r)
            clip = *r;
    }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override { ++lines; }
    void Polyline(const POINT*, int) override { ++lines; }
    void Polygon(const POINT*, int) override { ++polygons; }
    void Ellipse(int, int, int, int) override { ++ellipses; }
    void FillSolidRect(const RECT& r, COLORREF c) override {
        // A DC without a bitmap, such as one fresh from the factory, drops its fills.
        if (!m_bitmap)
            return;
        // Right and bottom are exclusive, for the fill as for the clip: a client of 0 to 103
        // covers pixels 0 to 102.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (!clipped ||
                    (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom))
                    m_bitmap->SetPixel(x, y, c);
    }
    void TextOut(int, int, const CString& text) override { texts.push_back(text.ToUtf8()); }

    COLORREF GetTextColor() const override { return textColor; }
    COLORREF GetBkColor() const override { return bkColor; }
    int GetBkMode() const override { return bkMode; }
    // When there is no clip, r is left untouched, so the caller has to look at the result first.
    bool GetClipRect(RECT& r) const override {
        if (clipped)
            r = clip;
        return clipped;
    }
    CBitmap* SelectBitmap(CBitmap* b) override { return Swap(m_bitmap, b); }
    CBitmap* GetCurrentBitmap() const override { return m_bitmap; }

    CPen pen;
    CBrush brush;
    COLORREF textColor = 0, bkColor = 0xFFFFFF;
    int bkMode = OPAQUE, rop = R2_COPYPEN;
    bool clipped = false;
    RECT clip;
    int lines = 0, polygons = 0, ellipses = 0;
    std::vector<std::string> texts;

private:
    // Returns the previous value, as the select and set calls must, so that the caller can put it
    // back after drawing.
    template <class T> static T Swap(T& slot, const T& v) {
        T old = slot;
        slot = v;
        return old;
    }
    CBitmap* m_bitmap = nullptr;
};

class CFakeDCFactory : public CDCFactory {
public:
    // The caller owns the new DC, and its counts go with it; they are not added to those of the
    // screen DC.
    std::unique_ptr<CDC> CreateCompatibleDC(CDC*) override {
        ++created;
        return std::make_unique<CFakeDC>();
    }
    int created = 0;
};

// A window of a chosen client size with a screen image, recording what the
// view asks of it.
class CFakeHost : public CViewHost {
public:
    CFakeHost(int width, int height) { Resize(width, height); }
    void Resize(int width, int height) {
        client = RECT{0, 0, width, height};
        screen.CreateCompatibleBitmap(nullptr, width, height);
        // The DC keeps the address of screen, so the bitmap must live as long as the DC is used.
        screenDC.SelectBitmap(&screen);
    }

    RECT GetClientRect() const override { return client; }
    CDC* GetDC() override {
        ++getDCs;
        return &screenDC;
    }
    void ReleaseDC(CDC*) override { ++releaseDCs; }
    void Invalidate(bool erase) override {
        ++invalidates;
        // Once set it stays set, so a single erasing request among several is still seen.
        erased = erased || erase;
    }
    // A real window would paint here; this one just counts.
    void UpdateWindow() override { ++updates; }
    void SetScrollInfo(int bar, const SCROLLINFO& info, bool) override {
        bars[bar == SB_VERT ? 1 : 0].push_back(info);
    }
    void PostPenEvent(PenEvent e, POINT at) override { posted.push_back({e, at}); }
    void ReportButton(int id, bool pressed) override { buttons.push_back({id, pressed}); }

    struct Posted {
        PenEvent event;
        POINT at;
    };
    struct Button {
        int id;
        bool pressed;
    };
    RECT client;
    CBitmap screen;
    CFakeDC screenDC;
    int getDCs = 0, releaseDCs = 0, invalidates = 0, updates = 0;
    bool erased = false;
    // Index 1 is the vertical bar; every other bar number goes to index 0.
    std::vector<SCROLLINFO> bars[2];
    std::vector<Posted> posted;
    std::vector<Button> buttons;
};
