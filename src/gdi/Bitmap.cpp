/*
 * Keeps a bitmap's pixels in one block of 32-bit words and creates, moves, reads, blits and shifts
 * them. CreateBitmap sets the size, depth and stride by which the other functions find a pixel. An
 * empty bitmap has all four at zero, so Contains fails for it and BlitBitmap and ShiftPixels
 * return at once. CreateBitmap, SetPixel and BlitBitmap put 0xFF in the top byte of each colour
 * pixel they write, while ShiftPixels moves the words as they are.
 */
#include "gdi/Bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}

template <class T> T* PixelAllocator<T>::allocate(std::size_t n) {
    // Without this check the byte count could wrap round to a small number and the block would be
    // too short for n elements.
    if (n > std::size_t(-1) / sizeof(T))
        throw std::bad_alloc();
    return static_cast<T*>(AcquirePixels(n * sizeof(T)));
}

template <class T> void* PixelAllocator<T>::AcquirePixels(std::size_t bytes) {
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 100 bytes become 128 at alignment 64, and 5 MB become 6 MB at the 2 MB alignment of a huge
    // page.
    const std::size_t align = bytes >= kHugePage ? kHugePage : 64;
    const std::size_t size = (bytes + align - 1) / align * align;
    void* p = std::aligned_alloc(align, size);
    if (!p)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    if (align == kHugePage)
        madvise(p, size, MADV_HUGEPAGE); // a hint: without it the pages are just smaller
#endif
    return p;
}

template <class T> void PixelAllocator<T>::ReleasePixels(void* p) {
    std::free(p);
}

// The member bodies are in this source file, so other files can link only against the element type
// instantiated here.
template struct PixelAllocator<std::uint32_t>;

CBitmap::CBitmap(CBitmap&& other) noexcept {
    *this = std::move(other);
}

CBitmap& CBitmap::operator=(CBitmap&& other) noexcept {
    // Moving a bitmap onto itself must do nothing, or the reset of other below would wipe it.
    if (this != &other) {
        m_width = other.m_width;
        m_height = other.m_height;
        m_bitsPerPixel = other.m_bitsPerPixel;
        m_stride = other.m_stride;
        m_words = std::move(other.m_words);
        other.m_width = other.m_height = other.m_bitsPerPixel = other.m_stride = 0;
        other.m_words.clear();
    }
    return *this;
}

bool CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
    return CreateBitmap(width, height, 1, 32, nullptr);
}

bool CBitmap::CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel,
                           const void* bits) {
    // The old pixels go before the arguments are checked, so a refused call leaves the bitmap
    // empty, and bits must not point into this bitmap.
    DeleteObject();
    if (width <= 0 || height <= 0 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32))
        return false;
    m_width = width;
    m_height = height;
    m_bitsPerPixel = static_cast<int>(bitsPerPixel);
    // A monochrome row is rounded up to whole 32-bit words: 33 pixels take (33 + 31) / 32 * 4 = 8
    // bytes, 32 pixels take 4. bits must hold this many bytes for each row.
    m_stride = bitsPerPixel == 1 ? (width + 31) / 32 * 4 : width * 4;
    const size_t words = static_cast<std::size_t>(m_stride / 4) * height;
    m_words.assign(words, bitsPerPixel == 32 ? 0xFF000000u : 0u);
    if (bits)
        std::memcpy(m_words.data(), bits, words * 4);
    // The caller's top bytes may hold anything, so they are forced to 0xFF after the copy.
    if (bits && bitsPerPixel == 32)
        for (std::uint32_t& w : m_words)
            w |= 0xFF000000u;
    return true;
}

void CBitmap::DeleteObject() {
    m_width = m_height = m_bitsPerPixel = m_stride = 0;
    m_words.clear();
    m_words.shrink_to_fit();
}

COLORREF CBitmap::GetPixel(int x, int y) const {
    if (!Contains(x, y))
        return 0xFFFFFFFFu; // outside the bitmap: no colour at all
    if (IsMonochrome()) {
        const std::uint8_t byte = Bits()[static_cast<std::size_t>(y) * m_stride + x / 8];
        return (byte >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0;
    }
    return ToColor(Row32(y)[x]);
}

void CBitmap::SetPixel(int x, int y, COLORREF color) {
    if (!Contains(x, y))
        return;
    if (IsMonochrome()) {
        std::uint8_t& byte = Bits()[static_cast<std::size_t>(y) * m_stride + x / 8];
        const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (x % 8));
        // Any colour but black sets the bit, so a dark grey reads back as white. x = 10 lands in
        // byte 1 under mask 0x20.
        byte = (color & 0xFFFFFF) ? (byte | mask) : (byte & ~mask);
        return;
    }
    Row32(y)[x] = ToPixel(color);
}

