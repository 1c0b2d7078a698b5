// The visible stretches of segments and elliptical arcs against dense sampling.
#include "geometry/Visibility.h"

#include "geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A positive slack grows the box on all four sides and a negative one shrinks it. The edges
// themselves count as inside.
bool Inside(const CBox2D& box, double x, double y, double slack) {
    return x >= box.minX - slack && x <= box.maxX + slack && y >= box.minY - slack &&
           y <= box.maxY + slack;
}

TEST(Visibility, SegmentClippedToTheBox) {
    const CBox2D box(0, 0, 10, 10);
    // The span is measured as distance from a along the segment. In "through", which starts at x =
    // -10, the box begins after 10 and ends after 20. Touching a corner still counts as visible,
    // with a span of zero length.
    struct Case {
        const char* name;
        CPoint2D a, b;
        bool visible;
        double from, to;
    } cases[] = {
        {"inside", {1, 1}, {4, 5}, true, 0, 5},
        {"through", {-10, 5}, {20, 5}, true, 10, 20},
        {"diagonal out both ways", {-5, -5}, {15, 15}, true, std::sqrt(50.0), std::sqrt(450.0)},
        {"missing", {-5, 11}, {15, 11}, false, 0, 0},
        {"touching a corner", {-1, 9}, {1, 11}, true, std::sqrt(2.0), std::sqrt(2.0)},
        {"entering at a corner", {-1, 11}, {1, 9}, true, std::sqrt(2.0), std::sqrt(8.0)},
        {"a point inside", {3, 3}, {3, 3}, true, 0, 0},
        {"a point outside", {30, 3}, {30, 3}, false, 0, 0},
        {"along an edge", {-2, 10}, {12, 10}, true, 2, 12},
    };
    for (const Case& c : cases) {
        CSpan span;
        ASSERT_EQ(ClipSegmentToBox(c.a, c.b, box, span), c.visible) << c.name;
        // The span is compared only when something is visible.
        if (!c.visible)
            continue;
        EXPECT_NEAR(span.from, c.from, 1e-12) << c.name;
        EXPECT_NEAR(span.to, c.to, 1e-12) << c.name;
    }
}

TEST(Visibility, ArcSpansHoldExactlyTheSampledPointsInside) {
    // The end may lie beyond a full turn: "arc over 0" runs from 5.5 to 7.0, past 2 pi, without
    // being wrapped back.
    struct Case {
        const char* name;
        CPoint2D centre;
        double radius, ratio, rotation, start, end;
        CBox2D box;
    } cases[] = {
        {"circle inside", {5, 5}, 2, 1, 0, 0, kTwoPi, {0, 0, 10, 10}},
        {"circle around the box", {5, 5}, 20, 1, 0, 0, kTwoPi, {0, 0, 10, 10}},
        {"circle through the box", {0, 0}, 10, 1, 0, 0, kTwoPi, {5, -3, 20, 4}},
        {"arc over 0", {0, 0}, 10, 1, 0, 5.5, 5.5 + 1.5, {5, -3, 20, 4}},
        {"arc missing it", {0, 0}, 10, 1, 0, 1, 2, {5, -3, 20, 4}},
        {"rotated flat ellipse", {1, 2}, 8, 0.3, 0.7, 0, kTwoPi, {0, 0, 6, 6}},
        {"corner cut four times", {0, 0}, 10, 1, 0, 0, kTwoPi, {-8, -8, 8, 8}},
        {"ellipse arc", {0, 0}, 10, 0.5, -1.1, 0.4, 4.0, {-3, -9, 9, 2}},
        {"huge circle, tiny box", {0, 0}, 1e9, 1, 0, 0, kTwoPi, {1e9 - 50, -20, 1e9 + 50, 20}},
    };
    for (const Case& c : cases) {
        std::vector<CSpan> spans;
        // The spans hold parameters counted from the start of the arc, not from angle 0, which is
        // why they are compared with r below and not with t.
        VisibleEllipseSpans(c.centre, c.radius, c.ratio, c.rotation, c.start, c.end, c.box, spans);
        const double cr = std::cos(c.rotation), sr = std::sin(c.rotation);
        const auto point = [&](double t, double& x, double& y) {
            // The point is taken in the ellipse's own axes first, then turned by the rotation and
            // moved to the centre.
            const double u = c.radius * std::cos(t), v = c.radius * c.ratio * std::sin(t);
            x = c.centre.x + u * cr - v * sr;
            y = c.centre.y + u * sr + v * cr;
        };
        // Spans must come in rising order with a gap between them. Two that touch should have been
        // one.
        for (size_t i = 1; i < spans.size(); ++i)
            EXPECT_LT(spans[i - 1].to, spans[i].from) << c.name;
        // A sampled parameter lies in a span exactly when its point lies in the
        // box, but for a hair either side of the crossings.
        const double slack = c.radius * 1e-9 + 1e-9;
        const int samples = 20000;
        const double sweep = c.end - c.start;
        // Near the huge circle's box the parameter range that matters is tiny.
        const double window = c.radius > 1e6 ? 1e-7 : sweep;
        for (int i = 0; i <= samples; ++i) {
            const double rel =
                c.radius > 1e6 ? -window + 2 * window * i / samples : sweep * i / samples;
            // A sample just before the start is moved on by a full turn, because the spans of a
            // closed ellipse count from 0 to 2 pi.
            const double t = c.start + (rel < 0 ? rel + kTwoPi : rel);
            double x, y;
            point(t, x, y);
            const double r = rel < 0 ? rel + kTwoPi : rel;
            bool inSpan = false;
            for (const CSpan& s : spans)
                inSpan = inSpan || (r >= s.from - 1e-12 && r <= s.to + 1e-12);
            // The slack is used in opposite directions: a point in a span must lie in the grown
            // box, and one outside must not lie in the shrunk box. Samples in the thin band
            // between the two pass either way.
            if (inSpan)
                EXPECT_TRUE(Inside(c.box, x, y, slack)) << c.name << " t " << t;
            else
                EXPECT_FALSE(Inside(c.box, x, y, -slack)) << c.name << " t " << t;
        }
    }
}

} // namespace
