/*
 * Checks that thin lines drawn the direct way give the same image, byte for byte, as lines drawn
 * by the painter. A Pair holds two canvases with the same pen and clip, one with direct lines
 * switched off, and sends both the same calls; the tests then compare their bytes. The painter's
 * picture is the expected result, so no pixel lists are kept here. Inputs run from picked shapes
 * and arcs to seeded random walks and bitmaps of changing width. Pixels add up on a canvas over
 * its calls, so each picture compared gets fresh canvases.
 */
#include "drawing/document/DrawingSettings.h"
#include "drawing/render/RenderContext.h"
#include "geometry/Geometry.h"
#include "raster/support/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr int kWidth = 64, kHeight = 48;
// 2^30 fits an int, but the distance from -kFar to kFar is 2^31, one more than INT_MAX, so these
// points try the arithmetic on differences as well as the clipping.
constexpr int kFar = 1 << 30;

// Two surfaces, one setting thin lines itself and one leaving every line to
// the painter; both get the same calls.
struct Pair {
    // Both canvases are built by their member initialisers before this body runs. The direct one
    // keeps its default setting for lines. The clip is selected once here, so clipped and
    // unclipped pictures need separate Pairs.
    explicit Pair(const RECT* clip = nullptr) {
        painted.dc.SetDirectLines(false);
        for (Canvas* c : {&direct, &painted}) {
            c->dc.SelectPen(CPen{0x00FFFF, 1});
            c->dc.SelectClipRect(clip);
        }
    }
    // Each segment is a call of its own, so the surface sees no corner between two of them.
    // Polyline hands over all points in one call, and the joins are then part of what is compared.
    void Line(const POINT& a, const POINT& b) {
        for (Canvas* c : {&direct, &painted}) {
            c->dc.MoveTo(a.x, a.y);
            c->dc.LineTo(b.x, b.y);
        }
    }
    void Polyline(const std::vector<POINT>& points) {
        for (Canvas* c : {&direct, &painted})
            c->dc.Polyline(points.data(), static_cast<int>(points.size()));
    }
    // The pixels that differ, for the failure message.
    std::string Differences() const {
        std::ostringstream out;
        // Goes up at differing pixels only, since the inequality comes first in the && chain. The
        // first eight in row order are written and the rest passed over, which keeps the message
        // short.
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (direct.At(x, y) != painted.At(x, y) && n++ < 8)
                    out << " (" << x << "," << y
                        << (direct.At(x, y) ? " only direct)" : " only painter)");
        return out.str();
    }
    Canvas direct{kWidth, kHeight}, painted{kWidth, kHeight};
};

std::string Describe(const std::vector<POINT>& points) {
    std::ostringstream out;
    for (const POINT& p : points)
        out << " (" << p.x << "," << p.y << ")";
    return out.str();
}

// Lies inside the image on all four sides, so a line can leave the clip and still be on the image.
// The case from (0,2) to (63,4) does so: its rows 2 to 4 are above the clip's top at 7.
const RECT kClip{5, 7, 50, 40};

struct PolylineCase {
    const char* name;
    std::vector<POINT> points;
    bool clipped;
};

