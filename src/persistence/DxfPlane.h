#pragma once

#include "geometry/Point2D.h"

#include <cmath>

namespace kvx::dxfimport {

class CRecord;

inline bool Finite(const CPoint2D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The plane of a 2D entity, by the arbitrary axis rule, seen from above.
struct CPlane {
    CPoint2D ax{1, 0}, ay{0, 1}, az{0, 0};
    bool flat = true;

    static CPlane Of(const CRecord& r);
    CPoint2D Map(const CPoint2D& q, double z = 0) const {
        if (flat)
            return q;
        return CPoint2D(ax.x * q.x + ay.x * q.y + az.x * z, ax.y * q.x + ay.y * q.y + az.y * z);
    }
    CPoint2D MapVector(const CPoint2D& v) const {
        return flat ? v : CPoint2D(ax.x * v.x + ay.x * v.y, ax.y * v.x + ay.y * v.y);
    }
    // Seen from above the plane's own axes turn the other way (its normal
    // points down): what is drawn in it appears mirrored.
    bool Mirrored() const { return !flat && ax.x * ay.y - ax.y * ay.x < 0; }
    double MapAngle(double a) const {
        if (flat)
            return a;
        const CPoint2D d = MapVector(CPoint2D(std::cos(a), std::sin(a)));
        return std::atan2(d.y, d.x);
    }
};

} // namespace kvx::dxfimport
