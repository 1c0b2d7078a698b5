#pragma once

#include "gdi/ThinLineRules.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kvx::thin {

// Join state after a short piece, and how the next piece joins it, for
// polylines between whole pixels inside the clip. A state holds the
// direction and axis alignment of the piece that left it and where its last
// pixel lies from its end point (one pixel at most either way, or none).
class CPieceTables {
public:
    static constexpr int kReach = 8; // pieces from -8 to 7 pixels in x and in y
    static constexpr int kSide = 2 * kReach;
    static constexpr int kShapes = kSide * kSide;
    static constexpr int kLongest = kReach; // along the major axis
    static constexpr int kRun = 16;         // offsets kept per shape, -1 .. kLongest + 1
    static constexpr int kStates = 5 * 2 * 10 + 1;
    static constexpr int kUnknown = kStates - 1; // a last pixel further away
    static constexpr std::uint8_t kAlone = 0xFF; // the piece needs the full path
    // Run pixels -1 .. kLongest + 1 of each shape from the piece's start.
    using Offsets = std::array<std::int32_t, kShapes * kRun>;

    // join[state * kShapes + shape]: (first run pixel + 1) | pixel count << 2,
    // or kAlone.
    std::array<std::uint8_t, kStates * kShapes> join{};
    std::array<std::uint8_t, kShapes> exit{};
    std::array<std::array<std::int8_t, 2 * kRun>, kShapes> pixels{}; // x, y pairs

    static int ShapeOf(int dx, int dy) {
        const unsigned ix = static_cast<unsigned>(dx + kReach);
        const unsigned iy = static_cast<unsigned>(dy + kReach);
        return (ix | iy) < kSide ? static_cast<int>(ix * kSide + iy) : -1;
    }
    static int DirectionIndex(int dir) {
        return dir == topToBottom   ? 1
               : dir == bottomToTop ? 2
               : dir == leftToRight ? 3
               : dir == rightToLeft ? 4
                                    : 0;
    }
    static int State(int dir, bool axisAligned, bool hasLast, int rx, int ry) {
        const int where = hasLast ? (ry + 1) * 3 + rx + 1 : 9;
        return (DirectionIndex(dir) * 2 + axisAligned) * 10 + where;
    }
    struct Decoded {
        int dir;
        bool axisAligned, hasLast;
        int rx, ry;
    };
    static Decoded Decode(int state) {
        static constexpr int kDirections[5] = {noDirection, topToBottom, bottomToTop, leftToRight,
                                               rightToLeft};
        const int where = state % 10, rest = state / 10;
        return Decoded{kDirections[rest / 2], (rest & 1) != 0, where < 9, where % 3 - 1,
                       where / 3 - 1};
    }

    static const CPieceTables& Get();
    static const std::int32_t* OffsetsFor(std::ptrdiff_t stride);

private:
    // The rules of the full path (StrokeWholeIn and JoinAndRun) for every
    // extent and state.
    static CPieceTables Make();
};

// Sets the pixels of one-pixel lines the way the painter's aliased thin-line
// rasteriser does: ends in 26.6 fixed point, the run along the major axis
// leaving out the last pixel, a rough floating-point cut to just outside the
// image, and between the pieces of a polyline a repeated corner pixel dropped
// and a missing one put in.

} // namespace kvx::thin
