/*
 * Tests undo and redo by comparing the bytes a drawing is written as, so a state counts as
 * restored only if its file is identical. UndoDrawing builds a small drawing outside any step; a
 * test then makes changes between BeginStep and EndStep, goes back and forth with Undo and Redo,
 * and compares with the bytes it kept. ExpectIndexCurrent checks along the way that the spatial
 * index still agrees with the entity list. The tables of cases drive the same change both alone
 * and after others. Further tests cover the modified flag, the memory limit and what clears the
 * history.
 */
#include "support/PersistenceFixtures.h"

#include "drawing/model/EllipseEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/text/TextEntity.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using kvxtest::Bytes;
using kvxtest::DrawingBytes;

// A drawing with something of every kind the history must bring back: layers,
// a linetype, a text style, a block nested in another, a polyline with
// widths, a text, and entities on a layer that also has entities in a block.
struct UndoDrawing {
    // Runs without a step, so the history is still empty at the end and the tests can expect exact
    // undo counts.
    UndoDrawing() {
        doc.OnNewDocument();
        CDrawingSettings& s = doc.m_settings;
        dashed = new CLinetype("DASHED", "Dashed __ __", "A,.5,-.25");
        // The tables are keyed by name, so a record goes in under the name it carries; the renames
        // further down keep to this too.
        doc.m_linetypes.SetAt(dashed->name, dashed);
        for (const char* name : {"WALLS", "DOORS", "NOTES", "HATCH"}) {
            auto* layer = new CLayer(name, 0, dashed, 3, 0.25);
            doc.m_layers.SetAt(layer->name, layer);
        }
        walls = doc.m_layers.Find("WALLS");
        notes = new CTextStyle("NOTES", "TXT", 2.5, 1.0, 0.0, false, false);
        doc.m_textStyles.SetAt(notes->name, notes);

        CEntityList inner;
        // This line puts WALLS inside a block, so deleting that layer has to reach into
        // definitions as well as the drawing's own list.
        Line(inner, 0, 0, 1, 0)->layer = walls;
        Line(inner, 0, 0, 0, 1);
        doc.m_blocks.CreateBlock("INNER", inner, CPoint2D(), CPoint2D(1, 1));
        CEntityList outer;
        outer.AddTail(new CInsertEntity(s, "INNER", CPoint2D(2, 2), 2, 2, 0.5));
        // INNER must be defined by now, as the result of FindBlock is dereferenced. The reference
        // is brought up to date before OUTER is made from this list.
        CKorvexCADDoc::RedefineReferences(outer, *doc.m_blocks.FindBlock("INNER"));
        Line(outer, 5, 5, 6, 6);
        doc.m_blocks.CreateBlock("OUTER", outer, CPoint2D(), CPoint2D(6, 6));

        // The order from here on matters to At and EntityAt: 0 is this line, 1 the polyline, 2 the
        // nested reference, 3 the text, 4 the circle, and 5 and 6 the last two lines.
        Add(new CLineEntity(s, 0, 0, 10, 0))->layer = walls;
        auto* poly = new CPolylineEntity(s);
        auto* first = new CPolylineSegment(s, CPoint2D(0, 0), CPoint2D(10, 5));
        first->startWidth = 0.5;
        first->endWidth = 1.5;
        poly->AppendSegment(first);
        auto* second = new CPolylineSegment(s, CPoint2D(10, 5), CPoint2D(20, 0));
        second->startWidth = 1.5;
        second->endWidth = 0.0;
        poly->AppendSegment(second);
        polyline = Add(poly);
        nested = Add(new CInsertEntity(s, "OUTER", CPoint2D(30, 30), 1, 1, 0.25));
        doc.RedefineBlockReferences(*doc.m_blocks.FindBlock("OUTER"));
        auto* text = new CTextEntity(CPoint2D(5, 40), 2.5, 0, 1, 0, CString("Kitchen"), s);
        text->style = notes;
        Add(text);
        Add(new CEllipseEntity(s, CPoint2D(50, 50), 5.0));
        Add(new CLineEntity(s, 60, 0, 70, 10))->layer = walls;
        Add(new CLineEntity(s, 80, 0, 90, 10));
        // Kept current from here on, as in the program.
        doc.GetSpatialIndex();
    }

    // Returns the new line so that a caller can put it on a layer; the list already holds it by
    // then.
    static CLineEntity* Line(CEntityList& into, double x1, double y1, double x2, double y2) {
        CDrawingSettings s;
        auto* line = new CLineEntity(s, x1, y1, x2, y2);
        into.AddTail(line);
        return line;
    }
    // Hands the entity back in its own type. Writing to it directly afterwards goes past the
    // history, which will do only while the drawing is being built.
    template <class E> E* Add(E* e) {
        doc.AppendEntity(e);
        return e;
    }
    POSITION At(int index) const { return doc.GetEntities().FindIndex(index); }
    CEntity* EntityAt(int index) const { return doc.GetEntities().GetAt(At(index)); }