namespace {
bool MonoBit(const CBitmap& b, int x, int y) {
    return (b.Bits()[static_cast<std::size_t>(y) * b.Stride() + x / 8] >> (7 - x % 8)) & 1;
}
} // namespace

void BlitBitmap(CBitmap& dst, const RECT* clip, int x, int y, int width, int height,
                const CBitmap& src, int srcX, int srcY, std::uint32_t rop, COLORREF textColor,
                COLORREF bkColor) {
    if (dst.IsEmpty() || src.IsEmpty() || (rop != SRCCOPY && rop != SRCINVERT))
        return;
    // The target block, cut to the target, the clip and the source.
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + width, dst.Width()), bottom = std::min(y + height, dst.Height());
    if (clip) {
        left = std::max(left, clip->left);
        top = std::max(top, clip->top);
        right = std::min(right, clip->right);
        bottom = std::min(bottom, clip->bottom);
    }
    // x - srcX is the target column on which source column 0 falls. With x = 10, srcX = -3 and a
    // source 20 wide that is 13, so left is at least 13 and right at most 33, which keeps sx
    // within 0 to 19 below.
    left = std::max(left, x - srcX);
    top = std::max(top, y - srcY);
    right = std::min(right, x - srcX + src.Width());
    bottom = std::min(bottom, y - srcY + src.Height());
    if (left >= right || top >= bottom)
        return;

    const bool invert = rop == SRCINVERT;
    // Only the 24 colour bits are kept, so that matching a source pixel against back does not
    // depend on its top byte.
    const std::uint32_t fore = CBitmap::ToPixel(textColor) & 0xFFFFFFu;
    const std::uint32_t back = CBitmap::ToPixel(bkColor) & 0xFFFFFFu;
    if (!dst.IsMonochrome() && !src.IsMonochrome()) {
        // Colour to colour, as every paint copies its back buffer: rows
        // without a test per pixel.
        for (int ty = top; ty < bottom; ++ty) {
            std::uint32_t* d = dst.Row32(ty) + left;
            const std::uint32_t* s = src.Row32(ty - y + srcY) + (left - x + srcX);
            const int n = right - left;
            if (invert)
                for (int i = 0; i < n; ++i)
                    d[i] = 0xFF000000u | ((d[i] ^ s[i]) & 0xFFFFFFu);
            else
                for (int i = 0; i < n; ++i)
                    d[i] = 0xFF000000u | (s[i] & 0xFFFFFFu);
        }
        return;
    }
    for (int ty = top; ty < bottom; ++ty) {
        const int sy = ty - y + srcY;
        for (int tx = left; tx < right; ++tx) {
            const int sx = tx - x + srcX;
            if (!dst.IsMonochrome()) {
                std::uint32_t& d = dst.Row32(ty)[tx];
                const std::uint32_t s =
                    src.IsMonochrome() ? (MonoBit(src, sx, sy) ? back : fore) : src.Row32(sy)[sx];
                d = 0xFF000000u | ((invert ? (d ^ s) : s) & 0xFFFFFFu);
            } else {
                // Between two monochrome bitmaps the bits are taken as they are and neither colour
                // is used; inverting a single bit is the test d != s.
                const bool s = src.IsMonochrome() ? MonoBit(src, sx, sy)
                                                  : (src.Row32(sy)[sx] & 0xFFFFFFu) == back;
                const bool d = MonoBit(dst, tx, ty);
                dst.SetPixel(tx, ty, (invert ? (d != s) : s) ? 0xFFFFFF : 0);
            }
        }
    }
}

void ShiftPixels(CBitmap& bitmap, const RECT& area, int dx, int dy) {
    if (bitmap.BitsPerPixel() != 32)
        return;
    const int left = std::max(0, static_cast<int>(area.left));
    const int top = std::max(0, static_cast<int>(area.top));
    const int right = std::min(bitmap.Width(), static_cast<int>(area.right));
    const int bottom = std::min(bitmap.Height(), static_cast<int>(area.bottom));
    const int width = right - left - std::abs(dx), height = bottom - top - std::abs(dy);
    if (width <= 0 || height <= 0)
        return;
    // An area from 0 to 100 with dx = -30 moves 70 columns from 30 to 0; with dx = 30 it moves 70
    // columns from 0 to 30.
    const int fromX = left + std::max(0, -dx), toX = left + std::max(0, dx);
    // Rows moving down are copied from the bottom up, so none is read after
    // it was written; memmove takes care of the overlap within a row.
    const auto move = [&](int y) {
        std::memmove(bitmap.Row32(y + dy) + toX, bitmap.Row32(y) + fromX,
                     static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    };
    const int first = top + std::max(0, -dy);
    if (dy > 0)
        for (int y = first + height - 1; y >= first; --y)
            move(y);
    else
        for (int y = first; y < first + height; ++y)
            move(y);
}
