/*
 * Checks a scrolling widget laid over a CAD view: the picture on its screen, its scroll bars and
 * its keys. A fixture joins document, view and widget, and its Settle runs the event loop so that
 * layout and painting are done before a test reads pixels. Scrolling is judged by the document's
 * viewOrigin, which both the bars and the keys move.
 */
#include "qt/ViewWidget.h"
#include "display/KorvexCADView.h"
#include "drawing/document/KorvexCADDoc.h"
#include "unit/display/support/TestEntity.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {
struct WidgetFixture {
    WidgetFixture() : widget(&view) {
        doc.AddView(&view);
        CDrawingSettings& s = doc.m_settings;
        s.limitsMin = CPoint2D(0, 0);
        s.limitsMax = CPoint2D(200, 200);
        s.viewOrigin = CPoint2D(50, 50);
        s.viewSize = CPoint2D(50, 50);
        doc.AppendEntity(new CTestBoxEntity({60, 60}, {80, 80}, 1, true));
        widget.resize(220, 180);
        widget.show();
        Settle();
    }
    void Settle() {
        // Handlers may queue further events, so several passes are made before the repaint is
        // forced.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        widget.UpdateWindow();
    }
    CKorvexCADDoc doc;
    // Declared before widget, which takes its address, so the view is built first and outlives the
    // widget.
    CKorvexCADView view;
    CViewWidget widget;
};
} // namespace

TEST(CViewWidget, ShowsThePaintedViewAtItsViewportSize) {
    WidgetFixture f;
    const RECT client = f.widget.GetClientRect();
    EXPECT_GT(client.right, 50);
    EXPECT_GT(client.bottom, 50);
    const CBitmap& screen = f.widget.ScreenImage();
    ASSERT_EQ(screen.Width(), client.right);
    ASSERT_EQ(screen.Height(), client.bottom);
    EXPECT_EQ(screen.GetPixel(0, 0), 0x101010u);
    const POINT p = f.view.WorldToScreen(CPoint2D(70, 70));
    EXPECT_EQ(screen.GetPixel(p.x, p.y), 0x0000FFu);
}

TEST(CViewWidget, ScrollBarsFollowTheView) {
    WidgetFixture f;
    QScrollBar* h = f.widget.horizontalScrollBar();
    const SCROLLINFO info = f.view.Navigator().GetScrollInfo(SB_HORZ);
    EXPECT_EQ(h->minimum(), info.nMin);
    // Win32's nMax includes the page and Qt's maximum does not: a range of 0 to 199 with a page of
    // 50 ends at 199 - 50 + 1 = 150.
    EXPECT_EQ(h->maximum(), info.nMax - static_cast<int>(info.nPage) + 1);
    EXPECT_EQ(h->value(), info.nPos);
    EXPECT_EQ(h->pageStep(), static_cast<int>(info.nPage));

    // A page step, then dragging the thumb to the far left.
    h->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_GT(f.doc.m_settings.viewOrigin.x, 50.0);
    EXPECT_EQ(h->value(), f.view.Navigator().GetScrollInfo(SB_HORZ).nPos);
    h->setSliderPosition(h->minimum());
    EXPECT_DOUBLE_EQ(f.doc.m_settings.viewOrigin.x, 0.0);
}

TEST(CViewWidget, ArrowKeysScrollAndResizeDropsThePicture) {
    WidgetFixture f;
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&f.widget, &up);
    EXPECT_GT(f.doc.m_settings.viewOrigin.y, 50.0);

    f.Settle();
    // A picture must exist before the resize, or the width check below would not show that an old
    // one was replaced.
    ASSERT_FALSE(f.view.backBuffer.IsEmpty());
    f.widget.resize(260, 200);
    QCoreApplication::processEvents();
    f.Settle();
    EXPECT_EQ(f.widget.ScreenImage().Width(), f.widget.GetClientRect().right);
    EXPECT_EQ(f.view.backBuffer.Width(), f.widget.GetClientRect().right);
}
