#include "platform/qt/ImageDC.h"

#include "platform/gdi/Bitmap.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace {
QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Builds the 8 by 8 tile of a pattern brush: bit 7 of a row is its leftmost pixel, a set bit takes
// the background colour and a clear one the text colour. A row of 0x55 starts with a text pixel
// and then alternates.
QImage PatternImage(const CBrush& brush, COLORREF text, COLORREF back) {
    QImage tile(8, 8, QImage::Format_RGB32);
    const QRgb fore = CBitmap::ToPixel(text), bk = CBitmap::ToPixel(back);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, (brush.rows[y] >> (7 - x)) & 1 ? bk : fore);
    return tile;
}

// Gives half-open bounds: points (2,3) and (5,7) yield left 2, top 3, right 6, bottom 8. The
// inverted starting values let the first point set all four sides.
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

// Sets the pixels of one-pixel lines the way the painter's aliased thin-line
// rasteriser does: ends in 26.6 fixed point, the run along the major axis
// leaving out the last pixel, a rough floating-point cut to just outside the
// image, and between the pieces of a polyline a repeated corner pixel dropped
// and a missing one put in.
class CThinLines {
public:
    CThinLines(CBitmap& bitmap, const RECT& clip, std::uint32_t pixel)
        : m_bitmap(bitmap), m_bits(bitmap.Row32(0)), m_stride(bitmap.Stride() / 4), m_clip(clip),
          m_pixel(pixel), m_xMin(-1.0), m_xMax(bitmap.Width() + 1.0), m_yMin(-1.0),
          m_yMax(bitmap.Height() + 1.0) {}

    void Line(const POINT& a, const POINT& b) {
        if (a == b) {
            Plot(a.x, a.y); // a line onto itself still marks its pixel
            return;
        }
        m_last = kNoPixel;
        m_dir = noDirection;
        if (Inside(a) && Inside(b))
            Stroke(a, b);
        else
            Stroke(a.x, a.y, b.x, b.y);
    }

    // False, drawing nothing, for the few corners off the image whose
    // handling in the painter is not followed (see PainterCorners).
    bool Polyline(const POINT* points, int count) {
        int left = points[0].x, right = left, top = points[0].y, bottom = top;
        for (int i = 1; i < count; ++i) {
            left = std::min(left, points[i].x);
            right = std::max(right, points[i].x);
            top = std::min(top, points[i].y);
            bottom = std::max(bottom, points[i].y);
        }
        if (!Inside(POINT{left, top}) || !Inside(POINT{right, bottom}))
            return PolylineOffImage(points, count);
        // A piece sets pixels at most two beyond its ends (a corner put back
        // and a turn drawn again), so a polyline well inside the clip needs no
        // test per pixel.
        constexpr int kReach = 2;
        m_unchecked = left - kReach >= m_clip.left && right + kReach < m_clip.right &&
                      top - kReach >= m_clip.top && bottom + kReach < m_clip.bottom;
        m_last = kNoPixel;
        m_dir = noDirection;
        // A closed outline starts as if coming from its last piece.
        if (points[0] == points[count - 1])
            Trail(points[count - 2].x, points[count - 2].y, points[0].x, points[0].y);
        for (int i = 1; i < count; ++i)
            StrokeWhole(points[i - 1], points[i]);
        m_unchecked = false;
        return true;
    }

private:
    bool PolylineOffImage(const POINT* points, int count) {
        if (PainterCorners(points, count))
            return false;
        m_unchecked = false;
        m_last = kNoPixel;
        m_dir = noDirection;
        if (points[0] == points[count - 1])
            Trail(points[count - 2].x, points[count - 2].y, points[0].x, points[0].y);
        for (int i = 1; i < count; ++i) {
            const POINT& a = points[i - 1];
            const POINT& b = points[i];
            if (Inside(a) && Inside(b))
                StrokeWhole(a, b);
            else
                Stroke(a.x, a.y, b.x, b.y);
        }
        return true;
    }

