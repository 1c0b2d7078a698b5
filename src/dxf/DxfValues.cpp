#include "dxf/DxfValues.h"

#include <cmath>

int DxfLineweight(double lineweight) {
    if (lineweight == -3.0)
        return -3;
    if (lineweight == -2.0)
        return -2;
    const double hundredths = lineweight * 100;
    // Beyond any int (or not a number): no lineweight a peer could show.
    if (!(std::fabs(hundredths) < 2e9))
        return 0;
    const double nearest = std::round(hundredths);
    if (std::fabs(hundredths - nearest) < 1e-6)
        return static_cast<int>(nearest);
    return static_cast<int>(std::trunc(hundredths));
}

double DxfDegrees(double radians) {
    return radians * 180 * 0.318309886183791;
}
