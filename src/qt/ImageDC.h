#pragma once

#include "gdi/DC.h"
#include "gdi/DCFactory.h"

#include <QImage>
#include <QPolygon>

#include <memory>

class QPainter;

// A drawing surface over the bitmap selected into it, rasterised by QPainter
// without antialiasing. Lines leave out their last pixel; filled shapes cover
// their outline. In XOR mode every pixel a shape touches is inverted exactly
// once, so drawing the same thing twice restores the picture.
class CImageDC : public CDC {
public:
    CImageDC();
    explicit CImageDC(CBitmap* bitmap);
    ~CImageDC() override;
    CImageDC(const CImageDC&) = delete;
    CImageDC& operator=(const CImageDC&) = delete;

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
    bool GetStretchWindow(RECT& window) const override;
    void PolylineStretches(const POINT* points, const int* counts, int stretches,
                           bool outsideBefore, const POINT* closing) override;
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

    // Lines and polylines of a one-pixel solid pen in copy mode are normally
    // set straight into the bitmap; off, every line goes through the painter.
    // Both light the same pixels.
    void SetDirectLines(bool on) { m_directLines = on; }
    bool SetDrawUnder(bool under) override;

private:
    bool CanPaint();
    void Prepare(QPainter& painter, bool withPen, bool withBrush) const;
    // The painter kept open on the image between calls, its pen, brush, clip
    // and mode brought up to date with the surface's; the brush only when asked.
    QPainter& Painter(bool withBrush);
    bool DirectLines() const;
    RECT PixelClip() const; // the image cut to the clip rectangle
    void EndPainter();
    // Draws shape onto a transparent layer over bounds, then inverts the target
    // under every pixel the layer covers.
    template <class Shape> void XorThroughLayer(const RECT& bounds, Shape&& shape);
    RECT VisibleBounds(RECT bounds) const;

    CBitmap* m_bitmap = nullptr;
    QImage m_image;                            // shares the bitmap's memory
    const std::uint8_t* m_imageBits = nullptr; // what m_image was made over
    int m_imageWidth = 0, m_imageHeight = 0;
    CPen m_pen;                                  // black, as on a new device context
    CBrush m_brush{CBrush::solid, 0xFFFFFF, {}}; // white, likewise
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0xFFFFFF;
    int m_bkMode = OPAQUE;
    int m_rop = R2_COPYPEN;
    bool m_clipped = false;
    RECT m_clip;
    POINT m_position;
    bool m_directLines = true;
    bool m_under = false;
    QPolygon m_polygon; // reused by every call that hands the painter points

    // What the open painter was last given; a painter begun anew knows nothing.
    std::unique_ptr<QPainter> m_painter;
    struct Applied {
        bool valid = false;
        CPen pen;
        CBrush brush;
        bool brushValid = false;
        COLORREF brushText = 0, brushBack = 0; // a pattern takes these colours
        bool clipped = false;
        RECT clip{};
        int rop = R2_COPYPEN;
    } m_applied;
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
