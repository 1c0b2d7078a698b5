/*
 * Sets up one drawing pass and maps between world units and pixels. Init takes the drawing area
 * from the client rectangle, derives one scale for both axes from the settings' view window, clips
 * the surface to the visible part of the limits and refills the selection linetype. Both the
 * background and the point mapping rely on those values, so Init has to run first, and again after
 * a zoom, a scroll or a resize.
 */
#include "display/render/RenderContext.h"

#include "document/DrawingSettings.h"
#include "platform/gdi/DC.h"
#include "tables/Linetype.h"

#include <algorithm>
#include <cmath>
#include <limits>

const std::uint8_t kSelectionPattern[8] = {0x55, 0xEE, 0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB};

namespace {
// Device coordinates far outside any window still have to be representable.
int ToDevice(double v) {
    constexpr double kLimit = static_cast<double>(std::numeric_limits<int>::max() / 2);
    // The negated test also catches NaN, which fails every comparison and would be undefined to
    // cast to int.
    if (!(v > -kLimit))
        return static_cast<int>(-kLimit);
    if (v > kLimit)
        return static_cast<int>(kLimit);
    return static_cast<int>(v); // truncation toward zero
}
// Added before ToDevice truncates, this rounds to the nearest pixel: 2.6 becomes 3.1 and then 3,
// and -2.6 becomes -3.1 and then -3.
double HalfAway(double d) {
    return d >= 0 ? 0.5 : -0.5;
}
} // namespace

void CRenderContext::Init(CDC* dc_, const RECT& client, CDrawingSettings* settings_,
                          AbortCallback callback, void* data) {
    areaLeft = client.left;
    areaTop = client.top;
    areaRight = client.right;
    areaBottom = client.bottom;
    origin = CPoint2D(0, 0);
    settings = settings_;
    dc = dc_;
    abortCallback = callback;
    callbackData = data;
    currentInsert = nullptr;
    backgroundColor = 0;
    frameColor = 0x101010;
    drawLinetype = nullptr;
    penWidthPixels = 1;

    areaTop += 1;
    areaBottom -= 2;
    areaLeft += 1;
    areaRight -= 2;

    // A window too small to hold a drawing area still maps without dividing by 0.
    const double width = std::max(1, areaRight - areaLeft);
    const double height = std::max(1, areaBottom - areaTop);
    // The larger ratio wins so the whole view window fits: 200 by 100 units in 100 by 100 pixels
    // gives max(2, 1) = 2 units per pixel.
    unitsPerPixelX = unitsPerPixelY =
        std::max(settings->viewSize.x / width, settings->viewSize.y / height);
    if (!(unitsPerPixelX > 0)) // an empty view window
        unitsPerPixelX = unitsPerPixelY = 1.0;

    if (dc)
        dc->SetBkMode(TRANSPARENT);
    // Must be set before the WorldToScreen calls below, which subtract it.
    origin = settings->viewOrigin;

    POINT lowerLeft =
        WorldToScreen(CPoint2D(std::max(settings->viewOrigin.x, settings->limitsMin.x),
                               std::max(settings->viewOrigin.y, settings->limitsMin.y)));
    POINT upperRight = WorldToScreen(settings->limitsMax);
    limitsRect.left = lowerLeft.x;
    limitsRect.bottom = lowerLeft.y;
    limitsRect.right = std::min(upperRight.x, areaRight);
    limitsRect.top = std::max(upperRight.y, areaTop);
    // The right and bottom edges of a RECT are exclusive, so one more pixel keeps the limits' own
    // edge visible.
    limitsRect.right += 1;
    limitsRect.bottom += 1;

    if (dc)
        dc->SelectClipRect(&limitsRect);
    ropMode = R2_COPYPEN;

    // Selection dashes stay about 2.83 pixels long at any zoom.
    const double scale = settings->linetypeScale != 0 ? settings->linetypeScale : 1.0;
    const double dash = 2.8284271247462 * unitsPerPixelX / scale;
    CLinetype* selected = LinetypeSelected();
    // The same linetype object is refilled on each Init, so old elements have to go first or the
    // pattern would keep growing.
    selected->elements.clear();
    selected->maxGap = 0;
    selected->AddElement(dash);
    selected->AddElement(-dash);
}

void CRenderContext::DrawBackground() {
    // Init clipped to the limits, which would cut off the frame; the clip returns at the end for
    // the entities.
    dc->SelectClipRect(nullptr);
    dc->FillSolidRect(RECT{areaLeft - 1, areaTop - 1, areaRight + 1, areaBottom + 1}, frameColor);
    dc->FillSolidRect(limitsRect, backgroundColor);
    // One-pixel frame around the drawing area.
    const int left = areaLeft - 1, top = areaTop - 1;
    const int right = left + (areaRight - areaLeft + 3), bottom = top + (areaBottom - areaTop + 3);
    dc->FillSolidRect(RECT{left, top, right, top + 1}, frameColor);
    dc->FillSolidRect(RECT{left, bottom - 1, right, bottom}, frameColor);
    dc->FillSolidRect(RECT{left, top, left + 1, bottom}, frameColor);
    dc->FillSolidRect(RECT{right - 1, top, right, bottom}, frameColor);
    dc->SelectClipRect(&limitsRect);
}

POINT CRenderContext::WorldToScreen(const CPoint2D& w) const {
    const double dx = w.x - origin.x;
    const double dy = w.y - origin.y;
    return POINT{ToDevice(dx / unitsPerPixelX + areaLeft + HalfAway(dx)),
                 areaBottom - ToDevice(dy / unitsPerPixelY + HalfAway(dy))};
}

CPoint2D CRenderContext::ScreenToWorld(const POINT& p) const {
    return CPoint2D((p.x - areaLeft) * unitsPerPixelX + origin.x,
                    (areaBottom - p.y) * unitsPerPixelY + origin.y);
}

void CRenderContext::WorldToScreenMany(const CPoint2D* world, POINT* screen, int count) const {
    for (int i = 0; i < count; ++i)
        screen[i] = WorldToScreen(world[i]);
}
