#pragma once

#include "geometry/Point2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

// An axis-aligned box in world units, bounds inclusive. A default box is
// empty: it holds no point, and extending it by a point gives that point.
struct CBox2D {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    CBox2D() = default;
    CBox2D(double x0, double y0, double x1, double y1)
        : minX(std::min(x0, x1)), minY(std::min(y0, y1)), maxX(std::max(x0, x1)),
          maxY(std::max(y0, y1)) {}
    CBox2D(const CPoint2D& a, const CPoint2D& b) : CBox2D(a.x, a.y, b.x, b.y) {}

    bool IsEmpty() const { return !(minX <= maxX && minY <= maxY); }
    // All four bounds are numbers short of infinity; never so for an empty box.
    bool IsFinite() const {
        return std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) &&
               std::isfinite(maxY);
    }
    double Width() const { return IsEmpty() ? 0.0 : maxX - minX; }
    double Height() const { return IsEmpty() ? 0.0 : maxY - minY; }

    void Extend(double x, double y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    void Extend(const CPoint2D& p) { Extend(p.x, p.y); }
    void Extend(const CBox2D& b) {
        if (b.IsEmpty())
            return;
        Extend(b.minX, b.minY);
        Extend(b.maxX, b.maxY);
    }
    // Grows every side by d (an empty box stays empty).
    CBox2D Inflated(double d) const {
        if (IsEmpty())
            return *this;
        return CBox2D(minX - d, minY - d, maxX + d, maxY + d);
    }

    bool Contains(const CPoint2D& p) const {
        return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
    }
    bool Contains(const CBox2D& b) const {
        return !b.IsEmpty() && b.minX >= minX && b.maxX <= maxX && b.minY >= minY && b.maxY <= maxY;
    }
    bool Intersects(const CBox2D& b) const {
        return !IsEmpty() && !b.IsEmpty() && b.minX <= maxX && b.maxX >= minX && b.minY <= maxY &&
               b.maxY >= minY;
    }
    // Distance from p to the nearest point of the box, 0 inside; infinite when empty.
    double DistanceTo(const CPoint2D& p) const;

    bool operator==(const CBox2D& o) const = default;
};

inline CBox2D Union(CBox2D a, const CBox2D& b) {
    a.Extend(b);
    return a;
}
