#include "drawing/document/DrawingSettings.h"
#include "drawing/model/DrawnProperties.h"
#include "drawing/model/LineEntity.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "support/RecordingDC.h"

#include <gtest/gtest.h>

namespace {
// Renders a thin line 80 pixels long across a 100 by 100 pixel area at one
// world unit per pixel and counts the pieces drawn.
int PiecesDrawn(double linetypeScale, bool selected, CLinetype* linetype) {
    CLayer layer("L", 0, LinetypeContinuous(), 7, kLineweightDefault);
    CDrawingSettings settings;
    settings.currentLayer = &layer;
    settings.viewOrigin = CPoint2D(0, 0);
    settings.viewSize = CPoint2D(100, 100);
    settings.limitsMin = CPoint2D(0, 0);
    settings.limitsMax = CPoint2D(100, 100);
    settings.linetypeScale = linetypeScale;
    CRecordingDC dc;
    CRenderContext rc;
    rc.Init(&dc, RECT{0, 0, 103, 103}, &settings, nullptr, nullptr);
    CLineEntity line(settings, CPoint2D(10, 50), CPoint2D(90, 50));
    line.linetype = linetype;
    line.lineweight = 0.0;
    line.selected = selected;
    line.Render(rc);
    return dc.lines;
}
} // namespace

TEST(SelectionDashes, StayDashedAtLinetypeScaleZero) {
    // Dash and gap of about 2.83 pixels each: 80 pixels hold about 14 dashes.
    const int atOne = PiecesDrawn(1.0, true, LinetypeContinuous());
    EXPECT_GE(atOne, 13);
    EXPECT_LE(atOne, 15);
    EXPECT_EQ(PiecesDrawn(0.0, true, LinetypeContinuous()), atOne);
}

TEST(SelectionDashes, OtherLinetypesStillRunSolidAtScaleZero) {
    CLinetype dashed("D", "", "4, -4");
    EXPECT_GT(PiecesDrawn(1.0, false, &dashed), 5);
    EXPECT_EQ(PiecesDrawn(0.0, false, &dashed), 1);
}
