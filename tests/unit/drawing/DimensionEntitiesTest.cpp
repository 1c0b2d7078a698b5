/*
 * Checks the step from a dimension picture to entities of a drawing: AppendDimensionEntities turns
 * the picture into entities in a list, DimensionTextStyle picks the text style, and
 * DefineNumberedBlock puts such a list into a block and returns a reference to it. Each test works
 * on a fresh document, whose settings supply the current text style and layer.
 */
#include "drawing/dimension/DimensionEntities.h"
#include "drawing/dimension/DimensionBuilder.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/text/TextEntity.h"
#include "drawing/text/TextStyle.h"
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

namespace {

struct Drawing {
    Drawing() { doc.OnNewDocument(); }
    CKorvexCADDoc doc;
};

// The type codes in list order, so one comparison checks both the kinds and their sequence.
std::vector<int> KindsOf(const CEntityList& list) {
    std::vector<int> kinds;
    for (const CEntity* e : list)
        kinds.push_back(e->GetTypeCode());
    return kinds;
}

TEST(DimensionEntitiesTest, LinesArcsArrowsAndTextsOfTheDrawingsKinds) {
    Drawing d;
    CDimensionPicture pic = LinearDimension({0, 0}, {40, 0}, {0, 10}, 0, CDimensionStyle());
    const CDimensionPicture angle =
        AngularDimension(AngleOfArc({0, 0}, 5, 0, kPi / 2), {8, 8}, CDimensionStyle());
    // Borrows the arc of an angular dimension, so that one picture holds lines, arcs, arrows and a
    // text. The arrows come out as solids and the text last, which is why the tests read it from
    // the tail.
    pic.arcs = angle.arcs;
    CEntityList list(true);
    AppendDimensionEntities(pic, d.doc.m_settings, nullptr, list);
    EXPECT_EQ(KindsOf(list), (std::vector<int>{kEntityLine, kEntityLine, kEntityLine, kEntityArc,
                                               kEntitySolid, kEntitySolid, kEntityText}));
    const CTextEntity* text = list.GetTail()->AsText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, CString("40.00"));
    // With a null style passed in, the text takes the current one.
    EXPECT_EQ(text->style, d.doc.m_settings.currentTextStyle);
    // Centred on the line's middle: the ink shows as far each way.
    const CBox2D box = text->GetExtents();
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_NEAR((box.minX + box.maxX) / 2, 20, 1e-9);
    EXPECT_GT(box.minY, 10);
}

TEST(DimensionEntitiesTest, ARightAlignedTextEndsAtItsPoint) {
    Drawing d;
    const CDimensionPicture pic = LeaderDimension({{0, 0}, {-5, 5}}, "Note", CDimensionStyle());
    CEntityList list(true);
    AppendDimensionEntities(pic, d.doc.m_settings, nullptr, list);
    const CTextEntity* text = list.GetTail()->AsText();
    ASSERT_NE(text, nullptr);
    // The right edge of the drawn text, not its start, has to meet the point.
    EXPECT_NEAR(text->GetExtents().maxX, pic.texts[0].at.x, 1e-9);
}

TEST(DimensionEntitiesTest, TheNamedStyleOrTheCurrentOne) {
    Drawing d;
    auto* notes = new CTextStyle("NOTES", "ROMANS", 0, 0.8, 0, false, false);
    d.doc.m_textStyles.SetAt(notes->name, notes);
    EXPECT_EQ(DimensionTextStyle(d.doc, "NOTES"), notes);
    // A name that the drawing does not have falls back to the current style.
    EXPECT_EQ(DimensionTextStyle(d.doc, "MISSING"), d.doc.m_settings.currentTextStyle);
    EXPECT_EQ(DimensionTextStyle(d.doc, ""), d.doc.m_settings.currentTextStyle);
}

TEST(DimensionEntitiesTest, ANumberedBlockSkipsTakenNamesAndItsReferenceShowsIt) {
    Drawing d;
    CEntityList none(true);
    d.doc.m_blocks.CreateBlock("*D1", none, CPoint2D(), CPoint2D());
    CEntityList list(true);
    AppendDimensionEntities(LinearDimension({0, 0}, {10, 0}, {0, 5}, 0, CDimensionStyle()),
                            d.doc.m_settings, nullptr, list);
    int counter = 1;
    std::unique_ptr<CInsertEntity> ref(DefineNumberedBlock(d.doc, CString(u"*D"), list, counter));
    EXPECT_EQ(ref->blockName, CString("*D2"));
    // Number 1 is taken and 2 gets used, so the counter is left at 3, the next number to try.
    EXPECT_EQ(counter, 3);
    ASSERT_NE(d.doc.m_blocks.FindBlock("*D2"), nullptr);
    // The list keeps its entities, while the block and the reference each hold as many of their
    // own.
    EXPECT_EQ(d.doc.m_blocks.FindBlock("*D2")->entities.GetCount(), list.GetCount());
    EXPECT_EQ(ref->entities.GetCount(), list.GetCount());
    EXPECT_EQ(ref->insertionPoint, CPoint2D(0, 0));
    EXPECT_EQ(ref->layer, d.doc.m_settings.currentLayer);
}

} // namespace
