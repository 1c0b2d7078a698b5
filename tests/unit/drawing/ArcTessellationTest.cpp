/*
 * Checks that CRenderContext::TessellateArc yields, pixel for pixel, the points that a direct
 * calculation gives. PointByPoint is that reference; it takes its scale and its mapping from the
 * same render context as the tessellation under test, so both sides see one view. Each test fills
 * in settings, hands them to Init and only then asks for points, comparing first the count and
 * then x and y. The tests differ in what they feed in: named cases, round coordinates, step counts
 * next to whole numbers, and random arcs from a fixed seed.
 */
#include "drawing/document/DrawingSettings.h"
#include "drawing/render/RenderContext.h"
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {
// The thin arc points computed one by one with cos and sin of every angle,
// rotated about the centre, mapped and de-duplicated.
std::vector<POINT> PointByPoint(const CRenderContext& rc, const CPoint2D& c, double radius,
                                double start, double end, double rotation, double ratio) {
    // The step count of a full circle comes from the angle that half a pixel spans at this radius.
    // With a positive unitsPerPixel, atan2 also copes with a radius of zero: the angle is then a
    // quarter turn and the count 0.5, without a division by zero.
    const double fullSteps = kTwoPi / (8.0 * std::atan2(rc.unitsPerPixel / 2.0, radius));
    // The cap of 512 is reached from a radius of about 326 pixels; below it the count is
    // truncated. A radius under half a pixel gives less than one step, and n becomes 0.
    const int n = fullSteps >= 512.0 ? 512 : fullSteps >= 1.0 ? static_cast<int>(fullSteps) : 0;
    int k = 1;
    if (n > 0) {
        const double a = kTwoPi / n;
        // Adding half a step before truncating rounds the sweep to the nearest number of steps.
        // With n = 8 a step is 0.785, so a sweep of 1.0 gives int(1.77) = 1 and a sweep of 1.2
        // gives int(2.03) = 2. At least one step remains, as k is a divisor below.
        k = std::max(1, static_cast<int>((end - start + a / 2.0) / a));
    }
    // Dividing the true sweep by k stretches or shrinks the steps a little, so that the last point
    // lands on the end angle despite the rounding above.
    const double step = (end - start) / k;
    const double rc_ = std::cos(rotation), rs = std::sin(rotation);
    std::vector<POINT> out;
    for (int i = 0; i <= k; ++i) {
        const double t = start + i * step;
        // Adding the centre and taking it off again rounds the offset to the precision of the
        // centre's coordinate. Simplifying it could change the last bits, and with them the pixel
        // of a point that lies on a boundary.
        const double dx = (c.x + radius * std::cos(t)) - c.x;
        const double dy = (c.y + radius * ratio * std::sin(t)) - c.y;
        const POINT p =
            rc.WorldToScreen(CPoint2D(c.x + dx * rc_ - dy * rs, c.y + dx * rs + dy * rc_));
        // Only neighbours are compared, so a closed circle can end on the pixel it started from.
        if (out.empty() || !(out.back() == p))
            out.push_back(p);
    }
    // An arc that falls on a single pixel gets a second point one pixel to the right, so the
    // result has at least two points.
    if (out.size() == 1)
        out.push_back(POINT{out[0].x + 1, out[0].y});
    return out;
}
} // namespace

