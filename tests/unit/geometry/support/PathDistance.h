#pragma once

#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kvxtest {

// Distance from p to the nearest segment of the path.
inline double DistanceToPath(const std::vector<CPoint2D>& path, const CPoint2D& p) {
    double best = INFINITY;
    CPoint2D on;
    for (size_t i = 1; i < path.size(); ++i)
        best = std::min(best, NearestPointOnSegment(path[i - 1], path[i], p, on));
    return best;
}

} // namespace kvxtest