    // The index answers as a fresh one over the list does.
    void ExpectIndexCurrent() {
        // Both vectors hold pointers and are compared in order, so the index must return the same
        // objects in the same sequence as the list, not merely as many. The box is far larger than
        // anything drawn here.
        std::vector<CEntity*> listed, found;
        for (CEntity* e : doc.GetEntities())
            listed.push_back(e);
        doc.GetSpatialIndex().FindSnappable(CBox2D(-1e6, -1e6, 1e6, 1e6), found);
        EXPECT_EQ(found, listed);
    }
    // An ASSERT that fails inside the change returns from that function only, so EndStep still
    // runs and no step is left open.
    void InStep(const std::function<void()>& change) {
        doc.GetHistory().BeginStep();
        change();
        doc.GetHistory().EndStep();
    }

    CKorvexCADDoc doc;
    CLinetype* dashed = nullptr;
    CLayer* walls = nullptr;
    CTextStyle* notes = nullptr;
    CEntity* polyline = nullptr;
    CEntity* nested = nullptr;
};

class UndoHistoryTest : public ::testing::Test {
protected:
    void InStep(const std::function<void()>& change) { d.InStep(change); }
    POSITION At(int index) const { return d.At(index); }
    CEntity* EntityAt(int index) const { return d.EntityAt(index); }
    void ExpectIndexCurrent() { d.ExpectIndexCurrent(); }

    // Has to be declared before doc and polyline, which are references to its members.
    UndoDrawing d;
    CKorvexCADDoc& doc = d.doc;
    CEntity*& polyline = d.polyline;
};

// The change runs inside a step that the caller has opened, so a case must not open one itself.
struct ChangeCase {
    const char* name;
    std::function<void(UndoDrawing&, CKorvexCADDoc&)> change;
};

void Rename(CKorvexCADDoc& doc, CLayer* layer, const char* name) {
    doc.ChangeTable(DocTable::layers, [&] {
        // The key goes while the layer still has its old name. After the new name is set,
        // RemoveKey would look for that one and leave the old entry behind.
        doc.m_layers.RemoveKey(layer->name);
        layer->name = CString(name);
        doc.m_layers.SetAt(layer->name, layer);
    });
}

// Searches in list order and returns null if there is none of that type.
CEntity* FirstOfType(CKorvexCADDoc& d, int type) {
    for (CEntity* e : d.GetEntities())
        if (e->GetTypeCode() == type)
            return e;
    return nullptr;
}

