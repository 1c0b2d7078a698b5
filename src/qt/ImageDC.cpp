/*
 * Draws lines, shapes, fills and text into the memory of the selected CBitmap. The setters only
 * record state; Painter compares it with m_applied and passes on what changed to a QPainter kept
 * open between calls. Lines outside XOR mode normally bypass that painter and go straight into the
 * bitmap, filled shapes in XOR mode go through a temporary layer, and text uses a painter of its
 * own. Drawing calls that use m_image run CanPaint first, since the bitmap's memory may have been
 * replaced. Whatever replaces m_image must call EndPainter beforehand, because the open painter
 * refers to it.
 */
#include "qt/ImageDC.h"

#include "gdi/Bitmap.h"
#include "gdi/ThinLines.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>

namespace {
QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A set bit takes the background colour and a clear bit the text colour, with the highest bit
// leftmost. A row of 0x80 gives one background pixel at x = 0 and seven text pixels.
QImage PatternImage(const CBrush& brush, COLORREF text, COLORREF back) {
    QImage tile(8, 8, QImage::Format_RGB32);
    const QRgb fore = CBitmap::ToPixel(text), bk = CBitmap::ToPixel(back);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, (brush.rows[y] >> (7 - x)) & 1 ? bk : fore);
    return tile;
}

// Returns a rectangle whose right and bottom are exclusive: points (2,3) and (7,5) give 2, 3, 8,
// 6. It needs at least one point, which Polygon's count check ensures.
RECT BoundsOf(const POINT* points, int count) {
    RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int i = 0; i < count; ++i) {
        r.left = std::min(r.left, points[i].x);
        r.top = std::min(r.top, points[i].y);
        r.right = std::max(r.right, points[i].x);
        r.bottom = std::max(r.bottom, points[i].y);
    }
    // The outline covers the right and bottom vertices too.
    r.right += 1;
    r.bottom += 1;
    return r;
}
} // namespace

QImage BitmapImage(CBitmap& bitmap) {
    if (bitmap.IsEmpty())
        return QImage();
    if (bitmap.IsMonochrome()) {
        QImage image(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride(),
                     QImage::Format_Mono);
        // In one-bit images, index 0 shows as black and 1 as white.
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        return image;
    }
    return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride(),
                  QImage::Format_RGB32);
}

QImage BitmapImage(const CBitmap& bitmap) {
    if (bitmap.IsEmpty())
        return QImage();
    QImage image(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride(),
                 bitmap.IsMonochrome() ? QImage::Format_Mono : QImage::Format_RGB32);
    if (bitmap.IsMonochrome())
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    return image;
}

// Null pens are equal whatever their colour, as neither draws.
bool SamePen(const CPen& a, const CPen& b) {
    return a.null == b.null && (a.null || a.color == b.color);
}

