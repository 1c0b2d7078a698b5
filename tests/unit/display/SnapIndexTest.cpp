/*
 * Compares two ways of finding the nearest object snap and the nearest intersection: a plain scan
 * over the entity list, taken as the reference, and a search through the document's spatial index.
 * Seeded random drawings are searched from many points, and both the distance and the snapped
 * point must be equal without tolerance. One helper compares unlimited searches, the other
 * compares searches within a radius. Separate tests cover edits to the drawing, ties, a crossing
 * lost to rounding and an empty drawing.
 */
#include "display/InputState.h"
#include "display/Snapping.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/Layer.h"
#include "geometry/Geometry.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>

namespace {

// Random drawings of lines, circles and arcs on whole and half units, so that
// distances tie often, with a share of them on a frozen layer.
class SnapIndexTest : public ::testing::TestWithParam<unsigned> {
protected:
    // The generator is seeded with the test parameter, so a failing seed gives the same drawing
    // and queries again. The document must be set up before the frozen layer is put into its layer
    // table.
    void SetUp() override {
        doc.OnNewDocument();
        frozen = new CLayer(CString("FROZEN"), 0, nullptr, 7, -1);
        frozen->SetFrozen(true);
        doc.m_layers.SetAt(frozen->name, frozen);
        random.seed(GetParam());
    }
    // Gives 0 to extent in steps of a half: an extent of 40 draws an integer from 0 to 80 and
    // halves it. Halves are exact in binary, so equal distances really compare equal.
    double Coordinate(double extent) {
        return std::uniform_int_distribution<int>(0, static_cast<int>(extent * 2))(random) / 2.0;
    }
    CEntity* RandomEntity(double extent) {
        const CDrawingSettings& s = doc.m_settings;
        const CPoint2D at(Coordinate(extent), Coordinate(extent));
        // The added 0.5 keeps the radius above zero: for an extent of 40 it lies between 0.5 and
        // 5.5.
        const double size = 0.5 + Coordinate(extent / 8);
        CEntity* e = nullptr;
        switch (std::uniform_int_distribution<int>(0, 2)(random)) {
        case 0:
            e = new CLineEntity(s, at, CPoint2D(Coordinate(extent), Coordinate(extent)));
            break;
        case 1:
            e = new CEllipseEntity(s, at, size);
            break;
        default: {
            // Starts at a multiple of 45 degrees and sweeps 135 degrees, so some arcs run past a
            // full turn: a start of 315 degrees ends at 450.
            const double start = std::uniform_int_distribution<int>(0, 7)(random) * kPi / 4;
            e = new CArcEntity(s, at, size, start, start + kPi * 0.75);
            break;
        }
        }
        // About one entity in ten goes on the frozen layer, so both searches must treat such
        // entities alike.
        if (std::uniform_int_distribution<int>(0, 9)(random) == 0)
            e->layer = frozen;
        return e;
    }
    // Both searches from the same points, inside the drawing and far outside.
    void ExpectSameAnswers(double extent, int queries) {
        const CSpatialIndex& index = doc.GetSpatialIndex();
        std::uniform_real_distribution<double> anywhere(-extent, 2 * extent);
        for (int i = 0; i < queries; ++i) {
            // Odd queries lie on the half-unit raster, where ties and exact hits are likely; even
            // ones may lie as far as one extent outside the drawing.
            const CPoint2D q = i % 2 ? CPoint2D(Coordinate(extent), Coordinate(extent))
                                     : CPoint2D(anywhere(random), anywhere(random));
            // The searches take the start point and return the snapped point in the same variable,
            // so each needs its own copy of q.
            CPoint2D scanned = q, indexed = q;
            EXPECT_EQ(NearestObjectSnapByScan(doc.GetEntities(), scanned),
                      NearestObjectSnap(index, doc.GetEntities(), indexed));
            EXPECT_EQ(scanned, indexed) << "object snap from " << q.x << ", " << q.y;
            scanned = indexed = q;
            EXPECT_EQ(NearestIntersectionByScan(doc.GetEntities(), scanned),
                      NearestIntersection(index, doc.GetEntities(), indexed));
            EXPECT_EQ(scanned, indexed) << "intersection from " << q.x << ", " << q.y;
        }
    }
    // Within a radius: the scan's answer when it is that near, else none.
    void ExpectSameAnswersWithin(double extent, int queries) {
        const CSpatialIndex& index = doc.GetSpatialIndex();
        std::uniform_real_distribution<double> radius(0, extent / 4);
        for (int i = 0; i < queries; ++i) {
            // The quarter-unit shift keeps the query off the half-unit raster, so it never
            // coincides with a line's end or a circle's centre.
            const CPoint2D q(Coordinate(extent) + 0.25, Coordinate(extent) - 0.25);
            const double within = radius(random);
            using Scan = std::function<double(const CEntityList&, CPoint2D&)>;
            using Indexed =
                std::function<double(const CSpatialIndex&, const CEntityList&, CPoint2D&, double)>;
            const CPoint2D base(Coordinate(extent), Coordinate(extent));
            const Scan objects = [&](const CEntityList& l, CPoint2D& p) {
                return NearestObjectSnapByScan(l, p, kAllSnapModes, &base);
            };
            const Indexed indexedObjects = [&](const CSpatialIndex& x, const CEntityList& l,
                                               CPoint2D& p, double w) {
                return NearestObjectSnap(x, l, p, w, kAllSnapModes, &base);
            };
            const Scan crossings = [](const CEntityList& l, CPoint2D& p) {
                return NearestIntersectionByScan(l, p);
            };
            const Indexed indexedCrossings = [](const CSpatialIndex& x, const CEntityList& l,
                                                CPoint2D& p, double w) {
                return NearestIntersection(x, l, p, w);
            };
            for (const auto& [scan, indexed] :
                 {std::pair{objects, indexedObjects}, std::pair{crossings, indexedCrossings}}) {
                CPoint2D expected = q, got = q;
                double d = scan(doc.GetEntities(), expected);
                // The scan knows no radius, so its answer is cut down here. A snap at exactly the
                // radius still counts; beyond it the expected result is kNoSnapDistance with the
                // point left at q.
                if (d > within) {
                    d = kNoSnapDistance;
                    expected = q;
                }
                EXPECT_EQ(indexed(index, doc.GetEntities(), got, within), d);
                EXPECT_EQ(got, expected) << "from " << q.x << ", " << q.y << " within " << within;
            }
        }
    }

