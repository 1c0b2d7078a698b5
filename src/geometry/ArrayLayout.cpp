/*
 * Lists where an array's copies go as plain offsets or angles, without the original's own place,
 * so a single item yields an empty list.
 */
#include "geometry/ArrayLayout.h"

#include "geometry/Geometry.h"

#include <cmath>

std::vector<CPoint2D> RectangularArrayOffsets(int rows, int columns, double rowSpacing,
                                              double columnSpacing) {
    std::vector<CPoint2D> offsets;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (r != 0 || c != 0)
                offsets.emplace_back(c * columnSpacing, r * rowSpacing);
    return offsets;
}

std::vector<double> PolarArrayAngles(int count, double fillAngle) {
    std::vector<double> angles;
    if (count < 2)
        return angles;
    // Over a full turn the last item would land on the original, hence count steps: 4 items over 2
    // pi step by pi/2, but over pi/2 by pi/6.
    const bool fullTurn = std::fabs(std::fabs(fillAngle) - kTwoPi) < 1e-9;
    const double step = fullTurn ? fillAngle / count : fillAngle / (count - 1);
    for (int i = 1; i < count; ++i)
        angles.push_back(i * step);
    return angles;
}