    static bool Steep(const POINT& a, const POINT& b) {
        return std::abs(b.x - a.x) < std::abs(b.y - a.y);
    }
    // Along the major axis: +1 or -1, 0 for no piece at all.
    static int Heading(const POINT& a, const POINT& b) {
        const int d = Steep(a, b) ? b.y - a.y : b.x - a.x;
        return (d > 0) - (d < 0);
    }
    // Where the painter's corner handling next to cut pieces is not
    // followed: a steep turn beyond the left or right cut, and any turn back
    // onto the same axis or piece without length.
    bool PainterCorners(const POINT* points, int count) const {
        const bool closed = points[0] == points[count - 1];
        for (int i = closed ? 0 : 1; i < count - 1; ++i) {
            const POINT& corner = points[i];
            const POINT& before = i > 0 ? points[i - 1] : points[count - 2];
            const POINT& after = points[i + 1];
            const bool steepIn = Steep(before, corner), steepOut = Steep(corner, after);
            const int headingIn = Heading(before, corner), headingOut = Heading(corner, after);
            if (headingIn == 0 || headingOut == 0)
                return true;
            if (steepIn == steepOut && headingIn != headingOut)
                return true;
            if ((corner.x < m_xMin || corner.x > m_xMax) && steepIn && steepOut)
                return true;
        }
        return false;
    }

    bool Inside(const POINT& p) const {
        return p.x >= m_xMin && p.x <= m_xMax && p.y >= m_yMin && p.y <= m_yMax;
    }

    enum Direction {
        noDirection = 0,
        topToBottom = 0x1,
        bottomToTop = 0x2,
        leftToRight = 0x4,
        rightToLeft = 0x8,
        verticalMask = 0x3,
        horizontalMask = 0xC
    };
    enum { capBegin = 1, capEnd = 2 };
    struct Pixel {
        int x, y;
        bool operator==(const Pixel&) const = default;
    };
    static constexpr Pixel kNoPixel{INT_MIN, INT_MIN};

    static int Fixed26(double v) { return static_cast<int>(v * 64.0); }
    // a * 65536 / b truncated, for 0 < b and |a| <= b. Pieces between whole
    // pixels up to 16 long (most of a tessellated curve) multiply by a
    // reciprocal instead: with |a| * 65536 below 2^26 the product stays within
    // 2^-18 of the quotient, closer than its distance 1/b to the next whole
    // number. Otherwise both are below 2^31, so the quotient in double is just
    // as safe.
    static int Fixed16Div(int a, int b) {
        const unsigned magnitude = static_cast<unsigned>(std::abs(a));
        if ((b & 63) == 0 && b <= 64 * kShortRun) {
            const std::uint64_t n = static_cast<std::uint64_t>(magnitude) << 16;
            const int q = static_cast<int>((n * kReciprocal[b >> 6]) >> 44);
            return a < 0 ? -q : q;
        }
        return static_cast<int>(static_cast<double>(a) * 65536.0 / b);
    }
    static constexpr int kShortRun = 16;
    // floor(2^44 / (64 k)) + 1
    static constexpr std::array<std::uint64_t, kShortRun + 1> kReciprocal = [] {
        std::array<std::uint64_t, kShortRun + 1> r{};
        for (int k = 1; k <= kShortRun; ++k)
            r[k] = (std::uint64_t{1} << 44) / (64u * k) + 1;
        return r;
    }();
    static int SwapCaps(int caps) { return ((caps & capBegin) << 1) | ((caps & capEnd) >> 1); }

    void Plot(int x, int y) {
        if (x >= m_clip.left && x < m_clip.right && y >= m_clip.top && y < m_clip.bottom)
            m_bitmap.Row32(y)[x] = m_pixel;
    }

    // count pixels from u along the major axis, the other coordinate v >> 16.
    [[gnu::always_inline]] void Run(bool steep, int u, int count, int v, int inc) {
        if (!m_unchecked && !RunInside(steep, u, count, v, inc)) {
            for (int i = 0; i < count; ++i, ++u, v += inc) {
                if (steep)
                    Plot(v >> 16, u);
                else
                    Plot(u, v >> 16);
            }
            return;
        }
        const std::uint32_t pixel = m_pixel;
        const std::ptrdiff_t stride = m_stride;
        if (steep) {
            std::uint32_t* row = m_bits + u * stride;
            for (int i = 0; i < count; ++i, row += stride, v += inc)
                row[v >> 16] = pixel;
        } else {
            std::uint32_t* column = m_bits + u;
            for (int i = 0; i < count; ++i, ++column, v += inc)
                column[static_cast<std::ptrdiff_t>(v >> 16) * stride] = pixel;
        }
    }

