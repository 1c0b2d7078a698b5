#pragma once

#include "geometry/Box2D.h"
#include "geometry/Point2D.h"

class CDrawingSettings;

// What render shows unless asked for the saved view: the working area,
// centred and as large as it fits. Today that is the limits, the sheet.
CBox2D WorkingArea(const CDrawingSettings& s);

// An image of the area's aspect whose drawing area (the image less the one
// pixel left and top and two right and bottom where the view's frame goes)
// is longSide - 3 pixels on its long side.
void FittedImageSize(const CBox2D& area, int longSide, int& width, int& height);

// The view window that shows the area centred in an image of that size.
void CentreViewOn(const CBox2D& area, int width, int height, CPoint2D& viewOrigin,
                  CPoint2D& viewSize);
