#include "UiFixture.h"

#include "display/KorvexCADView.h"
#include "drawing/model/DrawnProperties.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/Linetype.h"
#include "qt/ImageDC.h"
#include "resources/CommandIds.h"
#include "shell/CommandBar.h"
#include "shell/DocListWidget.h"
#include "shell/DrawingPane.h"
#include "shell/KorvexToolBar.h"
#include "shell/PromptBar.h"
#include "shell/QtEventSource.h"

#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The main window on a real X server: what reaches the screen, read back from
// the server. Run under xvfb-run with QT_QPA_PLATFORM=xcb; skipped elsewhere.
namespace {

constexpr COLORREF kFrameColor = 0x101010;
constexpr COLORREF kSheetColor = 0x000000;

// What a widget should look like on the screen, asked afresh on every look.
struct Expected {
    const char* what;
    QWidget* widget;
    std::function<QImage()> picture;
};

bool SamePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return false;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if ((p[col] & 0xFFFFFF) != (q[col] & 0xFFFFFF))
                return false;
    }
    return true;
}

class XvfbWindowTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: QT_QPA_PLATFORM=xcb with DISPLAY set";
        screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        // The pointer away from the window, so nothing shows a hover.
        QCursor::setPos(screen, screen->geometry().bottomRight());
    }

    // As the program starts with a drawing on its command line.
    void StartOnSample() {
        ASSERT_NO_FATAL_FAILURE(Start({QStringLiteral(KVX_SAMPLE)}));
        ASSERT_FALSE(frame->IsDocumentListShown()) << KVX_SAMPLE;
        ASSERT_TRUE(screen->geometry().contains(frame->frameGeometry()));
    }

    // The whole screen as the X server holds it.
    QImage GrabScreen() const {
        return screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QPoint ScreenPos(const QWidget* w) const {
        return w->mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft();
    }
    QImage Under(const QImage& shot, const QWidget* w) const {
        return shot.copy(QRect(ScreenPos(w), w->size()));
    }
    bool Shows(const QImage& shot, const Expected& e) const {
        return e.widget->isVisible() && SamePixels(Under(shot, e.widget), e.picture());
    }

    // Lets the window come up until it is exposed and every widget shows on
    // the server as it paints itself; the last grab either way.
    QImage WaitUntilShown(const std::vector<Expected>& expected) {
        QDeadlineTimer deadline(20000);
        QImage shot;
        for (;;) {
            Pump();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            shot = GrabScreen();
            bool all = frame->windowHandle() && frame->windowHandle()->isExposed();
            for (const Expected& e : expected)
                all = all && Shows(shot, e);
            if (all || deadline.hasExpired())
                return shot;
            QThread::msleep(20);
        }
    }

    static Expected Bar(const char* what, QWidget* w) {
        return {what, w, [w] { return w->grab().toImage(); }};
    }
    Expected View() const {
        CViewWidget* widget = frame->Pane()->ViewWidget();
        return {"view", widget->viewport(),
                [widget] { return BitmapImage(widget->ScreenImage()).copy(); }};
    }

    QScreen* screen = nullptr;
};