// Points are in pixels, y growing downwards. A line leaves out the pixel of its end point, so a
// segment and its reverse don't light the same pixels and both directions need a case.
const PolylineCase kCases[] = {
    {"shallow", {{3, 4}, {60, 20}}, false},
    {"shallow backwards", {{60, 20}, {3, 4}}, false},
    {"steep", {{10, 2}, {18, 45}}, false},
    {"steep backwards", {{18, 45}, {10, 2}}, false},
    {"diagonal", {{2, 2}, {40, 40}}, false},
    {"anti-diagonal backwards", {{40, 2}, {2, 40}}, false},
    {"horizontal backwards", {{50, 9}, {4, 9}}, false},
    {"vertical backwards", {{9, 40}, {9, 4}}, false},
    {"one pixel step", {{7, 7}, {8, 7}}, false},
    {"onto itself", {{7, 7}, {7, 7}}, false},
    {"clipped", {{0, 0}, {63, 47}}, true},
    {"clipped steep backwards", {{30, 47}, {25, 0}}, true},
    {"wholly outside the clip", {{0, 2}, {63, 4}}, true},
    {"edge of the image", {{0, 0}, {63, 0}}, false},
    {"through negative coordinates", {{-20, -7}, {30, 60}}, false},
    {"far off both ends", {{-kFar, 10}, {kFar, 30}}, false},
    {"far off steep", {{20, -kFar}, {40, kFar}}, false},
    {"far off, clipped", {{-kFar, -kFar}, {kFar, kFar}}, true},
    {"wholly off the image", {{-kFar, -5}, {kFar, -3}}, false},
    {"zigzag", {{2, 2}, {20, 30}, {22, 3}, {40, 44}, {41, 2}, {60, 46}}, false},
    {"turning back on itself", {{5, 10}, {40, 12}, {6, 14}, {41, 16}}, false},
    {"turning back steep", {{10, 5}, {12, 40}, {14, 6}, {16, 41}}, false},
    {"staircase", {{2, 2}, {3, 2}, {3, 3}, {4, 3}, {4, 4}, {6, 5}, {6, 7}, {5, 9}}, false},
    {"repeated points", {{8, 8}, {8, 8}, {20, 9}, {20, 9}, {21, 30}}, false},
    {"closed square", {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}}, false},
    {"closed triangle backwards", {{30, 30}, {10, 12}, {45, 8}, {30, 30}}, false},
    {"corner off the image", {{20, 50}, {-7, 18}, {5, 3}}, false},
    {"corner above the image", {{10, 5}, {20, -5}, {35, 5}}, false},
    {"steep corner beside the image", {{1, 39}, {-4, 32}, {1, 26}}, false},
    {"closed, starting above the image",
     {{-3, -5}, {11, -11}, {11, 0}, {0, 11}, {7, 21}, {-3, -5}},
     false},
    {"turning back above the image", {{24, 0}, {19, -3}, {22, 0}, {17, -4}}, false},
    {"turning back beside the image",
     {{61, 6}, {65, 0}, {66, -5}, {62, -7}, {59, 0}, {57, -3}},
     false},
    {"leaving and coming back", {{10, 10}, {-kFar, 20}, {30, 30}, {kFar, kFar}, {40, 5}}, false},
    {"crossing the clip", {{1, 20}, {30, 2}, {62, 20}, {30, 46}, {1, 20}}, true},
};
} // namespace

TEST(ThinLines, DirectLinesLightThePixelsThePainterDoes) {
    for (const PolylineCase& c : kCases) {
        // The points are drawn as separate lines and then as one polyline on a second Pair; on a
        // shared one, pixels lit by the lines would hide a gap in the polyline.
        Pair line(c.clipped ? &kClip : nullptr);
        for (size_t i = 1; i < c.points.size(); ++i)
            line.Line(c.points[i - 1], c.points[i]);
        EXPECT_TRUE(line.direct.Bytes() == line.painted.Bytes())
            << c.name << " as lines:" << line.Differences();

        Pair polyline(c.clipped ? &kClip : nullptr);
        polyline.Polyline(c.points);
        EXPECT_TRUE(polyline.direct.Bytes() == polyline.painted.Bytes())
            << c.name << " as a polyline:" << polyline.Differences();
    }
}

