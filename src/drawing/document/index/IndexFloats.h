#pragma once

#include "geometry/Box2D.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>

#include <algorithm>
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

// A float's place among the floats, counted in order from the lowest: the
// inner sides of a box are kept as places between the outer ones.
inline std::uint32_t FloatRank(float f) {
    const auto u = std::bit_cast<std::uint32_t>(f);
    return u & 0x80000000u ? ~u : u | 0x80000000u;
}
inline float FloatOfRank(std::uint32_t rank) {
    return std::bit_cast<float>(rank & 0x80000000u ? rank & 0x7FFFFFFFu : ~rank);
}

// A side that lies inset places inside one side of a span of places, kept
// in 16 bits: 0 when it lies on that side, else one more than the number of
// whole steps (a 32768th of the span, rounded up to a place) it lies inside.
inline std::uint32_t InsetStep(std::uint32_t span) {
    return (span >> 15) + 1;
}
inline std::uint16_t InsetCode(std::uint32_t inset, std::uint32_t span) {
    return inset == 0 ? 0 : static_cast<std::uint16_t>(1 + inset / InsetStep(span));
}
// The insets a code stands for, from the least to the most (neither beyond
// the span's far side): the side read back from the first lies on or outside
// the side the code was made from, and from the second no farther out.
struct Insets {
    std::uint32_t least, most;
};
inline Insets InsetsOfCode(std::uint16_t code, std::uint32_t span) {
    if (code == 0)
        return {0, 0};
    const std::uint64_t step = InsetStep(span);
    return {static_cast<std::uint32_t>(std::min<std::uint64_t>((code - 1u) * step, span)),
            static_cast<std::uint32_t>(std::min<std::uint64_t>(code * step - 1, span))};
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