// The view's pixel p (its client coordinates) as the server shows it.
COLORREF PixelAt(const QImage& shot, QPoint viewport, POINT p) {
    const QRgb c = shot.pixel(viewport + QPoint(p.x, p.y));
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

TEST_F(XvfbWindowTest, TheSampleShowsWithItsBarsAndTheSheetFrameAndEntitiesWhereTheViewPutsThem) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    CViewWidget* widget = frame->Pane()->ViewWidget();
    const std::vector<Expected> shown = {
        Bar("menu bar 128", frame->mainMenuBar),
        Bar("tool bar", frame->toolBar),
        Bar("horizontal scroll bar", widget->horizontalScrollBar()),
        Bar("vertical scroll bar", widget->verticalScrollBar()),
        View(),
    };
    const QImage shot = WaitUntilShown(shown);
    ASSERT_TRUE(frame->windowHandle()->isExposed());
    for (const Expected& e : shown)
        EXPECT_TRUE(Shows(shot, e)) << e.what << " is not on the screen as painted";

    // On a drawing the document list's bar is gone and the prompt bar waits.
    EXPECT_EQ(frame->mainMenuBar->MenuId(), unsigned(IDR_MAINFRAME));
    EXPECT_EQ(ScreenPos(frame->mainMenuBar), ScreenPos(frame));
    EXPECT_EQ(frame->docListMenuBar, nullptr);
    EXPECT_FALSE(frame->promptBar->isVisible());
    EXPECT_FALSE(frame->DocumentList()->isVisible());

    const CKorvexCADView& view = app->view;
    const CDrawingSettings& s = app->doc.m_settings;
    const QPoint origin = ScreenPos(widget->viewport());
    const RECT client = view.GetClientRect();
    ASSERT_EQ(client.right, widget->viewport()->width());
    ASSERT_EQ(client.bottom, widget->viewport()->height());

    // The sheet: the limits, mapped by the view.
    const POINT lowerLeft = view.WorldToScreen(s.limitsMin);
    const POINT upperRight = view.WorldToScreen(s.limitsMax);
    const RECT area = view.GetDrawingArea();
    auto inArea = [&](POINT p) {
        return p.x >= area.left && p.x <= area.right && p.y >= area.top && p.y <= area.bottom;
    };
    ASSERT_TRUE(inArea(lowerLeft) && inArea(upperRight)) << "the sample opens on its whole sheet";
    const QRect sheet(QPoint(lowerLeft.x, upperRight.y), QPoint(upperRight.x, lowerLeft.y));
    auto onSheet = [&](POINT p) { return sheet.contains(QPoint(p.x, p.y)); };

    // Everything but the sheet is the frame colour, and the sheet is mostly
    // its black, out to its corners.
    QRect notFrame;
    long black = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            const COLORREF c = PixelAt(shot, origin, POINT{x, y});
            if (c != kFrameColor)
                notFrame |= QRect(x, y, 1, 1);
            if (c == kSheetColor && sheet.contains(x, y))
                ++black;
        }
    EXPECT_EQ(notFrame, sheet);
    EXPECT_GT(black, static_cast<long>(sheet.width()) * sheet.height() / 2);
    for (const POINT corner : {lowerLeft, upperRight, POINT{lowerLeft.x, upperRight.y},
                               POINT{upperRight.x, lowerLeft.y}})
        EXPECT_NE(PixelAt(shot, origin, corner), kFrameColor) << corner.x << "," << corner.y;

    // The solid lines and circles of the file, read on their own, show in
    // their colours at a point their drawing passes through: a line's
    // midpoint, the end of an ellipse's major axis where its outline starts
    // (give or take a pixel of rounding).
    CKorvexCADDoc drawing;
    ASSERT_TRUE(ReadDrawingFile(drawing, CString(KVX_SAMPLE)));
    int lines = 0, ellipses = 0;
    for (CEntity* e : drawing.GetEntities()) {
        if (!e->IsDrawable() || !DrawnLinetype(*e, nullptr)->IsContinuous())
            continue;
        CPoint2D on;
        if (e->GetTypeCode() == kEntityLine) {
            const CLineEntity& line = *e->AsLine();
            if (!onSheet(view.WorldToScreen(line.start)) || !onSheet(view.WorldToScreen(line.end)))
                continue;
            on = CPoint2D((line.start.x + line.end.x) / 2, (line.start.y + line.end.y) / 2);
            ++lines;
        } else if (e->GetTypeCode() == kEntityEllipse) {
            const CEllipseEntity& ellipse = *e->AsCircle();
            on = ellipse.PointAt(0);
            if (ellipse.radius == 0 || !onSheet(view.WorldToScreen(on)))
                continue;
            ++ellipses;
        } else {
            continue;
        }
        const POINT at = view.WorldToScreen(on);
        const COLORREF want = DrawnColor(*e, nullptr, kSheetColor, false);
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx) {
                const POINT p{at.x + dx, at.y + dy};
                found = onSheet(p) && PixelAt(shot, origin, p) == want;
            }
        EXPECT_TRUE(found) << "entity " << e->GetTypeCode() << " through " << on.x << "," << on.y
                           << " not at " << at.x << "," << at.y;
    }
    EXPECT_GT(lines, 0) << "the sample has no solid line on its sheet";
    EXPECT_GT(ellipses, 0) << "the sample has no solid circle on its sheet";
}

