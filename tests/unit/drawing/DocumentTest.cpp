/*
 * Covers the basic behaviour of a document: the defaults of a new drawing, clearing it, the
 * modified flag, picking, selection, erasing and layer deletion, followed by the drawing settings
 * on their own. The fixture opens a new document, attaches a view that counts dropped back
 * buffers, and remembers layer 0. Probe entities stand at known points, so pick distances can be
 * worked out by hand. Redraw requests are checked through the view's counter, compared with its
 * value just before the call.
 */
#include "drawing/document/KorvexCADDoc.h"
#include "support/ProbeEntity.h"

#include <gtest/gtest.h>

namespace {
// A dropped back buffer is how the document asks for a redraw, so the counter shows whether a call
// caused one.
struct CountingView : CView {
    void DropBackBuffer() override { ++drops; }
    int drops = 0;
};

class Document : public ::testing::Test {
protected:
    // The document is set up before the view is attached and before layer 0 is looked up, because
    // OnNewDocument is what creates that layer. The pointer serves only until the tables are
    // cleared.
    void SetUp() override {
        ASSERT_TRUE(doc.OnNewDocument());
        doc.AddView(&view);
        zero = doc.m_layers.Find("0");
    }
    // Without a layer argument the entity keeps the one that its constructor took from the
    // settings.
    CProbeEntity* Add(double x, double y, CLayer* layer = nullptr) {
        auto* e = new CProbeEntity(doc.m_settings, CPoint2D(x, y));
        if (layer)
            e->layer = layer;
        doc.AppendEntity(e);
        return e;
    }
    CLayer* AddLayer(const char* name) {
        auto* l = new CLayer(name, 0, LinetypeContinuous(), 7, kLineweightDefault);
        doc.m_layers.SetAt(l->name, l);
        return l;
    }
    CKorvexCADDoc doc;
    CountingView view;
    CLayer* zero = nullptr;
};
} // namespace

// The current layer and text style are compared by pointer: they must be the very objects held in
// the tables, not equal copies. A new drawing must also start out unmodified.
TEST_F(Document, NewDrawingDefaults) {
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(doc.m_layers.GetCount(), 1);
    EXPECT_FALSE(zero->IsFrozen());
    EXPECT_FALSE(zero->IsLocked());
    EXPECT_EQ(zero->linetype, LinetypeContinuous());
    EXPECT_EQ(zero->colorIndex, 7);
    EXPECT_EQ(zero->lineweight, -3.0);

    EXPECT_EQ(doc.m_linetypes.GetCount(), 3);
    EXPECT_EQ(doc.m_linetypes.Find("CONTINUOUS"), LinetypeContinuous());
    EXPECT_EQ(doc.m_linetypes.Find("BYBLOCK"), LinetypeByBlock());
    EXPECT_EQ(doc.m_linetypes.Find("BYLAYER"), LinetypeByLayer());

    ASSERT_EQ(doc.m_textStyles.GetCount(), 1);
    CTextStyle* standard = doc.m_textStyles.Find("STANDARD");
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->fontName, CString("TXT"));
    EXPECT_EQ(standard->height, 0.0);
    EXPECT_EQ(standard->widthFactor, 1.0);
    EXPECT_EQ(standard->obliqueAngle, 0.0);
    EXPECT_FALSE(standard->upsideDown || standard->backwards);

    const CDrawingSettings& s = doc.m_settings;
    EXPECT_EQ(doc.m_blocks.GetCount(), 0);
    EXPECT_TRUE(doc.GetEntities().IsEmpty());
    EXPECT_EQ(s.currentColor, -1);
    EXPECT_EQ(s.currentLinetype, LinetypeByLayer());
    EXPECT_EQ(s.currentLineweight, -1.0);
    EXPECT_EQ(s.currentLayer, zero);
    EXPECT_EQ(s.currentTextStyle, standard);
    EXPECT_EQ(s.limitsMin, CPoint2D(0, 0));
    EXPECT_EQ(s.limitsMax, CPoint2D(210, 297));
    EXPECT_EQ(s.viewSize, CPoint2D(210, 297));
    EXPECT_FALSE(s.gridOn);
    EXPECT_TRUE(s.snapOn);
    EXPECT_EQ(s.snapSpacing, 2.5);
    EXPECT_EQ(s.gridSpacing, 5.0);
    EXPECT_FALSE(doc.IsModified());
}

