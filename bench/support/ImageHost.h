#pragma once

#include "display/KorvexCADView.h"
#include "display/ViewHost.h"
#include "drawing/document/KorvexCADDoc.h"
#include "gdi/Bitmap.h"
#include "qt/ImageDC.h"

#include <benchmark/benchmark.h>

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
    // Declared after screen, so it is destroyed while its bitmap still exists.
    std::unique_ptr<CImageDC> screenDC;

private:
    int m_width, m_height;
};

// The document's view painted afresh once an iteration into a width by
// height image, as after every change; what the last paint left out as
// covered goes to the "covered" counter.
inline void FreshPaints(benchmark::State& state, CKorvexCADDoc& doc, int width, int height) {
    CImageHost host{width, height};
    CImageDCFactory factory;
    CKorvexCADView view;
    doc.AddView(&view);
    view.SetHost(&host);
    view.SetDCFactory(&factory);
    for (auto _ : state) {
        view.DropBackBuffer();
        view.OnDraw(host.screenDC.get());
        benchmark::ClobberMemory();
    }
    state.counters["covered"] = static_cast<double>(view.LastCoveredCount());
    doc.RemoveView(&view);
}

} // namespace kvxbench
