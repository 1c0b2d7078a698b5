#include "drawing/render/RenderContext.h"

#include "drawing/document/DrawingSettings.h"
#include "drawing/tables/Linetype.h"
#include "gdi/ArcWalk.h"
#include "gdi/DC.h"
#include "geometry/Geometry.h"
#include "geometry/Visibility.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

const std::uint8_t kSelectionPattern[8] = {0x55, 0xEE, 0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB};

void CRenderContext::Init(CDC* dc_, const RECT& client, CDrawingSettings* settings_,
                          AbortCallback callback, void* data) {
    settings = settings_;
    dc = dc_;
    abortCallback = callback;
    callbackData = data;
    currentInsert = nullptr;
    backgroundColor = 0;
    frameColor = 0x101010;
    drawLinetype = nullptr;
    penWidthPixels = 1;
    m_sink = &m_screen;

    // The drawing area, the scale and the origin: the view's own mapping.
    SetWindow(client, settings->viewOrigin, settings->viewSize);

    if (dc)
        dc->SetBkMode(TRANSPARENT);

    POINT lowerLeft =
        WorldToScreen(CPoint2D(std::max(settings->viewOrigin.x, settings->limitsMin.x),
                               std::max(settings->viewOrigin.y, settings->limitsMin.y)));
    POINT upperRight = WorldToScreen(settings->limitsMax);
    limitsRect.left = lowerLeft.x;
    limitsRect.bottom = lowerLeft.y;
    limitsRect.right = std::min(upperRight.x, areaRight);
    limitsRect.top = std::max(upperRight.y, areaTop);
    limitsRect.right += 1;
    limitsRect.bottom += 1;
    clipRect = limitsRect;

    if (dc)
        dc->SelectClipRect(&clipRect);
    ropMode = R2_COPYPEN;

    // Selection dashes stay about 2.83 pixels long at any zoom.
    const double scale = settings->linetypeScale != 0 ? settings->linetypeScale : 1.0;
    const double dash = 2.8284271247462 * unitsPerPixel / scale;
    m_selectionLinetype.elements.clear();
    m_selectionLinetype.maxGap = 0;
    m_selectionLinetype.AddElement(dash);
    m_selectionLinetype.AddElement(-dash);
}

void CRenderContext::InitPage(CVectorSurface* page, double pageWidthMm, double pageHeightMm,
                              const CPoint2D& worldOrigin, double worldPerMm,
                              CDrawingSettings* settings_, bool monochrome) {
    settings = settings_;
    dc = nullptr;
    m_page.Start(page, pageHeightMm, worldOrigin, worldPerMm, monochrome);
    m_sink = &m_page;
    currentInsert = nullptr;
    backgroundColor = 0xFFFFFF;
    drawLinetype = nullptr;
    penWidthPixels = 1;
    ropMode = R2_COPYPEN;
    areaLeft = 0;
    areaTop = 0;
    areaRight = ToDevice(std::ceil(pageWidthMm * kPageDotsPerMm));
    areaBottom = ToDevice(std::ceil(pageHeightMm * kPageDotsPerMm));
    unitsPerPixel = (worldPerMm > 0 ? worldPerMm : 1.0) / kPageDotsPerMm;
    // The pixel mapping only bounds the dash walks; the page sink maps exactly.
    origin = worldOrigin;
    limitsRect = RECT{areaLeft, areaTop, areaRight, areaBottom};
    clipRect = limitsRect;
}

void CRenderContext::ClipToWorkingArea(const CBox2D& area) {
    clipRect = limitsRect;
    if (area.IsEmpty() || !settings)
        return;
    const CBox2D sheet(settings->limitsMin, settings->limitsMax);
    if (area.minX < sheet.minX)
        clipRect.left = areaLeft;
    if (area.maxX > sheet.maxX)
        clipRect.right = areaRight + 1;
    if (area.maxY > sheet.maxY)
        clipRect.top = areaTop;
    if (area.minY < sheet.minY)
        clipRect.bottom = areaBottom + 1;
    if (dc)
        dc->SelectClipRect(&clipRect);
}

