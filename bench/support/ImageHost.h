#pragma once

#include "display/ViewHost.h"
#include "gdi/Bitmap.h"
#include "qt/ImageDC.h"

#include <memory>

namespace kvxbench {

// A window that is only an image in memory, a full-HD screen by default.
class CImageHost : public CViewHost {
public:
    explicit CImageHost(int width = 1920, int height = 1080) : m_width(width), m_height(height) {
        screen.CreateCompatibleBitmap(nullptr, width, height);
        screenDC = std::make_unique<CImageDC>(&screen);
    }
    RECT GetClientRect() const override { return RECT{0, 0, m_width, m_height}; }
    CDC* GetDC() override { return screenDC.get(); }
    void ReleaseDC(CDC*) override {}
    void Invalidate(bool) override {}
    void UpdateWindow() override {}
    void SetScrollInfo(int, const SCROLLINFO&, bool) override {}

    CBitmap screen;
    std::unique_ptr<CImageDC> screenDC;

private:
    int m_width, m_height;
};

} // namespace kvxbench
