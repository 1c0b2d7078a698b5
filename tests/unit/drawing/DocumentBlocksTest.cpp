/*
 * Exercises how a document treats block references: picking free block names, renaming, collecting
 * names, rebuilding references from a definition, deleting layers, and moving entities from one
 * document's tables to another's. References hold their own entity lists, so the tests nest them
 * several levels deep, in the drawing and in block definitions, and check that each operation
 * descends. The fixture opens one new document per test, and its helpers put entities into either
 * a document or a bare list. They return raw pointers, through which the results are checked.
 */
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "geometry/Geometry.h"
#include "support/NearPoint.h"

#include <gtest/gtest.h>
#include <set>

namespace {
class DocumentBlocks : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(doc.OnNewDocument()); }

    // The reference sits at the origin with unit scale and no rotation, and it starts without
    // contents. Tests build a nesting by passing the entities list of the returned reference to
    // the next call.
    CInsertEntity* Ref(const char* name, CEntityList& into) {
        auto* r = new CInsertEntity(doc.m_settings, name, CPoint2D(), 1, 1, 0);
        into.AddTail(r);
        return r;
    }
    // The settings come from the fixture's doc even when the reference goes into another document,
    // so a test with a second document has to set the layer itself.
    CInsertEntity* Ref(const char* name, CKorvexCADDoc& into) {
        auto* r = new CInsertEntity(doc.m_settings, name, CPoint2D(), 1, 1, 0);
        into.AppendEntity(r);
        return r;
    }
    // With a null layer the line keeps whatever layer its constructor gave it.
    CLineEntity* Line(CKorvexCADDoc& into, CLayer* layer = nullptr) {
        auto* l = new CLineEntity(doc.m_settings, 0, 0, 1, 0);
        if (layer)
            l->layer = layer;
        into.AppendEntity(l);
        return l;
    }
    CLineEntity* Line(CEntityList& into, CLayer* layer = nullptr) {
        auto* l = new CLineEntity(doc.m_settings, 0, 0, 1, 0);
        if (layer)
            l->layer = layer;
        into.AddTail(l);
        return l;
    }
    // The definition starts out empty. Tests add to def->entities afterwards, through the returned
    // pointer.
    CBlockDef* Block(const char* name) {
        CEntityList none;
        return doc.m_blocks.CreateBlock(name, none, CPoint2D(), CPoint2D());
    }
    // Registers the layer under its own name, since DeleteLayer accepts only the object that the
    // table holds under that name.
    CLayer* AddLayer(const char* name) {
        auto* l = new CLayer(name, 0, LinetypeContinuous(), 7, kLineweightDefault);
        doc.m_layers.SetAt(l->name, l);
        return l;
    }
    CKorvexCADDoc doc;
};
} // namespace

// Numbers are tried upwards from the counter, which ends one past the number used. With *FLD1 and
// *FLD2 taken and a counter of 1, the result is *FLD3 and the counter becomes 4. Taken names are
// compared without regard to case, so *fld5 blocks *FLD5.
TEST_F(DocumentBlocks, MakeUniqueBlockNameSkipsTakenNames) {
    struct Case {
        const char* name;
        std::vector<const char*> taken;
        int counter;
        const char* expected;
        int after;
    } cases[] = {
        {"first free", {}, 1, "*FLD1", 2},
        {"skips two taken", {"*FLD1", "*FLD2"}, 1, "*FLD3", 4},
        {"taken in another case", {"*fld5"}, 5, "*FLD6", 7},
        {"a gap is not searched backwards", {"*FLD1"}, 2, "*FLD2", 3},
    };
    for (const Case& c : cases) {
        // The rows share one document, so blocks left from the previous row would change which
        // names are free.
        doc.m_blocks.DeleteAll();
        for (const char* t : c.taken)
            Block(t);
        int counter = c.counter;
        EXPECT_EQ(doc.MakeUniqueBlockName("*FLD", counter), CString(c.expected)) << c.name;
        EXPECT_EQ(counter, c.after) << c.name;
    }
}

