/*
 * Checks the behaviour that entities share through their base: taking properties from the drawing
 * settings, resolving colour indexes, answering queries and being drawn. A probe entity counts its
 * draws, while recording versions of the message box, device context and window keep what reaches
 * them. The render tests initialise a context on a recording surface, call Render and compare what
 * Draw saw with what was set on the entity and its layer.
 */
#include "core/UserMessages.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/model/DrawnProperties.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "support/ProbeEntity.h"
#include "support/RecordingDC.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
struct RecordingMessages : IUserMessages {
    int MessageBox(const CString& text, const CString&, unsigned type) override {
        texts.push_back(text.ToUtf8());
        types.push_back(type);
        return IDOK;
    }
    std::vector<std::string> texts;
    std::vector<unsigned> types;
};
} // namespace

TEST(CEntity, SetColorResolvesRgb) {
    // Expected values are COLORREFs, which hold red in the low byte: index 1 gives 0x0000FF, pure
    // red. The two negative indexes resolve to white, yet GetColor still returns them unchanged.
    struct Case {
        std::int16_t index;
        COLORREF rgb;
    } cases[] = {{-1, 0xFFFFFF}, {-2, 0xFFFFFF}, {1, 0x0000FF}, {7, 0xFFFFFF}, {250, 0x333333}};
    for (const Case& c : cases) {
        CProbeEntity e;
        e.SetColor(c.index);
        EXPECT_EQ(e.GetColor(), c.index);
        EXPECT_EQ(e.rgb, c.rgb) << c.index;
    }
}

TEST(CEntity, ConstructionTakesCurrentProperties) {
    CLayer layer("L", 0, LinetypeContinuous(), 7, kLineweightDefault);
    CDrawingSettings s;
    s.currentLayer = &layer;
    s.currentColor = 3;
    s.currentLineweight = 0.5;
    CProbeEntity e(s, CPoint2D(1, 2));
    EXPECT_EQ(e.layer, &layer);
    EXPECT_EQ(e.colorIndex, 3);
    EXPECT_EQ(e.rgb, RGB(0, 255, 0));
    EXPECT_EQ(e.linetype, LinetypeByLayer());
    EXPECT_EQ(e.lineweight, 0.5);
    EXPECT_TRUE(e.valid);
    EXPECT_FALSE(e.selected);

    CProbeEntity fresh;
    EXPECT_EQ(fresh.layer, nullptr);
    EXPECT_EQ(fresh.colorIndex, -1);
    EXPECT_EQ(fresh.lineweight, 0.0);
    EXPECT_TRUE(fresh.IsDrawable());
    // The entity holds a pointer to the layer, so freezing the layer afterwards changes the answer
    // for e. An entity without a layer, such as fresh, counts as drawable.
    layer.SetFrozen(true);
    EXPECT_FALSE(e.IsDrawable());
}

TEST(CEntity, BaseQueriesOfferNoPoint) {
    // The probe answers NearestPoint itself; the qualified call skips virtual dispatch and brings
    // back the base's answer.
    struct Bare : CProbeEntity {
        double NearestPoint(const CPoint2D& p, CPoint2D& out) const override {
            return CEntity::NearestPoint(p, out);
        }
    } e;
    CPoint2D out(5, 5);
    // No answer is reported as the largest float, widened to double. NearestPoint then leaves out
    // as it was, whereas NearestSnapPoint sets it to the origin, so a caller has to look at the
    // distance before using the point.
    EXPECT_EQ(e.NearestPoint(CPoint2D(), out), 3.4028234663852886e38);
    EXPECT_EQ(out, CPoint2D(5, 5));
    EXPECT_EQ(e.NearestSnapPoint(CPoint2D(), out), 3.4028234663852886e38);
    EXPECT_EQ(out, CPoint2D(0, 0));
    CPointList points;
    EXPECT_EQ(e.Intersect(e, points), 0);
    EXPECT_EQ(e.AsLine(), nullptr);
    EXPECT_EQ(e.AsInsert(), nullptr);
}

TEST(CreateEntity, UnknownCodesAreReportedAndGiveNull) {
    RecordingMessages messages;
    SetUserMessages(&messages);
    EXPECT_EQ(CreateEntity(6), nullptr);
    EXPECT_EQ(CreateEntity(12), nullptr);
    // The recorder is a local object, so it is taken out again before it goes out of scope.
    SetUserMessages(nullptr);
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Undetermined element code: 6",
                                                        "Undetermined element code: 12"}));
    EXPECT_EQ(messages.types, (std::vector<unsigned>{MB_OK, MB_OK}));
}

namespace {
int StopAtOnce(void*) {
    return 0;
}

// The context is given pointers to dc and settings, and the entity one to layer. Members are
// destroyed in reverse order of declaration, so those targets outlive their users.
struct RenderFixture : ::testing::Test {
    void SetUp() override {
        rc.Init(&dc, RECT{0, 0, 240, 300}, &settings, nullptr, nullptr);
        entity.layer = &layer;
        entity.linetype = LinetypeContinuous();
        entity.SetColor(1);
    }
    CRecordingDC dc;
    CDrawingSettings settings;
    CRenderContext rc;
    CLayer layer{"L", 0, LinetypeContinuous(), 7, kLineweightDefault};
    CProbeEntity entity;
};
} // namespace

