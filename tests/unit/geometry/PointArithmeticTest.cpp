/*
 * Checks that a point is laid out as two plain doubles and that its operators, interpolation,
 * products and distance give exact results. The inputs are small values that binary fractions hold
 * exactly, so equality is used throughout.
 */
#include "geometry/Geometry.h"
#include "geometry/Point2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace {

TEST(Point2DTest, IsAPlainValueOfTwoDoubles) {
    static_assert(std::is_standard_layout_v<CPoint2D>);
    static_assert(!std::is_polymorphic_v<CPoint2D>);
    // The coordinates lie where a pair of doubles would put them.
    const CPoint2D p(1.25, -3.5);
    double pair[2];
    // Copying the bytes avoids reading the point through a pointer of another type.
    std::memcpy(pair, &p, sizeof pair);
    EXPECT_EQ(pair[0], 1.25);
    EXPECT_EQ(pair[1], -3.5);
    constexpr CPoint2D origin;
    static_assert(origin.x == 0.0 && origin.y == 0.0);
}

TEST(Point2DTest, ArithmeticWorksCoordinateByCoordinate) {
    const CPoint2D a(3, -2), b(-1.5, 4);
    // Lerp does not clamp its factor: at 2 it gives a + 2 * (b - a) = (3 - 9, -2 + 12) = (-6, 10).
    struct Case {
        const char* name;
        CPoint2D actual, expected;
    } cases[] = {
        {"sum", a + b, {1.5, 2}},
        {"difference", a - b, {4.5, -6}},
        {"negation", -a, {-3, 2}},
        {"times a factor", a * 2.5, {7.5, -5}},
        {"factor first", -0.5 * b, {0.75, -2}},
        {"divided", b / 4, {-0.375, 1}},
        {"halfway", Lerp(a, b, 0.5), {0.75, 1}},
        {"lerp at 0 is the first", Lerp(a, b, 0), a},
        {"lerp at 1 is the second", Lerp(a, b, 1), b},
        {"lerp beyond the second", Lerp(a, b, 2), {-6, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;

    CPoint2D p = a;
    CPoint2D& ref = (p -= b);
    // The compound operator must return the point itself, not a copy.
    EXPECT_EQ(&ref, &p);
    EXPECT_EQ(p, CPoint2D(4.5, -6));
    p += b;
    EXPECT_EQ(p, a);
}

TEST(Point2DTest, DotCrossAndDistance) {
    const CPoint2D x(1, 0), y(0, 1), v(3, 4);
    EXPECT_EQ(Dot(v, v), 25);
    EXPECT_EQ(Dot(x, y), 0);
    EXPECT_EQ(Dot(CPoint2D(2, -3), CPoint2D(4, 5)), -7);
    // Positive for a counter-clockwise turn from the first to the second.
    EXPECT_EQ(Cross(x, y), 1);
    EXPECT_EQ(Cross(y, x), -1);
    EXPECT_EQ(Cross(v, v * 2), 0);
    // 2 * 5 - (-3) * 4 = 22, while the dot product above is 2 * 4 + (-3) * 5 = -7.
    EXPECT_EQ(Cross(CPoint2D(2, -3), CPoint2D(4, 5)), 22);
    EXPECT_EQ(Distance(CPoint2D(1, 1), CPoint2D(1, 1) + v), 5);
}

} // namespace
