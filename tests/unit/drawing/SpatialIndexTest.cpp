#include "drawing/document/index/SpatialIndex.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/document/index/DrawOrder.h"
#include "drawing/document/index/ListBounds.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/text/TextEntity.h"
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <future>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// Lines, circles and arcs on a 1000 by 1000 field, from a seed.
class RandomDrawing {
public:
    // The seed fixes the sequence of entities and changes, so a failing case can be run again.
    // Adding or moving a draw from random changes everything that comes after it.
    explicit RandomDrawing(unsigned seed) : random(seed) { doc.OnNewDocument(); }

    // Returns a new entity that is not yet in the document; the caller hands it on to the document
    // or to a list.
    CEntity* Make() {
        std::uniform_real_distribution<double> at(0, 1000), size(0.1, 60), angle(0, kTwoPi);
        const CPoint2D p(at(random), at(random));
        const CDrawingSettings& s = doc.m_settings;
        switch (random() % 3) {
        case 0: {
            const double a = angle(random), l = size(random);
            return new CLineEntity(s, p, CPoint2D(p.x + l * std::cos(a), p.y + l * std::sin(a)));
        }
        case 1:
            return new CEllipseEntity(s, p, size(random));
        default: {
            // The end is the start plus a sweep, so it is not below the start but can pass a full
            // turn: a start of 5 and a sweep of 4 end at 9.
            const double start = angle(random);
            return new CArcEntity(s, p, size(random), start, start + angle(random));
        }
        }
    }
    // A drawing of count random entities in one replacement.
    void Fill(int count) {
        CEntityList fresh;
        for (int i = 0; i < count; ++i)
            fresh.AddTail(Make());
        doc.ReplaceEntities(fresh);
    }
    POSITION RandomPosition() {
        const CEntityList& list = doc.GetEntities();
        // An empty list has no position to give, and the remainder below would divide by zero.
        if (list.IsEmpty())
            return nullptr;
        return list.FindIndex(static_cast<int>(random() % list.GetCount()));
    }
    // Windows start up to 50 units outside the field and may have almost no size, so some queries
    // find little or nothing. The height is at most 150, half the greatest width.
    CBox2D RandomWindow() {
        std::uniform_real_distribution<double> at(-50, 1050), size(0, 300);
        const double x = at(random), y = at(random);
        return CBox2D(x, y, x + size(random), y + size(random) * 0.5);
    }

    // One change of a random kind through the document.
    void Step() {
        // The position is drawn even when the step turns out to be an append, and an empty list
        // forces an append because the other kinds need an entity to act on.
        std::uniform_real_distribution<double> shift(-40, 40), angle(0, kTwoPi), scale(0.3, 2.5);
        const int kind = static_cast<int>(random() % 8);
        POSITION pos = RandomPosition();
        if (!pos || kind == 0) {
            doc.AppendEntity(Make());
            return;
        }
        CEntity* e = doc.GetEntities().GetAt(pos);
        const CPoint2D by(shift(random), shift(random));
        switch (kind) {
        case 1:
            doc.InsertEntityBefore(pos, Make());
            break;
        case 2:
            doc.RemoveEntityAt(pos);
            break;
        case 3:
            // The entity is altered inside ChangeEntity rather than directly, so that the document
            // can bring the index in line with the new box.
            doc.ChangeEntity(e, [&](CEntity& x) { x.Translate(by); });
            break;
        case 4: {
            const double a = angle(random);
            doc.ChangeEntity(e, [&](CEntity& x) { x.Rotate(CRotation2D(CPoint2D(500, 500), a)); });
            break;
        }
        case 5: {
            const double k = scale(random);
            // The scaling is about a point near the origin, so a factor of 2.5 carries an entity
            // at 1000 to about 2500, well outside the field where the others lie.
            doc.ChangeEntity(e, [&](CEntity& x) { x.Transform(CTransform2D(by, k, k)); });
            break;
        }
        case 6:
            (random() % 2 ? doc.BringToFront(pos) : doc.SendToBack(pos));
            break;
        default:
            // ReplaceEntityAt hands back the entity it took out, which is the caller's to delete.
            delete doc.ReplaceEntityAt(pos, Make());
            break;
        }
    }

    std::mt19937 random;
    CKorvexCADDoc doc;
};