    bool RunInside(bool steep, int u, int count, int v, int inc) const {
        // v moves one way only, so the ends bound the run.
        const int a = v >> 16, b = (v + (count - 1) * inc) >> 16;
        const int lo = std::min(a, b), hi = std::max(a, b);
        const int uLimitLow = steep ? m_clip.top : m_clip.left;
        const int uLimitHigh = steep ? m_clip.bottom : m_clip.right;
        const int vLimitLow = steep ? m_clip.left : m_clip.top;
        const int vLimitHigh = steep ? m_clip.right : m_clip.bottom;
        return u >= uLimitLow && u + count <= uLimitHigh && lo >= vLimitLow && hi < vLimitHigh;
    }

    // True when nothing of the piece is left; a cut end forgets the last pixel.
    inline bool Cut(double& x1, double& y1, double& x2, double& y2) {
        if (x1 < m_xMin) {
            if (x2 <= m_xMin)
                return Gone();
            y1 += (y2 - y1) / (x2 - x1) * (m_xMin - x1);
            x1 = m_xMin;
        } else if (x1 > m_xMax) {
            if (x2 >= m_xMax)
                return Gone();
            y1 += (y2 - y1) / (x2 - x1) * (m_xMax - x1);
            x1 = m_xMax;
        }
        if (x2 < m_xMin) {
            m_last.x = INT_MIN;
            y2 += (y2 - y1) / (x2 - x1) * (m_xMin - x2);
            x2 = m_xMin;
        } else if (x2 > m_xMax) {
            m_last.x = INT_MIN;
            y2 += (y2 - y1) / (x2 - x1) * (m_xMax - x2);
            x2 = m_xMax;
        }
        if (y1 < m_yMin) {
            if (y2 <= m_yMin)
                return Gone();
            x1 += (x2 - x1) / (y2 - y1) * (m_yMin - y1);
            y1 = m_yMin;
        } else if (y1 > m_yMax) {
            if (y2 >= m_yMax)
                return Gone();
            x1 += (x2 - x1) / (y2 - y1) * (m_yMax - y1);
            y1 = m_yMax;
        }
        if (y2 < m_yMin) {
            m_last.x = INT_MIN;
            x2 += (x2 - x1) / (y2 - y1) * (m_yMin - y2);
            y2 = m_yMin;
        } else if (y2 > m_yMax) {
            m_last.x = INT_MIN;
            x2 += (x2 - x1) / (y2 - y1) * (m_yMax - y2);
            y2 = m_yMax;
        }
        return false;
    }
    bool Gone() {
        m_last.x = INT_MIN;
        return true;
    }

    // Only the direction and last pixel of a piece, as Stroke would leave them.
    void Trail(double rx1, double ry1, double rx2, double ry2) {
        m_last = kNoPixel;
        if (Cut(rx1, ry1, rx2, ry2))
            return;
        int x1 = Fixed26(rx1), y1 = Fixed26(ry1), x2 = Fixed26(rx2), y2 = Fixed26(ry2);
        const bool steep = std::abs(x2 - x1) < std::abs(y2 - y1);
        if (!steep && x1 == x2)
            return;
        // Along the major axis u, across it v.
        int u1 = steep ? y1 : x1, v1 = steep ? x1 : y1, u2 = steep ? y2 : x2, v2 = steep ? x2 : y2;
        const bool swapped = u1 > u2;
        if (swapped) {
            std::swap(u1, u2);
            std::swap(v1, v2);
        }
        const int inc = Fixed16Div(v2 - v1, u2 - u1);
        int v = v1 * 1024;
        const int u = (u1 + 32) >> 6, us = (u2 + 32) >> 6;
        if (u == us)
            return;
        v += (u * 64 + (inc > 0 ? 32 : 0) - u1) * inc >> 6;
        if (swapped) {
            m_last = steep ? Pixel{v >> 16, u} : Pixel{u, v >> 16};
            m_dir = steep ? bottomToTop : rightToLeft;
        } else {
            const int vl = (v + (us - u - 1) * inc) >> 16;
            m_last = steep ? Pixel{vl, us - 1} : Pixel{us - 1, vl};
            m_dir = steep ? topToBottom : leftToRight;
        }
        m_lastAxisAligned = std::abs(inc) < (1 << 14);
    }