// The built-in linetypes are shared objects that the table lists but does not destroy. CONTINUOUS
// can therefore still be read after the clear, and the next new drawing registers the same object
// again.
TEST_F(Document, DeleteContentsKeepsBuiltInsAndClearsTheRest) {
    Add(1, 1);
    doc.m_linetypes.SetAt("DASHED", new CLinetype("DASHED", "", "1,-1"));
    doc.DeleteContents();
    EXPECT_TRUE(doc.GetEntities().IsEmpty());
    EXPECT_EQ(doc.m_layers.GetCount(), 0);
    EXPECT_EQ(doc.m_linetypes.GetCount(), 0);
    // The current layer and text style become null because their records go with the tables. The
    // current linetype can fall back to a built-in, which outlives them.
    EXPECT_EQ(doc.m_settings.currentLayer, nullptr);
    EXPECT_EQ(doc.m_settings.currentTextStyle, nullptr);
    EXPECT_EQ(doc.m_settings.currentLinetype, LinetypeByLayer());
    EXPECT_EQ(LinetypeContinuous()->name, CString("CONTINUOUS"));
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_linetypes.Find("CONTINUOUS"), LinetypeContinuous());
}

TEST_F(Document, MarkModifiedDropsBackBuffersOnlyWhenTrue) {
    // Setting up the fixture may already have dropped buffers, so the test compares with a
    // starting count and not with zero.
    int before = view.drops;
    doc.MarkModified(TRUE);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.drops, before + 1);
    doc.MarkModified(FALSE);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.drops, before + 1);
}

// Both probes at (10, 10) are 2 away from the pick point. The tie goes to the one appended later,
// which is drawn on top, and q receives the point that was hit.
TEST_F(Document, PickEntityPrefersTheLaterOfEqualDistances) {
    CProbeEntity* first = Add(10, 10);
    CProbeEntity* second = Add(10, 10);
    Add(50, 50);
    CPoint2D q(-1, -1);
    EXPECT_EQ(doc.PickEntity(CPoint2D(12, 10), q, 5), second);
    EXPECT_EQ(q, CPoint2D(10, 10));
    (void)first;

    // The nearest probe, at (50, 50), is about 70.7 away, beyond the limit of 5. A miss returns
    // null and must leave the output point as it was.
    CPoint2D untouched(-7, -7);
    EXPECT_EQ(doc.PickEntity(CPoint2D(100, 100), untouched, 5), nullptr);
    EXPECT_EQ(untouched, CPoint2D(-7, -7));
    // The limit itself is admitted.
    EXPECT_EQ(doc.PickEntity(CPoint2D(10, 15), q, 5), second);
}

// The probes on the frozen and locked layers lie exactly on the pick point, and the visible one is
// 1 away. It can win only if the other two are skipped, and once the layer is unlocked it loses.
TEST_F(Document, PickEntitySkipsFrozenAndLockedLayers) {
    CLayer* frozen = AddLayer("frozen");
    frozen->SetFrozen(true);
    CLayer* locked = AddLayer("locked");
    locked->SetLocked(true);
    CProbeEntity* visible = Add(0, 0);
    Add(1, 0, frozen);
    Add(1, 0, locked);
    CPoint2D q;
    EXPECT_EQ(doc.PickEntity(CPoint2D(1, 0), q, 10), visible);
    locked->SetLocked(false);
    EXPECT_NE(doc.PickEntity(CPoint2D(1, 0), q, 10), visible);
}

// The selection is a list, not a set, so the same entity can be in it twice. Deselecting removes
// one entry and clears the flag at once, even though another entry remains.
TEST_F(Document, SelectionKeepsDuplicatesAndDeselectRemovesOne) {
    CProbeEntity* e = Add(0, 0);
    doc.SelectEntity(e);
    doc.SelectEntity(e);
    EXPECT_EQ(doc.m_selection.GetCount(), 2);
    EXPECT_TRUE(e->selected);
    doc.DeselectEntity(e);
    EXPECT_EQ(doc.m_selection.GetCount(), 1);
    EXPECT_FALSE(e->selected);

    int drops = view.drops;
    doc.ClearSelection();
    EXPECT_TRUE(doc.m_selection.IsEmpty());
    EXPECT_EQ(view.drops, drops + 1);
    doc.ClearSelection(); // already empty: nothing to redraw
    EXPECT_EQ(view.drops, drops + 1);
    doc.DeselectEntity(e); // not selected: nothing happens
    EXPECT_EQ(view.drops, drops + 1);
}