// Snapping and near-point queries go by this wider box, drawing queries by GetExtents alone. The
// scans must use the same box as the index does for the kind of query, or the results differ at
// the edges.
CBox2D SnapBox(const CEntity& e) {
    return Union(e.GetSnapExtents(), e.GetExtents());
}

// Walks the list from head to tail, so the result is in drawing order, the order the index has to
// reproduce.
std::vector<CEntity*> DrawnByScan(const CEntityList& list, const CBox2D& r) {
    std::vector<CEntity*> out;
    for (CEntity* e : list)
        if (e->GetExtents().Intersects(r))
            out.push_back(e);
    return out;
}

std::vector<CEntity*> SnappableByScan(const CEntityList& list, const CBox2D& r) {
    std::vector<CEntity*> out;
    for (CEntity* e : list)
        if (SnapBox(*e).Intersects(r))
            out.push_back(e);
    return out;
}

// Nearest box first, then drawing order: a stable sort of the list order.
std::vector<CEntity*> NearByScan(const CEntityList& list, const CPoint2D& p, double d) {
    std::vector<std::pair<double, CEntity*>> hits;
    for (CEntity* e : list) {
        const double at = SnapBox(*e).DistanceTo(p);
        if (at <= d)
            hits.emplace_back(at, e);
    }
    // The sort has to be stable: entities at equal distance must stay in list order, and std::sort
    // would be free to swap them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CEntity*> out;
    for (const auto& h : hits)
        out.push_back(h.second);
    return out;
}

// The queries against the scans without settling the index (a held build
// would never end).
void ExpectQueriesMatchScans(RandomDrawing& r, const std::string& name, int queries = 12) {
    const CEntityList& list = r.doc.GetEntities();
    const CSpatialIndex& index = r.doc.GetSpatialIndex();
    std::vector<CEntity*> found;
    std::vector<CSpatialIndex::Hit> hits;
    for (int q = 0; q < queries; ++q) {
        // The first window holds the whole field: many results, sorted by digits.
        const CBox2D window = q == 0 ? CBox2D(-100, -100, 1100, 1100) : r.RandomWindow();
        index.FindDrawn(window, found);
        ASSERT_EQ(found, DrawnByScan(list, window)) << name << ", window " << q;
        index.FindSnappable(window, found);
        ASSERT_EQ(found, SnappableByScan(list, window)) << name << ", window " << q;
        const CPoint2D p(window.minX, window.minY);
        const double reach = window.Width() / 4;
        index.FindNear(p, reach, hits);
        std::vector<CEntity*> near;
        for (const auto& h : hits) {
            near.push_back(h.entity);
            ASSERT_EQ(h.distance, SnapBox(*h.entity).DistanceTo(p)) << name << ", point " << q;
        }
        ASSERT_EQ(near, NearByScan(list, p, reach)) << name << ", point " << q;
        CPoint2D a(-1, -1), b(-1, -1);
        ASSERT_EQ(r.doc.PickEntity(p, a, reach), r.doc.PickEntityByScan(p, b, reach)) << name;
        ASSERT_EQ(a, b) << name << ", pick " << q;
    }
}

void ExpectIndexMatchesScan(RandomDrawing& r, const std::string& name) {
    const CEntityList& list = r.doc.GetEntities();
    ASSERT_TRUE(CDrawOrder::IsConsistent(list)) << name;
    ASSERT_EQ(r.doc.GetSpatialIndex().GetCount(), list.GetCount()) << name;
    ExpectQueriesMatchScans(r, name, 20);
}
} // namespace

// The index against the straightforward scans over random drawings, through
// every kind of change, checked after each batch of changes.
TEST(SpatialIndex, AnswersAsTheScansDoThroughRandomChanges) {
    // The cases differ in how the index comes about: from nothing by single changes, or from a
    // filled drawing at once. The first makes 6 times 40 changes, the last 2 times 2000 on 12000
    // entities.
    struct Case {
        const char* name;
        unsigned seed;
        int entities;
        int batches;
        int stepsPerBatch;
    } cases[] = {
        {"empty, grown by changes", 1, 0, 6, 40}, {"a few", 2, 5, 10, 5},
        {"some hundreds", 3, 400, 8, 60},         {"a few thousand, bulk built", 4, 3000, 4, 300},
        {"over ten thousand", 5, 12000, 2, 2000},
    };
    for (const Case& c : cases) {
        RandomDrawing r(c.seed);
        r.Fill(c.entities);
        ExpectIndexMatchesScan(r, c.name);
        for (int b = 0; b < c.batches; ++b) {
            for (int s = 0; s < c.stepsPerBatch; ++s)
                r.Step();
            ExpectIndexMatchesScan(r, std::string(c.name) + ", batch " + std::to_string(b));
        }
    }
}

