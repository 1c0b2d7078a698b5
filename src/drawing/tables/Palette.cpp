#include "drawing/tables/Palette.h"

#include <cstdlib>

namespace {
// Top and floor levels of the ten shades of every hue.
constexpr int kTop[10] = {255, 255, 204, 204, 153, 153, 127, 127, 76, 76};
constexpr int kFloor[10] = {0, 127, 0, 102, 0, 76, 0, 63, 0, 38};

// Channel weight of a hue angle against a channel centred at centre: full within
// 60 degrees, fading to nothing at 120.
int Channel(int hue, int centre, int top, int floor) {
    int d = std::abs(hue - centre) % 360;
    if (d > 180)
        d = 360 - d;
    if (d <= 60)
        return top;
    if (d >= 120)
        return floor;
    return floor + (top - floor) * (120 - d) / 60; // non-negative, so this is floor()
}
} // namespace

COLORREF ColorIndexToRGB(int index) {
    static constexpr COLORREF kFixed[10] = {
        RGB(0, 0, 0),       RGB(255, 0, 0),    RGB(255, 255, 0), RGB(0, 255, 0),
        RGB(0, 255, 255),   RGB(0, 0, 255),    RGB(255, 0, 255), RGB(255, 255, 255),
        RGB(128, 128, 128), RGB(192, 192, 192)};
    static constexpr unsigned char kGreys[6] = {51, 91, 132, 173, 214, 255};
    if (index < 0)
        return 0xFFFFFF;
    if (index < 10)
        return kFixed[index];
    if (index >= 250 && index <= 255)
        return RGB(kGreys[index - 250], kGreys[index - 250], kGreys[index - 250]);
    if (index > 255)
        return 0xFFFFFF; // no editor produces these
    int k = index - 10;
    int hue = 15 * (k / 10);
    int j = k % 10;
    return RGB(Channel(hue, 0, kTop[j], kFloor[j]), Channel(hue, 120, kTop[j], kFloor[j]),
               Channel(hue, 240, kTop[j], kFloor[j]));
}