// Compares only what the brush itself holds. The colours a pattern is drawn in belong to the
// surface, and Painter checks them separately.
bool SameBrush(const CBrush& a, const CBrush& b) {
    if (a.kind != b.kind)
        return false;
    if (a.kind == CBrush::solid)
        return a.color == b.color;
    if (a.kind == CBrush::pattern)
        return std::memcmp(a.rows, b.rows, sizeof a.rows) == 0;
    return true;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

QPen LinePen(COLORREF color) {
    QPen pen(ToQColor(color));
    pen.setWidth(1);
    pen.setCapStyle(Qt::FlatCap); // a line leaves out its last pixel
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The reference is ignored, and the new surface has no bitmap, so it draws nothing until
// SelectBitmap is called.
std::unique_ptr<CDC> CImageDCFactory::CreateCompatibleDC(CDC*) {
    return std::make_unique<CImageDC>();
}

CImageDC::CImageDC() = default;

CImageDC::CImageDC(CBitmap* bitmap) {
    SelectBitmap(bitmap);
}

CImageDC::~CImageDC() {
    EndPainter();
}

// Clearing m_applied along with the painter makes the next one receive its whole state instead of
// only the differences.
void CImageDC::EndPainter() {
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    m_applied = Applied();
}

// Call only after CanPaint has returned true, because a new painter opens on m_image as it stands.
QPainter& CImageDC::Painter(bool withBrush) {
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_applied = Applied();
    }
    QPainter& painter = *m_painter;
    // The valid flag covers clip, pen and mode, which are brought up to date on every call. The
    // brush has its own flag because a fresh painter may serve several lines before a shape asks
    // for one.
    if (!m_applied.valid || m_applied.clipped != m_clipped ||
        (m_clipped && !SameRect(m_applied.clip, m_clip))) {
        if (m_clipped)
            painter.setClipRect(QRect(m_clip.left, m_clip.top, m_clip.right - m_clip.left,
                                      m_clip.bottom - m_clip.top));
        else
            painter.setClipping(false);
        m_applied.clipped = m_clipped;
        m_applied.clip = m_clip;
    }
    if (!m_applied.valid || !SamePen(m_applied.pen, m_pen)) {
        if (m_pen.null)
            painter.setPen(Qt::NoPen);
        else
            painter.setPen(LinePen(m_pen.color));
        m_applied.pen = m_pen;
    }
    // Every mode other than XOR is drawn as a plain copy.
    const int rop = m_rop == R2_XORPEN ? R2_XORPEN : R2_COPYPEN;
    if (!m_applied.valid || m_applied.rop != rop) {
        // Drawing under paints only where the target is still transparent. m_under needs no entry
        // in m_applied, since SetDrawUnder closes the painter when it changes.
        painter.setCompositionMode(rop == R2_XORPEN ? QPainter::RasterOp_SourceXorDestination
                                   : m_under        ? QPainter::CompositionMode_DestinationOver
                                                    : QPainter::CompositionMode_SourceOver);
        m_applied.rop = rop;
    }
    m_applied.valid = true;
    if (withBrush) {
        const bool pattern = m_brush.kind == CBrush::pattern;
        // A pattern's tile has the text and background colours baked in, so a change of either
        // rebuilds it. Solid brushes ignore those colours.
        if (!m_applied.brushValid || !SameBrush(m_applied.brush, m_brush) ||
            (pattern && (m_applied.brushText != m_textColor || m_applied.brushBack != m_bkColor))) {
            if (m_brush.kind == CBrush::solid)
                painter.setBrush(ToQColor(m_brush.color));
            else if (pattern)
                painter.setBrush(QBrush(PatternImage(m_brush, m_textColor, m_bkColor)));
            else
                painter.setBrush(Qt::NoBrush);
            m_applied.brush = m_brush;
            m_applied.brushText = m_textColor;
            m_applied.brushBack = m_bkColor;
            m_applied.brushValid = true;
        }
    }
    return painter;
}

// Like the other setters below, returns the previous value so the caller can restore it. The
// painter is not told until the next drawing call.
CPen CImageDC::SelectPen(const CPen& pen) {
    return std::exchange(m_pen, pen);
}

CBrush CImageDC::SelectBrush(const CBrush& brush) {
    return std::exchange(m_brush, brush);
}

COLORREF CImageDC::SetTextColor(COLORREF color) {
    // Only the low 24 bits are kept: 0xFF0000FF is stored as 0x0000FF.
    return std::exchange(m_textColor, color & 0xFFFFFFu);
}

COLORREF CImageDC::SetBkColor(COLORREF color) {
    return std::exchange(m_bkColor, color & 0xFFFFFFu);
}

int CImageDC::SetBkMode(int mode) {
    return std::exchange(m_bkMode, mode);
}

int CImageDC::SetROP2(int rop) {
    return std::exchange(m_rop, rop);
}

void CImageDC::SelectClipRect(const RECT* rect) {
    // A null rectangle turns clipping off; the old m_clip stays but is no longer used.
    m_clipped = rect != nullptr;
    if (rect)
        m_clip = *rect;
}

// Without a clip, rect is left as the caller had it.
bool CImageDC::GetClipRect(RECT& rect) const {
    if (m_clipped)
        rect = m_clip;
    return m_clipped;
}

namespace {
// Drawn under, the top byte tells a pixel set from one not yet set.
QImage SurfaceImage(CBitmap& bitmap, bool under) {
    if (!under || bitmap.IsEmpty() || bitmap.IsMonochrome())
        return BitmapImage(bitmap);
    // The same memory, read with its top byte as alpha. As RGB32 every pixel would count as
    // opaque, and drawing under would change nothing.
    return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride(),
                  QImage::Format_ARGB32_Premultiplied);
}
} // namespace

