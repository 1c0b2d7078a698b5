/*
 * Builds block references by hand and checks how they draw, move, answer queries and copy.
 * Reference supplies an empty reference and ByBlockLine an entity that takes its colour and
 * linetype from whatever holds it; adding an entity to a reference's list hands it over, so a test
 * owns just the outermost object. Drawing goes through a ShapeScene, whose recording device keeps
 * the shapes to be checked. The file-wide settings object must outlive the entities built on it.
 */
#include "drawing/model/InsertEntity.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "geometry/Geometry.h"
#include "support/NearPoint.h"
#include "support/ShapeRecordingDC.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
CDrawingSettings settings;

// Hands back a raw pointer the caller must own. The continuous linetype matters: a by-block line
// inside then draws as one unbroken shape, which the colour test counts on.
CInsertEntity* Reference(std::int16_t color) {
    auto* r = new CInsertEntity(settings, "B", CPoint2D(0, 0), 1, 1, 0);
    r->SetColor(color);
    r->linetype = LinetypeContinuous();
    return r;
}

CLineEntity* ByBlockLine() {
    auto* line = new CLineEntity(settings, 10, 50, 60, 50);
    line->SetColor(kColorByBlock);
    line->linetype = LinetypeByBlock();
    return line;
}
} // namespace

// COLORREF holds blue, green, red from the high byte down, so 0x0000FF is red and 0x00FF00 is
// green, the layer's colour 3. In the last case the line asks the inner reference, which is by
// block too and asks the outer, which is by layer: green.
TEST(CInsertEntity, ByBlockColourComesDownThroughNestedReferences) {
    CLayer layer("L", 0, LinetypeContinuous(), 3, kLineweightDefault);
    struct Case {
        const char* name;
        std::int16_t outer; // 0 = no outer reference
        std::int16_t inner; // 0 = the line stands alone
        COLORREF drawn;
    } cases[] = {
        {"alone: white", 0, 0, 0xFFFFFF},
        {"in a red reference", 0, 1, 0x0000FF},
        {"by block in a red reference", 1, kColorByBlock, 0x0000FF},
        {"by layer takes the reference's layer", 0, kColorByLayer, 0x00FF00},
        {"by block inside by layer", kColorByLayer, kColorByBlock, 0x00FF00},
    };
    for (const Case& c : cases) {
        ShapeScene scene;
        std::unique_ptr<CEntity> top;
        CInsertEntity* inner = nullptr;
        if (c.inner) {
            inner = Reference(c.inner);
            inner->layer = &layer;
            inner->entities.AddTail(ByBlockLine());
            top.reset(inner);
        } else {
            top.reset(ByBlockLine());
        }
        if (c.outer) {
            CInsertEntity* outer = Reference(c.outer);
            outer->layer = &layer;
            // The release has to come before the reset below: top would otherwise delete the inner
            // reference while the outer one's list still points at it. The inner pointer stays
            // usable, as outer now owns it.
            outer->entities.AddTail(top.release());
            top.reset(outer);
        }
        EXPECT_EQ(top->Render(scene.rc), 1);
        ASSERT_EQ(scene.dc.shapes.size(), 1u) << c.name;
        EXPECT_EQ(scene.dc.shapes[0].color, c.drawn) << c.name;
        // A reference left behind here would lend its colour to by-block entities drawn after it.
        EXPECT_EQ(scene.rc.currentInsert, nullptr) << c.name;
        if (inner) {
            // Resolving by block or by layer must not overwrite the stored colour, or the next
            // drawing would start from the wrong one.
            EXPECT_EQ(inner->colorIndex, c.inner) << c.name << ": restored";
        }
    }
}

TEST(CInsertEntity, SelectedReferenceHighlightsItsEntitiesForTheCallOnly) {
    ShapeScene scene;
    std::unique_ptr<CInsertEntity> r(Reference(1));
    r->entities.AddTail(new CEllipseEntity(settings, CPoint2D(30, 30), 10.0));
    r->entities.AddTail(ByBlockLine());
    // Just the reference is marked; its two entities are not, so dashes on them can come from
    // nowhere else. Drawn unbroken they would give two shapes, hence the check for more than two.
    r->selected = true;
    r->Render(scene.rc);
    // Thin entities of a selected reference draw with the selection dashes,
    // each piece with the selection mesh.
    EXPECT_GT(scene.dc.shapes.size(), 2u);
    for (const auto& shape : scene.dc.shapes)
        EXPECT_TRUE(shape.patterned);
    // A flag left set would keep the entities highlighted after the reference is deselected.
    for (CEntity* e : r->entities)
        EXPECT_FALSE(e->selected);
}

// The entities hold drawing coordinates, so they move along with the insertion point. The line's
// end goes (3, 2) to (5, 5) by the shift, then lies (2, 1) from the base (3, 4), which scales to
// (4, 3) and gives (7, 7). A quarter turn makes (4, 3) into (-3, 4), giving (0, 8).
TEST(CInsertEntity, TransformsMoveThePlacementAndEveryEntity) {
    std::unique_ptr<CInsertEntity> r(Reference(1));
    r->insertionPoint = CPoint2D(1, 1);
    auto* line = new CLineEntity(settings, 1, 1, 3, 2);
    r->entities.AddTail(line);
    r->Translate(CPoint2D(2, 3));
    EXPECT_EQ(r->insertionPoint, CPoint2D(3, 4));
    EXPECT_EQ(line->end, CPoint2D(5, 5));
    r->Transform(CTransform2D(CPoint2D(3, 4), 2, 3));
    EXPECT_EQ(r->xScale, 2);
    EXPECT_EQ(r->yScale, 3);
    EXPECT_EQ(r->insertionPoint, CPoint2D(3, 4));
    EXPECT_EQ(line->end, CPoint2D(7, 7));
    r->Rotate(CRotation2D(CPoint2D(3, 4), kHalfPi));
    EXPECT_DOUBLE_EQ(r->rotation, kHalfPi);
    EXPECT_TRUE(NearPoint(line->end, CPoint2D(0, 8), 1e-12));
}