// Insertions crowded into one gap leave drawing-order keys that differ in
// more bits than a word of the sort holds: many results still come out in
// drawing order, and so do a few.
TEST(SpatialIndex, SortsResultsWhoseKeysDifferInManyBits) {
    RandomDrawing r(8);
    r.Fill(10000);
    // Builds the index before the crowding starts, so that the insertions below reach an index
    // that already exists.
    r.doc.GetSpatialIndex();
    POSITION gap = r.doc.GetEntities().FindIndex(5000);
    // Each insertion goes before the one made just before it, so all 40 squeeze into the same
    // shrinking gap between two keys.
    for (int i = 0; i < 40; ++i)
        gap = r.doc.InsertEntityBefore(gap, r.Make());
    const CEntityList& list = r.doc.GetEntities();
    // all keeps the bits set in every key and any the bits set in at least one, so their exclusive
    // or marks the bits that differ. For keys 1010 and 1001 that is 1000 ^ 1011 = 0011.
    std::uint64_t all = ~std::uint64_t{0}, any = 0;
    for (const CEntity* e : list) {
        all &= e->drawOrder;
        any |= e->drawOrder;
    }
    // Measures the span from the highest to the lowest differing bit. With differing bits from 3
    // to 40 it is 64 - 23 - 3 = 38. Without a span above 32 the test would not reach the case it
    // is for.
    ASSERT_GT(64 - std::countl_zero(all ^ any) - std::countr_zero(all ^ any), 32);
    ExpectIndexMatchesScan(r, "crowded");
}

// A build shared between two threads, with the kinds whose boxes must be
// asked for on the building thread (block references) among the rest,
// answers as the scans do, and as a build on one thread.
TEST(SpatialIndex, ABuildOnTwoThreadsAnswersAsTheScansDo) {
    RandomDrawing r(9);
    r.Fill(3000);
    for (int i = 0; i < 60; ++i) {
        auto* reference = new CInsertEntity(r.doc.m_settings, "PART", CPoint2D(), 1, 1, 0);
        reference->entities.AddTail(r.Make());
        r.doc.InsertEntityBefore(r.RandomPosition(), reference);
    }
    const CEntityList& list = r.doc.GetEntities();
    CSpatialIndex shared, single;
    // The limit has to be set before Build. At 64 it lies far below the 3060 entities here, while
    // the other index keeps its default. The list stays unchanged from then on, so both indexes
    // and the scans describe the same drawing.
    shared.SetShareFrom(64);
    shared.Build(list);
    single.Build(list);
    ASSERT_EQ(shared.GetCount(), list.GetCount());
    EXPECT_EQ(shared.GetBounds(), single.GetBounds());
    std::vector<CEntity*> found;
    std::vector<CSpatialIndex::Hit> near, nearSingle;
    for (int q = 0; q < 20; ++q) {
        const CBox2D window = q == 0 ? CBox2D(-100, -100, 1100, 1100) : r.RandomWindow();
        shared.FindDrawn(window, found);
        ASSERT_EQ(found, DrawnByScan(list, window)) << q;
        shared.FindSnappable(window, found);
        ASSERT_EQ(found, SnappableByScan(list, window)) << q;
        const CPoint2D p(window.minX, window.minY);
        shared.FindNear(p, window.Width() / 4, near);
        single.FindNear(p, window.Width() / 4, nearSingle);
        ASSERT_EQ(near.size(), nearSingle.size()) << q;
        for (std::size_t i = 0; i < near.size(); ++i) {
            EXPECT_EQ(near[i].entity, nearSingle[i].entity) << q;
            // Compared exactly and not within a tolerance, since both indexes hold the same boxes
            // and must give the same doubles.
            EXPECT_EQ(near[i].distance, nearSingle[i].distance) << q;
        }
    }
}