bool CImageDC::SetDrawUnder(bool under) {
    if (under == m_under)
        return true;
    // The painter must go before m_image is replaced, and its composition mode depends on m_under
    // as well.
    EndPainter();
    m_under = under;
    if (m_bitmap)
        m_image = SurfaceImage(*m_bitmap, m_under);
    return true;
}

// The surface does not own the bitmap: the old one is returned and not deleted. Null is accepted
// and leaves nothing to draw on.
CBitmap* CImageDC::SelectBitmap(CBitmap* bitmap) {
    EndPainter();
    CBitmap* old = m_bitmap;
    m_bitmap = bitmap;
    m_image = bitmap ? SurfaceImage(*bitmap, m_under) : QImage();
    // The address and size are remembered so that CanPaint can notice when the bitmap gets new
    // memory.
    m_imageBits = bitmap ? bitmap->Bits() : nullptr;
    m_imageWidth = bitmap ? bitmap->Width() : 0;
    m_imageHeight = bitmap ? bitmap->Height() : 0;
    return old;
}

// Answers whether lines, shapes and text can be drawn, and refreshes m_image if needed. Monochrome
// bitmaps are refused here; FillSolidRect handles them itself.
bool CImageDC::CanPaint() {
    if (!m_bitmap || m_bitmap->IsEmpty() || m_bitmap->IsMonochrome()) {
        EndPainter();
        return false;
    }
    // The bitmap may have been made anew since it was selected.
    if (m_imageBits != m_bitmap->Bits() || m_imageWidth != m_bitmap->Width() ||
        m_imageHeight != m_bitmap->Height()) {
        // The open painter still refers to the image over the former memory, so it ends before
        // that image is replaced.
        EndPainter();
        m_image = SurfaceImage(*m_bitmap, m_under);
        m_imageBits = m_bitmap->Bits();
        m_imageWidth = m_bitmap->Width();
        m_imageHeight = m_bitmap->Height();
    }
    return true;
}

// Sets up a short-lived painter that starts from Qt's defaults. It leaves m_applied alone, which
// describes only the painter kept open, and sets no composition mode.
void CImageDC::Prepare(QPainter& painter, bool withPen, bool withBrush) const {
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (m_clipped)
        painter.setClipRect(
            QRect(m_clip.left, m_clip.top, m_clip.right - m_clip.left, m_clip.bottom - m_clip.top));
    if (withPen && !m_pen.null) {
        QPen pen(ToQColor(m_pen.color));
        pen.setWidth(1);
        pen.setCapStyle(Qt::FlatCap); // a line leaves out its last pixel
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
    if (withBrush && m_brush.kind == CBrush::solid)
        painter.setBrush(ToQColor(m_brush.color));
    else if (withBrush && m_brush.kind == CBrush::pattern)
        painter.setBrush(QBrush(PatternImage(m_brush, m_textColor, m_bkColor)));
    else
        painter.setBrush(Qt::NoBrush);
}

// Needs a selected bitmap. When nothing is visible the result can be reversed: on a bitmap 100
// wide, 120 to 130 becomes left 120, right 100. Callers must test for that before using it as a
// range.
RECT CImageDC::VisibleBounds(RECT r) const {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, m_bitmap->Width());
    r.bottom = std::min(r.bottom, m_bitmap->Height());
    if (m_clipped) {
        r.left = std::max(r.left, m_clip.left);
        r.top = std::max(r.top, m_clip.top);
        r.right = std::min(r.right, m_clip.right);
        r.bottom = std::min(r.bottom, m_clip.bottom);
    }
    return r;
}

