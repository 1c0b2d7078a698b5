/*
 * Explodes block references and checks both the entities that come out and that the drawing still
 * looks the same. Each test records the drawn shapes first, queues a selection followed by the
 * explode command, plays the script, and compares a second recording with the first. The nested
 * case explodes twice in one script, with checks in between, so the second selection can use
 * entities that the first explode created.
 */
#include "EditFixture.h"

#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/Layer.h"
#include "geometry/Geometry.h"
#include "persistence/BlockFromFile.h"
#include "unit/drawing/support/ShapeRecordingDC.h"

#include <vector>

namespace {

// What the drawing draws, shape by shape, with the pens' colours: a
// reference and its exploded entities must draw the same.
std::vector<CShapeRecordingDC::Shape> Drawn(const CKorvexCADDoc& doc) {
    // A fresh scene for each call keeps the shapes of an earlier recording out of this one.
    ShapeScene scene;
    doc.GetEntities().RenderAll(scene.rc);
    return scene.dc.shapes;
}

void ExpectSameDrawing(const std::vector<CShapeRecordingDC::Shape>& got,
                       const std::vector<CShapeRecordingDC::Shape>& want) {
    // The sizes are asserted before the loops index both lists. Shapes are compared by position
    // and coordinates exactly, so exploding must also keep the drawing order, not only the
    // geometry.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
        EXPECT_EQ(got[i].color, want[i].color) << i;
        EXPECT_EQ(got[i].patterned, want[i].patterned) << i;
        ASSERT_EQ(got[i].points.size(), want[i].points.size()) << i;
        for (std::size_t k = 0; k < got[i].points.size(); ++k) {
            EXPECT_EQ(got[i].points[k].x, want[i].points[k].x) << i << "/" << k;
            EXPECT_EQ(got[i].points[k].y, want[i].points[k].y) << i << "/" << k;
        }
    }
}

class ExplodeCommandTest : public EditFixture {
protected:
    // INNER: a line by block (colour and lineweight), a circle of colour 2
    // and an arc by layer on RED. OUTER: INNER placed at (10, 0) twice its
    // size turned 30 degrees, by block, and a line by block. The drawing:
    // OUTER at (50, 30), 1.5 times its size turned 45 degrees, colour 5,
    // lineweight 0.35.
    CInsertEntity* AddNestedReference() {
        // The steps build from the inside out. INNER has to be in the block table before its
        // lookup is dereferenced for the list of OUTER, and OUTER before the top reference is
        // filled from it. The mix of by block, by layer and fixed values lets the test follow each
        // kind through two levels.
        CDrawingSettings& s = doc.m_settings;
        auto* red = new CLayer("RED", 0, LinetypeContinuous(), 1, 0.7);
        doc.m_layers.SetAt(red->name, red);
        CEntityList inner;
        auto* line = new CLineEntity(s, 0, 0, 10, 0);
        line->SetColor(kColorByBlock);
        line->lineweight = kLineweightByBlock;
        inner.AddTail(line);
        auto* circle = new CEllipseEntity(s, CPoint2D(5, 5), 3);
        circle->SetColor(2);
        inner.AddTail(circle);
        auto* arc = new CArcEntity(s, CPoint2D(0, 0), 4, 0, kHalfPi);
        arc->layer = red;
        arc->SetColor(kColorByLayer);
        arc->lineweight = kLineweightByLayer;
        inner.AddTail(arc);
        doc.m_blocks.CreateBlock("INNER", inner, CPoint2D(), CPoint2D(10, 10));
        CEntityList outer;
        auto* nested = new CInsertEntity(s, "INNER", CPoint2D(10, 0), 2, 2, kPi / 6);
        nested->SetColor(kColorByBlock);
        nested->lineweight = kLineweightByBlock;
        outer.AddTail(nested);
        // Only the colour is by block. The lineweight keeps the line's own value, which the test
        // later expects to be 0.5 and not the 0.35 of the reference.
        auto* stroke = new CLineEntity(s, 0, 0, 0, 10);
        stroke->SetColor(kColorByBlock);
        outer.AddTail(stroke);
        CKorvexCADDoc::RedefineReferences(outer, *doc.m_blocks.FindBlock("INNER"));
        doc.m_blocks.CreateBlock("OUTER", outer, CPoint2D(), CPoint2D(30, 30));
        auto* ref = new CInsertEntity(s, "OUTER", CPoint2D(50, 30), 1.5, 1.5, kPi / 4);
        ref->SetColor(5);
        ref->lineweight = 0.35;
        CBlockFromFile::FillReference(doc, *doc.m_blocks.FindBlock("OUTER"), *ref);
        doc.AppendEntity(ref);
        return ref;
    }
    void Explode(CEntity* e) {
        // Selecting is queued too, so that it takes place just before the command starts, which
        // then works on that selection.
        script.Call([this, e] { doc.SelectEntity(e); });
        Start(ID_MODIFY_EXPLODE);
    }
};