TEST_F(XvfbWindowTest, ClosingTheDrawingShowsTheDocumentListWithItsOwnMenuBar) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    WaitUntilShown({Bar("menu bar 128", frame->mainMenuBar), View()});
    frame->CloseButton()->click();
    Pump();
    ASSERT_TRUE(frame->IsDocumentListShown());
    ASSERT_NE(frame->docListMenuBar, nullptr);
    const std::vector<Expected> shown = {
        Bar("menu bar 169", frame->docListMenuBar),
        Bar("document list", frame->DocumentList()),
    };
    const QImage shot = WaitUntilShown(shown);
    for (const Expected& e : shown)
        EXPECT_TRUE(Shows(shot, e)) << e.what << " is not on the screen as painted";
    EXPECT_EQ(frame->docListMenuBar->MenuId(), unsigned(IDR_DOCLIST_MENU));
    // It takes the place of the drawing's bar.
    EXPECT_FALSE(frame->mainMenuBar->isVisible());
    EXPECT_EQ(ScreenPos(frame->docListMenuBar), ScreenPos(frame));
    EXPECT_FALSE(frame->toolBar->isVisible());
    EXPECT_FALSE(frame->Pane()->isVisible());
    // A drawing from the command line: closing it ends the program.
    EXPECT_TRUE(ThreadMessagePump().QuitReceived());
}

TEST_F(XvfbWindowTest, KeyboardOnlyTheCommandLineDrawsAndCtrlSSaves) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        GTEST_SKIP() << "needs xdotool to type on the X server";
    const QString path = MakeDrawing(QStringLiteral("keys.korvexDWG"));
    ASSERT_NO_FATAL_FAILURE(Start({path}));
    CViewWidget* widget = frame->Pane()->ViewWidget();
    WaitUntilShown({View()});
    // The keyboard goes to the view, as after a click into it.
    frame->activateWindow();
    widget->setFocus();
    QDeadlineTimer focused(10000);
    while (!(frame->isActiveWindow() && QApplication::focusWidget() == widget) &&
           !focused.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    ASSERT_TRUE(frame->isActiveWindow());
    ASSERT_EQ(QApplication::focusWidget(), widget);

    // The X server queues the keys for the focused window until Qt reads them.
    const QStringList steps[] = {
        {"type", "line"},  {"key", "Return"},  {"type", "0,0"},   {"key", "Return"},
        {"type", "@50,0"}, {"key", "Return"},  {"type", "@0,30"}, {"key", "Return"},
        {"key", "Return"}, {"type", "circle"}, {"key", "Return"}, {"type", "100,100"},
        {"key", "Return"}, {"type", "25"},     {"key", "Return"}, {"key", "ctrl+s"},
    };
    for (const QStringList& step : steps) {
        QProcess typing;
        typing.start(xdotool, step);
        ASSERT_TRUE(typing.waitForFinished(10000)) << step.join(' ').toStdString();
        ASSERT_EQ(typing.exitCode(), 0) << step.join(' ').toStdString();
    }

    // Our loop fed by Qt, as the program runs, until the save or a deadline.
    CQtEventSource qt;
    ThreadMessageQueue().SetSource(&qt);
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [this] {
        if (app->doc.GetEntities().GetCount() == 3 && !app->doc.IsModified())
            PostQuitMessage(0);
    });
    check.start(50);
    QTimer::singleShot(20000, [] { PostQuitMessage(1); });
    const int ended = ThreadMessagePump().Run();
    ThreadMessageQueue().SetSource(&script);
    std::string told;
    for (const CString& line : app->view.CommandLine().Log())
        told += "\n  " + line.ToUtf8();
    EXPECT_EQ(ended, 0) << "no save within 20 s; the command line told:" << told;

    CKorvexCADDoc saved;
    ASSERT_TRUE(ReadDrawingFile(saved, CString(path.toStdU16String())));
    std::vector<CEntity*> entities;
    for (CEntity* e : saved.GetEntities())
        entities.push_back(e);
    ASSERT_EQ(entities.size(), 3u);
    const CPoint2D ends[][2] = {{{0, 0}, {50, 0}}, {{50, 0}, {50, 30}}};
    for (int i = 0; i < 2; ++i) {
        const CLineEntity* line = entities[i]->AsLine();
        ASSERT_NE(line, nullptr) << i;
        EXPECT_EQ(line->start, ends[i][0]);
        EXPECT_EQ(line->end, ends[i][1]);
    }
    const CEllipseEntity* circle = entities[2]->AsCircle();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->centre, CPoint2D(100, 100));
    EXPECT_EQ(circle->radius, 25);
}

