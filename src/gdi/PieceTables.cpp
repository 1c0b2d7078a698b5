/*
 * Works out ahead which pixels a short line piece (dx, dy) sets and how it joins the piece before
 * it. For each shape Make stores the pixel positions and the state in which the piece ends; for
 * each such state and next shape, join tells where to start and how many pixels to draw.
 * OffsetsFor turns the positions into memory offsets for one stride. The tables are built on the
 * first call of Get and shared from then on.
 */
#include "gdi/PieceTables.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace kvx::thin {

const CPieceTables& CPieceTables::Get() {
    static const CPieceTables tables = Make();
    return tables;
}

// Drawing happens on the one user-interface thread. A few strides are kept
// (the back buffer's, a preview's), the oldest made again when a window is
// resized to yet another width.
const std::int32_t* CPieceTables::OffsetsFor(std::ptrdiff_t stride) {
    // Tables are dropped in the order they were made, not by last use. Each sits behind a
    // unique_ptr, so a returned pointer survives changes to the vector, but only until its own
    // stride is dropped; ask again rather than keep it.
    constexpr std::size_t kKept = 4;
    static std::vector<std::pair<std::ptrdiff_t, std::unique_ptr<Offsets>>> made;
    for (const auto& [s, offsets] : made)
        if (s == stride)
            return offsets->data();
    const CPieceTables& tables = Get();
    auto offsets = std::make_unique<Offsets>();
    // Offsets count in the unit of stride: the pixel (3, 2) at stride 1000 gives 2003.
    for (int shape = 0; shape < kShapes; ++shape)
        for (int k = 0; k < kRun; ++k)
            (*offsets)[shape * kRun + k] = static_cast<std::int32_t>(
                tables.pixels[shape][2 * k + 1] * stride + tables.pixels[shape][2 * k]);
    if (made.size() == kKept)
        made.erase(made.begin());
    made.emplace_back(stride, std::move(offsets));
    return made.back().second->data();
}

CPieceTables CPieceTables::Make() {
    CPieceTables t;
    // Combinations the loops below skip keep these two values.
    t.join.fill(kAlone);
    t.exit.fill(kUnknown);
    for (int dx = -kReach; dx < kReach; ++dx) {
        for (int dy = -kReach; dy < kReach; ++dy) {
            const int shape = ShapeOf(dx, dy);
            const bool steep = std::abs(dx) < std::abs(dy);
            const int du = steep ? dy : dx, dv = steep ? dx : dy;
            if (du == 0)
                continue; // a repeated point: the full path
            const bool swapped = du < 0;
            const int dir = steep ? (swapped ? bottomToTop : topToBottom)
                                  : (swapped ? rightToLeft : leftToRight);
            const int turnBack = dir ^ (steep ? verticalMask : horizontalMask);
            const int length = std::abs(du);
            const int inc = Fixed16Div((swapped ? -dv : dv) * 64, length * 64);
            const bool axisAligned = std::abs(inc) < (1 << 14);
            // A positive slope starts half a step in. For (4, 2) inc is 32768 and c is 16384, so
            // across is 0, 0, 1, 1 for k = 0 to 3.
            const int c = inc > 0 ? inc >> 1 : 0;
            const int loX = swapped ? dx : 0, loY = swapped ? dy : 0;
            int lowX = 0, lowY = 0, highX = 0, highY = 0;
            // One position before the run and some past its end are stored too, since a join may
            // lengthen the piece by a pixel at either end.
            for (int k = -1; k <= kLongest + 1; ++k) {
                const int across = (c + k * inc) >> 16;
                const int x = loX + (steep ? across : k), y = loY + (steep ? k : across);
                t.pixels[shape][2 * (k + 1)] = static_cast<std::int8_t>(x);
                t.pixels[shape][2 * (k + 1) + 1] = static_cast<std::int8_t>(y);
                if (k == 0) {
                    lowX = x;
                    lowY = y;
                }
                if (k == length - 1) {
                    highX = x;
                    highY = y;
                }
            }
            const int firstX = swapped ? highX : lowX, firstY = swapped ? highY : lowY;
            // Taken relative to the piece's end, which is where the next piece starts, so it
            // compares directly with that piece's first pixel.
            const int lastX = (swapped ? lowX : highX) - dx;
            const int lastY = (swapped ? lowY : highY) - dy;
            if (std::abs(lastX) <= 1 && std::abs(lastY) <= 1)
                t.exit[shape] =
                    static_cast<std::uint8_t>(State(dir, axisAligned, true, lastX, lastY));
            for (int state = 0; state < kUnknown; ++state) {
                const Decoded before = Decode(state);
                if (before.dir == turnBack)
                    continue; // turning back draws the corner again: the full path
                int begin = 0, end = length;
                if (before.hasLast) {
                    if (firstX == before.rx && firstY == before.ry) {
                        if (swapped)
                            --end;
                        else
                            ++begin;
                    } else if (before.dir != dir && ((axisAligned && before.axisAligned &&
                                                      before.rx != firstX && before.ry != firstY) ||
                                                     std::abs(before.rx - firstX) > 1 ||
                                                     std::abs(before.ry - firstY) > 1)) {
                        // The corner would leave a gap, or two axisAligned pieces would touch only
                        // diagonally, so one more pixel goes in at the start, which is the high
                        // end when swapped.
                        if (swapped)
                            ++end;
                        else
                            --begin;
                    } else if (before.dir == dir && std::abs(before.rx - firstX) <= 1 &&
                               std::abs(before.ry - firstY) > 1) {
                        continue; // moved half a step across: the full path
                    }
                }
                // begin is -1, 0 or 1, so begin + 1 fits the low two bits and is the slot of the
                // first pixel, with the count above it. Length 5 with its first pixel already set,
                // not swapped, gives begin 1, n 4 and 2 | 16 = 18. n stays at least 1 even when a
                // piece of length 1 loses its only pixel.
                const int n = std::max(1, end - begin);
                t.join[state * kShapes + shape] = static_cast<std::uint8_t>((begin + 1) | n << 2);
            }
        }
    }
    return t;
}

} // namespace kvx::thin
