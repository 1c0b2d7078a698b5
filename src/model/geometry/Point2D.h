#pragma once

#include "platform/core/Object.h"

// A point in world (drawing) units. Entities embed points by value.
class CPoint2D : public CObject {
public:
    CPoint2D() = default;
    CPoint2D(double px, double py) : x(px), y(py) {}
    CPoint2D(const CPoint2D&) = default;
    CPoint2D& operator=(const CPoint2D&) = default;

    CPoint2D& operator+=(const CPoint2D& other) {
        x += other.x;
        y += other.y;
        return *this;
    }

    bool operator==(const CPoint2D& other) const { return x == other.x && y == other.y; }
    bool operator!=(const CPoint2D& other) const { return !(*this == other); }

    double x = 0.0;
    double y = 0.0;
};