// Render answers 1 both when it draws and when it skips an entity, so that a caller goes on to the
// next; 0 means aborted. The draw counter tells skipping and drawing apart.
TEST_F(RenderFixture, SkipsInvalidFrozenAndStopsOnAbort) {
    entity.valid = false;
    EXPECT_EQ(entity.Render(rc), 1);
    EXPECT_EQ(entity.draws, 0);
    entity.valid = true;

    layer.SetFrozen(true);
    EXPECT_EQ(entity.Render(rc), 1);
    EXPECT_EQ(entity.draws, 0);
    layer.SetFrozen(false);

    rc.abortCallback = StopAtOnce;
    EXPECT_EQ(entity.Render(rc), 0);
    EXPECT_EQ(entity.draws, 0);
    rc.abortCallback = nullptr;

    EXPECT_EQ(entity.Render(rc), 1);
    EXPECT_EQ(entity.draws, 1);
    EXPECT_EQ(dc.pen.color, 0u); // the previous pen is back; the text colour stays the entity's
    EXPECT_EQ(dc.textColor, 0x0000FFu);
}

TEST_F(RenderFixture, PenLinetypeAndBrushOfTheEntity) {
    struct Probe : CProbeEntity {
        void Draw(CRenderContext& rc) override {
            width = rc.penWidthPixels;
            lt = rc.drawLinetype;
            // SelectBrush returns the brush it replaces, so selecting a default one and putting
            // the old one back reads the current brush without changing the surface.
            brush = rc.dc->SelectBrush(CBrush{});
            rc.dc->SelectBrush(brush);
        }
        int width = -1;
        CLinetype* lt = nullptr;
        CBrush brush;
    } e;
    e.layer = &layer;
    e.SetColor(1);
    CLinetype dashed("D", "", "10, -10");
    e.linetype = &dashed;

    // One pixel is 297/297 = 1 unit here (the area is 237 x 297 pixels).
    e.lineweight = 0.25;
    e.Render(rc);
    EXPECT_EQ(e.width, 2);
    EXPECT_EQ(e.lt, &dashed);
    EXPECT_EQ(e.brush.kind, CBrush::solid);

    e.lineweight = 0.09;
    e.selected = true;
    e.Render(rc);
    EXPECT_EQ(e.width, 1);
    EXPECT_EQ(e.lt, rc.SelectionLinetype()); // thin and selected: the selection dashes
    EXPECT_EQ(e.brush.kind, CBrush::pattern);
    EXPECT_EQ(e.brush.rows[1], 0xEE);

    // A gap that shrinks below 1.41 pixels draws continuous.
    e.selected = false;
    // At one unit per pixel the gap of 1.4 falls below the limit and 1.5 stays above it. The dash
    // of 1 is below it too, yet the second linetype is kept, so a short dash does not cause the
    // switch.
    CLinetype fine("F", "", "1, -1.4");
    e.linetype = &fine;
    e.Render(rc);
    EXPECT_EQ(e.lt, LinetypeDcl());
    CLinetype visible("V", "", "1, -1.5");
    e.linetype = &visible;
    e.Render(rc);
    EXPECT_EQ(e.lt, &visible);
}

TEST(RenderContextInit, SelectionDashesAreAboutThreePixels) {
    CRecordingDC dc;
    CDrawingSettings settings;
    settings.linetypeScale = 2.0;
    CRenderContext rc;
    rc.Init(&dc, RECT{0, 0, 240, 300}, &settings, nullptr, nullptr);
    ASSERT_EQ(rc.SelectionLinetype()->elements.size(), 2u);
    // Drawing multiplies pattern lengths by the linetype scale, so the stored dash is divided by
    // it beforehand: at scale 2 it is worth 1.414 pixels and comes out as 2.83.
    EXPECT_DOUBLE_EQ(rc.SelectionLinetype()->elements[0] * settings.linetypeScale /
                         rc.unitsPerPixel,
                     2.8284271247462);
    EXPECT_EQ(rc.SelectionLinetype()->description, CString("SELECTED"));
    // Another context at another zoom sizes its own copy and leaves this one.
    CDrawingSettings zoomed = settings;
    zoomed.viewSize = CPoint2D(settings.viewSize.x / 4, settings.viewSize.y / 4);
    CRenderContext other;
    other.Init(&dc, RECT{0, 0, 240, 300}, &zoomed, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(rc.SelectionLinetype()->elements[0] * settings.linetypeScale /
                         rc.unitsPerPixel,
                     2.8284271247462);
    EXPECT_DOUBLE_EQ(other.SelectionLinetype()->elements[0] * 4,
                     rc.SelectionLinetype()->elements[0]);
    EXPECT_TRUE(dc.clipped);
    EXPECT_EQ(dc.bkMode, TRANSPARENT);
}

TEST(FlipHighlight, DrawsTwiceInXorAndKeepsTheFlag) {
    CRecordingWnd wnd;
    CDrawingSettings settings;
    struct Probe : CProbeEntity {
        void Draw(CRenderContext& rc) override {
            seen.push_back(selected);
            rops.push_back(rc.ropMode);
        }
        std::vector<bool> seen;
        std::vector<int> rops;
    } e;
    e.linetype = LinetypeContinuous();
    // Two XOR passes switch the look in place: the first, unselected, cancels the same image drawn
    // there before, and the second draws the selected one. The flag is changed just for the passes
    // and then put back.
    e.FlipHighlight(&wnd, &settings, nullptr, nullptr);
    EXPECT_EQ(e.seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(e.rops, (std::vector<int>{R2_XORPEN, R2_XORPEN}));
    EXPECT_FALSE(e.selected);
    EXPECT_EQ(wnd.gets, wnd.releases);

    e.valid = false;
    e.RenderDirect(&wnd, &settings, R2_XORPEN, nullptr, nullptr);
    EXPECT_EQ(e.seen.size(), 2u);
}
