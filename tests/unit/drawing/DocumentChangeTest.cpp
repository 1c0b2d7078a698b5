/*
 * Checks what a document reports to its observers and how its working area follows changes. A
 * recorder turns each callback into a short string, and a table of operations compares the strings
 * and the resulting entity order with what is expected. Further tests cover detaching a selected
 * entity and recomputing the working area through undo and redo. Entities are lines identified by
 * their start x, so an order such as 1423 can be read directly.
 */
#include "drawing/document/DocumentObserver.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/LineEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// Writes down every call as "what entity next" with entities by their x.
class CRecorder : public CDocumentObserver {
public:
    // Expects a line whose start x is a whole number, since the cast drops any fraction. A null
    // entity, meaning that there is no neighbour, becomes "-".
    static std::string Name(const CEntity* e) {
        return e ? std::to_string(static_cast<int>(e->AsLine()->start.x)) : "-";
    }
    // The neighbour is the entity that follows the new one, so "inserted 4 2" means 4 now stands
    // just before 2, and "-" means it was put last.
    void OnEntityInserted(CEntity& e, CEntity* next) override {
        calls.push_back("inserted " + Name(&e) + " " + Name(next));
    }
    // Runs while the entity can still be read. The neighbour is the one that followed it, which is
    // the place to insert it again on undo.
    void OnEntityRemoving(CEntity& e, CEntity* next) override {
        calls.push_back("removing " + Name(&e) + " " + Name(next));
    }
    // Both neighbours are given so that the move can be reversed: for "moved 3 - 1", entity 3 was
    // last and now stands before 1.
    void OnEntityMoved(CEntity& e, CEntity* oldNext, CEntity* newNext) override {
        calls.push_back("moved " + Name(&e) + " " + Name(oldNext) + " " + Name(newNext));
    }
    void OnEntityChanging(CEntity& e) override {
        // The old state is still there to be cloned.
        calls.push_back("changing " + Name(&e) + " at " + Name(&e));
    }
    // Comes after the edit, so the name can differ from the one in the matching "changing" call: a
    // line moved from x = 1 to x = 6 gives "changing 1 at 1" and then "changed 6".
    void OnEntityChanged(CEntity& e) override { calls.push_back("changed " + Name(&e)); }
    void OnEntitiesReplacing() override { calls.push_back("replacing"); }
    void OnEntitiesReplaced() override { calls.push_back("replaced"); }
    // The table is written as its enum number, so the expected strings depend on the order of the
    // DocTable values; blocks is 3.
    void OnTableChanging(DocTable t) override {
        calls.push_back("table changing " + std::to_string(static_cast<int>(t)));
    }
    void OnTableChanged(DocTable t) override {
        calls.push_back("table changed " + std::to_string(static_cast<int>(t)));
    }
    void OnSettingsChanging() override { calls.push_back("settings changing"); }
    void OnSettingsChanged() override { calls.push_back("settings changed"); }
    std::vector<std::string> calls;
};

struct ChangeFixture {
    ChangeFixture() {
        doc.OnNewDocument();
        for (int x : {1, 2, 3})
            doc.AppendEntity(Line(x));
        doc.AddObserver(&recorder);
    }
    // Members are destroyed in reverse order, the recorder before the document, so it is detached
    // first to keep the document from holding a pointer to a dead observer.
    ~ChangeFixture() { doc.RemoveObserver(&recorder); }
    CLineEntity* Line(int x) { return new CLineEntity(doc.m_settings, x, 0, x, 1); }
    POSITION At(int index) const { return doc.GetEntities().FindIndex(index); }
    // Joins the names from first to last, which stays readable only while every x is a single
    // digit.
    std::string Order() const {
        std::string s;
        for (const CEntity* e : doc.GetEntities())
            s += CRecorder::Name(e);
        return s;
    }
    CKorvexCADDoc doc;
    CRecorder recorder;
};
} // namespace

// Every operation says which entity and where it stands, enough to undo it.
TEST(DocumentChange, EveryOperationTellsTheEntityAndItsNeighbour) {
    // The operation is a plain function pointer, so the lambdas capture nothing and work only
    // through the fixture passed to them. An empty call list, as for an entity already in front,
    // means that the observer must hear nothing.
    struct Case {
        const char* name;
        void (*run)(ChangeFixture&);
        std::vector<std::string> calls;
        const char* order;
    } cases[] = {
        {"append",
         [](ChangeFixture& f) { f.doc.AppendEntity(f.Line(4)); },
         {"inserted 4 -"},
         "1234"},
        {"insert before the second",
         [](ChangeFixture& f) { f.doc.InsertEntityBefore(f.At(1), f.Line(4)); },
         {"inserted 4 2"},
         "1423"},
        {"remove the first",
         [](ChangeFixture& f) { f.doc.RemoveEntityAt(f.At(0)); },
         {"removing 1 2"},
         "23"},
        {"detach the last",
         [](ChangeFixture& f) { delete f.doc.DetachEntity(f.At(2)); },
         {"removing 3 -"},
         "12"},
        {"bring the first to front",
         [](ChangeFixture& f) { f.doc.BringToFront(f.At(0)); },
         {"moved 1 2 -"},
         "231"},
        {"send the last to back",
         [](ChangeFixture& f) { f.doc.SendToBack(f.At(2)); },
         {"moved 3 - 1"},
         "312"},
        {"the front is already in front",
         [](ChangeFixture& f) { f.doc.BringToFront(f.At(2)); },
         {},
         "123"},
        {"replace the second",
         [](ChangeFixture& f) { delete f.doc.ReplaceEntityAt(f.At(1), f.Line(4)); },
         {"removing 2 3", "inserted 4 3"},
         "143"},
        {"change in place",
         [](ChangeFixture& f) {
             f.doc.ChangeEntity(f.doc.GetEntities().GetHead(),
                                [](CEntity& e) { e.Translate(CPoint2D(5, 0)); });
         },
         {"changing 1 at 1", "changed 6"},
         "623"},
        {"settings",
         [](ChangeFixture& f) {
             f.doc.ChangeSettings([](CDrawingSettings& s) { s.gridOn = true; });
         },
         {"settings changing", "settings changed"},
         "123"},
        {"a table",
         [](ChangeFixture& f) { f.doc.ChangeTable(DocTable::blocks, [] {}); },
         {"table changing 3", "table changed 3"},
         "123"},
        {"a whole new list",
         [](ChangeFixture& f) {
             // Swapping the whole list gives one pair of calls and no removal or insertion for
             // single entities.
             CEntityList fresh;
             fresh.AddTail(f.Line(7));
             f.doc.ReplaceEntities(fresh);
         },
         {"replacing", "replaced"},
         "7"},
    };
    for (const Case& c : cases) {
        // A new fixture per row keeps calls and order from carrying over.
        ChangeFixture f;
        c.run(f);
        EXPECT_EQ(f.recorder.calls, c.calls) << c.name;
        EXPECT_EQ(f.Order(), c.order) << c.name;
    }
}

