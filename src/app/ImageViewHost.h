#pragma once

#include "display/ViewHost.h"
#include "gdi/Bitmap.h"
#include "qt/ImageDC.h"

#include <memory>

// A window that exists only as its screen image, for painting the view with no
// window system: everything drawn on the screen lands in the image.
class CImageViewHost : public CViewHost {
public:
    CImageViewHost(int width, int height);

    RECT GetClientRect() const override { return m_client; }
    CDC* GetDC() override;
    void ReleaseDC(CDC* dc) override;
    void Invalidate(bool) override {}
    void UpdateWindow() override {}
    void SetScrollInfo(int, const SCROLLINFO&, bool) override {}

    CDC* ScreenDC() { return &m_screenDC; }
    const CBitmap& Screen() const { return m_screen; }
    bool IsValid() const { return !m_screen.IsEmpty(); }

private:
    RECT m_client;
    CBitmap m_screen;
    CImageDC m_screenDC;
    std::unique_ptr<CImageDC> m_windowDC;
};
