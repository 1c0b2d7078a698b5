/*
 * Renders a random drawing with and without full detail and compares the two pictures pixel by
 * pixel, then checks that an XOR drawing repeated over itself vanishes. Scene holds the settings,
 * styles and entities: Fill adds the entities, Picture renders them to a fresh canvas and keeps
 * the view mapping, and SimplifiedBoxes uses that mapping to turn extents into pixel boxes.
 * Picture must therefore run before SimplifiedBoxes. Fixed seeds repeat the same drawing from run
 * to run.
 */
#include "drawing/document/DrawingSettings.h"
#include "drawing/document/EntityList.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/DrawnProperties.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EllipticalArcEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Linetype.h"
#include "drawing/text/TextEntity.h"
#include "drawing/text/TextStyle.h"
#include "geometry/Geometry.h"
#include "raster/support/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// Zoomed out, what a pixel holds is drawn as that pixel and text under two
// pixels high as the midlines of its lines: the picture differs from the one
// drawn in full detail only within such entities' boxes.

namespace {
constexpr COLORREF kBlack = 0x000000;
constexpr int kWidth = 403, kHeight = 303; // a 400 by 300 drawing area

struct Scene {
    Scene() : style(u"STANDARD", u"TXT", 0.0, 1.0, 0.0, false, false), dashed("D", "", "1, -1") {
        settings.viewOrigin = CPoint2D(0, 0);
        // 2800 by 2100 units over the 400 by 300 drawing area, 7 units to a pixel. The pixel sizes
        // used in Scene rest on this ratio.
        settings.viewSize = CPoint2D(400 * kUnitsPerPixel, 300 * kUnitsPerPixel);
        settings.limitsMin = settings.viewOrigin;
        settings.limitsMax = settings.viewSize;
    }

    // Entities of every kind from a tenth of a pixel to twenty pixels across,
    // some dashed, some wide or selected, and texts from half a pixel to six high.
    void Fill(std::mt19937& random) {
        std::uniform_real_distribution<double> x(0, 400 * kUnitsPerPixel),
            y(0, 300 * kUnitsPerPixel), angle(0, kTwoPi), logSize(std::log(0.1), std::log(20.0)),
            textPixels(0.5, 6.0);
        for (int i = 0; i < 1400; ++i) {
            const CPoint2D at(x(random), y(random));
            // Sizes are spread evenly in the logarithm, so the small ones are not rare: ln 10 / ln
            // 200, about 43 percent, come out under one pixel.
            const double size = std::exp(logSize(random)) * kUnitsPerPixel;
            const double a = angle(random);
            CEntity* e = nullptr;
            switch (i % 8) {
            case 0:
                e = new CLineEntity(settings, at,
                                    at + CPoint2D(size * std::cos(a), size * std::sin(a)));
                break;
            case 1:
                e = new CEllipseEntity(settings, at, size / 2);
                break;
            case 2:
                e = new CArcEntity(settings, at, size / 2, a, a + 2.5);
                break;
            case 3:
                e = new CEllipticalArcEntity(
                    settings, at, at + CPoint2D(size / 2 * std::cos(a), size / 2 * std::sin(a)),
                    at + CPoint2D(-size / 4 * std::sin(a), size / 4 * std::cos(a)), 0.3, 4.0);
                break;
            case 4:
                e = new CSolidEntity(settings, at.x, at.y, size, size / 2);
                break;
            case 5: {
                auto* poly = new CPolylineEntity(settings);
                poly->AppendSegment(new CPolylineSegment(settings, at, at + CPoint2D(size, 0)));
                poly->AppendSegment(new CPolylineSegment(settings, at + CPoint2D(size, 0),
                                                         at + CPoint2D(size, size)));
                e = poly;
                break;
            }
            // Remainders 6 and 7 both land here, so a quarter of the entities are texts: 6 gives
            // the two-line text, 7 the single line.
            default: {
                auto* text = new CTextEntity();
                text->style = &style;
                text->insertionPoint = at;
                text->height = textPixels(random) * kUnitsPerPixel;
                text->rotation = i % 3 ? 0.0 : a;
                text->text = i % 2 ? CString("Level 42") : CString("two\nlines");
                e = text;
                break;
            }
            }
            // The moduli 7, 5, 11 and 13 share no factor with each other or with the 8 of the
            // switch, so each kind of entity meets each colour, dash, width and selection.
            e->SetColor(static_cast<std::int16_t>(1 + i % 7));
            // This and the text style point into the scene, so a Scene must stay where it is while
            // its entities are in use.
            e->linetype = i % 5 == 0 ? &dashed : LinetypeContinuous();
            e->lineweight = i % 11 == 0 ? 1.0 : 0.0;
            e->selected = i % 13 == 0;
            entities.AddTail(e);
        }
    }

