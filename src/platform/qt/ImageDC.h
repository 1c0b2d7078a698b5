#pragma once

#include "platform/gdi/DC.h"
#include "platform/gdi/DCFactory.h"

#include <QImage>

class QPainter;

// A drawing surface over the bitmap selected into it, rasterised by QPainter
// without antialiasing. Lines leave out their last pixel; filled shapes cover
// their outline. In XOR mode every pixel a shape touches is inverted exactly
// once, so drawing the same thing twice restores the picture.
class CImageDC : public CDC {
public:
    CImageDC() = default;
    explicit CImageDC(CBitmap* bitmap) { SelectBitmap(bitmap); }

    CPen SelectPen(const CPen& pen) override;
    CBrush SelectBrush(const CBrush& brush) override;
    COLORREF SetTextColor(COLORREF color) override;
    COLORREF SetBkColor(COLORREF color) override;
    int SetBkMode(int mode) override;
    int SetROP2(int rop) override;
    int GetROP2() const override { return m_rop; }
    void SelectClipRect(const RECT* rect) override;

    void MoveTo(int x, int y) override { m_position = POINT{x, y}; }
    void LineTo(int x, int y) override;
    void Polyline(const POINT* points, int count) override;
    void Polygon(const POINT* points, int count) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void FillSolidRect(const RECT& rect, COLORREF color) override;
    void TextOut(int x, int y, const CString& text) override;

    COLORREF GetTextColor() const override { return m_textColor; }
    COLORREF GetBkColor() const override { return m_bkColor; }
    int GetBkMode() const override { return m_bkMode; }
    bool GetClipRect(RECT& rect) const override;
    CBitmap* SelectBitmap(CBitmap* bitmap) override;
    CBitmap* GetCurrentBitmap() const override { return m_bitmap; }

private:
    bool CanPaint();
    void Prepare(QPainter& painter, bool withPen, bool withBrush) const;
    // Draws shape onto a transparent layer over bounds, then inverts the target
    // under every pixel the layer covers.
    template <class Shape> void XorThroughLayer(const RECT& bounds, Shape&& shape);
    RECT VisibleBounds(RECT bounds) const;

    CBitmap* m_bitmap = nullptr;
    QImage m_image;                              // shares the bitmap's memory
    CPen m_pen;                                  // black, as on a new device context
    CBrush m_brush{CBrush::solid, 0xFFFFFF, {}}; // white, likewise
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0xFFFFFF;
    int m_bkMode = OPAQUE;
    int m_rop = R2_COPYPEN;
    bool m_clipped = false;
    RECT m_clip;
    POINT m_position;
};

// Memory surfaces backed by images.
class CImageDCFactory : public CDCFactory {
public:
    std::unique_ptr<CDC> CreateCompatibleDC(CDC* reference) override;
};

// An image over the bitmap's own memory (no copy): valid while the bitmap
// lives and is not recreated.
QImage BitmapImage(CBitmap& bitmap);
QImage BitmapImage(const CBitmap& bitmap);
