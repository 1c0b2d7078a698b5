#include "drawing/document/DrawingSettings.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/render/RenderContext.h"
#include "gdi/Bitmap.h"
#include "geometry/Geometry.h"
#include "qt/ImageDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
// A surface that takes no stretches, so curves are walked and drawn whole.
class CWholeDC : public CImageDC {
public:
    using CImageDC::CImageDC;
    bool GetStretchWindow(RECT&) const override { return false; }
};

// One that counts the curves it was given by their stretches.
class CCountingDC : public CImageDC {
public:
    using CImageDC::CImageDC;
    void PolylineStretches(const POINT* points, const int* counts, int stretches,
                           bool outsideBefore, const POINT* closing) override {
        ++calls;
        CImageDC::PolylineStretches(points, counts, stretches, outsideBefore, closing);
    }
    int calls = 0;
};

constexpr int kWidth = 320, kHeight = 240;

// The view: 12 by 9 units about (0, 0); the limits cut off its left part, so
// the clip lies inside the image.
void Settle(CDrawingSettings& s) {
    s.viewOrigin = CPoint2D(-6, -4.5);
    s.viewSize = CPoint2D(12, 9);
    s.limitsMin = CPoint2D(-4, -10);
    s.limitsMax = CPoint2D(10, 10);
    s.gridOn = false;
}

template <class DC> std::vector<std::uint8_t> Draw(CEntity& e, CDrawingSettings& s, DC** used) {
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, kWidth, kHeight);
    auto dc = std::make_unique<DC>(&bitmap);
    CRenderContext rc;
    rc.Init(dc.get(), RECT{0, 0, kWidth, kHeight}, &s, nullptr, nullptr);
    rc.keepsEveryDetail = true; // the empty curve stays blank
    rc.DrawBackground();
    e.Render(rc);
    const auto* bits = static_cast<const std::uint8_t*>(bitmap.Bits());
    std::vector<std::uint8_t> out(bits, bits + static_cast<size_t>(bitmap.Stride()) * kHeight);
    if (used)
        *used = dc.release();
    return out;
}

// A curve of radius r (in units) whose centre lies about r from the view's
// centre, so that it crosses the view, mostly far outside it.
std::unique_ptr<CEntity> Crossing(const CDrawingSettings& s, std::mt19937& random, int kind) {
    std::uniform_real_distribution<double> radius(15, 3000), angle(0, kTwoPi), near(-7, 7),
        ratio(0.05, 1.0);
    const double r = radius(random), a = angle(random);
    const double reach = r * (kind == 2 ? ratio(random) * 0.5 + 0.5 : 1.0) + near(random);
    const CPoint2D c(reach * std::cos(a), reach * std::sin(a));
    switch (kind) {
    case 0:
        return std::make_unique<CEllipseEntity>(s, c, r);
    case 1: {
        const double start = angle(random);
        return std::make_unique<CArcEntity>(s, c, r, start, start + angle(random));
    }
    default: {
        // An ellipse through the rotation and ratio of a frame.
        auto e = std::make_unique<CEllipseEntity>(s, c, r);
        e->rotation = angle(random);
        e->ratio = ratio(random);
        return e;
    }
    }
}
} // namespace

// Curves walked only where they can show light the pixels of the whole walk:
// circles, arcs and rotated ellipses crossing the view at random, among them
// ones whose ends, or a circle's start, lie in view.
TEST(ArcStretches, LightThePixelsOfTheWholeCurve) {
    CDrawingSettings s;
    Settle(s);
    std::mt19937 random(4242);
    CEllipseEntity none(s, CPoint2D(0, 0), 0.0);
    const std::vector<std::uint8_t> blank = Draw<CWholeDC>(none, s, nullptr);
    int stretched = 0, curves = 0; // curves that show
    for (int i = 0; i < 600; ++i) {
        std::unique_ptr<CEntity> e = Crossing(s, random, i % 3);
        CCountingDC* counting = nullptr;
        const std::vector<std::uint8_t> parts = Draw<CCountingDC>(*e, s, &counting);
        stretched += counting->calls;
        delete counting;
        EXPECT_EQ(parts, Draw<CWholeDC>(*e, s, nullptr)) << "curve " << i;
        curves += parts != blank;
    }
    // Curves about as large as the view, which leave it and come back.
    for (int i = 0; i < 300; ++i) {
        std::uniform_real_distribution<double> radius(4, 12), angle(0, kTwoPi), near(-5, 5),
            ratio(0.2, 1.0);
        const CPoint2D c(near(random), near(random));
        std::unique_ptr<CEllipseEntity> e = std::make_unique<CEllipseEntity>(s, c, radius(random));
        e->rotation = angle(random);
        e->ratio = ratio(random);
        std::unique_ptr<CEntity> curve = std::move(e);
        if (i % 2) {
            const double start = angle(random);
            curve = std::make_unique<CArcEntity>(s, c, radius(random), ratio(random), angle(random),
                                                 start, start + angle(random));
        }
        CCountingDC* counting = nullptr;
        const std::vector<std::uint8_t> parts = Draw<CCountingDC>(*curve, s, &counting);
        stretched += counting->calls;
        delete counting;
        EXPECT_EQ(parts, Draw<CWholeDC>(*curve, s, nullptr)) << "curve about the view " << i;
        curves += parts != blank;
    }
    // Circles whose start (their rightmost point) and arcs whose ends are in view.
    const struct {
        const char* name;
        CPoint2D centre;
        double radius, start, end;
    } placed[] = {
        {"circle starting in view", {-400, 1}, 402, 0, kTwoPi},
        {"circle starting on the edge", {-406, 0}, 406, 0, kTwoPi},
        {"arc ending in view", {0, -300}, 301, 1.0, kHalfPi},
        {"arc starting and ending in view", {0, 500}, 500.5, 4.5, 4.8},
        {"circle touching the view's corner", {-606, -604.5}, 855.9, 0, kTwoPi},
    };
    for (const auto& p : placed) {
        std::unique_ptr<CEntity> e;
        if (p.end - p.start == kTwoPi)
            e = std::make_unique<CEllipseEntity>(s, p.centre, p.radius);
        else
            e = std::make_unique<CArcEntity>(s, p.centre, p.radius, p.start, p.end);
        CCountingDC* counting = nullptr;
        const std::vector<std::uint8_t> parts = Draw<CCountingDC>(*e, s, &counting);
        stretched += counting->calls;
        delete counting;
        EXPECT_EQ(parts, Draw<CWholeDC>(*e, s, nullptr)) << p.name;
        EXPECT_NE(parts, blank) << p.name;
        ++curves;
    }
    // Nearly all that show took the stretches (short arcs are walked whole).
    EXPECT_GT(stretched, curves * 9 / 10);
}
