/*
 * Compares two points axis by axis for tests, so what passes is a square around the expected
 * point, and a NaN coordinate fails in either point.
 */
#pragma once

#include "geometry/Point2D.h"

#include <cmath>
#include <gtest/gtest.h>

// EXPECT_TRUE(NearPoint(actual, expected)) reports both points on failure.
inline ::testing::AssertionResult NearPoint(const CPoint2D& a, const CPoint2D& b,
                                            double tolerance = 1e-9) {
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}
