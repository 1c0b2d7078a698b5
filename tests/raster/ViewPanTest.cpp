#include "display/KorvexCADView.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/Linetype.h"
#include "geometry/Geometry.h"
#include "qt/ImageDC.h"
#include "raster/support/ImageHost.h"
#include "unit/persistence/support/SampleDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

namespace {
const int width = 320, height = 240;

// Every kind of entity, and around it lines and arcs in dashes and in wide
// pens, some selected, over the sheet and past its lower-left corner; the
// grid on.
std::unique_ptr<CKorvexCADDoc> PanDrawing() {
    auto doc = kvxtest::SampleDrawing();
    CDrawingSettings& s = doc->m_settings;
    CLinetype* dashed = doc->m_linetypes.Find(CString(u"DASHED"));
    std::mt19937 random(17);
    std::uniform_real_distribution<double> x(-30, 230), y(-30, 320), size(0.5, 60),
        angle(0, kTwoPi);
    const double weights[] = {0.0, 0.0, 0.25, 0.5, 1.0, 2.11};
    for (int i = 0; i < 400; ++i) {
        const CPoint2D at(x(random), y(random));
        CEntity* e = nullptr;
        const double a = angle(random), l = size(random);
        if (i % 2 == 0)
            e = new CLineEntity(s, at, CPoint2D(at.x + l * std::cos(a), at.y + l * std::sin(a)));
        else
            e = new CArcEntity(s, at, l / 2, a, a + angle(random));
        e->SetColor(static_cast<std::int16_t>(1 + i % 7));
        e->lineweight = weights[random() % 6];
        if (i % 3 == 0)
            e->linetype = dashed;
        doc->AppendEntity(e);
        if (random() % 13 == 0)
            doc->SelectEntity(e);
    }
    s.gridOn = true;
    s.gridSpacing = 10;
    // About 0.37 units a pixel, the sheet's left and lower edges in view.
    s.viewOrigin = CPoint2D(-10.3, -12.9);
    s.viewSize = CPoint2D(117, 87.75);
    return doc;
}

// A view of the document painting into an image.
struct ImageView {
    explicit ImageView(CKorvexCADDoc& doc, int w = width, int h = height) : doc(doc), host(w, h) {
        doc.AddView(&view);
        view.SetHost(&host);
        view.SetDCFactory(&factory);
    }
    ~ImageView() { doc.RemoveView(&view); }
    void Paint() { view.OnDraw(&host.screenDC); }

    CKorvexCADDoc& doc;
    CImageHost host;
    CImageDCFactory factory;
    CKorvexCADView view;
};

// What a view painting the same window afresh shows.
void ExpectAsAFreshPaint(CKorvexCADDoc& doc, const CImageHost& moved, const char* name) {
    ImageView fresh(doc, moved.client.right, moved.client.bottom);
    fresh.Paint();
    ASSERT_EQ(moved.screen.Stride(), fresh.host.screen.Stride());
    int differing = 0;
    for (int y = 0; y < moved.client.bottom; ++y)
        for (int x = 0; x < moved.client.right; ++x)
            differing += moved.At(x, y) != fresh.host.At(x, y);
    EXPECT_EQ(differing, 0) << name;
}

struct Pan {
    const char* name;
    int dx, dy;
};
const Pan pans[] = {
    {"right", 7, 0},
    {"left", -23, 0},
    {"down", 0, 11},
    {"up", 0, -40},
    {"down and left", -5, 3},
    {"up and right", 61, -17},
    {"a pixel", 1, 0},
    {"pattern repeats", 16, -8},
    {"pattern repeats back", -24, 40},
    {"farther than the view is wide", 400, 0},
    {"farther than it is high", 0, -300},
};
} // namespace

// Each pan by whole pixels, one after another on the same view, shows what
// painting the moved window afresh shows.
// With a selection only steps of whole pattern repeats move the picture (the
// selection's fill keeps to the screen's 8 by 8 grid); both are checked.
TEST(ViewPan, AWholePixelPanPaintsAsAFreshRender) {
    for (const bool selected : {true, false}) {
        auto doc = PanDrawing();
        if (!selected)
            doc->ClearSelection();
        ImageView shown(*doc);
        shown.Paint();
        for (const Pan& p : pans) {
            shown.view.Navigator().PanByPixels(p.dx, p.dy);
            shown.Paint();
            ExpectAsAFreshPaint(*doc, shown.host, p.name);
        }
    }
}

// Steps taken before the next paint add up; the picture then moves by their sum.
TEST(ViewPan, PansBeforeAPaintMoveThePictureByTheirSum) {
    auto doc = PanDrawing();
    ImageView shown(*doc);
    shown.Paint();
    shown.view.Navigator().PanByPixels(12, -4);
    shown.view.Navigator().PanByPixels(-3, 9);
    shown.Paint();
    ExpectAsAFreshPaint(*doc, shown.host, "two steps");
}

namespace {
const COLORREF kMark = 0x123456;

// A mark on the picture, then a step: where the mark shows tells whether the
// picture was moved (the mark moves along) or painted afresh (it is gone).
int MarksAfterStep(ImageView& shown, void (*step)(CKorvexCADView&), POINT mark, POINT expected) {
    shown.view.DropBackBuffer();
    shown.Paint();
    shown.view.backBuffer.SetPixel(mark.x, mark.y, kMark);
    step(shown.view);
    shown.Paint();
    int marks = 0;
    for (int y = 0; y < shown.host.client.bottom; ++y)
        for (int x = 0; x < shown.host.client.right; ++x)
            marks += shown.host.At(x, y) == kMark;
    return marks == 1 && shown.host.At(expected.x, expected.y) == kMark ? 1 : marks == 0 ? 0 : -1;
}
} // namespace