    void Stroke(double rx1, double ry1, double rx2, double ry2) {
        if (Cut(rx1, ry1, rx2, ry2))
            return;
        Stroke26(Fixed26(rx1), Fixed26(ry1), Fixed26(rx2), Fixed26(ry2));
    }

    // Whole pixels inside the cut: nothing to cut, exact in 26.6.
    void Stroke(const POINT& a, const POINT& b) {
        Stroke26(a.x * 64, a.y * 64, b.x * 64, b.y * 64);
    }

    // Stroke26 for whole-pixel ends: the start needs no rounding, so the
    // first pixel and the step across follow directly. A turn back onto the
    // same axis is left to Stroke26.
    void StrokeWhole(const POINT& a, const POINT& b) {
        const int dx = b.x - a.x, dy = b.y - a.y;
        // One body per octant pair, so the axis and order are known constants.
        if (std::abs(dx) < std::abs(dy)) {
            if (dy < 0)
                StrokeWholeIn<true, true>(a, b);
            else
                StrokeWholeIn<true, false>(a, b);
        } else if (dx < 0) {
            StrokeWholeIn<false, true>(a, b);
        } else if (dx > 0) {
            StrokeWholeIn<false, false>(a, b);
        }
    }

    template <bool steep, bool swapped>
    [[gnu::always_inline]] void StrokeWholeIn(const POINT& a, const POINT& b) {
        constexpr Direction dir =
            steep ? (swapped ? bottomToTop : topToBottom) : (swapped ? rightToLeft : leftToRight);
        constexpr int turnBack = dir ^ (steep ? verticalMask : horizontalMask);
        if (m_dir == turnBack) {
            Stroke26(a.x * 64, a.y * 64, b.x * 64, b.y * 64);
            return;
        }
        const POINT& lo = swapped ? b : a;
        const POINT& hi = swapped ? a : b;
        const int u1 = steep ? lo.y : lo.x, v1 = steep ? lo.x : lo.y, u2 = steep ? hi.y : hi.x,
                  v2 = steep ? hi.x : hi.y;
        const int inc = Fixed16Div((v2 - v1) * 64, (u2 - u1) * 64);
        int v = v1 * 65536 + (inc > 0 ? (32 * inc) >> 6 : 0);
        int u = u1, us = u2;
        Pixel first = steep ? Pixel{v >> 16, u} : Pixel{u, v >> 16};
        const int vl = (v + (us - u - 1) * inc) >> 16;
        Pixel last = steep ? Pixel{vl, us - 1} : Pixel{us - 1, vl};
        if (swapped)
            std::swap(first, last);
        JoinAndRun(steep, swapped, dir, first, u, us, v, inc);
        m_last = last;
    }

    // Joins a piece to the one before it, then sets its pixels: a corner
    // pixel already set is not set again, and a gap at a turn is filled.
    [[gnu::always_inline]] void JoinAndRun(bool steep, bool swapped, Direction dir,
                                           const Pixel& first, int u, int us, int v, int inc) {
        const bool axisAligned = std::abs(inc) < (1 << 14);
        if (m_last.x > INT_MIN) {
            if (first == m_last) {
                if (swapped) {
                    --us;
                } else {
                    ++u;
                    v += inc;
                }
            } else if (m_dir != dir &&
                       ((axisAligned && m_lastAxisAligned && m_last.x != first.x &&
                         m_last.y != first.y) ||
                        std::abs(m_last.x - first.x) > 1 || std::abs(m_last.y - first.y) > 1)) {
                if (swapped) {
                    ++us;
                } else {
                    --u;
                    v -= inc;
                }
            }
        }
        m_dir = dir;
        m_lastAxisAligned = axisAligned;
        // At least one pixel, even when dropping the corner left none.
        Run(steep, u, std::max(1, us - u), v, inc);
    }