TEST(ArcTessellation, PointsFollowThePointByPointFormula) {
    CDrawingSettings settings;
    settings.viewOrigin = CPoint2D(-1000, -1000);
    settings.viewSize = CPoint2D(2000, 2000);
    settings.limitsMin = settings.viewOrigin;
    settings.limitsMax = CPoint2D(1000, 1000);
    CRenderContext rc;
    rc.Init(nullptr, RECT{0, 0, 1923, 1083}, &settings, nullptr, nullptr);
    struct Case {
        const char* name;
        CPoint2D centre;
        double radius, start, end, rotation, ratio;
    } cases[] = {
        {"full circle at the step cap", CPoint2D(3.7, -2.1), 900, 0, kTwoPi, 0, 1},
        {"huge circle, most points far off", CPoint2D(0, 0), 1.0e7, 0.3, 0.3 + kTwoPi, 0, 1},
        {"small circle", CPoint2D(10.25, 20.5), 3, 0, kTwoPi, 0, 1},
        {"arc across zero", CPoint2D(-400, 300), 250, -1.2, 2.9, 0, 1},
        {"large start angle", CPoint2D(1, 1), 700, 40.0, 44.5, 0, 1},
        {"rotated flat ellipse", CPoint2D(50, -60), 800, 0, kTwoPi, 0.7, 0.25},
        {"rotated ellipse arc", CPoint2D(-5, 5), 600, 2.0, 5.5, -2.4, 0.6},
        {"tiny arc", CPoint2D(0.4, 0.4), 0.2, 0, 1.0, 0, 1},
        {"circle through the view origin", CPoint2D(-990, -1000), 10, 0, kTwoPi, 0, 1},
        {"circle wholly below and left of the view origin", CPoint2D(-1040, -1040), 6, 0, kTwoPi, 0,
         1},
        {"unturned ellipse just right of the view origin", CPoint2D(-999.5, -400), 0.5, 0, kTwoPi,
         0, 0.3},
        {"turned small ellipse on one side", CPoint2D(300, 200), 40, 0.5, 6.0, 0.9, 0.5},
        // Stepping by a fixed rotation put point 14 one pixel off here.
        {"circle where stepping drifted across a pixel", CPoint2D(-1200, -1100), 50, 0, kTwoPi, 0,
         1},
    };
    for (const Case& c : cases) {
        std::vector<POINT> got;
        EXPECT_FALSE(
            rc.TessellateArc(c.centre, c.radius, c.start, c.end, c.rotation, c.ratio, got));
        const std::vector<POINT> want =
            PointByPoint(rc, c.centre, c.radius, c.start, c.end, c.rotation, c.ratio);
        // A differing count ends the test here, because the loop below indexes want by the size of
        // got.
        ASSERT_EQ(got.size(), want.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, want[i].x) << c.name << " point " << i;
            EXPECT_EQ(got[i].y, want[i].y) << c.name << " point " << i;
        }
    }
}

// Circles at round coordinates put their quadrant points exactly on pixel
// boundaries; every point must still map where its own cos and sin put it.
TEST(ArcTessellation, RoundCoordinatesMapLikeThePointByPointFormula) {
    struct View {
        CPoint2D origin;
        double size;
        RECT client;
    } views[] = {
        {CPoint2D(-1000, -1000), 2000, RECT{0, 0, 1923, 1083}},
        {CPoint2D(0, 0), 420, RECT{0, 0, 1920, 1080}},
        {CPoint2D(12.5, -7.25), 37.5, RECT{0, 0, 483, 643}},
    };
    int checked = 0;
    for (const View& v : views) {
        CDrawingSettings settings;
        settings.viewOrigin = v.origin;
        settings.viewSize = CPoint2D(v.size, v.size);
        CRenderContext rc;
        rc.Init(nullptr, v.client, &settings, nullptr, nullptr);
        for (int cx = -6; cx <= 6; ++cx) {
            for (int r = 1; r <= 40; r += 3) {
                // The centre sits two radii above the view origin and up to half a view width to
                // either side. In the second view, cx = 0 and r = 1 give centre (0, 8.4) and
                // radius 4.2, so the quadrant points lie at multiples of 4.2.
                const CPoint2D centre(v.origin.x + cx * v.size / 12, v.origin.y + r * v.size / 50);
                const double radius = r * v.size / 100;
                // Turned by a quarter, a circle covers the same curve, but the cosine of kHalfPi
                // is not exactly zero in floating point, so the points reach the pixel boundaries
                // with other rounding errors.
                for (double rotation : {0.0, kHalfPi}) {
                    std::vector<POINT> got;
                    rc.TessellateArc(centre, radius, 0, kTwoPi, rotation, 1, got);
                    const std::vector<POINT> want =
                        PointByPoint(rc, centre, radius, 0, kTwoPi, rotation, 1);
                    ASSERT_EQ(got.size(), want.size()) << cx << " " << r;
                    for (size_t i = 0; i < got.size(); ++i) {
                        ASSERT_EQ(got[i].x, want[i].x) << cx << " " << r << " point " << i;
                        ASSERT_EQ(got[i].y, want[i].y) << cx << " " << r << " point " << i;
                    }
                    ++checked;
                }
            }
        }
    }
    // Three views, 13 centres, 14 radii (1, 4, up to 40) and two rotations make 1092 circles; the
    // count shows that no loop was cut short.
    EXPECT_EQ(checked, 3 * 13 * 14 * 2);
}