TEST_F(ExplodeCommandTest, ANestedReferenceExplodesOneLevelAtATimeAndDrawsTheSame) {
    CInsertEntity* ref = AddNestedReference();
    const auto picture = Drawn(doc);
    ASSERT_FALSE(picture.empty());
    Explode(ref);
    // Checked inside the script, which then explodes the nested reference.
    script.Call([&] {
        // The list is fetched afresh because the first explode replaced the reference. The nested
        // reference picked here is what the Start queued below works on.
        const std::vector<CEntity*> all = Entities();
        ASSERT_EQ(all.size(), 2u);
        ASSERT_EQ(all[0]->GetTypeCode(), kEntityInsert);
        ASSERT_EQ(all[1]->GetTypeCode(), kEntityLine);
        // By block took the reference's colour; the line's own lineweight stays.
        EXPECT_EQ(all[0]->colorIndex, 5);
        EXPECT_EQ(all[0]->lineweight, 0.35);
        EXPECT_EQ(all[1]->colorIndex, 5);
        EXPECT_EQ(all[1]->lineweight, 0.5);
        ExpectSameDrawing(Drawn(doc), picture);
        doc.SelectEntity(all[0]);
    });
    Start(ID_MODIFY_EXPLODE);
    RunScript();
    const std::vector<CEntity*> all = Entities();
    // The three entities of INNER take the place of the nested reference in their own order: line,
    // circle, arc. The plain line of OUTER stays last, which makes four.
    ASSERT_EQ(all.size(), 4u);
    for (const CEntity* e : all)
        EXPECT_NE(e->GetTypeCode(), kEntityInsert);
    // INNER's line, 2 * 1.5 = 3 times its length, turned 30 + 45 degrees.
    const CLineEntity* line = all[0]->AsLine();
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(Distance(line->start, line->end), 30, 1e-9);
    EXPECT_NEAR(AngleOf(line->start, line->end), kPi / 6 + kPi / 4, 1e-9);
    // By block is resolved through both levels: the nested reference took colour 5 and 0.35 from
    // the outer one and hands them on. The circle keeps its own colour 2, and the arc stays by
    // layer.
    EXPECT_EQ(all[0]->colorIndex, 5);
    EXPECT_EQ(all[0]->lineweight, 0.35);
    EXPECT_EQ(all[1]->colorIndex, 2);
    EXPECT_EQ(all[2]->colorIndex, kColorByLayer);
    ExpectSameDrawing(Drawn(doc), picture);
    EXPECT_EQ(view.activeCommandId, 0);
}

// With scale 1 and no rotation, exploding adds just the insertion point: (0, 0) becomes (20, 20)
// and (10, 0) becomes (30, 20). These sums are exact, so the points are compared without a
// tolerance.
TEST_F(ExplodeCommandTest, AFreeLineGroupBecomesItsLines) {
    CDrawingSettings& s = doc.m_settings;
    CEntityList lines;
    lines.AddTail(new CLineEntity(s, 0, 0, 5, 5));
    lines.AddTail(new CLineEntity(s, 5, 5, 10, 0));
    doc.m_blocks.CreateBlock("*FLD1", lines, CPoint2D(), CPoint2D(10, 5));
    auto* group = new CInsertEntity(s, "*FLD1", CPoint2D(20, 20), 1, 1, 0);
    CBlockFromFile::FillReference(doc, *doc.m_blocks.FindBlock("*FLD1"), *group);
    doc.AppendEntity(group);
    const auto picture = Drawn(doc);
    Explode(group);
    RunScript();
    const std::vector<CEntity*> all = Entities();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->AsLine()->start, CPoint2D(20, 20));
    EXPECT_EQ(all[1]->AsLine()->end, CPoint2D(30, 20));
    ExpectSameDrawing(Drawn(doc), picture);
}

} // namespace