template <class Shape> void CImageDC::XorThroughLayer(const RECT& bounds, Shape&& shape) {
    const RECT r = VisibleBounds(bounds);
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    // The layer covers only the visible part and starts transparent, so an opaque pixel in it
    // marks one the shape touched.
    QImage layer(r.right - r.left, r.bottom - r.top, QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        // The shape keeps using target coordinates: with r.left at 10, target column 12 lands in
        // layer column 2. This precedes Prepare because the clip rectangle is read through the
        // current translation.
        painter.translate(-r.left, -r.top); // keeps the pattern on the target's grid
        Prepare(painter, true, true);
        shape(painter);
    }
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        std::uint32_t* dst = m_bitmap->Row32(r.top + y) + r.left;
        // A pixel covered by both fill and outline is one layer pixel, so it is combined once.
        // White turns 0x123456 into 0xEDCBA9, and a second pass turns it back. The mask leaves the
        // target's top byte unchanged.
        for (int x = 0; x < layer.width(); ++x)
            if (qAlpha(src[x]) == 255)
                dst[x] ^= src[x] & 0xFFFFFFu;
    }
}

bool CImageDC::DirectLines() const {
    // XOR lines stay with the painter: a pixel set twice there must cancel.
    return m_directLines && m_rop != R2_XORPEN;
}

// Requires a bitmap, so callers run CanPaint first. It keeps the direct writers within the
// bitmap's memory.
RECT CImageDC::PixelClip() const {
    return VisibleBounds(RECT{0, 0, m_bitmap->Width(), m_bitmap->Height()});
}

void CImageDC::LineTo(int x, int y) {
    const POINT from = m_position;
    // The position moves even if nothing can be drawn, so the next line still starts at the right
    // point.
    m_position = POINT{x, y};
    if (!CanPaint() || m_pen.null)
        return;
    if (DirectLines()) {
        DrawThinLine(*m_bitmap, PixelClip(), CBitmap::ToPixel(m_pen.color), from, m_position,
                     m_under);
        return;
    }
    Painter(false).drawLine(from.x, from.y, x, y);
}

void CImageDC::Polyline(const POINT* points, int count) {
    // The position used by LineTo is neither read nor changed here.
    if (!CanPaint() || m_pen.null || count < 2)
        return;
    if (DirectLines()) {
        DrawThinPolyline(*m_bitmap, PixelClip(), CBitmap::ToPixel(m_pen.color), points, count,
                         m_under);
        return;
    }
    m_polygon.resize(count);
    for (int i = 0; i < count; ++i)
        m_polygon.setPoint(i, points[i].x, points[i].y);
    Painter(false).drawPolyline(m_polygon);
}

// On false, window is left unset, and PolylineStretches would draw nothing under the same
// conditions.
bool CImageDC::GetStretchWindow(RECT& window) const {
    // Only the direct writer keeps a polyline's joins across what is left out.
    if (!m_bitmap || m_bitmap->IsEmpty() || m_bitmap->IsMonochrome() || m_pen.null ||
        !DirectLines())
        return false;
    window = ThinLineWindow(*m_bitmap);
    return true;
}

void CImageDC::PolylineStretches(const POINT* points, const int* counts, int stretches,
                                 bool outsideBefore, const POINT* closing) {
    RECT window;
    // The window's value is not needed; the call repeats the test that the direct writer may be
    // used.
    if (!GetStretchWindow(window) || !CanPaint())
        return;
    DrawThinPolylineStretches(*m_bitmap, PixelClip(), CBitmap::ToPixel(m_pen.color), points, counts,
                              stretches, outsideBefore, closing, m_under);
}

