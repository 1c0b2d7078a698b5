#pragma once

#include "geometry/Point2D.h"

#include <vector>

// Where the copies of an array go.

// The displacements of a rectangular array, row by row from the original
// (0, 0, left out) upwards and to the right: rows along y, columns along x.
std::vector<CPoint2D> RectangularArrayOffsets(int rows, int columns, double rowSpacing,
                                              double columnSpacing);

// The turns (radians, counter-clockwise) of a polar array's copies, the
// original's 0 left out: a full turn divides into count equal steps, a
// smaller angle to fill has the first and the last item at its ends.
std::vector<double> PolarArrayAngles(int count, double fillAngle);
