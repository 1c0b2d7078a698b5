#pragma once

#include "display/ViewHost.h"
#include "gdi/Bitmap.h"
#include "qt/ImageDC.h"

#include <QAbstractScrollArea>

#include <functional>
#include <memory>
#include <vector>

class CKorvexCADView;
class QKeyEvent;
class QScrollBar;

// The view's keys out of a key press: keyDown gets the keys the view and its
// command line take (arrows, Enter, Escape, Backspace, Tab), typed what is
// typed without Ctrl or Alt. False for any other key.
bool TranslateViewKey(const QKeyEvent& event, const std::function<void(UINT)>& keyDown,
                      const std::function<void(char16_t)>& typed);

// Hosts a drawing view in a window: scroll bars, arrow keys and resizing go to
// the view, and the window shows the screen image that the view paints and
// draws its XOR pictures on. Pen input comes through the message layer.
class CViewWidget : public QAbstractScrollArea, public CViewHost {
public:
    explicit CViewWidget(CKorvexCADView* view, QWidget* parent = nullptr);
    ~CViewWidget() override;

    CKorvexCADView* View() const { return m_view; }
    // What the user sees, at the viewport's size.
    const CBitmap& ScreenImage() const { return m_screen; }

    RECT GetClientRect() const override;
    CDC* GetDC() override;
    void ReleaseDC(CDC* dc) override;
    void Invalidate(bool erase) override;
    void UpdateWindow() override;
    void SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw) override;
    void Flush() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab completes on the command line instead of moving the focus on.
    bool focusNextPrevChild(bool) override { return false; }
    void scrollContentsBy(int, int) override {} // the view moves its own window
    // A key for the view (arrows, Enter, Escape, Backspace, Tab) and a
    // character typed, which go to the command line first; the window that
    // queues the view's messages overrides these to keep keys in order with
    // the pen.
    virtual void KeyDown(UINT virtualKey);
    virtual void CharTyped(char16_t ch);

private:
    void OnBarAction(int bar, int action);
    void PaintScreen();

    CKorvexCADView* m_view;
    CImageDCFactory m_factory;
    CBitmap m_screen;
    std::vector<std::unique_ptr<CImageDC>> m_windowDCs;
    bool m_dirty = true;
    bool m_inPaint = false;
    bool m_paintQueued = false;
};
