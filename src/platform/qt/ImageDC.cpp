#include "platform/qt/ImageDC.h"

#include "platform/gdi/Bitmap.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <climits>

namespace {
QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QImage PatternImage(const CBrush& brush, COLORREF text, COLORREF back) {
    QImage tile(8, 8, QImage::Format_RGB32);
    const QRgb fore = CBitmap::ToPixel(text), bk = CBitmap::ToPixel(back);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, (brush.rows[y] >> (7 - x)) & 1 ? bk : fore);
    return tile;
}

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

QPolygon ToQPolygon(const POINT* points, int count) {
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon.setPoint(i, points[i].x, points[i].y);
    return polygon;
}
} // namespace

QImage BitmapImage(CBitmap& bitmap) {
    if (bitmap.IsEmpty())
        return QImage();
    if (bitmap.IsMonochrome()) {
        QImage image(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride(),
                     QImage::Format_Mono);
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

std::unique_ptr<CDC> CImageDCFactory::CreateCompatibleDC(CDC*) {
    return std::make_unique<CImageDC>();
}

CPen CImageDC::SelectPen(const CPen& pen) {
    return std::exchange(m_pen, pen);
}

CBrush CImageDC::SelectBrush(const CBrush& brush) {
    return std::exchange(m_brush, brush);
}

COLORREF CImageDC::SetTextColor(COLORREF color) {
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
    m_clipped = rect != nullptr;
    if (rect)
        m_clip = *rect;
}

bool CImageDC::GetClipRect(RECT& rect) const {
    if (m_clipped)
        rect = m_clip;
    return m_clipped;
}

CBitmap* CImageDC::SelectBitmap(CBitmap* bitmap) {
    CBitmap* old = m_bitmap;
    m_bitmap = bitmap;
    m_image = bitmap ? BitmapImage(*bitmap) : QImage();
    return old;
}

bool CImageDC::CanPaint() {
    if (!m_bitmap || m_bitmap->IsEmpty() || m_bitmap->IsMonochrome())
        return false;
    // The bitmap may have been made anew since it was selected.
    if (m_image.constBits() != m_bitmap->Bits() || m_image.width() != m_bitmap->Width() ||
        m_image.height() != m_bitmap->Height())
        m_image = BitmapImage(*m_bitmap);
    return true;
}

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
    QImage layer(r.right - r.left, r.bottom - r.top, QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.translate(-r.left, -r.top); // keeps the pattern on the target's grid
        Prepare(painter, true, true);
        shape(painter);
    }
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        std::uint32_t* dst = m_bitmap->Row32(r.top + y) + r.left;
        for (int x = 0; x < layer.width(); ++x)
            if (qAlpha(src[x]) == 255)
                dst[x] ^= src[x] & 0xFFFFFFu;
    }
}

void CImageDC::LineTo(int x, int y) {
    const POINT from = m_position;
    m_position = POINT{x, y};
    if (!CanPaint() || m_pen.null)
        return;
    QPainter painter(&m_image);
    Prepare(painter, true, false);
    if (m_rop == R2_XORPEN)
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawLine(from.x, from.y, x, y);
}

void CImageDC::Polyline(const POINT* points, int count) {
    if (!CanPaint() || m_pen.null || count < 2)
        return;
    QPainter painter(&m_image);
    Prepare(painter, true, false);
    if (m_rop == R2_XORPEN)
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawPolyline(ToQPolygon(points, count));
}

void CImageDC::Polygon(const POINT* points, int count) {
    if (!CanPaint() || count < 2)
        return;
    const QPolygon polygon = ToQPolygon(points, count);
    if (m_rop == R2_XORPEN) {
        // Fill and outline overlap on the edge; inverting the union keeps the
        // shape solid instead of cancelling its edge pixels.
        XorThroughLayer(BoundsOf(points, count),
                        [&](QPainter& painter) { painter.drawPolygon(polygon); });
        return;
    }
    QPainter painter(&m_image);
    Prepare(painter, true, true);
    painter.drawPolygon(polygon);
}

void CImageDC::Ellipse(int left, int top, int right, int bottom) {
    if (!CanPaint() || right - left < 2 || bottom - top < 2)
        return;
    // The shape lies inside the rectangle without its right and bottom edge.
    const QRect box(left, top, right - left - 1, bottom - top - 1);
    if (m_rop == R2_XORPEN) {
        XorThroughLayer(RECT{left, top, right, bottom},
                        [&](QPainter& painter) { painter.drawEllipse(box); });
        return;
    }
    QPainter painter(&m_image);
    Prepare(painter, true, true);
    painter.drawEllipse(box);
}

void CImageDC::FillSolidRect(const RECT& rect, COLORREF color) {
    if (!m_bitmap || m_bitmap->IsEmpty())
        return;
    const RECT r = VisibleBounds(rect);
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
    QPainter painter(&m_image);
    Prepare(painter, false, false);
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias); // crisp like the rest of the picture
    painter.setFont(font);
    const QFontMetrics metrics(font);
    if (m_bkMode == OPAQUE)
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()),
                         ToQColor(m_bkColor));
    painter.setPen(ToQColor(m_textColor));
    painter.drawText(x, y + metrics.ascent(), s);
}
