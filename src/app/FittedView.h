#pragma once

#include "geometry/Box2D.h"
#include "geometry/Point2D.h"

class CKorvexCADDoc;

// What render shows unless asked for the saved view: the working area (the
// limits and whatever is drawn beyond them), centred and as large as it fits.
CBox2D WorkingArea(const CKorvexCADDoc& doc);

// An image of the area's aspect whose drawing area (the image less the one
// pixel left and top and two right and bottom where the view's frame goes)
// is longSide - 3 pixels on its long side.
void FittedImageSize(const CBox2D& area, int longSide, int& width, int& height);

// The view window that shows the area centred in an image of that size.
void CentreViewOn(const CBox2D& area, int width, int height, CPoint2D& viewOrigin,
                  CPoint2D& viewSize);