// In an order that lets them follow one another on one drawing too.
const ChangeCase kChanges[] = {
    {"append a line",
     [](auto&, CKorvexCADDoc& d) { d.AppendEntity(new CLineEntity(d.m_settings, 1, 2, 3, 4)); }},
    {"insert in the middle",
     [](auto& f, CKorvexCADDoc& d) {
         // On a fresh drawing this position is the nested reference, so the new line lands between
         // the polyline and it.
         d.InsertEntityBefore(f.At(2), new CLineEntity(d.m_settings, 1, 2, 3, 4));
     }},
    {"move everything twice",
     [](auto&, CKorvexCADDoc& d) {
         // Each entity changes twice within one step and ends up moved by (6, -14). Undo must go
         // back to where it stood before the first move, not between the two.
         for (int pass = 0; pass < 2; ++pass)
             for (CEntity* e : d.GetEntities())
                 d.ChangeEntity(e, [](CEntity& m) { m.Translate(CPoint2D(3, -7)); });
     }},
    {"rotate the nested block reference",
     [](auto& f, CKorvexCADDoc& d) {
         // On a fresh drawing this turns the reference about its own insertion point. When the
         // cases follow one another, the earlier moves have taken it to (36, 16), so the turn
         // shifts it as well.
         d.ChangeEntity(f.nested, [](CEntity& m) { m.Rotate(CRotation2D(CPoint2D(30, 30), 1.0)); });
     }},
    {"widen the polyline",
     [](auto& f, CKorvexCADDoc& d) {
         d.ChangeEntity(f.polyline, [](CEntity& m) {
             for (CEntity* s : m.AsInsert()->entities)
                 s->AsLineSegment()->startWidth = 3.0;
             // Joints depend on the widths, so they are rebuilt inside the same change; done
             // later, they would not be part of what the step records. The cast holds because the
             // fixture made this entity as a CPolylineEntity.
             static_cast<CPolylineEntity&>(m).RebuildJoints();
         });
     }},
    {"freeze and recolour a layer",
     [](auto&, CKorvexCADDoc& d) {
         // No entity is on HATCH, so the layer's own record is all that changes.
         CLayer* hatch = d.m_layers.Find("HATCH");
         d.ChangeTable(DocTable::layers, [&] {
             hatch->SetFrozen(true);
             hatch->SetColor(1);
         });
     }},
    {"rename a layer",
     [](auto&, CKorvexCADDoc& d) { Rename(d, d.m_layers.Find("DOORS"), "OPENINGS"); }},
    {"rename a text style",
     [](auto&, CKorvexCADDoc& d) {
         // The text keeps pointing at this same record while its name, key and height change, so
         // the restored style has to be the one the text refers to.
         CTextStyle* style = d.m_textStyles.Find("NOTES");
         d.ChangeTable(DocTable::textStyles, [&] {
             d.m_textStyles.RemoveKey(style->name);
             style->name = CString("LABELS");
             style->height = 3.5;
             d.m_textStyles.SetAt(style->name, style);
         });
     }},
    {"new layer made current",
     [](auto&, CKorvexCADDoc& d) {
         auto* layer = new CLayer("FURNITURE", 0, LinetypeContinuous(), 5, -3.0);
         // The table comes first, so that the current layer is one the table already holds. Undo
         // has to take back both: otherwise the settings would name a layer that is no longer
         // there.
         d.ChangeTable(DocTable::layers, [&] { d.m_layers.SetAt(layer->name, layer); });
         d.ChangeSettings([&](CDrawingSettings& s) { s.currentLayer = layer; });
     }},
    {"new linetype",
     [](auto&, CKorvexCADDoc& d) {
         auto* lt = new CLinetype("CENTER", "Center", "A,1.25,-.25,.25,-.25");
         // Nothing uses this linetype, so the table by itself has to make the file differ.
         d.ChangeTable(DocTable::linetypes, [&] { d.m_linetypes.SetAt(lt->name, lt); });
     }},
    {"drawing settings",
     [](auto& f, CKorvexCADDoc& d) {
         d.ChangeSettings([&](CDrawingSettings& s) {
             s.gridSpacing = 2.5;
             s.currentColor = 4;
             s.currentLinetype = f.dashed;
             s.linetypeScale = 3;
         });
     }},
    {"redefine a block and its references",
     [](auto&, CKorvexCADDoc& d) {
         // The drawing has no reference to INNER of its own, only the one inside OUTER, so the new
         // definition has to come through a nested reference.
         CEntityList parts;
         UndoDrawing::Line(parts, 0, 0, 4, 4)->layer = d.m_layers.Find("0");
         d.ChangeTable(DocTable::blocks,
                       [&] { d.m_blocks.CreateBlock("INNER", parts, CPoint2D(), CPoint2D(4, 4)); });
         d.RedefineBlockReferences(*d.m_blocks.FindBlock("INNER"));
     }},
    {"rename a block and its references",
     [](auto&, CKorvexCADDoc& d) {
         // References hold the block's name as text. Renaming the definition alone would leave
         // them looking for INNER, hence the second call after the table change.
         d.ChangeTable(DocTable::blocks, [&] {
             CBlockDef* def = d.m_blocks.FindBlock("INNER");
             d.m_blocks.RemoveKey("INNER");
             def->name = CString("PART");
             d.m_blocks.SetAt("PART", def);
         });
         d.RenameBlockReferences(CString("INNER"), CString("PART"));
     }},
    {"replace an entity",
     [](auto& f, CKorvexCADDoc& d) {
         // The caller gets the replaced entity and deletes it at once, so undo cannot count on
         // that object still being there.
         delete d.ReplaceEntityAt(f.At(0), new CLineEntity(d.m_settings, 9, 9, 8, 8));
     }},
    {"bring the first to front", [](auto& f, CKorvexCADDoc& d) { d.BringToFront(f.At(0)); }},
    {"send the last two to back",
     [](auto&, CKorvexCADDoc& d) {
         // Kept as a pointer because the moves change positions. With a list ending in A, B, the
         // first call puts B at the head, the second puts A before it, and the last brings B back
         // to the end: in all, only A has moved.
         CEntity* last = d.GetEntities().GetTail();
         d.SendToBack(d.GetEntities().GetTailPosition());
         d.SendToBack(d.GetEntities().GetTailPosition());
         d.BringToFront(d.FindEntity(last));
     }},
    {"erase three selected lines",
     [](auto&, CKorvexCADDoc& d) {
         // The lines are gathered before any is selected or erased, so the list is not altered
         // while it is being walked. On a fresh drawing these are entities 0, 5 and 6.
         std::vector<CEntity*> lines;
         for (CEntity* e : d.GetEntities())
             if (e->GetTypeCode() == kEntityLine && lines.size() < 3)
                 lines.push_back(e);
         for (CEntity* e : lines)
             d.SelectEntity(e);
         d.EraseSelected();
     }},
    {"erase the polyline with widths",
     [](auto&, CKorvexCADDoc& d) {
         d.RemoveEntityAt(d.FindEntity(FirstOfType(d, kEntityPolyline)));
     }},
    {"delete a layer with entities in a block",
     [](auto&, CKorvexCADDoc& d) { ASSERT_TRUE(d.DeleteLayer(d.m_layers.Find("WALLS"))); }},
};