void CImageDC::Polygon(const POINT* points, int count) {
    if (!CanPaint() || count < 2)
        return;
    m_polygon.resize(count);
    for (int i = 0; i < count; ++i)
        m_polygon.setPoint(i, points[i].x, points[i].y);
    const QPolygon& polygon = m_polygon;
    if (m_rop == R2_XORPEN) {
        // Fill and outline overlap on the edge; inverting the union keeps the
        // shape solid instead of cancelling its edge pixels.
        XorThroughLayer(BoundsOf(points, count),
                        [&](QPainter& painter) { painter.drawPolygon(polygon); });
        return;
    }
    QPainter& painter = Painter(true);
    if (m_under && m_brush.kind == CBrush::pattern && !m_pen.null) {
        // The mesh's clear pixels would keep the outline from covering them.
        const QBrush brush = painter.brush();
        const QPen pen = painter.pen();
        // When drawing under, what comes first stays on top. The outline is therefore drawn alone,
        // and the pattern then fills only pixels still unset.
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(polygon);
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        painter.drawPolygon(polygon);
        // With pen and brush both put back, the painter again matches what m_applied says it
        // holds.
        painter.setPen(pen);
        return;
    }
    painter.drawPolygon(polygon);
}

void CImageDC::Ellipse(int left, int top, int right, int bottom) {
    // Rectangles less than two pixels wide or high draw nothing.
    if (!CanPaint() || right - left < 2 || bottom - top < 2)
        return;
    // The shape lies inside the rectangle without its right and bottom edge.
    const QRect box(left, top, right - left - 1, bottom - top - 1);
    if (m_rop == R2_XORPEN) {
        XorThroughLayer(RECT{left, top, right, bottom},
                        [&](QPainter& painter) { painter.drawEllipse(box); });
        return;
    }
    Painter(true).drawEllipse(box);
}

// Writes pixels directly within the clip, ignoring pen, brush, drawing mode and drawing under.
void CImageDC::FillSolidRect(const RECT& rect, COLORREF color) {
    if (!m_bitmap || m_bitmap->IsEmpty())
        return;
    const RECT r = VisibleBounds(rect);
    // A reversed width must stop here, as std::fill would run past its end. A reversed height
    // needs no test because the row loops then do not run.
    if (r.left >= r.right)
        return;
    if (m_bitmap->IsMonochrome()) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                m_bitmap->SetPixel(x, y, color);
        return;
    }
    const std::uint32_t pixel = CBitmap::ToPixel(color);
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(m_bitmap->Row32(y) + r.left, m_bitmap->Row32(y) + r.right, pixel);
}

void CImageDC::TextOut(int x, int y, const CString& text) {
    // Fonts need the window system; without it there is no text to draw.
    if (!CanPaint() || !QGuiApplication::instance())
        return;
    const QString s = QString::fromUtf16(text.c_str(), text.GetLength());
    // Qt allows one active painter per image, so the shared one must end before the next line
    // opens another.
    EndPainter(); // text sets its own font and pen
    QPainter painter(&m_image);
    // Takes over the clip only. The drawing mode is not applied, so text is painted plainly even
    // in XOR mode.
    Prepare(painter, false, false);
    QFont font = painter.font();
    // A size in pixels does not vary with the screen's resolution.
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias); // crisp like the rest of the picture
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // The background box goes first, or it would cover the text.
    if (m_bkMode == OPAQUE)
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()),
                         ToQColor(m_bkColor));
    painter.setPen(ToQColor(m_textColor));
    // y is the top of the text but drawText expects the baseline: with an ascent of 11, y = 20
    // draws at 31.
    painter.drawText(x, y + metrics.ascent(), s);
}
