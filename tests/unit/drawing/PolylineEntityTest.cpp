/*
 * Builds polylines from straight and arc segments with widths and checks their geometry and what
 * they draw. Appending a segment to a polyline settles the corners it shares with its neighbours,
 * and these corners then make up the outline of a wide segment. Other tests use loose segments to
 * probe widths, nearest points and transforms. Drawing goes to a recording device, so the tests
 * count polygons and lines and read their pixels.
 */
#include "drawing/model/PolylineEntity.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/tables/Linetype.h"
#include "geometry/Geometry.h"
#include "support/NearPoint.h"
#include "support/ShapeRecordingDC.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
// Shared by all entities built here; at namespace scope it outlasts each of them.
CDrawingSettings settings;

// The caller owns the result and must hand it to a polyline or a smart pointer. w0 and w1 are full
// widths, half of which lies on each side of the centre line.
CPolylineSegment* Straight(CPoint2D a, CPoint2D b, double w0, double w1) {
    auto* s = new CPolylineSegment(settings, a, b);
    s->startWidth = w0;
    s->endWidth = w1;
    return s;
}

// Makes one segment fewer than there are points; closing adds none, so a closed path must repeat
// its first point. The flag is set before the segments go in, because no later call asks for the
// closing joint to be worked out.
std::unique_ptr<CPolylineEntity> Path(std::vector<CPoint2D> points, double width,
                                      bool closed = false) {
    auto pl = std::make_unique<CPolylineEntity>(settings);
    pl->closed = closed;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        pl->AppendSegment(Straight(points[i], points[i + 1], width, width));
    return pl;
}

// The index must be in range and name a straight segment, since the results of both lookups are
// used unchecked.
CPolylineSegment& SegmentAt(CPolylineEntity& pl, int i) {
    return *pl.entities.GetAt(pl.entities.FindIndex(i))->AsLineSegment();
}
} // namespace

TEST(CPolylineEntity, StraightJointCorners) {
    // Corners are numbered around the segment, seen along its direction: 0 is start left, 1 start
    // right, 2 end right and 3 end left.
    struct Corner {
        int segment, corner;
        CPoint2D at;
    };
    struct Case {
        const char* name;
        std::vector<CPoint2D> points;
        bool closed;
        std::vector<Corner> corners;
    } cases[] = {
        {"single wide segment",
         {{0, 0}, {10, 0}},
         false,
         {{0, 0, {0, 1}}, {0, 1, {0, -1}}, {0, 2, {10, -1}}, {0, 3, {10, 1}}}},
        {"left turn mitres",
         {{0, 0}, {10, 0}, {10, 10}},
         false,
         {{0, 3, {9, 1}}, {0, 2, {11, -1}}, {1, 0, {9, 1}}, {1, 1, {11, -1}}, {1, 3, {9, 10}}}},
        {"collinear keeps square ends",
         {{0, 0}, {10, 0}, {20, 0}},
         false,
         {{0, 3, {10, 1}}, {0, 2, {10, -1}}, {1, 0, {10, 1}}, {1, 1, {10, -1}}}},
        {"directions summing to zero are mitred too",
         // -pi/4 then -3pi/4: the open turn, decided as an ordinary joint.
         {{0, 0}, {10, -10}, {0, -20}},
         false,
         {{0, 2, {10 - std::sqrt(2.0), -10}},
          {1, 1, {10 - std::sqrt(2.0), -10}},
          {0, 3, {10 + std::sqrt(2.0), -10}},
          {1, 0, {10 + std::sqrt(2.0), -10}}}},
    };
    // Width 2 puts the edges 1 from the centre line. At a joint, end corners 3 and 2 of one
    // segment equal start corners 0 and 1 of the next: the left turn at (10, 0) gives (9, 1)
    // inside and (11, -1) outside. For the diagonal right-angled turn the mitre reaches the square
    // root of 2 from the joint.
    for (const Case& c : cases) {
        auto pl = Path(c.points, 2.0, c.closed);
        for (const Corner& k : c.corners)
            EXPECT_TRUE(NearPoint(SegmentAt(*pl, k.segment).corners[k.corner], k.at, 1e-9))
                << c.name << ": segment " << k.segment << " corner " << k.corner;
    }
}

