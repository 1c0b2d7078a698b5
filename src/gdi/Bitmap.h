#pragma once

#include "core/Types.h"
#include "gdi/GdiTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CDC;

// Pixel memory: large bitmaps sit on huge pages where the kernel offers them,
// since drawing scatters writes over the whole picture and would otherwise
// spend much of its time on page-table walks.
template <class T> struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) {}
    T* allocate(std::size_t n);
    void deallocate(T* p, std::size_t) { ReleasePixels(p); }
    template <class U> bool operator==(const PixelAllocator<U>&) const { return true; }

    static void* AcquirePixels(std::size_t bytes);
    static void ReleasePixels(void* p);
};

// Pixels in memory: 32-bit colour (0xFFRRGGBB words, the layout the window side
// paints from without copying) or 1-bit monochrome, most significant bit
// leftmost. Rows are padded to 32 bits. Empty until created.
class CBitmap {
public:
    CBitmap() = default;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    CBitmap(CBitmap&& other) noexcept;
    CBitmap& operator=(CBitmap&& other) noexcept;

    // A colour bitmap every surface can draw into, all black. The reference
    // surface is only for symmetry: every surface here is 32-bit colour.
    bool CreateCompatibleBitmap(CDC* reference, int width, int height);
    // planes must be 1 and bitsPerPixel 1 or 32; bits, when given, hold the
    // rows top to bottom with the padding above.
    bool CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel,
                      const void* bits);
    void DeleteObject();

    bool IsEmpty() const { return m_width == 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPerPixel() const { return m_bitsPerPixel; }
    bool IsMonochrome() const { return m_bitsPerPixel == 1; }
    int Stride() const { return m_stride; } // bytes per row
    std::uint8_t* Bits() { return reinterpret_cast<std::uint8_t*>(m_words.data()); }
    const std::uint8_t* Bits() const {
        return reinterpret_cast<const std::uint8_t*>(m_words.data());
    }
    std::uint32_t* Row32(int y) {
        return m_words.data() + static_cast<std::size_t>(y) * (m_stride / 4);
    }
    const std::uint32_t* Row32(int y) const {
        return m_words.data() + static_cast<std::size_t>(y) * (m_stride / 4);
    }

    // Monochrome pixels read as black (clear) or white (set).
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color);
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    static std::uint32_t ToPixel(COLORREF c) {
        return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    static COLORREF ToColor(std::uint32_t p) {
        return RGB((p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu);
    }

private:
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    int m_stride = 0;
    // 32-bit words keep rows aligned for the window side.
    std::vector<std::uint32_t, PixelAllocator<std::uint32_t>> m_words;
};

// Copies a block of src onto dst, cut to dst, src and the clip rectangle.
// rop is SRCCOPY (dst = src) or SRCINVERT (dst ^= src). A monochrome source
// takes textColor for clear bits and bkColor for set bits on a colour target; a
// colour source on a monochrome target sets the bits whose colour is bkColor.
// Moves the 32-bit pixels inside area by (dx, dy), those moved past its edges
// dropped; where nothing moves in, the old pixels stay.
void ShiftPixels(CBitmap& bitmap, const RECT& area, int dx, int dy);

void BlitBitmap(CBitmap& dst, const RECT* clip, int x, int y, int width, int height,
                const CBitmap& src, int srcX, int srcY, std::uint32_t rop, COLORREF textColor,
                COLORREF bkColor);
