/*
 * Tests how the colour, linetype and lineweight an entity is drawn with are worked out from its
 * own value, its layer and the reference that contains it. A by-layer value is read from the layer
 * and a by-block value from the reference, which may itself be by layer; without a reference, a
 * by-block value ends at a fixed default. The fixture gives the entity and the reference different
 * layers, so each result shows where it came from. The last test covers turning millimetres into
 * pixels.
 */
#include "drawing/model/DrawnProperties.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "support/ProbeEntity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// The test framework builds a new fixture for each test, so changes stay within one test, but the
// rows of a table share it.
struct Props : ::testing::Test {
    CLinetype dashed{"DASHED", "", "1, -1"};
    CLinetype center{"CENTER", "", "4, -1, 1, -1"};
    CLayer entityLayer{"E", 0, &dashed, 1, 0.35};
    CLayer insertLayer{"I", 0, &center, 3, 0.70};
    CProbeEntity e;
    CProbeEntity insert;
    void SetUp() override {
        e.layer = &entityLayer;
        insert.layer = &insertLayer;
        insert.SetColor(kColorByLayer);
        insert.linetype = LinetypeByLayer();
        insert.lineweight = kLineweightByLayer;
    }
};
// A COLORREF keeps red in its lowest byte, so 0x0000FF in the table is red and 0xFF0000 is blue.
constexpr COLORREF kBlack = 0, kWhite = 0xFFFFFF;
} // namespace

TEST_F(Props, Colour) {
    // For a by-block entity in a by-layer reference, the lookup goes from the entity to the
    // reference and on to the reference's layer, whose index 3 is green. Index 7 turns black or
    // white to contrast with the background. In xor mode red over 0x101010 gives 0x1010EF, which
    // shows as red again once combined with that background.
    struct Case {
        const char* name;
        std::int16_t entity;
        std::int16_t insertColor; // 99: drawn at the top level
        COLORREF background;
        bool xorMode;
        COLORREF want;
    } cases[] = {
        {"by layer", kColorByLayer, 99, kBlack, false, 0x0000FF},
        {"by block at top level on black", kColorByBlock, 99, kBlack, false, kWhite},
        {"by block at top level on white", kColorByBlock, 99, kWhite, false, kBlack},
        {"7 on white", 7, 99, kWhite, false, kBlack},
        {"7 on black", 7, 99, kBlack, false, kWhite},
        {"by block takes the reference's colour", kColorByBlock, 5, kBlack, false, 0xFF0000},
        {"by block of a by-layer reference", kColorByBlock, kColorByLayer, kBlack, false,
         RGB(0, 255, 0)},
        {"by block of a by-block reference", kColorByBlock, kColorByBlock, kBlack, false, kWhite},
        {"xor with the background", 1, 99, 0x101010, true, 0x0000FF ^ 0x101010},
        {"explicit index", 30, 99, kBlack, false, RGB(255, 127, 0)},
    };
    for (const Case& c : cases) {
        e.SetColor(c.entity);
        // A top-level row leaves the reference's old colour in place, which does no harm because a
        // null reference is passed below.
        if (c.insertColor != 99)
            insert.SetColor(c.insertColor);
        EXPECT_EQ(DrawnColor(e, c.insertColor == 99 ? nullptr : &insert, c.background, c.xorMode),
                  c.want)
            << c.name;
    }
}

TEST_F(Props, Linetype) {
    e.linetype = LinetypeByLayer();
    EXPECT_EQ(DrawnLinetype(e, nullptr), &dashed);
    e.linetype = LinetypeByBlock();
    EXPECT_EQ(DrawnLinetype(e, nullptr), LinetypeContinuous());
    EXPECT_EQ(DrawnLinetype(e, &insert), &center); // the reference is by layer
    insert.linetype = &dashed;
    EXPECT_EQ(DrawnLinetype(e, &insert), &dashed);
    // The reference is still dashed here, so CENTER shows that an entity's explicit linetype wins
    // over the reference's.
    e.linetype = &center;
    EXPECT_EQ(DrawnLinetype(e, &insert), &center);
}

// A weight of 0.0 is the end of the chain when nothing explicit is found. The 0.70 comes from the
// reference's layer and not from the entity's, which has 0.35.
TEST_F(Props, Lineweight) {
    struct Case {
        const char* name;
        double entity;
        double insertWeight; // 99: drawn at the top level
        double want;
    } cases[] = {
        {"by layer", kLineweightByLayer, 99, 0.35},
        {"by block at top level", kLineweightByBlock, 99, 0.0},
        {"default", kLineweightDefault, 99, 0.0},
        {"by block of a by-layer reference", kLineweightByBlock, kLineweightByLayer, 0.70},
        {"by block of a by-block reference ends at the default", kLineweightByBlock,
         kLineweightByBlock, 0.0},
        {"by block of an explicit reference", kLineweightByBlock, 0.5, 0.5},
        {"explicit", 1.2, 0.5, 1.2},
    };
    for (const Case& c : cases) {
        e.lineweight = c.entity;
        if (c.insertWeight != 99)
            insert.lineweight = c.insertWeight;
        EXPECT_EQ(DrawnLineweight(e, c.insertWeight == 99 ? nullptr : &insert), c.want) << c.name;
    }
}

// The rows fit roughly 8 pixels per millimetre: 0.30 gives about 2.4 and rounds to 2, 0.35 about
// 2.8 and rounds to 3. Results are held between 0 and 255 and NaN gives 0, because converting a
// double that does not fit an int is undefined.
TEST(LineweightToPixels, RoundsHalfUpAndDropsBelowOnePixel) {
    struct Case {
        double mm;
        int pixels;
    } cases[] = {{0.0, 0},        {0.05, 0},         {0.09, 1},  {0.25, 2},
                 {0.30, 2},       {0.35, 3},         {2.11, 17}, {1e300, 255},
                 {HUGE_VAL, 255}, {std::nan(""), 0}, {-1e300, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LineweightToPixels(c.mm), c.pixels) << c.mm;
}