TEST(CPolylineEntity, ClosedTriangleMitresTheClosingJointAsWell) {
    // The last point repeats the first, so there are three segments and index 2 is the one that
    // returns to the origin.
    const std::vector<CPoint2D> triangle = {{0, 0}, {10, 0}, {0, 10}, {0, 0}};
    auto open = Path(triangle, 1.0, false);
    auto closed = Path(triangle, 1.0, true);
    // Open: the first segment starts square.
    EXPECT_TRUE(NearPoint(SegmentAt(*open, 0).corners[0], CPoint2D(0, 0.5)));
    // Closed: the last and first segments share their mitre corners, both
    // inside (left) and outside (right) of the corner at the origin.
    CPolylineSegment &first = SegmentAt(*closed, 0), &last = SegmentAt(*closed, 2);
    EXPECT_TRUE(NearPoint(first.corners[0], last.corners[3], 1e-9));
    EXPECT_TRUE(NearPoint(first.corners[1], last.corners[2], 1e-9));
    EXPECT_TRUE(NearPoint(first.corners[0], CPoint2D(0.5, 0.5), 1e-9));
    EXPECT_TRUE(NearPoint(first.corners[1], CPoint2D(-0.5, -0.5), 1e-9));
}

TEST(CPolylineEntity, AppendTakesPropertiesAndRemoveHandsTheSegmentBack) {
    CPolylineEntity pl(settings);
    pl.SetColor(1);
    CPolylineSegment* a = Straight({1, 2}, {5, 2}, 0, 0);
    a->SetColor(3);
    pl.AppendSegment(a);
    // The polyline takes its colour from the segment just appended, and its insertion point from
    // the first one. The second append also recolours the segment already inside, from 3 to 4.
    EXPECT_EQ(pl.colorIndex, 3);
    EXPECT_EQ(pl.insertionPoint, CPoint2D(1, 2));
    EXPECT_EQ(pl.blockName, CString("#PLINE"));
    CPolylineSegment* b = Straight({5, 2}, {5, 8}, 0, 0);
    b->SetColor(4);
    pl.AppendSegment(b);
    EXPECT_EQ(a->colorIndex, 4);
    EXPECT_EQ(pl.colorIndex, 4);

    // Removal passes ownership to the caller, so the pointer must be kept and freed here; the
    // polyline goes on owning the first segment.
    std::unique_ptr<CEntity> back(pl.RemoveLastSegment());
    EXPECT_EQ(back.get(), b);
    EXPECT_EQ(pl.entities.GetCount(), 1);

    CPolylineEntity arcFirst(settings);
    arcFirst.AppendSegment(
        new CPolylineArcSegment(settings, CPoint2D(3, 3), CPoint2D(4, 3), CPoint2D(3, 4), 0, 0, 0));
    // With an arc in front, the insertion point is the arc's centre (3, 3), not its start (4, 3).
    EXPECT_EQ(arcFirst.insertionPoint, CPoint2D(3, 3));
}

TEST(CPolylineEntity, CloneIsIndependentAndKeepsClosed) {
    auto pl = Path({{0, 0}, {10, 0}, {10, 10}}, 2.0, true);
    std::unique_ptr<CEntity> copy(CloneEntity(*pl));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetTypeCode(), kEntityPolyline);
    auto& clone = static_cast<CPolylineEntity&>(*copy);
    EXPECT_TRUE(clone.closed);
    // Equal counts are needed first, as the loop below stops at the end of the shorter list and
    // would miss extra segments.
    ASSERT_EQ(clone.entities.GetCount(), 2);
    POSITION p = pl->entities.GetHeadPosition(), q = clone.entities.GetHeadPosition();
    while (p && q) {
        CEntity *mine = pl->entities.GetNext(p), *theirs = clone.entities.GetNext(q);
        EXPECT_NE(mine, theirs);
        EXPECT_EQ(mine->AsLineSegment()->corners[2], theirs->AsLineSegment()->corners[2]);
    }
    clone.Translate(CPoint2D(100, 0));
    EXPECT_EQ(SegmentAt(*pl, 0).start, CPoint2D(0, 0));
    EXPECT_EQ(SegmentAt(clone, 0).start, CPoint2D(100, 0));
    // Corners must move along with the end points. The path is flagged closed but ends at (10,
    // 10), away from its start, so this corner is the square one, (0, 1) moved by 100.
    EXPECT_EQ(SegmentAt(clone, 0).corners[0], CPoint2D(100, 1));
}