    // A piece in 26.6 fixed point, already cut.
    void Stroke26(int x1, int y1, int x2, int y2) {
        const bool steep = std::abs(x2 - x1) < std::abs(y2 - y1);
        if (!steep && x1 == x2)
            return;
        Pixel last = m_last;
        int u1 = steep ? y1 : x1, v1 = steep ? x1 : y1, u2 = steep ? y2 : x2, v2 = steep ? x2 : y2;
        int caps = 0;
        const bool swapped = u1 > u2;
        Direction dir = steep ? topToBottom : leftToRight;
        if (swapped) {
            std::swap(u1, u2);
            std::swap(v1, v2);
            caps = SwapCaps(caps);
            dir = steep ? bottomToTop : rightToLeft;
        }
        const int inc = Fixed16Div(v2 - v1, u2 - u1);
        int v = v1 * 1024;
        // Turning back on the same axis draws the corner again.
        if ((m_dir ^ (steep ? verticalMask : horizontalMask)) == dir)
            caps |= swapped ? capEnd : capBegin;
        if (caps & capBegin) {
            u1 -= 32;
            v -= inc >> 1;
        }
        if (caps & capEnd)
            u2 += 32;
        int u = (u1 + 32) >> 6, us = (u2 + 32) >> 6;
        if (u != us) {
            v += (u * 64 + (inc > 0 ? 32 : 0) - u1) * inc >> 6;
            Pixel first = steep ? Pixel{v >> 16, u} : Pixel{u, v >> 16};
            const int vl = (v + (us - u - 1) * inc) >> 16;
            last = steep ? Pixel{vl, us - 1} : Pixel{us - 1, vl};
            if (swapped)
                std::swap(first, last);
            JoinAndRun(steep, swapped, dir, first, u, us, v, inc);
        }
        m_last = last;
    }

    CBitmap& m_bitmap;
    std::uint32_t* m_bits; // the top row; rows follow m_stride pixels apart
    std::ptrdiff_t m_stride;
    RECT m_clip;
    std::uint32_t m_pixel;
    double m_xMin, m_xMax, m_yMin, m_yMax;
    Pixel m_last = kNoPixel;
    Direction m_dir = noDirection;
    bool m_lastAxisAligned = false;
    bool m_unchecked = false; // every pixel known to lie inside the clip
};

// Null pens draw nothing, so two of them match whatever their colours.
bool SamePen(const CPen& a, const CPen& b) {
    return a.null == b.null && (a.null || a.color == b.color);
}

// Patterns are compared by their rows alone; the text and background colours they are drawn with
// are not part of the brush, so Painter checks those itself.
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

// The record in m_applied has to go with the painter: a new one starts with Qt's defaults, and a
// stale record would make Painter skip settings it still needs.
void CImageDC::EndPainter() {
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    m_applied = Applied();
}