namespace {
// Two small circles in the middle of the sheet, one selected, the grid on,
// seen at about a quarter of a unit a pixel: nothing lies at the view's edges, so a
// moved picture is drawn again only where it comes into view.
std::unique_ptr<CKorvexCADDoc> MarkDrawing() {
    auto doc = std::make_unique<CKorvexCADDoc>();
    doc->OnNewDocument();
    CDrawingSettings& s = doc->m_settings;
    doc->AppendEntity(new CEllipseEntity(s, CPoint2D(125, 155), 3));
    auto* selected = new CEllipseEntity(s, CPoint2D(118, 150), 2);
    selected->lineweight = 0.5;
    doc->AppendEntity(selected);
    doc->SelectEntity(selected);
    s.gridOn = true;
    s.gridSpacing = 2.5;
    s.viewOrigin = CPoint2D(65.3, 110.1);
    s.viewSize = CPoint2D(318 * 0.25, 1);
    return doc;
}
} // namespace

TEST(ViewPan, AWholePixelPanMovesThePicture) {
    auto doc = MarkDrawing();
    ImageView shown(*doc);
    // With a selection, by whole repeats of its pattern only.
    EXPECT_EQ(MarksAfterStep(
                  shown, [](CKorvexCADView& v) { v.Navigator().PanByPixels(16, -8); },
                  POINT{40, 100}, POINT{56, 92}),
              1);
    EXPECT_EQ(MarksAfterStep(
                  shown, [](CKorvexCADView& v) { v.Navigator().PanByPixels(9, -6); },
                  POINT{40, 100}, POINT{49, 94}),
              0);
    doc->ClearSelection();
    EXPECT_EQ(MarksAfterStep(
                  shown, [](CKorvexCADView& v) { v.Navigator().PanByPixels(9, -6); },
                  POINT{40, 100}, POINT{49, 94}),
              1);
}

namespace {
using Step = void (*)(CKorvexCADView&);
void ScrollUp(CKorvexCADView& v) {
    v.Navigator().OnVScroll(SB_LINEUP, 0);
}
void ScrollDown(CKorvexCADView& v) {
    v.Navigator().OnVScroll(SB_LINEDOWN, 0);
}
void ScrollLeft(CKorvexCADView& v) {
    v.Navigator().OnHScroll(SB_LINEUP, 0);
}
void ScrollRight(CKorvexCADView& v) {
    v.Navigator().OnHScroll(SB_LINEDOWN, 0);
}
} // namespace

// A scroll step of half the view that comes to a fraction of a pixel paints
// afresh; one of whole pixels moves the picture and shows what a fresh paint
// shows.
TEST(ViewPan, ScrollingMovesThePictureOnlyByWholePixels) {
    {
        // The drawing area is 317 pixels wide: half of it is not whole.
        auto doc = PanDrawing();
        doc->ClearSelection();
        ImageView shown(*doc);
        EXPECT_EQ(MarksAfterStep(shown, ScrollRight, POINT{250, 100}, POINT{250 - 158, 100}), 0);
        ExpectAsAFreshPaint(*doc, shown.host, "half of 317 pixels");
    }
    // 318 by 238 pixels at a quarter of a unit each: half steps are whole.
    const struct {
        const char* name;
        Step step;
        POINT mark, expected;
    } steps[] = {
        {"up", ScrollUp, {60, 30}, {60, 30 + 119}},
        {"right", ScrollRight, {250, 30}, {250 - 159, 30}},
        {"left", ScrollLeft, {20, 200}, {20 + 159, 200}},
        {"down", ScrollDown, {20, 200}, {20, 200 - 119}},
    };
    {
        auto doc = MarkDrawing();
        doc->ClearSelection();
        ImageView shown(*doc, 321, 241);
        ASSERT_EQ(shown.view.GetUnitsPerPixel(), 0.25);
        for (const auto& s : steps)
            EXPECT_EQ(MarksAfterStep(shown, s.step, s.mark, s.expected), 1) << s.name;
    }
    auto doc = PanDrawing();
    doc->ClearSelection();
    doc->ChangeSettings([](CDrawingSettings& s) { s.viewSize = CPoint2D(318 * 0.25, 1); });
    ImageView shown(*doc, 321, 241);
    shown.Paint();
    for (const auto& s : steps) {
        s.step(shown.view);
        shown.Paint();
        ExpectAsAFreshPaint(*doc, shown.host, s.name);
    }
}

// A change to the drawing between the pan and the paint paints afresh.
TEST(ViewPan, AnEditBeforeThePaintPaintsAfresh) {
    auto doc = PanDrawing();
    ImageView shown(*doc);
    shown.Paint();
    shown.view.Navigator().PanByPixels(5, 5);
    doc->AppendEntity(new CLineEntity(doc->m_settings, CPoint2D(-5, -5), CPoint2D(60, 40)));
    shown.Paint();
    ExpectAsAFreshPaint(*doc, shown.host, "edited");
}
