/*
 * Backs a view's window with a bitmap; GetDC makes a fresh DC, which ReleaseDC or the next GetDC
 * destroys.
 */
#include "app/ImageViewHost.h"

CImageViewHost::CImageViewHost(int width, int height) : m_client{0, 0, width, height} {
    if (m_screen.CreateCompatibleBitmap(nullptr, width, height))
        m_screenDC.SelectBitmap(&m_screen);
}

CDC* CImageViewHost::GetDC() {
    m_windowDC = std::make_unique<CImageDC>(&m_screen);
    return m_windowDC.get();
}

void CImageViewHost::ReleaseDC(CDC*) {
    m_windowDC.reset();
}