TEST(CInsertEntity, QueriesWalkThePrivateEntities) {
    std::unique_ptr<CInsertEntity> empty(Reference(1));
    CPoint2D out(7, 7);
    // The largest finite double means nothing was found; the output point then keeps what the
    // caller put in it.
    EXPECT_EQ(empty->NearestPoint(CPoint2D(0, 0), out), 1.7976931348623157e308);
    EXPECT_EQ(empty->NearestSnapPoint(CPoint2D(0, 0), out), 1.7976931348623157e308);
    EXPECT_EQ(out, CPoint2D(7, 7));

    // Two lines equally near: NearestPoint takes the later, snapping the earlier.
    std::unique_ptr<CInsertEntity> r(Reference(1));
    r->entities.AddTail(new CLineEntity(settings, -1, 1, 1, 1));
    r->entities.AddTail(new CLineEntity(settings, -1, -1, 1, -1));
    EXPECT_DOUBLE_EQ(r->NearestPoint(CPoint2D(0, 0), out), 1.0);
    EXPECT_EQ(out, CPoint2D(0, -1));
    EXPECT_DOUBLE_EQ(r->NearestSnapPoint(CPoint2D(0, 0), out), 1.0);
    EXPECT_EQ(out, CPoint2D(0, 1));

    CLineEntity vertical(settings, 0, -5, 0, 5);
    CPointList points;
    // Intersect appends to the list and returns just the points it added: two per call, four in
    // the list after both.
    EXPECT_EQ(r->Intersect(vertical, points), 2);
    EXPECT_EQ(vertical.Intersect(*r, points), 2);
    EXPECT_EQ(points.GetCount(), 4);
}

TEST(CInsertEntity, SelfIntersectCountsEachPairOnce) {
    std::unique_ptr<CInsertEntity> r(Reference(1));
    r->entities.AddTail(new CLineEntity(settings, 0, 0, 10, 10));
    r->entities.AddTail(new CLineEntity(settings, 0, 10, 10, 0));
    CPointList points;
    EXPECT_EQ(r->SelfIntersect(points), 1);
    ASSERT_EQ(points.GetCount(), 1);
    EXPECT_TRUE(NearPoint(points[0], CPoint2D(5, 5)));

    // A third line through the same point adds two pairs; a frozen one none.
    CLayer frozen("F", kLayerFrozen, LinetypeContinuous(), 7, kLineweightDefault);
    auto* hidden = new CLineEntity(settings, 5, 0, 5, 10);
    hidden->layer = &frozen;
    r->entities.AddTail(hidden);
    r->entities.AddTail(new CLineEntity(settings, 0, 5, 10, 5));
    // The list still holds the first crossing. The three visible lines make three pairs, all
    // meeting at (5, 5), and the point is listed once per pair; counting the frozen line would
    // give six.
    points.RemoveAll();
    EXPECT_EQ(r->SelfIntersect(points), 3);
}

TEST(CInsertEntity, CloneCopiesThePrivateListDeeply) {
    std::unique_ptr<CInsertEntity> r(Reference(2));
    r->blockName = "Door";
    r->xScale = 2;
    r->entities.AddTail(new CLineEntity(settings, 0, 0, 1, 1));
    std::unique_ptr<CEntity> copy(CloneEntity(*r));
    ASSERT_NE(copy->AsInsert(), nullptr);
    CInsertEntity& c = *copy->AsInsert();
    EXPECT_EQ(c.blockName, CString("Door"));
    EXPECT_EQ(c.xScale, 2);
    EXPECT_EQ(c.colorIndex, 2);
    ASSERT_EQ(c.entities.GetCount(), 1);
    // The copy needs entities of its own, as a shared one would be deleted by both owners.
    EXPECT_NE(c.entities.GetHead(), r->entities.GetHead());
}

TEST(CInsertEntity, ReferencesAndPolylinesCopyEachOther) {
    CPolylineEntity pl(settings);
    pl.AppendSegment(new CPolylineSegment(settings, CPoint2D(0, 0), CPoint2D(1, 0)));
    pl.closed = true;
    std::unique_ptr<CInsertEntity> r(Reference(1));
    r->CopyFrom(pl); // the container and its segments, not the closure
    EXPECT_EQ(r->blockName, CString("#PLINE"));
    ASSERT_EQ(r->entities.GetCount(), 1);
    EXPECT_NE(r->entities.GetHead()->AsLineSegment(), nullptr);

    CPolylineEntity other(settings);
    other.closed = true;
    // The polyline's name came across as #PLINE, so a different name is set to show that the next
    // copy carries it.
    r->blockName = "B";
    other.CopyFrom(*r); // a plain reference leaves the closure alone
    EXPECT_TRUE(other.closed);
    EXPECT_EQ(other.blockName, CString("B"));
    CPolylineEntity open(settings);
    other.CopyFrom(open);
    EXPECT_FALSE(other.closed);

    CLineEntity line(settings, 0, 0, 1, 1);
    r->CopyFrom(line); // not a reference: nothing happens
    EXPECT_EQ(r->entities.GetCount(), 1);
}