TEST(SpatialIndex, IsBuiltOnlyWhenAskedAndAgainAfterALoad) {
    RandomDrawing r(7);
    r.Fill(50);
    EXPECT_FALSE(r.doc.HasSpatialIndex());
    r.doc.AppendEntity(r.Make()); // changes before the first query build nothing
    EXPECT_FALSE(r.doc.HasSpatialIndex());
    EXPECT_EQ(r.doc.GetSpatialIndex().GetCount(), 51);
    EXPECT_TRUE(r.doc.HasSpatialIndex());
    CEntityList other;
    other.AddTail(r.Make());
    // Replacing the whole list drops the index instead of updating it. The next request builds a
    // new one, which holds the single new entity and none of the 51 old ones.
    r.doc.ReplaceEntities(other);
    EXPECT_FALSE(r.doc.HasSpatialIndex());
    EXPECT_EQ(r.doc.GetSpatialIndex().GetCount(), 1);
}

namespace {
// An entity whose coordinates went out of range: it may draw anywhere.
class CFarEntity : public CLineEntity {
public:
    using CLineEntity::CLineEntity;
    // Every ordered comparison with a NaN is false, so an ordinary overlap test would lose this
    // entity. The index has to treat it apart from the tree of boxes.
    CBox2D GetExtents() const override {
        return CBox2D(std::numeric_limits<double>::quiet_NaN(), 0, 1, 1);
    }
};
} // namespace

TEST(SpatialIndex, AnEntityWithoutAFiniteBoxIsEveryQuerysCandidate) {
    RandomDrawing r(8);
    auto* inside = new CLineEntity(r.doc.m_settings, CPoint2D(0, 0), CPoint2D(1, 1));
    r.doc.AppendEntity(inside);
    auto* far = new CFarEntity(r.doc.m_settings, CPoint2D(5000, 5000), CPoint2D(5001, 5001));
    r.doc.InsertEntityBefore(r.doc.GetEntities().GetHeadPosition(), far);
    std::vector<CEntity*> found;
    r.doc.GetSpatialIndex().FindDrawn(CBox2D(-1, -1, 2, 2), found);
    EXPECT_EQ(found, (std::vector<CEntity*>{far, inside})); // in drawing order
    r.doc.GetSpatialIndex().FindDrawn(CBox2D(100, 100, 101, 101), found);
    EXPECT_EQ(found, std::vector<CEntity*>{far});
    // While an entity without a finite box is present, the index reports empty bounds, even though
    // the other line has a proper box.
    EXPECT_TRUE(r.doc.GetSpatialIndex().GetBounds().IsEmpty());
    r.doc.RemoveEntityAt(r.doc.GetEntities().GetHeadPosition());
    r.doc.GetSpatialIndex().FindDrawn(CBox2D(100, 100, 101, 101), found);
    EXPECT_TRUE(found.empty());
}

// Keys stay in list order however the list is entered: always at one spot
// (which runs out of room between two keys over and over), at the head, and
// spread at random.
TEST(DrawOrder, KeysFollowTheListThroughCrowdedInsertions) {
    struct Case {
        const char* name;
        int where; // 0 before the second entity, 1 at the head, 2 anywhere
    } cases[] = {{"one spot", 0}, {"the head", 1}, {"anywhere", 2}};
    for (const Case& c : cases) {
        RandomDrawing r(11);
        r.Fill(100);
        std::vector<CEntity*> expected;
        for (CEntity* e : r.doc.GetEntities())
            expected.push_back(e);
        for (int i = 0; i < 3000; ++i) {
            CEntity* e = r.Make();
            if (c.where == 1) {
                r.doc.InsertEntityBefore(r.doc.GetEntities().GetHeadPosition(), e);
                expected.insert(expected.begin(), e);
            } else {
                // Position 1 keeps hitting the gap after the first entity. The mirror list
                // expected gets the same insertion, so it holds the right order without using any
                // key.
                const int at = c.where == 0 ? 1 : static_cast<int>(r.random() % expected.size());
                r.doc.InsertEntityBefore(r.doc.GetEntities().FindIndex(at), e);
                expected.insert(expected.begin() + at, e);
            }
        }
        EXPECT_TRUE(CDrawOrder::IsConsistent(r.doc.GetEntities())) << c.name;
        // Sorting by key must give back the mirrored order, which also shows that no two
        // neighbours have their keys swapped.
        std::vector<CEntity*> byKey = expected;
        std::sort(byKey.begin(), byKey.end(),
                  [](const CEntity* a, const CEntity* b) { return CDrawOrder::IsBefore(*a, *b); });
        EXPECT_EQ(byKey, expected) << c.name;
    }
}