TEST(ThinLines, TessellatedArcsMatchThePainter) {
    // Outlines as arcs produce them: closed circles, short runs of near pixels.
    CDrawingSettings settings;
    settings.viewOrigin = CPoint2D(0, 0);
    // One unit is about one pixel, so the arcs below read roughly in pixels: radius 35 about (32,
    // 24) leaves the image on all four sides and shows only near the corners, which are 40 from
    // the centre.
    settings.viewSize = CPoint2D(kWidth, kHeight);
    settings.limitsMin = CPoint2D(0, 0);
    settings.limitsMax = settings.viewSize;
    CRenderContext rc;
    // Gets no device context, as it only turns arcs into pixel points here; the Pair does the
    // drawing.
    rc.Init(nullptr, RECT{0, 0, kWidth, kHeight}, &settings, nullptr, nullptr);
    struct Arc {
        const char* name;
        CPoint2D centre;
        double radius, start, end, rotation, ratio;
    } arcs[] = {
        {"circle", CPoint2D(30, 22), 15, 0, kTwoPi, 0, 1},
        {"small circle", CPoint2D(10.3, 10.7), 2.5, 0, kTwoPi, 0, 1},
        {"circle over the edge", CPoint2D(2, 40), 12, 0, kTwoPi, 0, 1},
        {"circle through the top", CPoint2D(30, 3), 9.3, 0, kTwoPi, 0, 1},
        {"circle around the image", CPoint2D(32, 24), 35, 0, kTwoPi, 0, 1},
        {"flat ellipse", CPoint2D(32, 24), 28, 0, kTwoPi, 0.4, 0.15},
        {"arc", CPoint2D(30, 20), 40, 2.0, 4.1, 0, 1},
    };
    for (const Arc& a : arcs) {
        std::vector<POINT> points;
        rc.TessellateArc(a.centre, a.radius, a.start, a.end, a.rotation, a.ratio, points);
        Pair pair;
        pair.Polyline(points);
        EXPECT_TRUE(pair.direct.Bytes() == pair.painted.Bytes()) << a.name << pair.Differences();
    }
}

TEST(ThinLines, RandomPolylinesMatchThePainter) {
    // The seed is fixed, so with the same standard library a failing round comes up again on the
    // next run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> near(-12, kWidth + 12), step(-4, 4), length(2, 9);
    std::uniform_int_distribution<int> choice(0, 9);
    for (int round = 0; round < 3000; ++round) {
        std::vector<POINT> points(length(random));
        // Braces evaluate their values from left to right, so x is drawn before y. The arguments
        // of a function call have no such order, and the shapes could then differ between
        // compilers.
        points[0] = POINT{near(random), near(random)};
        for (size_t i = 1; i < points.size(); ++i) {
            // Of ten values one gives a far point, three a point near the image and six a short
            // step. A step after a far point stays far off, so runs out of sight can occur too.
            switch (choice(random)) {
            case 0: // far away
                // kFar / 64 is 2^24, and the largest product, 76 * 2^24 = 1275068416, still fits
                // an int, as do the few steps of at most 4 that may follow.
                points[i] = POINT{near(random) * (kFar / 64), near(random) * (kFar / 64)};
                break;
            case 1:
            case 2:
            case 3: // anywhere near the image
                points[i] = POINT{near(random), near(random)};
                break;
            default: // a short step, as tessellation makes them
                points[i] = POINT{points[i - 1].x + step(random), points[i - 1].y + step(random)};
                break;
            }
        }
        if (choice(random) < 3)
            points.push_back(points[0]); // closed
        const bool clipped = choice(random) < 3;
        Pair pair(clipped ? &kClip : nullptr);
        pair.Polyline(points);
        // Stops at the first failing round instead of reporting thousands. The message lists the
        // points, so the shape can be added to kCases.
        ASSERT_TRUE(pair.direct.Bytes() == pair.painted.Bytes())
            << (clipped ? "clipped" : "") << Describe(points) << pair.Differences();
        Pair lines(clipped ? &kClip : nullptr);
        for (size_t i = 1; i < points.size(); ++i)
            lines.Line(points[i - 1], points[i]);
        ASSERT_TRUE(lines.direct.Bytes() == lines.painted.Bytes())
            << "lines" << Describe(points) << lines.Differences();
    }
}

TEST(ThinLines, WalksOverTheImageEdgesMatchThePainter) {
    // Short steps wandering in and out of the image, as curves crossing the
    // window's edges produce them.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(-20, kWidth + 20), y(-20, kHeight + 20);
    // Steps are at most 9 pixels, so edges are crossed by short pieces. A 0 from choice closes one
    // walk in four, and a second draw clips one in four.
    std::uniform_int_distribution<int> step(-9, 9), length(2, 12), choice(0, 3);
    for (int round = 0; round < 20000; ++round) {
        std::vector<POINT> points(length(random));
        points[0] = POINT{x(random), y(random)};
        for (size_t i = 1; i < points.size(); ++i)
            points[i] = POINT{points[i - 1].x + step(random), points[i - 1].y + step(random)};
        if (choice(random) == 0)
            points.push_back(points[0]);
        const bool clipped = choice(random) == 0;
        Pair pair(clipped ? &kClip : nullptr);
        pair.Polyline(points);
        ASSERT_TRUE(pair.direct.Bytes() == pair.painted.Bytes())
            << (clipped ? "clipped" : "") << Describe(points) << pair.Differences();
    }
}

