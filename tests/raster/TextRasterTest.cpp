#include "drawing/document/DrawingSettings.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Linetype.h"
#include "drawing/text/Glyph.h"
#include "drawing/text/TextEntity.h"
#include "drawing/text/TextStyle.h"
#include "raster/support/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Text in the shipped TXT font drawn into a real image: the letters' ink lies
// in the cells their advances give, and nowhere else.

namespace {
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
constexpr int kWidth = 203, kHeight = 83; // a 200 by 80 drawing area

// A pixel range [from, to] in both axes.
struct Box {
    double left, right, top, bottom;
    bool Holds(int x, int y, double margin) const {
        return x >= left - margin && x <= right + margin && y >= top - margin &&
               y <= bottom + margin;
    }
};

struct TextScene {
    TextScene() : canvas(kWidth, kHeight, kBlack) {
        settings.viewOrigin = CPoint2D(0, 0);
        settings.viewSize = CPoint2D(200, 80); // one unit per pixel
        settings.limitsMin = CPoint2D(0, 0);
        settings.limitsMax = CPoint2D(200, 80);
    }
    void Draw(CTextEntity& text) {
        CRenderContext rc;
        rc.Init(&canvas.dc, RECT{0, 0, kWidth, kHeight}, &settings, nullptr, nullptr);
        text.Render(rc); // with the pen of the text's colour, as a paint gives it
        zero = rc.WorldToScreen(CPoint2D(0, 0));
        const POINT hundred = rc.WorldToScreen(CPoint2D(100, 100));
        step = POINT{(hundred.x - zero.x) / 100, (hundred.y - zero.y) / 100};
    }
    // World to pixel, from the mapping the pass used (whole pixels per unit).
    double PixelX(double x) const { return zero.x + x * step.x; }
    double PixelY(double y) const { return zero.y + y * step.y; }

    std::vector<POINT> Ink() const {
        std::vector<POINT> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (canvas.At(x, y) != kBlack)
                    out.push_back(POINT{x, y});
        return out;
    }

    CDrawingSettings settings;
    Canvas canvas;
    POINT zero{}, step{};
};

TEST(TextRaster, HelloInksEachLetterCellAndNothingElse) {
    CTextStyle txt(u"STANDARD", u"TXT", 0.0, 1.0, 0.0, false, false);
    const CString hello(u"Hello");
    // The pen position before each letter and after the last, in font units.
    std::vector<double> pen{0.0};
    for (char16_t c : hello.view()) {
        const CGlyph* g = txt.GetGlyph(c);
        ASSERT_NE(g, nullptr) << "the TXT font is not beside the test program";
        ASSERT_EQ(g->code, c) << "no glyph of its own for " << static_cast<char>(c);
        ASSERT_GT(g->advance, 0.0f);
        pen.push_back(pen.back() + g->advance);
    }

    struct Case {
        const char* name;
        std::uint8_t flags;
        double widthFactor;
    } cases[] = {
        {"plain", 0, 1.0},
        {"backwards", kTextBackwards, 1.0},
        {"upside down", kTextUpsideDown, 1.0},
        {"stretched", 0, 1.5},
    };
    const double height = 24.0;
    for (const Case& c : cases) {
        TextScene scene;
        CTextEntity text;
        text.style = &txt;
        text.text = hello;
        text.height = height;
        text.widthFactor = c.widthFactor;
        text.generationFlags = c.flags;
        const double sx = (c.flags & kTextBackwards ? -1.0 : 1.0) * height * c.widthFactor;
        const double sy = (c.flags & kTextUpsideDown ? -1.0 : 1.0) * height;
        // Centred on the sheet, whichever way it runs.
        text.insertionPoint = CPoint2D(100 - pen.back() * sx / 2, 40 - sy / 2);
        text.SetColor(1);
        text.linetype = LinetypeContinuous();
        scene.Draw(text);

        // Letter i covers the pen range [pen[i], pen[i + 1]] along the base
        // line, from the base line to the capital height.
        const CPoint2D at = text.insertionPoint;
        auto cell = [&](double from, double to) {
            const double x0 = scene.PixelX(at.x + from * sx), x1 = scene.PixelX(at.x + to * sx);
            const double y0 = scene.PixelY(at.y), y1 = scene.PixelY(at.y + sy);
            return Box{std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)};
        };
        const Box whole = cell(pen.front(), pen.back());
        ASSERT_TRUE(whole.left > 2 && whole.right < kWidth - 4) << c.name;

        const std::vector<POINT> ink = scene.Ink();
        ASSERT_FALSE(ink.empty()) << c.name;
        for (const POINT& p : ink) {
            EXPECT_EQ(scene.canvas.At(p.x, p.y), kRed) << c.name;
            // A pixel's worth of slack for where a stroke's end is rounded.
            EXPECT_TRUE(whole.Holds(p.x, p.y, 1.0))
                << c.name << ": ink outside the text at " << p.x << "," << p.y;
        }
        for (size_t i = 0; i + 1 < pen.size(); ++i) {
            const Box letter = cell(pen[i], pen[i + 1]);
            const int inside = static_cast<int>(std::count_if(
                ink.begin(), ink.end(), [&](POINT p) { return letter.Holds(p.x, p.y, -1.0); }));
            // Even the "l", one stroke up the cell, lights most of a height.
            EXPECT_GE(inside, static_cast<int>(height * 0.75)) << c.name << ": letter " << i;
        }
    }
}