TEST(SpatialIndex, AChangeThatThrowsStillLeavesTheEntityFindable) {
    RandomDrawing r(9);
    auto* line = new CLineEntity(r.doc.m_settings, CPoint2D(0, 0), CPoint2D(1, 1));
    r.doc.AppendEntity(line);
    ASSERT_EQ(r.doc.GetSpatialIndex().GetCount(), 1);
    // The line is moved to x from 10 to 11 before the exception, and the move is not undone. The
    // index must therefore take the new box even while the exception passes through.
    EXPECT_THROW(r.doc.ChangeEntity(line,
                                    [](CEntity& e) {
                                        e.Translate(CPoint2D(10, 0));
                                        throw std::runtime_error("half done");
                                    }),
                 std::runtime_error);
    std::vector<CEntity*> found;
    r.doc.GetSpatialIndex().FindDrawn(CBox2D(9, -1, 12, 2), found);
    EXPECT_EQ(found, std::vector<CEntity*>{line});
}

// The tree keeps boxes in floats rounded outwards, with the exact sides as
// steps inside them: windows and near points whose edges touch a box exactly
// or miss it by the least step of a double, sides on a power of two and just
// below one, coordinates too small for those steps or too far out for a
// float, and bounds that must stay exact through removals.
TEST(SpatialIndex, AnswersExactlyAtEdgesAFloatCannotTell) {
    RandomDrawing r(12);
    const CDrawingSettings& s = r.doc.m_settings;
    // Values such as 0.1 have no exact float, 1e39 is beyond the largest float, and 1e-300 is too
    // small for one. Each pair serves as a box on both axes.
    struct Edge {
        double a, b; // a line's end coordinates, on both axes
    } edges[] = {{0.1, 0.3},
                 {100.0, 250.5},
                 {-0.7, 1e-30},
                 {1e39, 2e39},
                 {-1e200, 5.0},
                 {-2.0, 4.0},
                 {1e-300, 3e-200},
                 {0.9999999999, 1.0000000001},
                 {-1e-310, 7.999999999}};
    for (const Edge& e : edges)
        r.doc.AppendEntity(new CLineEntity(s, CPoint2D(e.a, e.a), CPoint2D(e.b, e.b)));
    for (int i = 0; i < 40; ++i)
        r.doc.AppendEntity(r.Make());
    const CEntityList& list = r.doc.GetEntities();
    const CSpatialIndex& index = r.doc.GetSpatialIndex();
    std::vector<CEntity*> found;
    std::vector<CSpatialIndex::Hit> near;
    for (const Edge& e : edges) {
        for (const double edge : {e.a, e.b}) {
            const double inf = std::numeric_limits<double>::infinity();
            // Tests the edge itself and the doubles right below and above it, so one window just
            // touches the box and its neighbour just misses.
            for (const double at : {edge, std::nextafter(edge, -inf), std::nextafter(edge, inf)}) {
                // One window ends at the value, one starts there and one is a single point. At
                // 1e39 a step of 1 is lost in rounding, so the first two shrink to points as well.
                const CBox2D windows[] = {CBox2D(at - 1, at - 1, at, at),
                                          CBox2D(at, at, at + 1, at + 1), CBox2D(at, at, at, at)};
                for (const CBox2D& w : windows) {
                    index.FindDrawn(w, found);
                    EXPECT_EQ(found, DrawnByScan(list, w)) << at;
                    index.FindSnappable(w, found);
                    EXPECT_EQ(found, SnappableByScan(list, w)) << at;
                }
                for (const double reach : {0.0, 1e-12, 0.25}) {
                    const CPoint2D p(at, at);
                    index.FindNear(p, reach, near);
                    std::vector<CEntity*> nearest;
                    for (const CSpatialIndex::Hit& hit : near) {
                        nearest.push_back(hit.entity);
                        EXPECT_EQ(hit.distance, SnapBox(*hit.entity).DistanceTo(p)) << at;
                    }
                    EXPECT_EQ(nearest, NearByScan(list, p, reach)) << at << " within " << reach;
                }
            }
        }
    }
    const auto boundsByScan = [&] {
        CBox2D b;
        for (const CEntity* e : list)
            b.Extend(SnapBox(*e));
        return b;
    };
    EXPECT_EQ(index.GetBounds(), boundsByScan());
    // Removing the outermost entities makes the index find the new bounds.
    r.doc.RemoveEntityAt(list.FindIndex(4));
    EXPECT_EQ(r.doc.GetSpatialIndex().GetBounds(), boundsByScan());
    // Removing from the higher index down keeps the lower ones valid: 4 was the line from -1e200,
    // 3 is the one up to 2e39. The line removed last lies inside others, so there the bounds must
    // stay put.
    r.doc.RemoveEntityAt(list.FindIndex(3));
    EXPECT_EQ(r.doc.GetSpatialIndex().GetBounds(), boundsByScan());
    r.doc.RemoveEntityAt(list.FindIndex(0));
    EXPECT_EQ(r.doc.GetSpatialIndex().GetBounds(), boundsByScan());
    std::vector<CSpatialIndex::Hit> hits;
    r.doc.GetSpatialIndex().FindNear(CPoint2D(100.0, 100.0), 0.0, hits);
    ASSERT_EQ(hits.size(), NearByScan(list, CPoint2D(100.0, 100.0), 0.0).size());
}