TEST_F(DocumentBlocks, RenameReachesNestedReferencesAndDefinitions) {
    CInsertEntity* top = Ref("old", doc);
    CInsertEntity* outer = Ref("OTHER", doc);
    CInsertEntity* nested = Ref("Old", outer->entities);
    // This one lies three references down: OTHER holds Old, which holds x, which holds OLD. The
    // different spellings show that the old name is matched without regard to case.
    CInsertEntity* deeper = Ref("OLD", Ref("x", nested->entities)->entities);
    CBlockDef* def = Block("HOLDER");
    // Nothing in the drawing refers to HOLDER, so this reference is reached only if the rename
    // also walks the block table.
    CInsertEntity* inDef = Ref("old", Ref("Y", def->entities)->entities);
    auto* pl = new CPolylineEntity(doc.m_settings);
    doc.AppendEntity(pl);

    doc.RenameBlockReferences("OLD", "New");
    for (CInsertEntity* r : {top, nested, deeper, inDef})
        EXPECT_EQ(r->blockName, CString("New"));
    EXPECT_EQ(outer->blockName, CString("OTHER"));
    // A polyline has a blockName too, and a rename must leave it alone.
    EXPECT_EQ(pl->blockName, CString("#PLINE"));
}

TEST_F(DocumentBlocks, CollectReferencedBlocksDescendsButIgnoresPolylines) {
    // Both names come back in upper case, so the set holds a block once however its references
    // spell it. The polyline's #PLINE must not appear among them.
    Ref("a", Ref("Outer", doc)->entities);
    auto* pl = new CPolylineEntity(doc.m_settings);
    pl->AppendSegment(new CPolylineSegment(doc.m_settings, CPoint2D(0, 0), CPoint2D(1, 0)));
    doc.AppendEntity(pl);
    Line(doc);
    std::set<CString> names;
    CKorvexCADDoc::CollectReferencedBlocks(doc.GetEntities(), names);
    EXPECT_EQ(names, (std::set<CString>{"A", "OUTER"}));
}

TEST_F(DocumentBlocks, RedefineRebuildsReferencesFromTheDefinition) {
    CBlockDef* def = Block("Box");
    def->entities.AddTail(new CLineEntity(doc.m_settings, 0, 0, 1, 0));
    // The name differs from Box in case only and still has to match. The reference sits inside
    // another one, so the rebuild has to descend to find it.
    auto* r = new CInsertEntity(doc.m_settings, "BOX", CPoint2D(10, 20), 2, 3, kHalfPi);
    r->entities.AddTail(new CLineEntity(doc.m_settings, 5, 5, 6, 6)); // stale copy
    CInsertEntity* holder = Ref("Holder", doc);
    holder->entities.AddTail(r);

    doc.RedefineBlockReferences(*def);
    // One entity means that the stale line was replaced, not added to.
    ASSERT_EQ(r->entities.GetCount(), 1);
    const CLineEntity* line = r->entities.GetHead()->AsLine();
    ASSERT_NE(line, nullptr);
    // The reference must own a copy. Sharing the definition's line would let the transform below
    // alter the definition.
    EXPECT_NE(line, def->entities.GetHead());
    // Scaled by 2, turned a quarter, moved to the insertion point.
    EXPECT_TRUE(NearPoint(line->start, CPoint2D(10, 20), 1e-12));
    // The end (1, 0) scales to (2, 0), turns to (0, 2) and moves to (10, 22). The y scale of 3
    // leaves no trace, because the line lies on y = 0.
    EXPECT_TRUE(NearPoint(line->end, CPoint2D(10, 22), 1e-12));
}