TEST(CPolylineSegment, IsAreaAtCountsWholePixels) {
    // A segment is an area when its wider end covers at least two whole pixels, the fraction being
    // cut off. With no pixel size there is nothing to divide by, and any width above 0 is enough.
    // Arcs must follow the same rule.
    struct Case {
        const char* name;
        double w0, w1, unitsPerPixel;
        bool area;
    } cases[] = {
        {"0.9 is 1.8 pixels, truncated to 1", 0.9, 0.9, 0.5, false},
        {"1.0 is 2 pixels", 1.0, 1.0, 0.5, true},
        {"one wide end is enough", 0, 1.0, 0.5, true},
        {"no pixel size: any width", 0, 0.001, 0, true},
        {"no pixel size, thin", 0, 0, 0, false},
        {"more pixels than an integer holds", 1e20, 0, 1.0, true},
    };
    for (const Case& c : cases) {
        CPolylineSegment s(settings, CPoint2D(0, 0), CPoint2D(1, 0));
        s.startWidth = c.w0;
        s.endWidth = c.w1;
        EXPECT_EQ(s.IsAreaAt(c.unitsPerPixel), c.area) << c.name;
        CPolylineArcSegment arc(settings, CPoint2D(0, 0), CPoint2D(1, 0), CPoint2D(0, 1), c.w0,
                                c.w1, 0);
        EXPECT_EQ(arc.IsAreaAt(c.unitsPerPixel), c.area) << c.name;
    }
}

TEST(CPolylineSegment, NearestPointReachesCapsAndEdges) {
    CPolylineSegment s(settings, CPoint2D(0, 0), CPoint2D(10, 0));
    s.startWidth = 2;
    s.endWidth = 4;
    struct Case {
        const char* name;
        CPoint2D p, nearest;
    } cases[] = {
        {"above the middle: left edge", {5, 5}, {540.0 / 101, 1 + 54.0 / 101}},
        {"behind the start: start cap", {-3, 0.5}, {0, 0.5}},
        {"beyond the end: end cap", {13, -1}, {10, -1}},
        {"inside the band: centre line", {5, 0.1}, {5, 0}},
    };
    // The half width grows from 1 to 2, so the left edge runs from (0, 1) to (10, 2). Projecting
    // (5, 5) onto it gives 54/101 of the way. Inside the band the centre line still counts as a
    // target, so the distance there is 0.1 and not 0.
    for (const Case& c : cases) {
        CPoint2D out;
        const double d = s.NearestPoint(c.p, out);
        EXPECT_NEAR(d, Distance(c.p, out), 1e-12) << c.name;
        EXPECT_TRUE(NearPoint(out, c.nearest, 1e-2)) << c.name;
    }
}

TEST(CPolylineArcSegment, WidthsBeyondTheDiameterAreClamped) {
    // Radius 1, widths 5 and 6: probed as if both were 2.
    CPolylineArcSegment arc(settings, CPoint2D(0, 0), CPoint2D(1, 0), CPoint2D(0, 1), 5, 6, 0);
    CPoint2D out;
    const double d = arc.NearestPoint(CPoint2D(3, 3), out);
    // A width of 2 on radius 1 puts the outer edge at radius 2, and the probe at 45 degrees meets
    // it at (1.414, 1.414). The unclamped widths would put it further out.
    EXPECT_TRUE(NearPoint(out, CPoint2D(std::sqrt(2.0), std::sqrt(2.0)), 1e-9));
    EXPECT_NEAR(d, Distance(CPoint2D(3, 3), out), 1e-12);

    ShapeScene scene(0.05);
    arc.Draw(scene.rc);
    ASSERT_EQ(scene.dc.shapes.size(), 1u);
    // The outline never goes beyond radius + 1 from the centre (pixel 1, 101).
    for (const POINT& p : scene.dc.shapes[0].points)
        EXPECT_LE(std::hypot((p.x - 1) * 0.05, (101 - p.y) * 0.05), 2.0 + 0.1);
}