TEST(DocumentChange, ADetachedEntityLeavesTheSelectionWhereverItStood) {
    ChangeFixture f;
    CEntity* e = f.doc.GetEntities().GetHead();
    f.doc.SelectEntity(e);
    // Selecting twice puts two entries in the selection, and detaching has to remove both, or a
    // pointer to an entity the document no longer owns would stay behind.
    f.doc.SelectEntity(e);
    // DetachEntity hands ownership to the caller. The entity lives until the end of the test, so e
    // is still valid in the lookup below.
    std::unique_ptr<CEntity> gone(f.doc.DetachEntity(f.At(0)));
    EXPECT_TRUE(f.doc.m_selection.IsEmpty());
    EXPECT_EQ(f.doc.GetEntities().Find(e), nullptr);
}

// The working area is the limits and the extents together, and follows the
// drawing through every change, undo and redo included; while everything
// lies inside the limits it is the limits exactly.
TEST(DocumentChange, TheWorkingAreaFollowsTheDrawingThroughUndoAndRedo) {
    CKorvexCADDoc doc;
    doc.OnNewDocument();
    const CDrawingSettings& s = doc.m_settings;
    const CBox2D sheet(s.limitsMin, s.limitsMax); // (0, 0)-(210, 297)
    EXPECT_EQ(doc.GetWorkingArea(), sheet);
    CUndoHistory& history = doc.GetHistory();
    // Each change gets its own undo step, so one Undo or Redo covers exactly one change.
    const auto step = [&](auto&& change) {
        history.BeginStep();
        change();
        history.EndStep();
    };
    CEntity* inside = new CLineEntity(s, CPoint2D(10, 10), CPoint2D(200, 290));
    step([&] { doc.AppendEntity(inside); });
    EXPECT_EQ(doc.GetWorkingArea(), sheet);
    CEntity* past = new CLineEntity(s, CPoint2D(100, 100), CPoint2D(400, -50));
    step([&] { doc.AppendEntity(past); });
    // The two lines span (10, -50) to (400, 290). Joined with the sheet that gives (0, -50) to
    // (400, 297), where the left and top edges come from the limits.
    EXPECT_EQ(doc.GetWorkingArea(), CBox2D(0, -50, 400, 297));
    step([&] { doc.ChangeEntity(past, [](CEntity& e) { e.Translate(CPoint2D(-500, 0)); }); });
    // After the shift the line runs from x = -100 to -400. The left edge follows it, and the right
    // edge falls back to the limit at 210.
    EXPECT_EQ(doc.GetWorkingArea(), CBox2D(-400, -50, 210, 297));

    ASSERT_TRUE(history.Undo()); // the move
    EXPECT_EQ(doc.GetWorkingArea(), CBox2D(0, -50, 400, 297));
    ASSERT_TRUE(history.Undo()); // the line past the limits
    EXPECT_EQ(doc.GetWorkingArea(), sheet);
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(doc.GetWorkingArea(), CBox2D(0, -50, 400, 297));
    // Takes the line from the tail instead of using past, so the step does not depend on redo
    // bringing back the same object.
    step([&] { doc.RemoveEntityAt(doc.FindEntity(doc.GetEntities().GetTail())); });
    EXPECT_EQ(doc.GetWorkingArea(), sheet);
    // Limits the wrong way round stay as they are while nothing lies outside.
    doc.ChangeSettings([](CDrawingSettings& w) {
        w.limitsMin = CPoint2D(300, 300);
        w.limitsMax = CPoint2D(0, 0);
    });
    // The line from (10, 10) to (200, 290) is still in the drawing and lies between the two
    // corners, so it must not alter the swapped box.
    const CBox2D area = doc.GetWorkingArea();
    EXPECT_EQ(CPoint2D(area.minX, area.minY), CPoint2D(300, 300));
    EXPECT_EQ(CPoint2D(area.maxX, area.maxY), CPoint2D(0, 0));
}