TEST_F(DocumentBlocks, DeleteLayerMovesEntitiesInsideReferencesAtAnyDepth) {
    CLayer* doomed = AddLayer("doomed");
    CLayer* zero = doc.m_layers.Find("0");
    CInsertEntity* top = Ref("A", doc);
    CLineEntity* inTop = Line(top->entities, doomed);
    CInsertEntity* nested = Ref("B", top->entities);
    // The nested reference is itself on the doomed layer. Being inside another reference, it is
    // moved to layer 0 and not destroyed as a top-level entity would be.
    nested->layer = doomed;
    CLineEntity* deep = Line(nested->entities, doomed);
    auto* pl = new CPolylineEntity(doc.m_settings);
    auto* seg = new CPolylineSegment(doc.m_settings, CPoint2D(0, 0), CPoint2D(1, 0));
    pl->AppendSegment(seg);
    seg->layer = doomed;
    nested->entities.AddTail(pl);
    CBlockDef* def = Block("D");
    CLineEntity* inDefRef = Line(Ref("E", def->entities)->entities, doomed);

    ASSERT_TRUE(doc.DeleteLayer(doomed));
    // The outer reference is the only top-level entity and is not on the doomed layer, so it must
    // survive.
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    for (CEntity* e :
         {static_cast<CEntity*>(inTop), static_cast<CEntity*>(nested), static_cast<CEntity*>(deep),
          static_cast<CEntity*>(seg), static_cast<CEntity*>(inDefRef)})
        EXPECT_EQ(e->layer, zero);
}

TEST_F(DocumentBlocks, RebindPointsAtSameNamedRecordsAndAdoptCopiesTheRest) {
    CKorvexCADDoc source;
    ASSERT_TRUE(source.OnNewDocument());
    auto* dashed = new CLinetype("DASHED", "", "1, -1");
    source.m_linetypes.SetAt(dashed->name, dashed);
    auto* walls = new CLayer("WALLS", 0, dashed, 1, kLineweightDefault);
    source.m_layers.SetAt(walls->name, walls);
    CInsertEntity* r = Ref("B", source);
    // Ref and Line build with doc's settings, so the layers are set here to make the entities
    // depend on source's tables.
    r->layer = source.m_layers.Find("0");
    CLineEntity* inner = Line(r->entities, walls);
    inner->linetype = LinetypeByLayer();
    CLineEntity* onZero = Line(source, source.m_layers.Find("0"));
    onZero->linetype = dashed;

    // Rebinding looks records up by name. Layer 0 exists in both documents, so those pointers
    // switch to doc's object, while WALLS and DASHED have no counterpart and keep pointing into
    // source.
    source.EditAllEntities([&](CEntityList& list) {
        CKorvexCADDoc::RebindEntityProperties(list, doc.m_layers, doc.m_linetypes,
                                              doc.m_textStyles);
    });
    EXPECT_EQ(r->layer, doc.m_layers.Find("0"));
    EXPECT_EQ(onZero->layer, doc.m_layers.Find("0"));
    EXPECT_EQ(inner->layer, walls); // nothing created
    EXPECT_EQ(onZero->linetype, dashed);
    EXPECT_EQ(doc.m_layers.Find("WALLS"), nullptr);

    // Adopting also copies records that the target lacks. The entity and the copied layer must end
    // up sharing a single DASHED copy, with no pointer left to source's linetype.
    source.EditAllEntities([&](CEntityList& list) {
        CKorvexCADDoc::AdoptEntityProperties(list, doc.m_layers, doc.m_linetypes, doc.m_textStyles);
    });
    CLayer* adopted = doc.m_layers.Find("WALLS");
    ASSERT_NE(adopted, nullptr);
    EXPECT_NE(adopted, walls);
    EXPECT_EQ(inner->layer, adopted);
    EXPECT_EQ(inner->linetype, LinetypeByLayer()); // built-ins stay themselves
    CLinetype* adoptedDashed = doc.m_linetypes.Find("DASHED");
    ASSERT_NE(adoptedDashed, nullptr);
    EXPECT_NE(adoptedDashed, dashed);
    EXPECT_EQ(adopted->linetype, adoptedDashed);
    EXPECT_EQ(onZero->linetype, adoptedDashed);
}