    std::vector<std::uint8_t> Picture(bool everyDetail, int rop = R2_COPYPEN) {
        Canvas canvas(kWidth, kHeight, kBlack);
        CRenderContext rc;
        rc.Init(&canvas.dc, RECT{0, 0, kWidth, kHeight}, &settings, nullptr, nullptr);
        rc.keepsEveryDetail = everyDetail;
        rc.ropMode = rop;
        canvas.dc.SetROP2(rop);
        entities.RenderAll(rc);
        // A second pass over the same canvas takes the XOR picture off again if both passes touch
        // the same pixels.
        if (rop == R2_XORPEN)
            entities.RenderAll(rc);
        mapping = rc;
        return canvas.Bytes();
    }

    // The pixel boxes of what may be simplified, with the pen's reach.
    std::vector<RECT> SimplifiedBoxes() const {
        std::vector<RECT> boxes;
        for (const CEntity* e : entities) {
            const CBox2D box = e->GetExtents();
            if (box.IsEmpty())
                continue;
            // World y grows upwards and screen y downwards, so maxY belongs to the top left
            // corner.
            const POINT a = mapping.WorldToScreen(box.minX, box.maxY);
            const POINT b = mapping.WorldToScreen(box.maxX, box.minY);
            const CTextEntity* text = e->AsText();
            // Text counts as small below 14 units of height, two pixels, whatever its width;
            // anything else only if both corners of its box fall on one pixel.
            const bool small =
                text ? std::fabs(text->height) < 2 * kUnitsPerPixel : a.x == b.x && a.y == b.y;
            // The pen reaches half its width past the box.
            const int pen = LineweightToPixels(e->lineweight) / 2 + 1;
            if (small)
                boxes.push_back(RECT{a.x - pen, a.y - pen, b.x + pen, b.y + pen});
        }
        return boxes;
    }

    static constexpr double kUnitsPerPixel = 7.0;
    CDrawingSettings settings;
    CTextStyle style;
    CLinetype dashed;
    // Declared after the settings, style and linetype, so it is destroyed before what its entities
    // point to.
    CEntityList entities{true};
    CViewMapping mapping;
};

TEST(LevelOfDetail, DiffersFromFullDetailOnlyWithinTheSmallestEntities) {
    Scene scene;
    ASSERT_NE(scene.style.GetGlyph(u'L'), nullptr) << "the TXT font is not beside the test program";
    std::mt19937 random(77);
    scene.Fill(random);
    const std::vector<std::uint8_t> full = scene.Picture(true);
    const std::vector<std::uint8_t> simplified = scene.Picture(false);
    const std::vector<RECT> small = scene.SimplifiedBoxes();
    ASSERT_GT(small.size(), 300u);
    // Taken from the byte count, so that padding at the end of rows is allowed for.
    const int stride = static_cast<int>(full.size()) / kHeight;
    int differing = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * stride + x * 4);
            if (std::equal(&full[at], &full[at] + 4, &simplified[at]))
                continue;
            ++differing;
            bool inSmall = false;
            // The boxes are made from pixel positions, so right and bottom are compared
            // inclusively.
            for (const RECT& r : small)
                inSmall = inSmall || (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom);
            outside += !inSmall;
        }
    EXPECT_GT(differing, 0) << "nothing was simplified";
    EXPECT_EQ(outside, 0) << "of " << differing << " differing pixels";
}

// XOR previews keep every detail, so that drawing them twice restores the picture.
TEST(LevelOfDetail, AnXorPreviewDrawnTwiceLeavesNothing) {
    Scene scene;
    std::mt19937 random(78);
    scene.Fill(random);
    const std::vector<std::uint8_t> blank = Canvas(kWidth, kHeight, kBlack).Bytes();
    // Detail is not asked for here, yet the result must be exact, so what decides is the raster
    // operation.
    EXPECT_EQ(scene.Picture(false, R2_XORPEN), blank);
}

} // namespace
