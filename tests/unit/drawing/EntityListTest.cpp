/*
 * Checks a list of entities: searching, transforming, visiting and drawing its members, and who
 * deletes them. A list owns its entities by default, and one constructed with false merely refers
 * to them. Operations run in list order, which decides ties and which entities are reached before
 * a callback stops the walk.
 */
#include "drawing/document/EntityList.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Linetype.h"
#include "geometry/Geometry.h"
#include "support/ProbeEntity.h"
#include "support/RecordingDC.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
// Counts living instances in an outside variable, so that a test can see when a list deletes its
// entities.
struct Tracked : CProbeEntity {
    explicit Tracked(double x, int* alive) : CProbeEntity(CPoint2D(x, 0)), alive(alive) {
        ++*alive;
    }
    ~Tracked() override { --*alive; }
    int* alive;
};

std::vector<double> Xs(const CEntityList& l) {
    std::vector<double> out;
    for (CEntity* e : l)
        out.push_back(static_cast<CProbeEntity*>(e)->at.x);
    return out;
}
} // namespace

TEST(CEntityList, NearestPointAll) {
    CEntityList list;
    CPoint2D out(9, 9);
    // An empty list answers with the largest double and leaves out untouched.
    EXPECT_EQ(list.NearestPointAll(CPoint2D(), out), 1.7976931348623157e308);
    EXPECT_EQ(out, CPoint2D(9, 9));

    auto* a = new CProbeEntity(CPoint2D(1, 0));
    auto* b = new CProbeEntity(CPoint2D(-1, 0));
    list.AddTail(a);
    list.AddTail(b);
    list.AddTail(new CProbeEntity(CPoint2D(5, 5)));
    EXPECT_EQ(list.NearestPointAll(CPoint2D(0, 0), out), 1.0);
    EXPECT_EQ(out, CPoint2D(-1, 0)); // the later of two equal distances
}

TEST(CEntityList, TransformsReachEveryEntity) {
    CEntityList list;
    list.AddTail(new CProbeEntity(CPoint2D(1, 1)));
    list.AddHead(new CProbeEntity(CPoint2D(0, 0)));
    // (0, 0) went in at the head, so it comes first: moving by 2 in x gives 2 and 3. After moving
    // back, scaling x by 3 gives 0 and 3, and half a turn takes 3 to -3.
    list.TranslateAll(CPoint2D(2, 3));
    EXPECT_EQ(Xs(list), (std::vector<double>{2, 3}));
    list.TranslateBackAll(CPoint2D(2, 3));
    list.TransformAll(CTransform2D(CPoint2D(0, 0), 3, 1));
    EXPECT_EQ(Xs(list), (std::vector<double>{0, 3}));
    list.RotateAll(CRotation2D(0, 0, kPi));
    EXPECT_NEAR(static_cast<CProbeEntity*>(list.GetTail())->at.x, -3, 1e-12);
    list.SetSelectedAll(true);
    for (CEntity* e : list)
        EXPECT_TRUE(e->selected);
}

TEST(CEntityList, OwnershipMovesAndCopies) {
    int alive = 0;
    {
        CEntityList a, b;
        a.AddTail(new Tracked(1, &alive));
        b.AddTail(new Tracked(2, &alive));
        b.AddTail(new Tracked(3, &alive));
        a.MoveAllFrom(b);
        EXPECT_TRUE(b.IsEmpty());
        EXPECT_EQ(Xs(a), (std::vector<double>{1, 2, 3}));
        EXPECT_EQ(alive, 3);

        CEntityList selection(false);
        selection.AddTail(a.GetHead());
        selection.DeleteAll(); // a referring list only lets go
        EXPECT_EQ(alive, 3);

        // RemoveTail hands the entity over to the caller, who has to delete it.
        CEntity* tail = a.RemoveTail();
        delete tail;
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
}

TEST(CEntityList, ForEachStopsOnZeroAndIntersectAllSums) {
    CEntityList list;
    for (int i = 0; i < 4; ++i)
        list.AddTail(new CProbeEntity(CPoint2D(i, 0)));
    int visited = 0;
    list.ForEach(
        [](CEntity*, void* data) {
            int& n = *static_cast<int*>(data);
            return ++n < 2 ? 1 : 0;
        },
        &visited);
    EXPECT_EQ(visited, 2);
    CPointList points;
    EXPECT_EQ(list.IntersectAll(*list.GetHead(), points), 0);
}

TEST(CEntityList, RenderAllStopsAtTheFirstAbort) {
    CEntityList list;
    auto* a = new CProbeEntity(CPoint2D());
    auto* b = new CProbeEntity(CPoint2D());
    for (CProbeEntity* e : {a, b}) {
        e->linetype = LinetypeContinuous();
        list.AddTail(e);
    }
    CRecordingDC dc;
    CDrawingSettings settings;
    CRenderContext rc;
    // The callback allows one entity: the first call finds 1, lowers it to 0 and returns 1; the
    // second finds 0 and returns 0, before b is drawn.
    int budget = 1;
    rc.Init(
        &dc, RECT{0, 0, 100, 100}, &settings,
        [](void* data) { return (*static_cast<int*>(data))-- > 0 ? 1 : 0; }, &budget);
    EXPECT_EQ(list.RenderAll(rc), 0);
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 0);
}