// Gives each case a drawing of its own, so a failure points at that change alone;
// StepsUndoInTurnBackToTheFirstState runs the same cases one after another.
TEST(UndoHistory, EveryChangeUndoesAndRedoesToTheSameFile) {
    for (const ChangeCase& c : kChanges) {
        SCOPED_TRACE(c.name);
        UndoDrawing f;
        CKorvexCADDoc& doc = f.doc;
        const Bytes before = DrawingBytes(doc);
        f.InStep([&] { c.change(f, doc); });
        const Bytes after = DrawingBytes(doc);
        // A change that left the bytes alone would make the comparisons below pass without proving
        // anything.
        ASSERT_FALSE(before == after);
        // However many calls the change made, they form a single step.
        ASSERT_EQ(doc.GetHistory().UndoCount(), 1);
        // Twice round: what undo and redo leave behind must replay again.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(doc.GetHistory().Undo());
            EXPECT_TRUE(DrawingBytes(doc) == before);
            f.ExpectIndexCurrent();
            ASSERT_TRUE(doc.GetHistory().Redo());
            EXPECT_TRUE(DrawingBytes(doc) == after);
            f.ExpectIndexCurrent();
        }
        EXPECT_FALSE(doc.GetHistory().CanRedo());
    }
}

// Table records that a later change destroys: each sequence of steps must undo
// to every state in turn and redo to each again, twice round.
struct SequenceCase {
    const char* name;
    // Each function runs as one step of its own, in this order.
    std::vector<std::function<void(CKorvexCADDoc&)>> steps;
};

void NewLayer(CKorvexCADDoc& d, const char* name) {
    auto* layer = new CLayer(name, 0, LinetypeContinuous(), 7, -3.0);
    d.ChangeTable(DocTable::layers, [&] { d.m_layers.SetAt(layer->name, layer); });
}

// The layer must exist, since the found pointer is used without a check.
void Lock(CKorvexCADDoc& d, const char* name) {
    CLayer* layer = d.m_layers.Find(name);
    d.ChangeTable(DocTable::layers, [&] { layer->SetLocked(true); });
}

// As the Insert command does: the definition, then a reference to it; the
// file holds only blocks that are referenced.
void DefineBlock(CKorvexCADDoc& d, const char* name, double size) {
    CEntityList parts;
    UndoDrawing::Line(parts, 0, 0, size, size)->layer = d.m_layers.Find("0");
    // Filled in by the callback and needed after it, for the references already in the drawing and
    // for the new one.
    CBlockDef* def = nullptr;
    d.ChangeTable(DocTable::blocks, [&] {
        def = d.m_blocks.CreateBlock(name, parts, CPoint2D(), CPoint2D(size, size));
    });
    // Covers the references already in the drawing. The new one is not among them yet, so it is
    // brought up to date through a list of its own below.
    d.RedefineBlockReferences(*def);
    // The reference goes on into the document while this list still holds it, so the list must not
    // delete it when it goes out of scope.
    CEntityList one(false);
    auto* ref = new CInsertEntity(d.m_settings, name, CPoint2D(size, 0), 1, 1, 0);
    one.AddTail(ref);
    CKorvexCADDoc::RedefineReferences(one, *def);
    d.AppendEntity(ref);
}

const SequenceCase kSequences[] = {
    {"lock a layer then delete it, in one step", {[](CKorvexCADDoc& d) {
         // The layer is altered and then destroyed before the step closes, so undo has to bring it
         // back unlocked, as it was when the step began.
         Lock(d, "DOORS");
         ASSERT_TRUE(d.DeleteLayer(d.m_layers.Find("DOORS")));
     }}},
    {"lock a layer, then delete it in the next step",
     {[](CKorvexCADDoc& d) { Lock(d, "WALLS"); },
      [](CKorvexCADDoc& d) { ASSERT_TRUE(d.DeleteLayer(d.m_layers.Find("WALLS"))); }}},
    {"create a layer, then delete another",
     {[](CKorvexCADDoc& d) { NewLayer(d, "FURNITURE"); },
      [](CKorvexCADDoc& d) { ASSERT_TRUE(d.DeleteLayer(d.m_layers.Find("WALLS"))); }}},
    {"create a layer, then delete it",
     {[](CKorvexCADDoc& d) { NewLayer(d, "FURNITURE"); },
      [](CKorvexCADDoc& d) { ASSERT_TRUE(d.DeleteLayer(d.m_layers.Find("FURNITURE"))); }}},
    {"define a block twice",
     {[](CKorvexCADDoc& d) { DefineBlock(d, "CHAIR", 2); },
      [](CKorvexCADDoc& d) { DefineBlock(d, "CHAIR", 3); }}},
    {"redefine a block, then again",
     {[](CKorvexCADDoc& d) { DefineBlock(d, "INNER", 2); },
      [](CKorvexCADDoc& d) { DefineBlock(d, "INNER", 3); },
      [](CKorvexCADDoc& d) { DefineBlock(d, "INNER", 4); }}},
    {"define a block twice in one step, then again",
     {[](CKorvexCADDoc& d) {
          // The definition of size 2 lives only within this step: undo has to go back to no CHAIR
          // at all, and redo forward to the one of size 3.
          DefineBlock(d, "CHAIR", 2);
          DefineBlock(d, "CHAIR", 3);
      },
      [](CKorvexCADDoc& d) { DefineBlock(d, "CHAIR", 5); }}},
};

class TableRecordSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(TableRecordSequence, ComesBackInEveryState) {
    const SequenceCase& c = GetParam();
    {
        UndoDrawing f;
        CKorvexCADDoc& doc = f.doc;
        CUndoHistory& h = doc.GetHistory();
        // The first entry is the drawing before any step and entry i the one after step i, so n
        // steps give n + 1 states.
        std::vector<Bytes> states{DrawingBytes(doc)};
        for (const auto& step : c.steps) {
            f.InStep([&] { step(doc); });
            states.push_back(DrawingBytes(doc));
        }
        ASSERT_EQ(h.UndoCount(), static_cast<int>(c.steps.size()));
        for (int round = 0; round < 2; ++round) {
            // Stops at 1 because each pass compares with the state before it; counting an unsigned
            // index down past 0 would wrap round.
            for (size_t i = states.size() - 1; i > 0; --i) {
                ASSERT_TRUE(h.Undo());
                ASSERT_TRUE(DrawingBytes(doc) == states[i - 1]) << "undone to " << i - 1;
                f.ExpectIndexCurrent();
            }
            for (size_t i = 1; i < states.size(); ++i) {
                ASSERT_TRUE(h.Redo());
                ASSERT_TRUE(DrawingBytes(doc) == states[i]) << "redone to " << i;
                f.ExpectIndexCurrent();
            }
        }
        // A new step drops what is undone: whatever those steps own goes.
        ASSERT_TRUE(h.Undo());
        // Takes the place of the undone step, so that one can no longer be redone.
        f.InStep([&] { doc.AppendEntity(new CLineEntity(doc.m_settings, 0, 0, 1, 1)); });
        EXPECT_FALSE(h.CanRedo());
        while (h.Undo()) {
        }
        // The steps that are left must still find their records after the undone one was dropped,
        // or the way back to the start would break.
        EXPECT_TRUE(DrawingBytes(doc) == states[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(UndoHistory, TableRecordSequence, ::testing::ValuesIn(kSequences),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so the rest is left out: "define a block twice" becomes
                             // "defineablocktwice". Two cases must not become equal this way, as
                             // the names have to be unique.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// 0.0 == -0.0 holds in C++, so a history that compared values as numbers would see no change here
// and record no step, though the written bytes differ.
TEST(UndoHistory, ANegativeZeroIsAChangeOfTheFile) {
    // Equal as numbers, different in the file: a reference's own values too.
    using Set = void (*)(CInsertEntity&, double zero);
    const std::pair<const char*, Set> kCases[] = {
        {"rotation", [](CInsertEntity& i, double z) { i.rotation = z; }},
        {"insertion point", [](CInsertEntity& i, double z) { i.insertionPoint.x = z; }},
        {"lineweight", [](CInsertEntity& i, double z) { i.lineweight = z; }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.first);
        const Set set = c.second;
        UndoDrawing f;
        CKorvexCADDoc& doc = f.doc;
        // Brings the value to a plain zero first, so that the second step changes nothing but the
        // sign.
        f.InStep([&] { doc.ChangeEntity(f.nested, [&](CEntity& m) { set(*m.AsInsert(), 0.0); }); });
        const Bytes before = DrawingBytes(doc);
        f.InStep(
            [&] { doc.ChangeEntity(f.nested, [&](CEntity& m) { set(*m.AsInsert(), -0.0); }); });
        ASSERT_FALSE(DrawingBytes(doc) == before);
        // Both steps must have been recorded: the one to zero and the one that only turned the
        // sign.
        ASSERT_EQ(doc.GetHistory().UndoCount(), 2);
        ASSERT_TRUE(doc.GetHistory().Undo());
        EXPECT_TRUE(DrawingBytes(doc) == before);
    }
}

TEST(UndoHistory, EveryChangeMarksTheDrawingModifiedAsItsStepRecordsIt) {
    for (const ChangeCase& c : kChanges) {
        SCOPED_TRACE(c.name);
        UndoDrawing f;
        f.doc.SetModifiedFlag(FALSE);
        // Opens the step by hand instead of through InStep, so the flag can be looked at while the
        // step is still open.
        f.doc.GetHistory().BeginStep();
        c.change(f, f.doc);
        // Before the step closes: a window closed while a command waits asks
        // to save.
        EXPECT_TRUE(f.doc.IsModified());
        f.doc.GetHistory().EndStep();
        EXPECT_TRUE(f.doc.IsModified());
    }
}

// Changes that do not mark the drawing modified through the history: the view
// marks its window itself, without a step.
const ChangeCase kUnmarked[] = {
    {"the view window",
     [](auto&, CKorvexCADDoc& d) {
         d.ChangeSettings([](CDrawingSettings& s) { s.viewSize = CPoint2D(40, 30); });
     }},
    {"settings and a table left as they were",
     [](auto&, CKorvexCADDoc& d) {
         // The callbacks run but alter nothing, so calling ChangeSettings or ChangeTable must not
         // count as a change in itself.
         d.ChangeSettings([](CDrawingSettings&) {});
         d.ChangeTable(DocTable::layers, [] {});
     }},
};

TEST(UndoHistory, TheViewWindowAndNoChangeLeaveTheFlagAlone) {
    for (const ChangeCase& c : kUnmarked) {
        SCOPED_TRACE(c.name);
        UndoDrawing f;
        f.doc.SetModifiedFlag(FALSE);
        f.InStep([&] { c.change(f, f.doc); });
        EXPECT_FALSE(f.doc.IsModified());
    }
}

struct SnapSwitchCase {
    const char* name;
    // A pointer to the member lets one test body switch whichever setting the case names.
    bool CDrawingSettings::*field;
};

class SnapSwitchMarksTest : public testing::TestWithParam<SnapSwitchCase> {};

// The switches are the drawing's settings, undone and redone with it: each
// marks the drawing, and undoing it makes it clean again, without dropping the
// rendered picture, which they do not change.
TEST_P(SnapSwitchMarksTest, ASnapSwitchMarksTheDrawingAndItsUndoCleansIt) {
    UndoDrawing f;
    f.doc.SetModifiedFlag(FALSE);
    bool CDrawingSettings::*field = GetParam().field;
    // Flips the switch rather than setting it, so the step is a real change whatever the default
    // is.
    f.InStep([&] { f.doc.ChangeSettings([&](CDrawingSettings& s) { s.*field = !(s.*field); }); });
    EXPECT_TRUE(f.doc.IsModified());
    ASSERT_TRUE(f.doc.GetHistory().Undo());
    EXPECT_FALSE(f.doc.IsModified());
    ASSERT_TRUE(f.doc.GetHistory().Redo());
    EXPECT_TRUE(f.doc.IsModified());
}

INSTANTIATE_TEST_SUITE_P(
    UndoHistory, SnapSwitchMarksTest,
    testing::Values(SnapSwitchCase{"GridSnap", &CDrawingSettings::snapOn},
                    SnapSwitchCase{"ObjectSnap", &CDrawingSettings::objectSnapOn},
                    SnapSwitchCase{"IntersectionSnap", &CDrawingSettings::intersectionSnapOn}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UndoHistory, ASnapSwitchBesideAnotherSettingMarksTheDrawing) {
    UndoDrawing f;
    f.doc.SetModifiedFlag(FALSE);
    // The snap switch and the grid setting change in one call, and the mix has to mark the drawing
    // just as a switch alone does.
    f.InStep([&] {
        f.doc.ChangeSettings([](CDrawingSettings& s) {
            s.snapOn = !s.snapOn;
            s.gridOn = !s.gridOn;
        });
    });
    EXPECT_TRUE(f.doc.IsModified());
}

TEST_F(UndoHistoryTest, AChangeAfterASaveInsideTheStepMarksTheDrawingAgain) {
    CUndoHistory& h = doc.GetHistory();
    h.BeginStep();
    doc.AppendEntity(new CLineEntity(doc.m_settings, 0, 0, 2, 2));
    // Clears the flag as a save would, with the step still open. The next change belongs to the
    // same step and must mark the drawing once more, so marking only at a step's first change
    // would not do.
    doc.SetModifiedFlag(FALSE);
    EXPECT_FALSE(doc.IsModified());
    doc.ChangeEntity(polyline, [](CEntity& e) { e.Translate(CPoint2D(1, 0)); });
    EXPECT_TRUE(doc.IsModified());
    h.EndStep();
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(UndoHistoryTest, StepsUndoInTurnBackToTheFirstState) {
    std::vector<Bytes> states{DrawingBytes(doc)};
    // The cases pile up on one drawing, so a new case must also work after those before it, and
    // must change the file and record exactly one step.
    for (const ChangeCase& c : kChanges) {
        InStep([&] { c.change(d, doc); });
        states.push_back(DrawingBytes(doc));
    }
    ASSERT_EQ(doc.GetHistory().UndoCount(), static_cast<int>(std::size(kChanges)));
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(doc.GetHistory().Undo());
        // State i came from case i - 1, so the name printed is that of the change just undone.
        ASSERT_TRUE(DrawingBytes(doc) == states[i - 1]) << kChanges[i - 1].name;
    }
    EXPECT_FALSE(doc.GetHistory().CanUndo());
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(doc.GetHistory().Redo());
        ASSERT_TRUE(DrawingBytes(doc) == states[i]) << kChanges[i - 1].name;
    }
    ExpectIndexCurrent();
}

TEST_F(UndoHistoryTest, AStepThatChangesNothingLeavesNothingToUndo) {
    InStep([] {});
    // A step with calls in it but no difference at the end must vanish like the empty one above.
    InStep([&] {
        doc.ChangeTable(DocTable::layers, [] {});
        doc.ChangeTable(DocTable::blocks, [] {});
        doc.ChangeSettings([](CDrawingSettings&) {});
        doc.ChangeEntity(polyline, [](CEntity&) {});
        // Given what they have already, as Match Properties may.
        for (CEntity* e : doc.GetEntities())
            doc.ChangeEntity(e, [](CEntity& m) { m.SetColor(m.GetColor()); });
    });
    EXPECT_FALSE(doc.GetHistory().CanUndo());
    // One entity that did change is the step.
    InStep([&] {
        // The untouched polyline shares the step with a real change and must not keep that step
        // from being recorded.
        doc.ChangeEntity(polyline, [](CEntity&) {});
        doc.ChangeEntity(d.nested, [](CEntity& m) { m.Translate(CPoint2D(1, 0)); });
    });
    EXPECT_EQ(doc.GetHistory().UndoCount(), 1);
    ASSERT_TRUE(doc.GetHistory().Undo());
    // The fixture placed the reference at (30, 30); the undone move had taken it to (31, 30).
    EXPECT_EQ(d.nested->AsInsert()->insertionPoint, CPoint2D(30, 30));
}

TEST_F(UndoHistoryTest, TheViewWindowIsNoStepButKeepsTheDrawingModified) {
    doc.SetModifiedFlag(FALSE);
    InStep([&] { doc.AppendEntity(new CLineEntity(doc.m_settings, 0, 0, 1, 1)); });
    doc.MarkModified(TRUE);
    // Only the view changes here, so this step must leave the count at one, and the undo below
    // takes back the line instead.
    InStep(
        [&] { doc.ChangeSettings([](CDrawingSettings& s) { s.viewOrigin = CPoint2D(-20, 5); }); });
    EXPECT_EQ(doc.GetHistory().UndoCount(), 1);
    ASSERT_TRUE(doc.GetHistory().Undo());
    // The view stays where it was put. It is also why the flag stays set: without it, undoing the
    // line would lead back to the state in which the flag was cleared.
    EXPECT_EQ(doc.m_settings.viewOrigin, CPoint2D(-20, 5));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(UndoHistoryTest, TheModifiedFlagFollowsTheHistory) {
    auto line = [&] {
        InStep([&] { doc.AppendEntity(new CLineEntity(doc.m_settings, 0, 0, 1, 1)); });
        doc.MarkModified(TRUE);
    };
    CUndoHistory& h = doc.GetHistory();
    line();
    doc.SetModifiedFlag(FALSE); // saved after one line
    line();
    line();
    // Counting lines added, the save was at 1 and the drawing is now at 3. The undos go to 2, 1
    // and 0 and the redos to 1 and 2, and the flag must be clear at 1 alone.
    ASSERT_TRUE(h.Undo());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(h.Undo());
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(h.Undo());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(h.Redo());
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(h.Redo());
    EXPECT_TRUE(doc.IsModified());
    // A new step where the saved one was undone: that state is gone for good.
    ASSERT_TRUE(h.Undo());
    ASSERT_TRUE(h.Undo());
    line();
    // Back at no added lines; the only way forward now leads to the new line and not to the saved
    // state.
    ASSERT_TRUE(h.Undo());
    EXPECT_TRUE(doc.IsModified());
    // Saved inside a step that went on changing afterwards: not a state to reach.
    h.BeginStep();
    doc.AppendEntity(new CLineEntity(doc.m_settings, 0, 0, 2, 2));
    doc.SetModifiedFlag(FALSE);
    doc.AppendEntity(new CLineEntity(doc.m_settings, 0, 0, 3, 3));
    h.EndStep();
    // Both lines are in this one step, so undo and redo pass over the moment of the save, which
    // lay between them.
    ASSERT_TRUE(h.Undo());
    ASSERT_TRUE(h.Redo());
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(UndoHistoryTest, TheMemoryBoundDropsTheOldestSteps) {
    CUndoHistory& h = doc.GetHistory();
    std::vector<Bytes> states{DrawingBytes(doc)};
    // Moves the same entities by the same amount in each step, so the steps take equal memory and
    // half the total has room for three of the six.
    for (int step = 0; step < 6; ++step) {
        InStep([&] {
            for (CEntity* e : doc.GetEntities())
                doc.ChangeEntity(e, [](CEntity& m) { m.Translate(CPoint2D(1, 0)); });
        });
        states.push_back(DrawingBytes(doc));
    }
    const std::size_t all = h.GetMemoryUsed();
    ASSERT_GT(all, 0u);
    // Room for about three of the six equal steps.
    h.SetMemoryLimit(all / 2);
    EXPECT_EQ(h.UndoCount(), 3);
    EXPECT_LE(h.GetMemoryUsed(), all / 2);
    int undone = 0;
    while (h.Undo())
        ++undone;
    EXPECT_EQ(undone, 3);
    // Steps 1 to 3 were dropped, so undoing steps 6, 5 and 4 ends at the state after step 3 and
    // can go no further back.
    EXPECT_TRUE(DrawingBytes(doc) == states[3]);
    // Even over the bound, the newest step stays.
    h.SetMemoryLimit(1);
    // The three steps have all been undone by now, and they stay available to redo even under a
    // limit this small.
    EXPECT_EQ(h.UndoCount(), 0);
    EXPECT_EQ(h.RedoCount(), 3);
    // Drops the steps that could be redone and is itself far over the limit, yet it has to remain
    // as the one step to undo.
    InStep([&] { doc.RemoveEntityAt(At(0)); });
    EXPECT_EQ(h.UndoCount(), 1);
    EXPECT_EQ(h.RedoCount(), 0);
}

TEST_F(UndoHistoryTest, AStepHoldsWhatChangedNotTheDrawing) {
    CUndoHistory& h = doc.GetHistory();
    // Added outside a step, these lines only make the drawing large; a step that copied the whole
    // drawing would then stand out in the figures below.
    for (int i = 0; i < 2000; ++i)
        doc.AppendEntity(new CLineEntity(doc.m_settings, i, 0, i, 1));
    InStep([&] { doc.ChangeEntity(EntityAt(0), [](CEntity& m) { m.Translate(CPoint2D(1, 1)); }); });
    const std::size_t one = h.GetMemoryUsed();
    InStep([&] {
        for (int i = 1; i <= 100; ++i)
            doc.ChangeEntity(EntityAt(i), [](CEntity& m) { m.Translate(CPoint2D(1, 1)); });
    });
    const std::size_t hundred = h.GetMemoryUsed() - one;
    // If each step held the entire drawing, both would cost about the same and this would fail.
    // The bounds are wide because entities 1 to 6 come from the fixture, a polyline and a nested
    // reference among them, and only the other 94 are plain added lines.
    EXPECT_GT(hundred, 50 * one);
    EXPECT_LT(hundred, 150 * one);
}

TEST_F(UndoHistoryTest, ChangesOutsideAStepOrALoadedDrawingClearTheHistory) {
    CUndoHistory& h = doc.GetHistory();
    InStep([&] { doc.RemoveEntityAt(At(0)); });
    ASSERT_TRUE(h.CanUndo());
    // No step records this line, so the earlier step would no longer fit the list it has to be
    // undone on, and the history is emptied.
    doc.AppendEntity(new CLineEntity(doc.m_settings, 0, 0, 1, 1));
    EXPECT_FALSE(h.CanUndo());

    InStep([&] { doc.RemoveEntityAt(At(0)); });
    ASSERT_TRUE(h.CanUndo());
    // Scrolling is no change to undo: the history stays.
    doc.ChangeSettings([](CDrawingSettings& s) { s.viewOrigin = CPoint2D(3, 3); });
    EXPECT_TRUE(h.CanUndo());

    // A drawing read into this one, inside a command's step.
    const Bytes file = DrawingBytes(doc);
    InStep([&] {
        auto fresh = kvxtest::ReadBytes(file);
        CEntityList loaded(true);
        // The drawing just read ends with this callback, so its entities are taken out of it
        // before they go into doc.
        fresh->ReleaseEntities(loaded);
        doc.ReplaceEntities(loaded);
        // A recorded kind of change after the replacement: it must not leave a step behind, as
        // undoing it would mix the old drawing with the new.
        doc.ChangeSettings([](CDrawingSettings& s) { s.gridSpacing = 7; });
        doc.SetModifiedFlag(FALSE);
    });
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.CanRedo());
    // Closing the step must not set the flag again after the load has cleared it.
    EXPECT_FALSE(doc.IsModified());
}

} // namespace
