/*
 * Packs three colour channels into one 32-bit number and takes them apart again; each is masked to
 * 8 bits, so 256 becomes 0.
 */
#pragma once

#include <cstdint>

// 0x00BBGGRR: red in the low byte.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr unsigned GetRValue(COLORREF c) {
    return c & 0xFFu;
}
constexpr unsigned GetGValue(COLORREF c) {
    return (c >> 8) & 0xFFu;
}
constexpr unsigned GetBValue(COLORREF c) {
    return (c >> 16) & 0xFFu;
}

using BOOL = int;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