// Returns the open painter, starting one if needed, and passes on just the settings that differ
// from m_applied. CanPaint must have returned true first, since it makes m_image fit the bitmap.
QPainter& CImageDC::Painter(bool withBrush) {
    if (!m_painter) {
        // Qt detaches a shared QImage when painting begins, so a copy of m_image kept elsewhere
        // would send the drawing into separate memory instead of the bitmap.
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_applied = Applied();
    }
    QPainter& painter = *m_painter;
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
    // Modes other than XOR are drawn as plain copying.
    const int rop = m_rop == R2_XORPEN ? R2_XORPEN : R2_COPYPEN;
    if (!m_applied.valid || m_applied.rop != rop) {
        painter.setCompositionMode(rop == R2_XORPEN ? QPainter::RasterOp_SourceXorDestination
                                                    : QPainter::CompositionMode_SourceOver);
        m_applied.rop = rop;
    }
    m_applied.valid = true;
    // The brush has a valid flag of its own because line calls leave it unset. A pattern is also
    // rebuilt when the text or background colour changes, as both are baked into its tile.
    if (withBrush) {
        const bool pattern = m_brush.kind == CBrush::pattern;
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

// Like the other setters, this stores the value and hands back the previous one for the caller to
// restore; an open painter learns of the change at the next Painter call.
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

// A null rect lifts the clip; m_clip then keeps its old value, which has no effect while m_clipped
// is false.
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
    // The painter is open on m_image, so it must end before that image is replaced.
    EndPainter();
    CBitmap* old = m_bitmap;
    m_bitmap = bitmap;
    m_image = bitmap ? BitmapImage(*bitmap) : QImage();
    m_imageBits = bitmap ? bitmap->Bits() : nullptr;
    m_imageWidth = bitmap ? bitmap->Width() : 0;
    m_imageHeight = bitmap ? bitmap->Height() : 0;
    return old;
}

bool CImageDC::CanPaint() {
    if (!m_bitmap || m_bitmap->IsEmpty() || m_bitmap->IsMonochrome()) {
        EndPainter();
        return false;
    }
    // The bitmap may have been made anew since it was selected.
    if (m_imageBits != m_bitmap->Bits() || m_imageWidth != m_bitmap->Width() ||
        m_imageHeight != m_bitmap->Height()) {
        EndPainter();
        m_image = BitmapImage(*m_bitmap);
        m_imageBits = m_bitmap->Bits();
        m_imageWidth = m_bitmap->Width();
        m_imageHeight = m_bitmap->Height();
    }
    return true;
}

// Sets up a short-lived painter for the XOR layer or for text. It leaves the composition mode
// alone, so those painters copy even when m_rop is XOR.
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

// Cuts a rectangle to the bitmap and the clip. On a 100 by 50 bitmap without a clip, {-5, 10, 30,
// 60} becomes {0, 10, 30, 50}. If nothing is left, the sides may come out crossed, so callers must
// allow for that.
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

// Fill and outline may overlap on the layer, yet each covered pixel is XORed into the target once:
// 0x112233 under 0xFF0000 becomes 0xEE2233, and a second pass brings 0x112233 back. The bounds
// must enclose the whole shape, since whatever lies beyond them is lost.
template <class Shape> void CImageDC::XorThroughLayer(const RECT& bounds, Shape&& shape) {
    const RECT r = VisibleBounds(bounds);
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    QImage layer(r.right - r.left, r.bottom - r.top, QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        // This comes before Prepare because Qt reads a clip rectangle in the coordinates in force
        // when it is set.
        painter.translate(-r.left, -r.top); // keeps the pattern on the target's grid
        Prepare(painter, true, true);
        shape(painter);
    }
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        std::uint32_t* dst = m_bitmap->Row32(r.top + y) + r.left;
        // Without antialiasing a touched pixel is fully opaque and the rest stay transparent; the
        // mask leaves the target's top byte as it was.
        for (int x = 0; x < layer.width(); ++x)
            if (qAlpha(src[x]) == 255)
                dst[x] ^= src[x] & 0xFFFFFFu;
    }
}

bool CImageDC::DirectLines() const {
    // XOR lines stay with the painter: a pixel set twice there must cancel.
    return m_directLines && m_rop != R2_XORPEN;
}

// The thin-line writer bypasses QPainter's clipping, so it is handed these limits.
RECT CImageDC::PixelClip() const {
    return VisibleBounds(RECT{0, 0, m_bitmap->Width(), m_bitmap->Height()});
}

void CImageDC::LineTo(int x, int y) {
    const POINT from = m_position;
    m_position = POINT{x, y};
    if (!CanPaint() || m_pen.null)
        return;
    if (DirectLines()) {
        CThinLines(*m_bitmap, PixelClip(), CBitmap::ToPixel(m_pen.color)).Line(from, m_position);
        return;
    }
    Painter(false).drawLine(from.x, from.y, x, y);
}

void CImageDC::Polyline(const POINT* points, int count) {
    if (!CanPaint() || m_pen.null || count < 2)
        return;
    if (DirectLines() &&
        CThinLines(*m_bitmap, PixelClip(), CBitmap::ToPixel(m_pen.color)).Polyline(points, count))
        return;
    m_polygon.resize(count);
    for (int i = 0; i < count; ++i)
        m_polygon.setPoint(i, points[i].x, points[i].y);
    Painter(false).drawPolyline(m_polygon);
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
    Painter(true).drawPolygon(polygon);
}

// Qt's outline adds the one-pixel pen to the box, hence the extra 1 taken off: from 0 to 10 the
// box is 9 wide and the outlined ellipse covers pixels 0 to 9. A side under 2 would leave an empty
// box.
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
    Painter(true).drawEllipse(box);
}

// Sets pixels directly in either bitmap format, whatever the drawing mode, pen or brush, so it
// does not need CanPaint, which refuses monochrome bitmaps.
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
    EndPainter(); // text sets its own font and pen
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
    // Qt expects the baseline here, while y is the top of the text: with an ascent of 11, a y of
    // 20 puts the baseline at 31.
    painter.drawText(x, y + metrics.ascent(), s);
}
