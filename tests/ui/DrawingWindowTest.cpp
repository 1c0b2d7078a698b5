/*
 * Saves a drawing with one line, starts the program with that file, and compares single pixels of
 * the painted view with the places the view's own transformation gives for them.
 */
#include "UiFixture.h"

#include "display/KorvexCADView.h"
#include "drawing/model/LineEntity.h"
#include "shell/DrawingPane.h"
#include "shell/KorvexToolBar.h"

#include <QScrollBar>

namespace {

using DrawingWindowTest = AppFixture;

// A drawing with one long line, opened from the command line as a user would.
TEST_F(DrawingWindowTest, TheSheetTheFrameAndTheEntityAreWhereTheViewPutsThem) {
    QDir().mkpath(docs);
    QString path = QDir(docs).filePath("line.korvexDWG");
    {
        CKorvexCADDoc doc;
        doc.OnNewDocument();
        // Grid marks could fall on a sampled pixel and change its colour.
        doc.m_settings.gridOn = false;
        CDrawingSettings& s = doc.m_settings;
        // The line runs at half the sheet's height from 10 to 90 percent of its width. With limits
        // of 0 to 400 by 0 to 300 it goes from (40, 150) to (360, 150).
        CPoint2D a(s.limitsMin.x + (s.limitsMax.x - s.limitsMin.x) * 0.1,
                   s.limitsMin.y + (s.limitsMax.y - s.limitsMin.y) * 0.5);
        CPoint2D b(s.limitsMin.x + (s.limitsMax.x - s.limitsMin.x) * 0.9, a.y);
        doc.AppendEntity(new CLineEntity(s, a, b));
        ASSERT_TRUE(SaveDrawingFile(doc, CString(path.toStdU16String())));
    }
    Start({path});
    frame->resize(640, 480);
    // The new size must reach the widget before anything is measured, since the mapping to the
    // screen depends on it.
    QCoreApplication::processEvents();
    CViewWidget* widget = frame->Pane()->ViewWidget();
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(widget->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(widget->verticalScrollBar()->isVisible());
    EXPECT_TRUE(frame->toolBar->isVisible());
    // Has the view painted now, so that the image read next shows the current size and drawing.
    widget->UpdateWindow();

    const CBitmap& screen = widget->ScreenImage();
    ASSERT_FALSE(screen.IsEmpty());
    CKorvexCADView& view = app->view;
    CDrawingSettings& s = app->doc.m_settings;
    const double w = s.limitsMax.x - s.limitsMin.x, h = s.limitsMax.y - s.limitsMin.y;
    POINT onLine = view.WorldToScreen(CPoint2D(s.limitsMin.x + w * 0.5, s.limitsMin.y + h * 0.5));
    // A quarter of the way up the sheet, well away from the line at half height.
    POINT onSheet = view.WorldToScreen(CPoint2D(s.limitsMin.x + w * 0.5, s.limitsMin.y + h * 0.25));
    RECT client = view.GetClientRect();
    // The corner pixel lies outside the sheet and gives the surrounding colour. The opposite
    // corner must match it, which shows that the whole sheet fits in the window.
    COLORREF frameColor = screen.GetPixel(0, 0);
    // The right and bottom edges of a RECT are exclusive, so the last pixel is one less each way.
    EXPECT_EQ(screen.GetPixel(client.right - 1, client.bottom - 1), frameColor);
    COLORREF sheet = screen.GetPixel(onSheet.x, onSheet.y);
    EXPECT_NE(sheet, frameColor);
    EXPECT_NE(screen.GetPixel(onLine.x, onLine.y), sheet);
    // Just off the line the sheet shows again.
    EXPECT_EQ(screen.GetPixel(onLine.x, onLine.y + 6), sheet);
}

} // namespace
