#pragma once

#include "display/ViewHost.h"
#include "gdi/Bitmap.h"
#include "qt/ImageDC.h"

#include <cstring>
#include <vector>

// A window that is only its screen image: what the view paints and the XOR
// pictures drawn on window surfaces all land in it.
class CImageHost : public CViewHost {
public:
    CImageHost(int width, int height) : client{0, 0, width, height} {
        screen.CreateCompatibleBitmap(nullptr, width, height);
        screenDC.SelectBitmap(&screen);
    }
    RECT GetClientRect() const override { return client; }
    CDC* GetDC() override {
        windowDC = std::make_unique<CImageDC>(&screen);
        return windowDC.get();
    }
    void ReleaseDC(CDC*) override { windowDC.reset(); }
    void Invalidate(bool) override {}
    void UpdateWindow() override {}
    void SetScrollInfo(int, const SCROLLINFO&, bool) override {}

    COLORREF At(int x, int y) const { return screen.GetPixel(x, y); }
    std::vector<std::uint8_t> Bytes() const {
        const std::uint8_t* b = screen.Bits();
        return std::vector<std::uint8_t>(b, b + static_cast<size_t>(screen.Stride()) *
                                                    screen.Height());
    }

    RECT client;
    CBitmap screen;
    CImageDC screenDC;
    std::unique_ptr<CImageDC> windowDC;
};
