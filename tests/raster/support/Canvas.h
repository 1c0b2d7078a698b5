/*
 * Pairs a bitmap with a device context that draws into it, filled with one colour on construction,
 * so that a test can draw and then read pixels, count a colour or compare raw bytes.
 */
#pragma once

#include "gdi/Bitmap.h"
#include "qt/ImageDC.h"

#include <cstring>
#include <vector>

// An image with a surface drawing on it.
struct Canvas {
    Canvas(int width, int height, COLORREF fill = 0) {
        bitmap.CreateCompatibleBitmap(nullptr, width, height);
        dc.SelectBitmap(&bitmap);
        dc.FillSolidRect(RECT{0, 0, width, height}, fill);
    }
    COLORREF At(int x, int y) const { return bitmap.GetPixel(x, y); }
    int Count(COLORREF color) const {
        int n = 0;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                n += bitmap.GetPixel(x, y) == color;
        return n;
    }
    std::vector<std::uint8_t> Bytes() const {
        const std::uint8_t* b = bitmap.Bits();
        return std::vector<std::uint8_t>(b, b + static_cast<size_t>(bitmap.Stride()) *
                                                    bitmap.Height());
    }
    // Declared before dc, so dc is destroyed while the bitmap selected into it still exists.
    CBitmap bitmap;
    CImageDC dc;
};