TEST(TextRaster, LettersStandInTheirOwnCellsOnly) {
    // Each letter drawn alone lands in its own cell of the whole word, so the
    // word is its letters side by side and no stroke strays into a neighbour.
    CTextStyle txt(u"STANDARD", u"TXT", 0.0, 1.0, 0.0, false, false);
    const CString hello(u"Hello");
    const double height = 24.0;
    TextScene word;
    CTextEntity whole;
    whole.style = &txt;
    whole.text = hello;
    whole.height = height;
    whole.insertionPoint = CPoint2D(20, 30);
    whole.SetColor(1);
    whole.linetype = LinetypeContinuous();
    word.Draw(whole);

    double pen = 0.0;
    std::vector<POINT> pieces;
    for (char16_t c : hello.view()) {
        TextScene one;
        CTextEntity letter;
        letter.style = &txt;
        letter.text = CString(c);
        letter.height = height;
        letter.insertionPoint = CPoint2D(20 + pen * height, 30);
        letter.SetColor(1);
        letter.linetype = LinetypeContinuous();
        one.Draw(letter);
        const std::vector<POINT> ink = one.Ink();
        EXPECT_FALSE(ink.empty()) << static_cast<char>(c);
        const double left = one.PixelX(20 + pen * height);
        pen += txt.GetGlyph(c)->advance;
        const double right = one.PixelX(20 + pen * height);
        for (const POINT& p : ink)
            EXPECT_TRUE(p.x >= left - 1 && p.x <= right + 1)
                << static_cast<char>(c) << " reaches " << p.x << " outside " << left << ".."
                << right;
        pieces.insert(pieces.end(), ink.begin(), ink.end());
    }
    // Letters that share a pixel are the only overlap a union can hide.
    std::vector<POINT> wordInk = word.Ink();
    auto order = [](POINT a, POINT b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    auto same = [](POINT a, POINT b) { return a.x == b.x && a.y == b.y; };
    std::sort(pieces.begin(), pieces.end(), order);
    pieces.erase(std::unique(pieces.begin(), pieces.end(), same), pieces.end());
    std::sort(wordInk.begin(), wordInk.end(), order);
    ASSERT_EQ(wordInk.size(), pieces.size());
    EXPECT_TRUE(std::equal(wordInk.begin(), wordInk.end(), pieces.begin(), same));
}
} // namespace

namespace {

// A text's strokes drawn one by one, every glyph of it, as text was drawn
// before glyphs were passed by: the picture a text must still give.
class CEveryStroke : public CEntity {
public:
    explicit CEveryStroke(const CTextEntity& text) : strokes(text.Layout()) {
        SetColor(text.GetColor());
        linetype = text.linetype;
        lineweight = text.lineweight;
        selected = text.selected;
    }
    void Translate(const CPoint2D&) override {}
    void Transform(const CTransform2D&) override {}
    void Rotate(const CRotation2D&) override {}
    int GetTypeCode() const override { return 98; }
    int Load(CArchive&) override { return 1; }
    int Store(CArchive&) override { return 1; }
    void Draw(CRenderContext& rc) override {
        CLinetype* previous = rc.drawLinetype;
        if (!rc.IsSelectionLinetype(previous))
            rc.drawLinetype = LinetypeContinuous();
        for (const CTextEntity::Stroke& s : strokes)
            CTextEntity::DrawStroke(rc, s);
        rc.drawLinetype = previous;
    }
    std::vector<CTextEntity::Stroke> strokes;
};

// Over and over, so that a long text has every kind of glyph.
CString RepeatedText(int chars) {
    const std::u16string cycle = u"The quick brown fox 0123456789 JUMPS over the lazy dog ";
    std::u16string text;
    while (text.size() < static_cast<size_t>(chars))
        text += cycle;
    text.resize(static_cast<size_t>(chars));
    return CString(text);
}

} // namespace

