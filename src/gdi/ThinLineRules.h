#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>

// The arithmetic of the painter's aliased thin-line rasteriser that the
// direct line writer and its piece tables share.
namespace kvx::thin {
enum Direction {
    noDirection = 0,
    topToBottom = 0x1,
    bottomToTop = 0x2,
    leftToRight = 0x4,
    rightToLeft = 0x8,
    verticalMask = 0x3,
    horizontalMask = 0xC
};

constexpr int kShortRun = 16;
// floor(2^44 / (64 k)) + 1
constexpr std::array<std::uint64_t, kShortRun + 1> kReciprocal = [] {
    std::array<std::uint64_t, kShortRun + 1> r{};
    for (int k = 1; k <= kShortRun; ++k)
        r[k] = (std::uint64_t{1} << 44) / (64u * k) + 1;
    return r;
}();

// a * 65536 / b truncated, for 0 < b and |a| <= b. Pieces between whole
// pixels up to 16 long (most of a tessellated curve) multiply by a
// reciprocal instead: with |a| * 65536 below 2^26 the product stays within
// 2^-18 of the quotient, closer than its distance 1/b to the next whole
// number. Otherwise both are below 2^31, so the quotient in double is just
// as safe.
inline int Fixed16Div(int a, int b) {
    const unsigned magnitude = static_cast<unsigned>(std::abs(a));
    if ((b & 63) == 0 && b <= 64 * kShortRun) {
        const std::uint64_t n = static_cast<std::uint64_t>(magnitude) << 16;
        const int q = static_cast<int>((n * kReciprocal[b >> 6]) >> 44);
        return a < 0 ? -q : q;
    }
    return static_cast<int>(static_cast<double>(a) * 65536.0 / b);
}

} // namespace kvx::thin
