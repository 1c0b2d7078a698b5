#pragma once

#include "gdi/GdiTypes.h"
#include "geometry/Box2D.h"
#include "geometry/Point2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The mapping between world coordinates (y up) and device pixels (y down)
// that the view and every render context share: the drawing area (the client
// rectangle inset by 1 pixel at left and top and 2 at right and bottom, where
// the frame goes), one scale for both axes so that pixels are square and the
// whole view size fits, and the world point at the area's lower-left corner.
struct CViewMapping {
    CViewMapping() = default;
    CViewMapping(const RECT& client, const CPoint2D& viewOrigin, const CPoint2D& viewSize) {
        SetWindow(client, viewOrigin, viewSize);
    }

    void SetWindow(const RECT& client, const CPoint2D& viewOrigin, const CPoint2D& viewSize) {
        areaLeft = client.left + 1;
        areaTop = client.top + 1;
        areaRight = client.right - 2;
        areaBottom = client.bottom - 2;
        // A window too small to hold a drawing area still maps without dividing by 0.
        const double width = std::max(1, areaRight - areaLeft);
        const double height = std::max(1, areaBottom - areaTop);
        unitsPerPixel = std::max(viewSize.x / width, viewSize.y / height);
        if (!(unitsPerPixel > 0)) // an empty view window
            unitsPerPixel = 1.0;
        origin = viewOrigin;
    }

    // Rounding goes by the sign of the world offset, not of the sum: half a
    // pixel either side of the origin rounds away from it. Division by the
    // scale, not multiplication by its inverse.
    POINT WorldToScreen(const CPoint2D& w) const { return WorldToScreen(w.x, w.y); }
    POINT WorldToScreen(double x, double y) const {
        const double dx = x - origin.x;
        const double dy = y - origin.y;
        return POINT{ToDevice(dx / unitsPerPixel + areaLeft + HalfAway(dx)),
                     areaBottom - ToDevice(dy / unitsPerPixel + HalfAway(dy))};
    }
    // The same for points known to map well inside the device range (see
    // MapsNear), where the conversion is plain truncation.
    POINT WorldToScreenNear(double x, double y) const {
        const double dx = x - origin.x;
        const double dy = y - origin.y;
        return POINT{static_cast<int>(dx / unitsPerPixel + areaLeft + HalfAway(dx)),
                     areaBottom - static_cast<int>(dy / unitsPerPixel + HalfAway(dy))};
    }
    CPoint2D ScreenToWorld(const POINT& p) const {
        return CPoint2D((p.x - areaLeft) * unitsPerPixel + origin.x,
                        (areaBottom - p.y) * unitsPerPixel + origin.y);
    }
    // True when every point within reach (world units) of center maps to a
    // pixel far from the device limits.
    bool MapsNear(const CPoint2D& center, double reach) const {
        const double extent =
            std::fabs(center.x - origin.x) + std::fabs(center.y - origin.y) + reach;
        const double pixels =
            extent / unitsPerPixel + std::abs(areaLeft) + std::abs(areaBottom) + 2.0;
        return pixels < static_cast<double>(std::numeric_limits<int>::max() / 4);
    }
    // The world rectangle under the drawing area, pixel centres at its corners.
    CBox2D VisibleWorld() const {
        return CBox2D(ScreenToWorld(POINT{areaLeft, areaBottom}),
                      ScreenToWorld(POINT{areaRight, areaTop}));
    }

    // Device coordinates far outside any window still have to be representable.
    static int ToDevice(double v) {
        constexpr double kLimit = static_cast<double>(std::numeric_limits<int>::max() / 2);
        if (!(v > -kLimit))
            return static_cast<int>(-kLimit);
        if (v > kLimit)
            return static_cast<int>(kLimit);
        return static_cast<int>(v); // truncation toward zero
    }
    static double HalfAway(double d) { return d >= 0 ? 0.5 : -0.5; }

    int areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0;
    double unitsPerPixel = 1.0;
    CPoint2D origin;
};