TEST(SpatialIndex, BoundsLeftOnlyByEntriesThatLeftAreFoundAgain) {
    // Packed into one run, whose box keeps the two outer lines once they go.
    CKorvexCADDoc doc;
    doc.OnNewDocument();
    const CDrawingSettings& s = doc.m_settings;
    doc.AppendEntity(new CLineEntity(s, 0, 0, 1, 1));
    doc.AppendEntity(new CLineEntity(s, 4, 4, 5, 6));
    doc.AppendEntity(new CLineEntity(s, 10, 10, 11, 11));
    doc.GetSpatialIndex();
    doc.RemoveEntityAt(doc.GetEntities().FindIndex(2));
    doc.RemoveEntityAt(doc.GetEntities().FindIndex(0));
    EXPECT_EQ(doc.GetSpatialIndex().GetBounds(), SnapBox(*doc.GetEntities().GetHead()));
}

// A packed run keeps the box of an entity that left it until the next
// packing; the bounds are those of the entities still there, whichever side
// the one that left held, and whether or not the drawing held it first.
TEST(SpatialIndex, BoundsShrinkWhenTheEntitiesOnTheirEdgesLeave) {
    RandomDrawing r(21);
    r.Fill(300);
    const CDrawingSettings& s = r.doc.m_settings;
    // One entity alone on each side, out beyond the rest.
    const CPoint2D ends[][2] = {{{-500, 400}, {-490, 410}},
                                {{400, -500}, {410, -490}},
                                {{1600, 400}, {1610, 410}},
                                {{400, 1600}, {410, 1610}}};
    for (const auto& e : ends)
        r.doc.InsertEntityBefore(r.RandomPosition(), new CLineEntity(s, e[0], e[1]));
    const CEntityList& list = r.doc.GetEntities();
    const auto boundsByScan = [&] {
        CBox2D b;
        for (const CEntity* e : list)
            b.Extend(SnapBox(*e));
        return b;
    };
    r.doc.EditAllEntities([](CEntityList&) {}); // packed afresh on the next build
    ASSERT_EQ(r.doc.GetSpatialIndex().GetBounds(), boundsByScan());
    for (const auto& e : ends) {
        POSITION pos = list.GetHeadPosition();
        while (pos) {
            const POSITION at = pos;
            const CLineEntity* line = list.GetNext(pos)->AsLine();
            if (line && line->start == e[0]) {
                r.doc.RemoveEntityAt(at);
                break;
            }
        }
        EXPECT_EQ(r.doc.GetSpatialIndex().GetBounds(), boundsByScan());
        EXPECT_EQ(r.doc.GetExtents(), boundsByScan());
    }
    // Those inside leave the bounds as they are.
    const CBox2D before = r.doc.GetSpatialIndex().GetBounds();
    for (int i = 0; i < 20; ++i) {
        const POSITION at = r.RandomPosition();
        if (!before.Contains(SnapBox(*list.GetAt(at)).Inflated(1e-9)))
            continue;
        r.doc.RemoveEntityAt(at);
    }
    EXPECT_EQ(r.doc.GetSpatialIndex().GetBounds(), boundsByScan());
}

