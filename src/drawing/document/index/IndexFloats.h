#pragma once

#include "geometry/Box2D.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// The spatial index's boxes in floats, and the exact boxes they stand for.
namespace kvx::index {
// The tree sorts by boxes of floats rounded outwards, so that it never misses
// what an exact box meets, and packs faster than with doubles; a box that
// meets a query only within a rounding of its edge is checked exactly (the
// snap box kept in the value, the drawn box asked of the entity).
using TreePoint = boost::geometry::model::point<float, 2, boost::geometry::cs::cartesian>;
using TreeBox = boost::geometry::model::box<TreePoint>;

// The exact snap box rides on the tree's float box as what each side lies
// inside it, in units of 2^-53 of the float's binade (exact, and less than
// 2^30), so that an item fills one cache line.
constexpr std::uint32_t kNoResidual = ~std::uint32_t{0};

// The binade of a normal float, or below -126 for zero and the floats below
// the normal ones.
inline int BinadeOf(float f) {
    return static_cast<int>((std::bit_cast<std::uint32_t>(f) >> 23) & 0xFF) - 127;
}

inline double PowerOfTwo(int exponent) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52);
}

// The unit of f's residuals: a double step below the float's binade, or 0
// where the binade is too small for it (and the entity is asked instead).
inline double ResidualUnit(float f) {
    const int binade = BinadeOf(f);
    return binade < -126 ? 0 : PowerOfTwo(binade - 53);
}

// How far v lies inside the float f that was rounded outwards from it.
inline std::uint32_t Residual(float f, double v) {
    if (static_cast<double>(f) == v)
        return 0;
    const int binade = BinadeOf(f);
    if (binade < -126)
        return kNoResidual;
    // Exact: both lie within one float step, in the same or the next binade.
    const double steps = std::fabs(v - static_cast<double>(f)) * PowerOfTwo(53 - binade);
    return steps < 0x1p30 ? static_cast<std::uint32_t>(steps) : kNoResidual;
}

// Coordinates beyond this stay out of the tree (its floats would overflow);
// such entities are checked one by one.
constexpr double kTreeReach = 1e38;
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr float kFloatInfinity = std::numeric_limits<float>::infinity();

// The largest float not above v, for v within the floats' range: v rounded
// to the nearest float, stepped down when that went up. Without branches, as
// the step is taken half the time at random.
inline float FloatBelowInRange(double v) {
    const float f = static_cast<float>(v);
    const auto bits = std::bit_cast<std::uint32_t>(f);
    // A step down adds one to a negative float's bits and takes one from a
    // positive one's; a float rounded up from below zero is never +0.
    const std::uint32_t up = static_cast<double>(f) > v;
    const std::uint32_t negative = bits >> 31;
    return std::bit_cast<float>(bits + (up & negative) - (up & ~negative));
}
inline float FloatAboveInRange(double v) {
    return -FloatBelowInRange(-v);
}

// The same for any v: beyond the floats' range it goes to their largest or
// to infinity.
inline float FloatBelow(double v) {
    if (v > kFloatMax)
        return kFloatMax;
    if (v < -kFloatMax)
        return -kFloatInfinity;
    return FloatBelowInRange(v); // a number not a number stays one
}
inline float FloatAbove(double v) {
    return -FloatBelow(-v);
}

// The tree box holding b.
inline TreeBox Outward(const CBox2D& b) {
    return TreeBox(TreePoint(FloatBelow(b.minX), FloatBelow(b.minY)),
                   TreePoint(FloatAbove(b.maxX), FloatAbove(b.maxY)));
}
inline TreeBox OutwardInRange(const CBox2D& b) {
    return TreeBox(TreePoint(FloatBelowInRange(b.minX), FloatBelowInRange(b.minY)),
                   TreePoint(FloatAboveInRange(b.maxX), FloatAboveInRange(b.maxY)));
}

inline bool InTreeReach(const CBox2D& b) {
    return b.minX >= -kTreeReach && b.minY >= -kTreeReach && b.maxX <= kTreeReach &&
           b.maxY <= kTreeReach;
}

// A query box r in floats: the tree box holding it, and the one inside it
// (each side rounded inwards). A box of floats rounded outwards from an exact
// box meets r for certain when it meets the inner box with room on every
// side (the exact edge lies less than a float step inside the rounded one);
// it cannot meet r unless it meets the outer box.
struct Query {
    explicit Query(const CBox2D& r)
        : outer(Outward(r)), inX0(FloatAbove(r.minX)), inY0(FloatAbove(r.minY)),
          inX1(FloatBelow(r.maxX)), inY1(FloatBelow(r.maxY)) {}
    bool SurelyMeets(float x0, float y0, float x1, float y1) const {
        return x0 < inX1 && x1 > inX0 && y0 < inY1 && y1 > inY0;
    }
    bool MayMeet(float x0, float y0, float x1, float y1) const {
        return x0 <= boost::geometry::get<boost::geometry::max_corner, 0>(outer) &&
               x1 >= boost::geometry::get<boost::geometry::min_corner, 0>(outer) &&
               y0 <= boost::geometry::get<boost::geometry::max_corner, 1>(outer) &&
               y1 >= boost::geometry::get<boost::geometry::min_corner, 1>(outer);
    }
    TreeBox outer;
    float inX0, inY0, inX1, inY1;
};
} // namespace kvx::index
