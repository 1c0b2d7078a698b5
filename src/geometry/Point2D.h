#pragma once

#include <cmath>
#include <type_traits>

// A point or vector in world (drawing) units. A plain value: entities embed
// points by value and files write them field by field.
class CPoint2D {
public:
    constexpr CPoint2D() = default;
    constexpr CPoint2D(double px, double py) : x(px), y(py) {}

    constexpr CPoint2D& operator+=(const CPoint2D& other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    constexpr CPoint2D& operator-=(const CPoint2D& other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }

    constexpr bool operator==(const CPoint2D& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const CPoint2D& other) const { return !(*this == other); }

    double x = 0.0;
    double y = 0.0;
};

static_assert(std::is_trivially_copyable_v<CPoint2D>);
static_assert(std::is_trivially_destructible_v<CPoint2D>);
static_assert(sizeof(CPoint2D) == 2 * sizeof(double));

constexpr CPoint2D operator+(const CPoint2D& a, const CPoint2D& b) {
    return CPoint2D(a.x + b.x, a.y + b.y);
}
constexpr CPoint2D operator-(const CPoint2D& a, const CPoint2D& b) {
    return CPoint2D(a.x - b.x, a.y - b.y);
}
constexpr CPoint2D operator-(const CPoint2D& a) {
    return CPoint2D(-a.x, -a.y);
}
constexpr CPoint2D operator*(const CPoint2D& a, double k) {
    return CPoint2D(a.x * k, a.y * k);
}
constexpr CPoint2D operator*(double k, const CPoint2D& a) {
    return CPoint2D(k * a.x, k * a.y);
}
constexpr CPoint2D operator/(const CPoint2D& a, double k) {
    return CPoint2D(a.x / k, a.y / k);
}

inline bool IsFinite(const CPoint2D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

constexpr double Dot(const CPoint2D& a, const CPoint2D& b) {
    return a.x * b.x + a.y * b.y;
}
// The z component of the cross product: positive when b turns counter-clockwise from a.
constexpr double Cross(const CPoint2D& a, const CPoint2D& b) {
    return a.x * b.y - a.y * b.x;
}
// a at t = 0, b at t = 1.
constexpr CPoint2D Lerp(const CPoint2D& a, const CPoint2D& b, double t) {
    return CPoint2D(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}
