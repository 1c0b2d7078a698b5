/*
 * Steps through the world multiples of the spacing that lie in both the limits and the window,
 * maps each to a pixel and sets its bit in a buffer that becomes the bitmap.
 */
#include "display/DotGrid.h"

#include "drawing/document/DrawingSettings.h"
#include "drawing/render/RenderContext.h"
#include "gdi/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

int BuildDotGrid(const CRenderContext& rc, const CDrawingSettings& settings, const RECT& client,
                 CBitmap& grid) {
    // Emptied first, so that each early return leaves no old grid behind.
    grid.DeleteObject();
    const double s = settings.gridSpacing;
    // A negative spacing would never reach the far edge.
    if (!settings.gridOn || !(s > 0))
        return 0;
    const POINT a = rc.WorldToScreen(CPoint2D(0, 0));
    const POINT b = rc.WorldToScreen(CPoint2D(s, s));
    if (std::abs(b.x - a.x) <= 2 && std::abs(b.y - a.y) <= 2)
        return 0;

    const CPoint2D corner = rc.ScreenToWorld(POINT{rc.areaRight - rc.areaLeft + 2, 0});
    const double xMax = std::min(corner.x, settings.limitsMax.x);
    const double yMax = std::min(corner.y, settings.limitsMax.y);
    const double xMin = std::max(settings.viewOrigin.x, settings.limitsMin.x);
    const double yMin = std::max(settings.viewOrigin.y, settings.limitsMin.y);

    const int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return 0;
    // Rows fill whole 32-bit words: a width of 33 takes 64 / 32 * 4 = 8 bytes.
    const int rowBytes = (width + 31) / 32 * 4;
    std::vector<std::uint8_t> bits(static_cast<size_t>(rowBytes) * height, 0);
    int dots = 0;
    // Starts on a multiple of s, so dots stay fixed to the world origin while scrolling: s = 10
    // and yMin = -25 give -20.
    for (double y = std::ceil(yMin / s) * s; y <= yMax; y += s) {
        const int r = rc.WorldToScreen(CPoint2D(0, y)).y;
        if (r < 0)
            continue;
        for (double x = std::ceil(xMin / s) * s; x <= xMax; x += s) {
            const int c = rc.WorldToScreen(CPoint2D(x, y)).x;
            if (c < 0 || c < client.left || c >= client.right || r < client.top ||
                r >= client.bottom)
                continue;
            std::uint8_t& byte = bits[static_cast<size_t>(r) * rowBytes + c / 8];
            // The leftmost pixel is the highest bit: c = 10 is mask 0x20 in byte 1.
            const std::uint8_t mask = static_cast<std::uint8_t>(1u << (7 - c % 8));
            // Points that share a pixel count once.
            if (!(byte & mask))
                ++dots;
            byte |= mask;
        }
    }
    grid.CreateBitmap(width, height, 1, 1, bits.data());
    return dots;
}