namespace {
void ExpectPointByPoint(const CRenderContext& rc, const CPoint2D& centre, double radius,
                        double start, double end, double rotation, double ratio,
                        const std::string& what) {
    std::vector<POINT> got;
    rc.TessellateArc(centre, radius, start, end, rotation, ratio, got);
    const std::vector<POINT> want = PointByPoint(rc, centre, radius, start, end, rotation, ratio);
    // ASSERT leaves only this helper, not the test that called it, so the caller's loop goes on
    // with its next arc and the label tells which one failed.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].x, want[i].x) << what << " point " << i;
        ASSERT_EQ(got[i].y, want[i].y) << what << " point " << i;
    }
}
} // namespace

// Radii whose full-circle step count lies a hair from a whole number: the
// count truncates it, so it must come out as the formula's own.
TEST(ArcTessellation, StepCountsNextToWholeNumbersFollowTheFormula) {
    CDrawingSettings settings;
    settings.viewOrigin = CPoint2D(0, 0);
    settings.viewSize = CPoint2D(420, 297);
    CRenderContext rc;
    rc.Init(nullptr, RECT{0, 0, 1920, 1080}, &settings, nullptr, nullptr);
    for (int n = 1; n <= 600; n += 1) {
        for (double nudge : {-1e-6, -1e-12, 0.0, 1e-12, 1e-6}) {
            // Solves the step formula for the radius, so that fullSteps comes out as n + nudge.
            // For n = 100, a nudge of -1e-6 must give 99 steps and one of +1e-6 must give 100. The
            // radius depends on unitsPerPixel, so Init has to come first. Values of n above 512
            // run into the cap.
            const double radius = (rc.unitsPerPixel / 2.0) / std::tan(kTwoPi / (8.0 * (n + nudge)));
            ExpectPointByPoint(rc, CPoint2D(210, 148), radius, 0, kTwoPi, 0, 1,
                               "n " + std::to_string(n) + " nudge " + std::to_string(nudge));
        }
    }
}

// Arcs and ellipses of every kind anywhere around the view.
TEST(ArcTessellation, RandomArcsFollowThePointByPointFormula) {
    // The fixed seed makes the same rounds come up again on a rerun, so a reported round number
    // can be found again. Adding or removing a draw changes all the arcs after it.
    std::mt19937 random(17);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int round = 0; round < 3000; ++round) {
        CDrawingSettings settings;
        const double size = std::pow(10.0, unit(random) * 6 - 2); // 0.01 .. 10^4
        settings.viewOrigin =
            CPoint2D((unit(random) - 0.5) * size * 4, (unit(random) - 0.5) * size * 4);
        settings.viewSize = CPoint2D(size, size * (0.5 + unit(random)));
        CRenderContext rc;
        rc.Init(nullptr,
                RECT{0, 0, 200 + static_cast<int>(unit(random) * 1800),
                     150 + static_cast<int>(unit(random) * 1000)},
                &settings, nullptr, nullptr);
        const CPoint2D centre(settings.viewOrigin.x + (unit(random) * 1.4 - 0.2) * size,
                              settings.viewOrigin.y + (unit(random) * 1.4 - 0.2) * size);
        // Sometimes on round coordinates, where points land on pixel boundaries.
        const CPoint2D rounded(std::round(centre.x), std::round(centre.y));
        const double radius = size * std::pow(10.0, unit(random) * 3 - 3);
        // Start angles reach 10 radians either way, well past a full turn.
        const double start = (unit(random) - 0.5) * 20;
        const double sweep = unit(random) < 0.3 ? kTwoPi : unit(random) * kTwoPi;
        const double rotation = unit(random) < 0.5 ? 0 : (unit(random) - 0.5) * 8;
        const double ratio = unit(random) < 0.5 ? 1 : unit(random);
        ExpectPointByPoint(rc, round % 4 == 0 ? rounded : centre, radius, start, start + sweep,
                           rotation, ratio, "round " + std::to_string(round));
    }
}