void CRenderContext::DrawBackground() {
    dc->SelectClipRect(nullptr);
    // The frame colour goes only where the sheet does not cover the area:
    // filling all of it first would write a zoomed-in view twice over.
    const RECT area{areaLeft - 1, areaTop - 1, areaRight + 1, areaBottom + 1};
    const RECT sheet{std::max(area.left, limitsRect.left), std::max(area.top, limitsRect.top),
                     std::min(area.right, limitsRect.right),
                     std::min(area.bottom, limitsRect.bottom)};
    if (sheet.left < sheet.right && sheet.top < sheet.bottom) {
        dc->FillSolidRect(RECT{area.left, area.top, area.right, sheet.top}, frameColor);
        dc->FillSolidRect(RECT{area.left, sheet.bottom, area.right, area.bottom}, frameColor);
        dc->FillSolidRect(RECT{area.left, sheet.top, sheet.left, sheet.bottom}, frameColor);
        dc->FillSolidRect(RECT{sheet.right, sheet.top, area.right, sheet.bottom}, frameColor);
    } else {
        dc->FillSolidRect(area, frameColor);
    }
    dc->FillSolidRect(limitsRect, backgroundColor);
    // One-pixel frame around the drawing area.
    const int left = areaLeft - 1, top = areaTop - 1;
    const int right = left + (areaRight - areaLeft + 3), bottom = top + (areaBottom - areaTop + 3);
    dc->FillSolidRect(RECT{left, top, right, top + 1}, frameColor);
    dc->FillSolidRect(RECT{left, bottom - 1, right, bottom}, frameColor);
    dc->FillSolidRect(RECT{left, top, left + 1, bottom}, frameColor);
    dc->FillSolidRect(RECT{right - 1, top, right, bottom}, frameColor);
    dc->SelectClipRect(&clipRect);
}

void CRenderContext::WorldToScreenMany(const CPoint2D* world, POINT* screen, int count) const {
    for (int i = 0; i < count; ++i)
        screen[i] = WorldToScreen(world[i]);
}

namespace {
// Screen offsets are rounded half away from zero so that a stroke keeps its
// symmetry about the centre line in every direction. Beyond a quarter of
// int's range they are cut, so that a point the mapping keeps within half of
// it still has room for them; what is not a number offsets nothing.
int RoundAway(double v) {
    constexpr double kLimit = static_cast<double>(std::numeric_limits<int>::max() / 4);
    if (!(std::fabs(v) < kLimit))
        return std::isnan(v) ? 0 : static_cast<int>(std::copysign(kLimit, v));
    return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5);
}

// The offset of a pen's edge from the centre line along one axis, half the
// pen times dir: through world units as it always was, or straight from the
// pen where a pixel is so large that the half width in world units overflows.
int PenOffset(int penWidthPixels, double unitsPerPixel, double dir) {
    const double hw = penWidthPixels * unitsPerPixel / 2.0;
    return RoundAway(std::isfinite(hw) ? hw * dir / unitsPerPixel : penWidthPixels * dir / 2.0);
}

// Appends a point unless it repeats the last one kept.
void Keep(std::vector<POINT>& out, const POINT& p) {
    if (out.empty() || !(out.back() == p))
        out.push_back(p);
}

// A single pixel still has to show as a mark.
void WidenLonePoint(std::vector<POINT>& out) {
    if (out.size() == 1)
        out.push_back(POINT{out[0].x + 1, out[0].y});
}

CPoint2D RotateAbout(const CPoint2D& center, double c, double s, double x, double y) {
    const double dx = x - center.x, dy = y - center.y;
    return CPoint2D(center.x + dx * c - dy * s, center.y + dx * s + dy * c);
}

} // namespace

bool CRenderContext::ThickSegment(const CPoint2D& start, double cosA, double sinA, double length,
                                  POINT quad[4]) const {
    const CPoint2D end(start.x + length * cosA, start.y + length * sinA);
    if (penWidthPixels <= 1) {
        quad[0] = WorldToScreen(start);
        quad[1] = WorldToScreen(end);
        if (quad[0] == quad[1])
            quad[1].x += 1;
        return false;
    }
    const int dx = PenOffset(penWidthPixels, unitsPerPixel, cosA);
    const int dy = PenOffset(penWidthPixels, unitsPerPixel, sinA);
    const POINT s = WorldToScreen(start);
    quad[0] = POINT{s.x + dy, s.y + dx};
    quad[1] = POINT{s.x - dy, s.y - dx};
    if (length / unitsPerPixel < 1.0)
        return false; // shorter than a pixel: a line across the stroke
    const POINT e = WorldToScreen(end);
    quad[2] = POINT{e.x - dy, e.y - dx};
    quad[3] = POINT{e.x + dy, e.y + dx};
    return true;
}