// Long texts in views that show them whole at a fraction of a pixel a glyph,
// or only a few of their glyphs: the same pixels as every stroke drawn.
TEST(TextRaster, ALongTextGivesThePictureOfAllItsStrokes) {
    CTextStyle txt(u"STANDARD", u"TXT", 0.0, 1.0, 0.0, false, false);
    ASSERT_NE(txt.GetGlyph(u'A'), nullptr) << "the TXT font is not beside the test program";
    struct Case {
        const char* name;
        int chars;
        CPoint2D viewOrigin, viewSize;
        double rotation = 0, oblique = 0, lineweight = 0;
        bool selected = false;
        int rop = R2_COPYPEN;
    } cases[] = {
        {"whole, a hundredth of a pixel a glyph", 20000, {-100, -4000}, {52000, 8000}},
        {"whole, about a pixel a glyph", 200, {-10, -100}, {520, 200}},
        {"whole, a few pixels a glyph", 60, {-5, -30}, {160, 64}},
        {"a window on its middle", 4000, {300, -5}, {60, 24}},
        {"the window's edge through glyphs", 4000, {301.3, 0.7}, {37.9, 1.1}},
        {"turned and slanted", 4000, {200, 100}, {80, 30}, 0.5, 0.3},
        {"turned, whole", 20000, {-10000, -10000}, {60000, 40000}, 0.5, 0.3},
        {"a thick pen, whole", 20000, {-100, -4000}, {50000, 8000}, 0, 0, 2.0},
        {"a thick pen, a window", 4000, {300, -5}, {60, 24}, 0, 0, 2.0},
        {"selected, whole", 20000, {-100, -4000}, {50000, 8000}, 0, 0, 0, true},
        {"selected, a window", 4000, {300, -5}, {60, 24}, 0, 0, 0, true},
        {"drawn in XOR, whole", 20000, {-100, -4000}, {50000, 8000}, 0, 0, 0, false, R2_XORPEN},
        {"drawn in XOR, a window", 4000, {300, -5}, {60, 24}, 0, 0, 0, false, R2_XORPEN},
    };
    for (const Case& c : cases) {
        CTextEntity text;
        text.style = &txt;
        text.text = RepeatedText(c.chars);
        text.height = 2.5;
        text.rotation = c.rotation;
        text.obliqueAngle = c.oblique;
        text.SetColor(3);
        text.linetype = LinetypeContinuous();
        text.lineweight = c.lineweight;
        text.selected = c.selected;
        const CEveryStroke every(text);
        ASSERT_GT(every.strokes.size(), static_cast<size_t>(c.chars)) << c.name;

        auto picture = [&](CEntity& e, int* ink = nullptr) {
            CDrawingSettings settings;
            settings.viewOrigin = c.viewOrigin;
            settings.viewSize = c.viewSize;
            settings.limitsMin = c.viewOrigin;
            settings.limitsMax = c.viewOrigin + c.viewSize;
            Canvas canvas(kWidth, kHeight, kBlack);
            CRenderContext rc;
            rc.Init(&canvas.dc, RECT{0, 0, kWidth, kHeight}, &settings, nullptr, nullptr);
            rc.keepsEveryDetail = true; // glyph by glyph, not as midlines
            rc.ropMode = c.rop;
            canvas.dc.SetROP2(c.rop);
            e.Render(rc);
            if (ink)
                *ink = kWidth * kHeight - canvas.Count(kBlack);
            return canvas.Bytes();
        };
        CEveryStroke reference = every;
        int ink = 0;
        const std::vector<std::uint8_t> expected = picture(reference, &ink);
        EXPECT_GT(ink, 20) << c.name << ": too little shows to tell";
        EXPECT_TRUE(picture(text) == expected) << c.name << ": other pixels";
    }
}