// Real pointer and key events through the X server (xdotool's XTEST): a
// crossing box dragged from right to left over two of three lines, Delete and
// Ctrl+S; the saved file holds the third line alone.
TEST_F(XvfbWindowTest, ACrossingBoxDeleteAndSaveLeaveTheLineOutsideTheBox) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool";
    QDir().mkpath(docs);
    const QString path = QDir(docs).filePath(QStringLiteral("three.korvexDWG"));
    {
        CKorvexCADDoc doc;
        doc.OnNewDocument();
        CDrawingSettings& s = doc.m_settings;
        s.limitsMin = CPoint2D(0, 0);
        s.limitsMax = CPoint2D(100, 100);
        s.viewOrigin = CPoint2D(0, 0);
        s.viewSize = CPoint2D(100, 100);
        for (double y : {20.0, 40.0, 80.0})
            doc.AppendEntity(new CLineEntity(s, 10, y, 40, y));
        ASSERT_TRUE(SaveDrawingFile(doc, CString(path.toStdU16String())));
    }
    ASSERT_NO_FATAL_FAILURE(Start({path}));
    ASSERT_FALSE(frame->IsDocumentListShown());
    WaitUntilShown({View()});
    frame->activateWindow();
    CViewWidget* widget = frame->Pane()->ViewWidget();
    widget->viewport()->setFocus();
    const CKorvexCADView& view = app->view;
    auto global = [&](double x, double y) {
        const POINT p = view.WorldToScreen(CPoint2D(x, y));
        return widget->viewport()->mapToGlobal(QPoint(p.x, p.y));
    };
    auto xdotool = [](const QStringList& arguments) {
        EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0)
            << "xdotool " << arguments.join(' ').toStdString();
    };
    auto pumpUntil = [&](const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) {
            Pump();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(10);
        }
        return done();
    };
    // From right of the lines at 20 and 40 to left of them, above the one at 80.
    const QPoint from = global(30, 10), via = global(25, 30), to = global(20, 50);
    auto move = [&](QPoint p) {
        xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
        Pump();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    move(from);
    xdotool({"mousedown", "1"});
    move(via);
    move(to);
    xdotool({"mouseup", "1"});
    const CKorvexCADDoc& doc = app->doc;
    ASSERT_TRUE(pumpUntil([&] { return doc.m_selection.GetCount() == 2; }))
        << doc.m_selection.GetCount() << " selected";
    xdotool({"key", "Delete"});
    ASSERT_TRUE(pumpUntil([&] { return doc.GetEntities().GetCount() == 1; }));
    xdotool({"key", "ctrl+s"});
    ASSERT_TRUE(pumpUntil([&] { return !doc.IsModified(); }));

    CKorvexCADDoc saved;
    ASSERT_TRUE(ReadDrawingFile(saved, CString(path.toStdU16String())));
    ASSERT_EQ(saved.GetEntities().GetCount(), 1);
    const CLineEntity* line = saved.GetEntities().GetHead()->AsLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->start, CPoint2D(10, 80));
    EXPECT_EQ(line->end, CPoint2D(40, 80));
}

} // namespace
