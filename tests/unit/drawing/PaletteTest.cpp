#include "drawing/tables/Palette.h"

#include <gtest/gtest.h>

TEST(Palette, FixedGreysAndHueWheel) {
    struct Case {
        int index;
        COLORREF rgb;
    } cases[] = {
        {-1, 0xFFFFFF},          {-2, 0xFFFFFF},
        {0, 0x000000},           {1, 0x0000FF},
        {2, RGB(255, 255, 0)},   {5, RGB(0, 0, 255)},
        {7, 0xFFFFFF},           {8, 0x808080},
        {9, RGB(192, 192, 192)}, {10, 0x0000FF},
        {11, 0x7F7FFF},          {12, RGB(204, 0, 0)},
        {15, RGB(153, 76, 76)},  {19, RGB(76, 38, 38)},
        {30, RGB(255, 127, 0)},  {91, RGB(127, 255, 127)},
        {130, RGB(0, 255, 255)}, {200, RGB(191, 0, 255)},
        {249, RGB(76, 38, 47)},  {250, 0x333333},
        {251, RGB(91, 91, 91)},  {254, 0xD6D6D6},
        {255, 0xFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorIndexToRGB(c.index), c.rgb) << "index " << c.index;
}

// Every hue keeps its shades in order: each even shade is at most as bright as
// the one before it, and the odd (pastel) shade of a pair never darker than its even one.
TEST(Palette, ShadesDarkenDownTheWheel) {
    auto brightness = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    for (int hue = 0; hue < 24; ++hue) {
        for (int j = 0; j + 2 < 10; j += 2) {
            int base = 10 + hue * 10;
            EXPECT_GE(brightness(ColorIndexToRGB(base + j)),
                      brightness(ColorIndexToRGB(base + j + 2)))
                << "hue " << hue << " shade " << j;
            EXPECT_GE(brightness(ColorIndexToRGB(base + j + 1)),
                      brightness(ColorIndexToRGB(base + j)))
                << "hue " << hue << " shade " << j;
        }
    }
}