bool CRenderContext::TaperedSegment(const CPoint2D& start, double cosA, double sinA, double length,
                                    double startWidth, double endWidth, POINT quad[4]) const {
    const CPoint2D end(start.x + length * cosA, start.y + length * sinA);
    if (startWidth / unitsPerPixel < 2.0 && endWidth / unitsPerPixel < 2.0) {
        quad[0] = WorldToScreen(start);
        quad[1] = WorldToScreen(end);
        if (quad[0] == quad[1])
            quad[1].x += 1;
        return false;
    }
    const double hs = startWidth / 2.0, he = endWidth / 2.0;
    const int sdx = RoundAway(hs * cosA / unitsPerPixel);
    const int sdy = RoundAway(hs * sinA / unitsPerPixel);
    const POINT s = WorldToScreen(start);
    quad[0] = POINT{s.x + sdy, s.y + sdx};
    quad[1] = POINT{s.x - sdy, s.y - sdx};
    if (length / unitsPerPixel < 1.0)
        return false;
    const int edx = RoundAway(he * cosA / unitsPerPixel);
    const int edy = RoundAway(he * sinA / unitsPerPixel);
    const POINT e = WorldToScreen(end);
    quad[2] = POINT{e.x - edy, e.y - edx};
    quad[3] = POINT{e.x + edy, e.y + edx};
    return true;
}

bool CRenderContext::TessellateArc(const CPoint2D& center, double radius, double startAngle,
                                   double endAngle, double rotation, double ratio,
                                   std::vector<POINT>& out) const {
    if (penWidthPixels < 2) {
        WalkThinArc(*this, center, radius, startAngle, endAngle, rotation, ratio, out);
        return false;
    }

    const CArcSteps steps = ArcStepsFor(radius, startAngle, endAngle, unitsPerPixel);
    const double rc = rotation == 0 ? 1.0 : std::cos(rotation);
    const double rs = rotation == 0 ? 0.0 : std::sin(rotation);
    auto onEllipse = [&](double t, double offset) {
        double x = center.x + radius * std::cos(t);
        double y = center.y + radius * ratio * std::sin(t);
        if (offset != 0) {
            // The tangent turned a quarter turn counter-clockwise points inwards.
            const double inward =
                std::atan2(ratio * std::sin(t + kHalfPi), std::cos(t + kHalfPi)) + kHalfPi;
            x += offset * std::cos(inward);
            y += offset * std::sin(inward);
        }
        return WorldToScreen(RotateAbout(center, rc, rs, x, y));
    };

    out.clear();
    const double hw = penWidthPixels * unitsPerPixel / 2.0;
    out.reserve(2 * (steps.count + 1));
    for (int i = 0; i <= steps.count; ++i)
        Keep(out, onEllipse(std::min(startAngle + i * steps.step, endAngle), hw));
    for (int i = 0; i <= steps.count; ++i)
        Keep(out, onEllipse(std::max(endAngle - i * steps.step, startAngle), -hw));
    WidenLonePoint(out);
    return out.size() > 2;
}

bool CRenderContext::TessellateWideArc(const CPoint2D& center, double radius, double startAngle,
                                       double endAngle, double rotation, double ratio,
                                       double startWidth, double endWidth,
                                       std::vector<POINT>& out) const {
    // Compared as doubles: a damaged width may be far outside int's range.
    if (startWidth / unitsPerPixel < 2 && endWidth / unitsPerPixel < 2)
        return TessellateArc(center, radius, startAngle, endAngle, rotation, ratio, out);

    out.clear();
    const CArcSteps steps = ArcStepsFor(radius, startAngle, endAngle, unitsPerPixel);
    const double rc = std::cos(rotation), rs = std::sin(rotation);
    auto at = [&](int i, double r) {
        const double t = startAngle + i * steps.step;
        return WorldToScreen(RotateAbout(center, rc, rs, center.x + r * std::cos(t),
                                         center.y + r * ratio * std::sin(t)));
    };
    auto halfWidth = [&](int i) {
        return (startWidth + (endWidth - startWidth) * i / steps.count) / 2.0;
    };
    out.reserve(2 * (steps.count + 1));
    for (int i = 0; i <= steps.count; ++i)
        Keep(out, at(i, radius + halfWidth(i)));
    for (int i = steps.count; i >= 0; --i)
        Keep(out, at(i, std::max(0.0, radius - halfWidth(i))));
    return true;
}