TEST(ThinLines, CurvingWalksInsideTheImageMatchThePainter) {
    // Long runs of short pieces turning a little at a time, as tessellated
    // curves are, at every size of piece the join tables hold and beyond.
    std::mt19937 random(23);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int round = 0; round < 4000; ++round) {
        // Pieces are 1 to 6 pixels long, and up to 12 in every third round.
        const double length = 1 + unit(random) * (round % 3 == 0 ? 11 : 5);
        // Up to 0.4 radians either way and fixed for the round, so the walk keeps curling; the
        // jitter of up to 0.15 added at each step keeps it from being a regular polygon.
        const double turn = (unit(random) - 0.5) * 0.8;
        double x = 10 + unit(random) * 44, y = 10 + unit(random) * 28;
        double heading = unit(random) * kTwoPi;
        std::vector<POINT> points{{static_cast<int>(x), static_cast<int>(y)}};
        for (int i = 0; i < 60; ++i) {
            heading += turn + (unit(random) - 0.5) * 0.3;
            // Clamping to 0..63 and 0..47 before rounding keeps the points on the image.
            x = std::clamp(x + length * std::cos(heading), 0.0, kWidth - 1.0);
            y = std::clamp(y + length * std::sin(heading), 0.0, kHeight - 1.0);
            const POINT p{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
            // Rounding can put two positions on one pixel: a piece of length 1 at 45 degrees moves
            // 0.71 each way, and x = 0.6 and x = 1.31 both give 1. Such repeats are dropped.
            if (!(p == points.back()))
                points.push_back(p);
        }
        if (round % 5 == 0)
            points.push_back(points[0]);
        // The divisors 3, 4 and 5 share no factor, so longer pieces, clipping and closing meet in
        // all combinations within 60 rounds; round 45 has all three.
        const bool clipped = round % 4 == 1;
        Pair pair(clipped ? &kClip : nullptr);
        pair.Polyline(points);
        ASSERT_TRUE(pair.direct.Bytes() == pair.painted.Bytes())
            << (clipped ? "clipped" : "") << Describe(points) << pair.Differences();
    }
}

TEST(ThinLines, BitmapsOfManyWidthsMatchThePainter) {
    // Each row length has its own pixel offsets; widths come and go as a
    // window is resized, and earlier ones must still draw right.
    const std::vector<POINT> circle = [] {
        std::vector<POINT> points;
        // Runs to 40 inclusive, so the last point falls on the first, (35, 20), and closes the
        // outline. Coordinates stay within 5..35, which fits the narrowest bitmap.
        for (int i = 0; i <= 40; ++i)
            points.push_back(
                POINT{static_cast<int>(std::lround(20 + 15 * std::cos(i * kTwoPi / 40))),
                      static_cast<int>(std::lround(20 + 15 * std::sin(i * kTwoPi / 40)))});
        return points;
    }();
    // From the second round on, each width comes back after five others have been drawn.
    for (int round = 0; round < 3; ++round) {
        for (int width : {41, 64, 97, 130, 200, 333}) {
            Canvas direct(width, 45), painted(width, 45);
            painted.dc.SetDirectLines(false);
            for (Canvas* c : {&direct, &painted}) {
                c->dc.SelectPen(CPen{0x00FFFF, 1});
                c->dc.Polyline(circle.data(), static_cast<int>(circle.size()));
            }
            EXPECT_TRUE(direct.Bytes() == painted.Bytes()) << "width " << width;
            // Two blank images would be equal too, so the circle has to be there: it lights about
            // 85 pixels. The colour is the pen's 0x00FFFF, whose low byte is red.
            EXPECT_GT(direct.Count(RGB(0xFF, 0xFF, 0)), 60) << "width " << width;
        }
    }
}