TEST(CPolylineArcSegment, MirrorKeepsTheTaperWithItsEnds) {
    // Quarter from (2, 0) (width 0.2) to (0, 2) (width 0.6); mirrored in the
    // y axis by unequal factors, the wide end stays at the top.
    CPolylineArcSegment arc(settings, CPoint2D(0, 0), CPoint2D(2, 0), CPoint2D(0, 2), 0.2, 0.6, 0);
    arc.Transform(CTransform2D(CPoint2D(0, 0), -1, 1.0000001));
    // Mirroring reverses the turning direction, and the arc still runs counter-clockwise, so its
    // ends change places: the old end (0, 2) becomes the start, and the widths must be exchanged
    // with it.
    const CPoint2D start = arc.StartPoint(), end = arc.EndPoint();
    EXPECT_TRUE(NearPoint(start, CPoint2D(0, 2), 1e-5));
    EXPECT_TRUE(NearPoint(end, CPoint2D(-2, 0), 1e-5));
    EXPECT_NEAR(arc.startWidth, 0.6, 1e-5);
    EXPECT_NEAR(arc.endWidth, 0.2, 1e-5);

    // Stretched three times along y the arc becomes a quarter of an ellipse
    // with its major axis along y; the widths are measured in its circle
    // space, where both caps come out three times as wide.
    CPolylineArcSegment tall(settings, CPoint2D(0, 0), CPoint2D(2, 0), CPoint2D(0, 2), 0.2, 0.6, 0);
    tall.Transform(CTransform2D(CPoint2D(0, 0), 1, 3));
    EXPECT_NEAR(tall.radius, 6, 1e-5);
    EXPECT_NEAR(tall.ratio, 1.0 / 3, 1e-5);
    EXPECT_NEAR(tall.startWidth, 0.6, 1e-5);
    EXPECT_NEAR(tall.endWidth, 1.8, 1e-5);
}

TEST(CPolylineSegment, DrawsMitredOutlineOrTaperedDashes) {
    CLinetype dashed("DASHED", "", "10, -5");
    CLinetype selection("SELECTION", "", ""); // stands for the context's selection dashes
    struct Case {
        const char* name;
        CLinetype* linetype;
        double w0, w1;
        int polygons, lines;
    } cases[] = {
        {"thin follows the linetype", &dashed, 0, 0, 0, 3},
        {"wide continuous is the outline", LinetypeContinuous(), 4, 4, 1, 0},
        {"wide selected is the outline", &selection, 4, 4, 1, 0},
        {"wide dashed tapers each dash", &dashed, 2, 6, 3, 0},
    };
    for (const Case& c : cases) {
        ShapeScene scene;
        // The selection linetype belongs to the drawing context, which is new for each case, so
        // the placeholder is swapped for it only here.
        scene.rc.drawLinetype =
            c.linetype == &selection ? scene.rc.SelectionLinetype() : c.linetype;
        std::unique_ptr<CPolylineSegment> s(Straight({0, 50}, {40, 50}, c.w0, c.w1));
        // A loose segment has no neighbours to settle its corners, so both ends are squared after
        // the widths are set and before the outline is drawn.
        s->SquareStart();
        s->SquareEnd();
        s->Draw(scene.rc);
        EXPECT_EQ(scene.dc.Count(CShapeRecordingDC::Shape::polygon), c.polygons) << c.name;
        EXPECT_EQ(scene.dc.Count(CShapeRecordingDC::Shape::line), c.lines) << c.name;
    }

    // The tapered dashes grow from the start width to the end width.
    ShapeScene scene;
    scene.rc.drawLinetype = &dashed;
    std::unique_ptr<CPolylineSegment> s(Straight({0, 50}, {40, 50}, 2, 6));
    s->Draw(scene.rc);
    // Dashes of 10 and gaps of 5 over a length of 40 give 0 to 10, 15 to 25 and 30 to 40. With an
    // even taper the first goes from width 2 to 3 and the last from 5 to 6.
    ASSERT_EQ(scene.dc.shapes.size(), 3u);
    const auto& first = scene.dc.shapes[0].points;
    const auto& last = scene.dc.shapes[2].points;
    EXPECT_LT(first[0].y - first[1].y, last[3].y - last[2].y);
}

TEST(CPolylineEntity, WideMitredPathRendersAsTwoOutlines) {
    ShapeScene scene;
    auto pl = Path({{10, 10}, {50, 10}, {50, 50}}, 4.0);
    pl->linetype = LinetypeContinuous();
    // The segments carry linetypes of their own, so setting the polyline's alone would not settle
    // how they are drawn.
    for (CEntity* e : pl->entities)
        e->linetype = LinetypeContinuous();
    EXPECT_EQ(pl->Render(scene.rc), 1);
    ASSERT_EQ(scene.dc.Count(CShapeRecordingDC::Shape::polygon), 2);
    // Both outlines share the mitre corners (48, 12) and (52, 8).
    const auto& a = scene.dc.shapes[0].points;
    const auto& b = scene.dc.shapes[1].points;
    EXPECT_EQ(a[3], b[0]);
    EXPECT_EQ(a[2], b[1]);
    // One unit is one pixel here, with x moved by 1 and y counted down from 101: (48, 12) lands on
    // (49, 89).
    EXPECT_EQ(a[3], (POINT{49, 89}));
    EXPECT_EQ(a[2], (POINT{53, 93}));
}