    CKorvexCADDoc doc;
    CLayer* frozen = nullptr;
    // Entities and queries draw from this one generator, so an extra or reordered draw changes
    // everything that follows it for the same seed.
    std::mt19937 random;
};

TEST_P(SnapIndexTest, IndexedSnapsGiveTheScansAnswers) {
    for (int i = 0; i < 300; ++i)
        doc.AppendEntity(RandomEntity(40));
    ExpectSameAnswers(40, 200);
    // And after the drawing changes under the index.
    for (int i = 0; i < 30; ++i)
        doc.RemoveEntityAt(doc.GetEntities().GetHeadPosition());
    // About one in five of the 270 entities left is moved, by whole units so that it stays on the
    // half-unit raster. The edits go through the document, and the index is then fetched from it
    // again.
    for (CEntity* e : doc.GetEntities())
        if (std::uniform_int_distribution<int>(0, 4)(random) == 0)
            doc.ChangeEntity(e, [](CEntity& x) { x.Translate(CPoint2D(3, -2)); });
    ExpectSameAnswers(40, 200);
}

TEST_P(SnapIndexTest, IndexedSnapsWithinARadiusGiveTheScansAnswersThatNear) {
    for (int i = 0; i < 300; ++i)
        doc.AppendEntity(RandomEntity(40));
    ExpectSameAnswersWithin(40, 200);
}

TEST_P(SnapIndexTest, TiesGoToTheFirstInDrawingOrder) {
    // Many copies of a few lines: every distance ties.
    const CDrawingSettings& s = doc.m_settings;
    // The 40 copies of both diagonals all cross at (5, 5), so intersections tie as well as line
    // ends. The random entities mixed in keep the copies from being neighbours in the list.
    for (int i = 0; i < 40; ++i) {
        doc.AppendEntity(new CLineEntity(s, CPoint2D(0, 0), CPoint2D(10, 10)));
        doc.AppendEntity(new CLineEntity(s, CPoint2D(0, 10), CPoint2D(10, 0)));
        doc.AppendEntity(RandomEntity(10));
    }
    ExpectSameAnswers(10, 100);
}

TEST(SnapIndex, ACrossingRoundedOffBothEntitiesIsNone) {
    // An arc of a huge radius about a far centre: mapping the line into its
    // circle space rounds both ends onto (0, 10), a point of neither.
    CKorvexCADDoc doc;
    doc.OnNewDocument();
    const CDrawingSettings& s = doc.m_settings;
    doc.AppendEntity(new CLineEntity(s, CPoint2D(10, 10), CPoint2D(30, 10)));
    doc.AppendEntity(new CArcEntity(s, CPoint2D(-8.333486844067035e+21, 12952894.557571676),
                                    8.333486844067035e+21, -1.554315354417746e-15,
                                    1.1999623516744085e-10));
    doc.AppendEntity(new CLineEntity(s, CPoint2D(60, 30), CPoint2D(90, 30)));
    const CEntity& line = *doc.GetEntities().GetHead();
    CPointList crossings;
    // First shows that the pair itself reports no crossing; both searches must then find none
    // either, although they start right on the line's end at (30, 10).
    EXPECT_EQ(line.Crossings(*doc.GetEntities().GetAt(doc.GetEntities().FindIndex(1)), crossings),
              0);
    CPoint2D scanned(30, 10), indexed(30, 10);
    EXPECT_EQ(NearestIntersectionByScan(doc.GetEntities(), scanned), kNoSnapDistance);
    EXPECT_EQ(NearestIntersection(doc.GetSpatialIndex(), doc.GetEntities(), indexed),
              kNoSnapDistance);
    EXPECT_EQ(scanned, indexed);
}

TEST(SnapIndex, AnEmptyDrawingHasNothingToSnapTo) {
    CKorvexCADDoc doc;
    doc.OnNewDocument();
    CPoint2D p(1, 2);
    EXPECT_EQ(NearestObjectSnap(doc.GetSpatialIndex(), doc.GetEntities(), p), kNoSnapDistance);
    EXPECT_EQ(NearestIntersection(doc.GetSpatialIndex(), doc.GetEntities(), p), kNoSnapDistance);
    // A search that finds nothing must leave the caller's point as it was.
    EXPECT_EQ(p, CPoint2D(1, 2));
}

INSTANTIATE_TEST_SUITE_P(Seeds, SnapIndexTest, ::testing::Values(1u, 2u, 3u, 4u, 5u));

} // namespace