// Batch work that draws the whole drawing asks for its bounds without a
// tree: the pass over the list must answer as a build would, on one thread or
// several, and follow the drawing's changes.
TEST(ListBounds, AnswerAsABuiltIndexThroughRandomChanges) {
    struct Case {
        const char* name;
        bool unbounded;
        bool wideLayer;
    };
    const Case cases[] = {{"plain", false, false},
                          {"one entity without a box", true, false},
                          {"a wide layer", false, true}};
    for (const Case& c : cases) {
        RandomDrawing r(31);
        r.Fill(3000);
        if (c.unbounded)
            r.doc.AppendEntity(
                new CFarEntity(r.doc.m_settings, CPoint2D(5000, 5000), CPoint2D(5001, 5001)));
        if (c.wideLayer) {
            CEntity* e = r.doc.GetEntities().GetTail();
            r.doc.ChangeEntity(e, [](CEntity& x) { x.lineweight = 1.4; });
        }
        const CEntityList& list = r.doc.GetEntities();
        for (int step = 0; step < 40; ++step) {
            r.Step();
            if (step % 10 != 9)
                continue;
            const CBox2D extents = r.doc.GetExtents(), bounds = r.doc.GetBounds();
            const double widest = r.doc.GetWidestLineweight();
            ASSERT_FALSE(r.doc.HasSpatialIndex()) << c.name;
            const CListBounds shared = ScanListBounds(list, 1);
            EXPECT_EQ(shared.finite, extents) << c.name;
            EXPECT_EQ(shared.Bounds(), bounds) << c.name;
            EXPECT_EQ(shared.widestLineweight, widest) << c.name;
            CSpatialIndex built;
            built.Build(list);
            EXPECT_EQ(built.GetFiniteBounds(), extents) << c.name << " " << step;
            EXPECT_EQ(built.GetBounds(), bounds) << c.name << " " << step;
            EXPECT_EQ(built.GetWidestLineweight(), widest) << c.name << " " << step;
            EXPECT_EQ(bounds.IsEmpty(), built.HasUnbounded()) << c.name;
        }
    }
}

namespace {
// A build that waits on its thread until let go.
struct HeldBuild {
    std::promise<void> go;
    std::shared_future<void> went = go.get_future().share();
    std::function<void()> Hook() {
        return [f = went] { f.wait(); };
    }
};
} // namespace

// A long list's index is built on a thread of its own: the queries made
// before it is done answer as the scans do, and so do the tree's after
// changes made while it was being built, after undo and redo, and after the
// drawing is replaced under a build. Texts and block references, whose boxes
// are asked for on the document's thread, join the tree as it is taken up.
TEST(SpatialIndex, ABuildOnItsOwnThreadAnswersAsTheScansDo) {
    enum class Then { nothing, change, undoRedo, replace, moveAll };
    struct Case {
        const char* name;
        bool hold; // queried while the build is held, before it reads the list
        Then then;
    } cases[] = {
        {"queried while built", false, Then::nothing},
        {"queried while held", true, Then::nothing},
        {"changed as the build is let go", true, Then::change},
        {"a step undone and redone", false, Then::undoRedo},
        {"replaced as the build is let go", true, Then::replace},
        {"every entity moved in one step", true, Then::moveAll},
    };
    for (const Case& c : cases) {
        RandomDrawing r(40);
        r.Fill(3000);
        const CDrawingSettings& s = r.doc.m_settings;
        for (int i = 0; i < 20; ++i) {
            auto* text = new CTextEntity(CPoint2D(50.0 * i, 30), 2.5, 0, 1, 0, CString("Note"), s);
            r.doc.InsertEntityBefore(r.RandomPosition(), text);
            auto* reference = new CInsertEntity(s, "PART", CPoint2D(7.0 * i, 900), 1, 1, 0);
            reference->entities.AddTail(r.Make());
            r.doc.InsertEntityBefore(r.RandomPosition(), reference);
        }
        HeldBuild held;
        r.doc.SetIndexBackgroundFrom(1, c.hold ? held.Hook() : std::function<void()>());
        ExpectQueriesMatchScans(r, c.name);
        if (c.hold) {
            EXPECT_TRUE(r.doc.GetSpatialIndex().IsBuilding()) << c.name;
            EXPECT_FALSE(r.doc.HasSpatialIndex()) << c.name;
        }
        held.go.set_value();
        switch (c.then) {
        case Then::nothing:
            break;
        case Then::change:
            for (int i = 0; i < 200; ++i)
                r.Step();
            break;
        case Then::undoRedo: {
            CUndoHistory& history = r.doc.GetHistory();
            history.BeginStep();
            for (int i = 0; i < 100; ++i)
                r.Step();
            history.EndStep();
            ExpectIndexMatchesScan(r, std::string(c.name) + ", done");
            ASSERT_TRUE(history.Undo()) << c.name;
            ExpectIndexMatchesScan(r, std::string(c.name) + ", undone");
            ASSERT_TRUE(history.Redo()) << c.name;
            break;
        }
        case Then::replace:
            r.Fill(2000);
            ExpectQueriesMatchScans(r, std::string(c.name) + ", before the next build");
            break;
        case Then::moveAll: {
            // A step over most of the drawing comes back as one change to the
            // whole list, which starts a build of its own.
            CUndoHistory& history = r.doc.GetHistory();
            history.BeginStep();
            for (CEntity* e : r.doc.GetEntities())
                r.doc.ChangeEntity(e, [](CEntity& x) { x.Translate(CPoint2D(3, -2)); });
            history.EndStep();
            ASSERT_TRUE(history.Undo()) << c.name;
            ExpectQueriesMatchScans(r, std::string(c.name) + ", undone");
            ASSERT_TRUE(history.Redo()) << c.name;
            break;
        }
        }
        ExpectIndexMatchesScan(r, c.name);
        EXPECT_TRUE(r.doc.HasSpatialIndex()) << c.name;
        for (int i = 0; i < 100; ++i)
            r.Step();
        ExpectIndexMatchesScan(r, std::string(c.name) + ", changed after");
    }
}