TEST_F(Document, EraseSelectedDestroysOnlySelected) {
    CProbeEntity* keep = Add(0, 0);
    CProbeEntity* gone = Add(1, 1);
    doc.SelectEntity(gone);
    // The entity is destroyed here, so gone must not be used afterwards. The checks go through
    // keep and the counts.
    doc.EraseSelected();
    EXPECT_EQ(doc.GetEntities().GetCount(), 1);
    EXPECT_EQ(doc.GetEntities().GetHead(), keep);
    EXPECT_TRUE(doc.m_selection.IsEmpty());
}

// The layer's entities are treated by where they stand: top-level ones are destroyed and leave the
// selection, while those inside a block definition are kept and moved to layer 0, so that deleting
// a layer does not empty blocks.
TEST_F(Document, DeleteLayerDestroysItsEntitiesAndNeverLeavesThemSelected) {
    CLayer* doomed = AddLayer("doomed");
    CProbeEntity* keep = Add(0, 0);
    CProbeEntity* gone = Add(1, 1, doomed);
    doc.SelectEntity(gone);
    // An entity on another layer is selected as well, to show that only the destroyed one leaves
    // the selection.
    doc.SelectEntity(keep);
    auto* def = new CBlockDef("B", CPoint2D(), CPoint2D());
    auto* inside = new CProbeEntity(CPoint2D(2, 2));
    inside->layer = doomed;
    def->entities.AddTail(inside);
    doc.m_blocks.SetAt("B", def);

    EXPECT_TRUE(doc.DeleteLayer(doomed));
    EXPECT_EQ(doc.m_layers.Find("doomed"), nullptr);
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    EXPECT_EQ(doc.GetEntities().GetHead(), keep);
    ASSERT_EQ(doc.m_selection.GetCount(), 1);
    EXPECT_EQ(doc.m_selection.GetHead(), keep);
    EXPECT_EQ(inside->layer, zero); // block contents move to "0"
}

TEST_F(Document, DeleteLayerRefusals) {
    // A layer object that is not the one registered under its name.
    CLayer* registered = AddLayer("A");
    // It shares the name but is a different object, on the stack. A check by name alone would
    // delete the registered layer in its place.
    CLayer impostor("A", 0, LinetypeContinuous(), 1, kLineweightDefault);
    CProbeEntity* e = Add(0, 0, registered);
    EXPECT_FALSE(doc.DeleteLayer(&impostor));
    EXPECT_EQ(doc.m_layers.Find("A"), registered);
    EXPECT_EQ(doc.GetEntities().GetHead(), e);

    EXPECT_FALSE(doc.DeleteLayer(zero));
    // The same layer is refused once it is current, since the settings would otherwise point at a
    // deleted layer. Layer 0 and null are refused too, and the entity on the layer stays.
    doc.m_settings.currentLayer = registered;
    EXPECT_FALSE(doc.DeleteLayer(registered));
    EXPECT_EQ(doc.GetEntities().GetCount(), 1);
    EXPECT_FALSE(doc.DeleteLayer(nullptr));
}

// Unlike block names, which match in either case, A and a are two layers. Together with layer 0
// that makes three.
TEST_F(Document, LayerNamesAreCaseSensitive) {
    CLayer* upper = AddLayer("A");
    CLayer* lower = AddLayer("a");
    EXPECT_NE(upper, lower);
    EXPECT_EQ(doc.m_layers.GetCount(), 3);
    EXPECT_EQ(doc.m_layers.Find("a"), lower);
}

// Default settings give limits from (0, 0) to (210, 297). Points on the edge count as inside, and
// there is no tolerance: being 1e-9 below zero is already outside.
TEST(DrawingSettings, LimitsAreInclusive) {
    CDrawingSettings s;
    struct Case {
        CPoint2D p;
        bool inside;
    } cases[] = {
        {{0, 0}, true},      {{210, 297}, true},     {{105, 0}, true},
        {{-1e-9, 5}, false}, {{5, 297.0001}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.IsInsideLimits(c.p), c.inside) << c.p.x << "," << c.p.y;
}

// The layer and linetype are taken over as pointers, so the settings refer to the entity's own
// layer object and need it to stay alive.
TEST(DrawingSettings, TakeCurrentProperties) {
    CLayer layer("L", 0, LinetypeContinuous(), 3, 0.5);
    CProbeEntity e;
    e.SetColor(5);
    e.layer = &layer;
    e.linetype = LinetypeContinuous();
    e.lineweight = 0.35;
    CDrawingSettings s;
    s.TakeCurrentProperties(e);
    EXPECT_EQ(s.currentColor, 5);
    EXPECT_EQ(s.currentLayer, &layer);
    EXPECT_EQ(s.currentLinetype, LinetypeContinuous());
    EXPECT_EQ(s.currentLineweight, 0.35);
}
