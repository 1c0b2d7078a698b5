/*
 * Sizes an image to a drawing's area and finds the view window that centres the area in it; both
 * steps take the same kFramePixels off the image, so the area fills what lies inside the frame.
 */
#include "app/FittedView.h"

#include "drawing/document/KorvexCADDoc.h"

#include <algorithm>
#include <cmath>

namespace {
// The view's frame: one pixel at left and top, two at right and bottom.
constexpr int kFramePixels = 3;
} // namespace

CBox2D WorkingArea(const CKorvexCADDoc& doc) {
    // Limits the wrong way round still make a sheet of their size.
    const CBox2D area = doc.GetWorkingArea();
    return CBox2D(area.minX, area.minY, area.maxX, area.maxY);
}

void FittedImageSize(const CBox2D& area, int longSide, int& width, int& height) {
    // The square stays when the area is not finite or has no width or height, such as one
    // horizontal line.
    width = height = longSide;
    const double w = area.Width(), h = area.Height();
    if (!area.IsFinite() || !(w > 0) || !(h > 0))
        return;
    const int inner = longSide - kFramePixels;
    // With longSide 1003, a 420 by 297 area gives 1000 * 0.707 = 707, so height 710.
    const auto shortSide = [&](double ratio) {
        return std::max(1, static_cast<int>(std::lround(inner * ratio))) + kFramePixels;
    };
    if (w >= h)
        height = shortSide(h / w);
    else
        width = shortSide(w / h);
}

void CentreViewOn(const CBox2D& area, int width, int height, CPoint2D& viewOrigin,
                  CPoint2D& viewSize) {
    const double innerW = std::max(1, width - kFramePixels);
    const double innerH = std::max(1, height - kFramePixels);
    // Drawing units per pixel; the larger ratio makes both sides fit.
    double upp = std::max(area.Width() / innerW, area.Height() / innerH);
    // A single point gives 0; the negated test also catches NaN.
    if (!(upp > 0) || !std::isfinite(upp))
        upp = 1.0;
    viewSize = CPoint2D(innerW * upp, innerH * upp);
    const CPoint2D centre(area.IsEmpty() ? 0.0 : (area.minX + area.maxX) * 0.5,
                          area.IsEmpty() ? 0.0 : (area.minY + area.maxY) * 0.5);
    viewOrigin = CPoint2D(centre.x - viewSize.x * 0.5, centre.y - viewSize.y * 0.5);
}