// An entry keeps the drawn box only as coarse steps inside the snap box where
// the two differ (an arc's centre widens its snap box): windows whose edges
// touch an arc's drawn sides exactly, miss them by the least step of a
// double, or fall between the steps, with the sides near zero, on a power of
// two and far out, find what the scans find.
TEST(SpatialIndex, AnswersExactlyAtTheEdgesOfADrawnBoxApartFromItsSnapBox) {
    struct Arc {
        const char* name;
        CPoint2D centre;
        double radius, start, end;
    } arcs[] = {
        {"a quarter about a far centre", {-300, -200}, 400, 0.2, 0.9},
        {"a sliver of a huge circle", {1e5, 3}, 1e5 - 2, 3.1, 3.2},
        {"about the origin, its sides near zero", {0, 0}, 1e-3, 0.1, 1.4},
        {"on a power of two", {2048, 2048}, 1024, 3.3, 4.5},
        {"far out", {3e30, -1e30}, 1e29, -0.4, 0.3},
    };
    for (const Arc& a : arcs) {
        RandomDrawing r(50);
        r.Fill(60);
        auto* arc = new CArcEntity(r.doc.m_settings, a.centre, a.radius, a.start, a.end);
        r.doc.InsertEntityBefore(r.RandomPosition(), arc);
        const CBox2D drawn = arc->GetExtents();
        ASSERT_FALSE(SnapBox(*arc) == drawn) << a.name; // the centre widens it
        const CEntityList& list = r.doc.GetEntities();
        const CSpatialIndex& index = r.doc.GetSpatialIndex();
        const double inf = std::numeric_limits<double>::infinity();
        std::vector<CEntity*> found;
        const double w = drawn.Width(), h = drawn.Height();
        for (int side = 0; side < 4; ++side) {
            const double edge = side == 0   ? drawn.minX
                                : side == 1 ? drawn.minY
                                : side == 2 ? drawn.maxX
                                            : drawn.maxY;
            for (const double at :
                 {edge, std::nextafter(edge, -inf), std::nextafter(edge, inf),
                  edge + (side % 2 ? h : w) * 1e-6, edge - (side % 2 ? h : w) * 1e-6}) {
                // Windows that end at, or start from, the given place across
                // the side, and reach over the rest of the box.
                CBox2D before = drawn.Inflated(std::max(w, h)), after = before;
                if (side % 2 == 0) {
                    before.maxX = at;
                    after.minX = at;
                } else {
                    before.maxY = at;
                    after.minY = at;
                }
                for (const CBox2D& window : {before, after}) {
                    index.FindDrawn(window, found);
                    EXPECT_EQ(found, DrawnByScan(list, window)) << a.name << ", side " << side;
                    index.FindSnappable(window, found);
                    EXPECT_EQ(found, SnappableByScan(list, window)) << a.name << ", side " << side;
                }
            }
        }
    }
}
