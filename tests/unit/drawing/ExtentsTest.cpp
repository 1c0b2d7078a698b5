/*
 * Checks the boxes that entities report against what they draw and what they answer. Cases builds
 * entities of many shapes; Draw renders one on a recording surface and maps the recorded points
 * back to the world, which gives a box measured independently of GetExtents. The extents must
 * match that box from both sides, and the snap extents must hold the points NearestSnapPoint
 * offers as well. Further tests use fixed numbers for non-finite, degenerate, mirrored and frozen
 * input.
 */
#include "drawing/document/DrawingSettings.h"
#include "drawing/document/EntityList.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EllipticalArcEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "drawing/text/TextEntity.h"
#include "drawing/text/TextStyle.h"
#include "geometry/Geometry.h"
#include "support/FontFixture.h"
#include "support/ShapeRecordingDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Default settings shared by the entities built here. Draw leaves them alone and sets up a view of
// its own.
CDrawingSettings settings;

// The sampling pass shows this square at about 0.005 units per pixel; the
// surface keeps what falls beyond it too.
constexpr double kHalfView = 50.0;
constexpr int kPixels = 20003;

std::string Describe(const CBox2D& b) {
    std::ostringstream s;
    s.precision(10);
    s << "[" << b.minX << ", " << b.minY << " .. " << b.maxX << ", " << b.maxY << "]";
    return s.str();
}

// The children of a reference carry linetypes of their own, so the change has to go down through
// nested references too.
void SetLinetype(CEntity& e, CLinetype* lt) {
    e.linetype = lt;
    if (CInsertEntity* insert = e.AsInsert())
        for (CEntity* child : insert->entities)
            SetLinetype(*child, lt);
}

// What the entity draws, read back from the surface: every point of every
// shape the render context sends, solid and dashed, mapped back to the world.
struct Drawn {
    CBox2D box;
    double unitsPerPixel = 0;
};

// Renders the entity once solid and once dashed and collects both in one box, so that a dash
// reaching beyond the solid shape would show up as well.
Drawn Draw(CEntity& e) {
    CLinetype dashed("DASHED", "", "1.5, -0.5");
    Drawn drawn;
    for (CLinetype* lt : {LinetypeContinuous(), &dashed}) {
        SetLinetype(e, lt);
        CDrawingSettings view;
        view.viewOrigin = view.limitsMin = CPoint2D(-kHalfView, -kHalfView);
        view.viewSize = CPoint2D(2 * kHalfView, 2 * kHalfView);
        view.limitsMax = CPoint2D(kHalfView, kHalfView);
        CShapeRecordingDC dc;
        CRenderContext rc;
        rc.Init(&dc, RECT{0, 0, kPixels, kPixels}, &view, nullptr, nullptr);
        EXPECT_EQ(e.Render(rc), 1);
        for (const auto& shape : dc.shapes)
            for (const POINT& p : shape.points)
                drawn.box.Extend(rc.ScreenToWorld(p));
        drawn.unitsPerPixel = rc.unitsPerPixel;
    }
    // dashed is about to go out of scope, so the entity must not be left pointing at it.
    SetLinetype(e, LinetypeContinuous());
    return drawn;
}

CPolylineSegment* Straight(CPoint2D a, CPoint2D b, double w0, double w1) {
    auto* s = new CPolylineSegment(settings, a, b);
    s->startWidth = w0;
    s->endWidth = w1;
    return s;
}

// A path through the points, the widths of segment i being widths[i] and
// widths[i + 1] (the last one repeated as needed).
std::unique_ptr<CPolylineEntity> Path(const std::vector<CPoint2D>& points,
                                      const std::vector<double>& widths, bool closed = false) {
    auto pl = std::make_unique<CPolylineEntity>(settings);
    pl->closed = closed;
    // Indexes past the end use the last width. Widths 0.5, 4, 1, 6 over four points give segments
    // of 0.5 to 4, 4 to 1 and 1 to 6, and a single 3 gives 3 throughout, so neighbouring segments
    // agree at their joint.
    auto width = [&](size_t i) { return widths[std::min(i, widths.size() - 1)]; };
    // Written as i + 1 < size because size - 1 would wrap round for an empty vector.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        pl->AppendSegment(Straight(points[i], points[i + 1], width(i), width(i + 1)));
    return pl;
}

// 'A' is three bars, 'O' a full circle, 'C' an arc across the half turn and
// ')' one across angle 0.
std::vector<CFontRecord> TestGlyphs() {
    // The ')' reaches x = -0.2 + 0.6 = 0.4 at angle 0, while its ends lie at about x = 0.12; a box
    // made from the ends alone would be too small. 'C' does the same on its left side.
    return {
        {'A',
         1.0f,
         {{0.0f, 0.0f, 0.4f, 1.0f}, {0.4f, 1.0f, 0.8f, 0.0f}, {0.2f, 0.5f, 0.6f, 0.5f}},
         {}},
        {'O', 1.0f, {}, {{0.5f, 0.5f, 0.5f, 0.0f, 6.2831855f}}},
        {'C', 1.0f, {}, {{0.5f, 0.5f, 0.5f, 0.7f, 5.58f}}},
        {')', 0.6f, {}, {{-0.2f, 0.5f, 0.6f, -1.0f, 1.0f}}},
    };
}

using Factory = std::function<std::unique_ptr<CEntity>()>;

// Holds a way to make the entity instead of the entity itself, so each test gets a fresh one that
// earlier drawing has not changed.
struct Case {
    const char* name;
    Factory make;
};

class Extents : public CProgramFolderFixture {
protected:
    // The base class sets up the program folder first, since the font file is written into it. The
    // file name matches the font named by style, so texts in the cases find their glyphs.
    void SetUp() override {
        CProgramFolderFixture::SetUp();
        WriteFont("T.kvxfnt", TestGlyphs());
    }

    // Fills a default text field by field. It points at the fixture's style and so must not
    // outlive the fixture.
    std::unique_ptr<CEntity> Text(const char* s, CPoint2D at, double height, double width,
                                  double rotation, double oblique = 0.0, std::uint8_t flags = 0) {
        auto t = std::make_unique<CTextEntity>();
        t->insertionPoint = at;
        t->height = height;
        t->widthFactor = width;
        t->rotation = rotation;
        t->obliqueAngle = oblique;
        t->generationFlags = flags;
        t->style = &style;
        t->text = s;
        return t;
    }

    // A reference holding a circle, a rotated elliptical arc, a wide path and
    // a text, itself inside another reference; the whole is scaled unequally,
    // mirrored and turned, so the circle is an ellipse at the end.
    std::unique_ptr<CEntity> NestedInserts(double sx, double sy, double turn) {
        auto* inner = new CInsertEntity(settings, "IN", CPoint2D(0, 0), 1, 1, 0);
        inner->entities.AddTail(new CEllipseEntity(settings, CPoint2D(4, 3), 5));
        inner->entities.AddTail(new CArcEntity(settings, CPoint2D(-6, 2), 7, 0.45, 0.6, -2.0, 1.3));
        inner->entities.AddTail(Path({{-8, -8}, {2, -9}, {-1, -2}}, {1.5, 0.5}).release());
        inner->entities.AddTail(Text("OC", CPoint2D(-9, 6), 2.5, 1.3, 0.2).release());
        auto outer = std::make_unique<CInsertEntity>(settings, "OUT", CPoint2D(0, 0), 1, 1, 0);
        outer->entities.AddTail(inner);
        outer->entities.AddTail(new CLineEntity(settings, -12, 10, 6, 12));
        auto* deepest = new CInsertEntity(settings, "DEEP", CPoint2D(0, 0), 1, 1, 0);
        deepest->entities.AddTail(new CArcEntity(settings, CPoint2D(8, -4), 3, 2.5, 4.4));
        outer->entities.AddTail(deepest);
        // Unequal factors 1.6 and 0.7 turn the circle of radius 5 into an ellipse with half axes 8
        // and 3.5, and the rotation then tilts it. Both calls come after the children were added
        // because they act on the contents.
        outer->Transform(CTransform2D(CPoint2D(1, 1), sx, sy));
        outer->Rotate(CRotation2D(CPoint2D(2, -1), turn));
        return outer;
    }

    std::vector<Case> Cases() {
        auto line = [](double x1, double y1, double x2, double y2) {
            // Capturing by value copies the numbers into the factory, which is called after the
            // helper and Cases have returned.
            return [=] { return std::make_unique<CLineEntity>(settings, x1, y1, x2, y2); };
        };
        auto arc = [](CPoint2D c, double r, double ratio, double rot, double a0, double a1) {
            return [=] { return std::make_unique<CArcEntity>(settings, c, r, ratio, rot, a0, a1); };
        };
        auto ellipse = [](CPoint2D c, double r, double ratio, double rot) {
            return [=] { return std::make_unique<CEllipseEntity>(settings, c, r, ratio, rot); };
        };
        // Centre, start and end points define the arc, with a full width at either end. One case
        // gives radius 5 and width 30, so half the width, 15, passes the centre and the inner edge
        // comes out on the other side.
        auto arcSegment = [](CPoint2D c, CPoint2D from, CPoint2D to, double w0, double w1) {
            return [=] {
                return std::make_unique<CPolylineArcSegment>(settings, c, from, to, w0, w1,
                                                             CArcEntity::kCentreStartEnd);
            };
        };
        return {
            {"line", line(3, 4, -20, 15)},
            {"vertical line", line(2, -30, 2, 30)},
            {"point-like line", line(7, 7, 7, 7)},
            {"solid quadrilateral",
             [] {
                 const CPoint2D c[4] = {{-10, -3}, {4, -12}, {20, 5}, {-2, 18}};
                 return std::make_unique<CSolidEntity>(settings, c);
             }},
            {"solid triangle",
             [] {
                 // A triangle is a solid whose fourth corner repeats the third.
                 const CPoint2D c[4] = {{-10, -3}, {4, -12}, {20, 5}, {20, 5}};
                 return std::make_unique<CSolidEntity>(settings, c);
             }},
            {"circle", ellipse({3, -4}, 17, 1, 0)},
            {"turned circle", ellipse({3, -4}, 17, 1, 2.2)},
            {"ellipse turned 30 degrees", ellipse({-5, 6}, 30, 0.4, 0.5235987755982988)},
            {"ellipse turned backwards, minor beyond major", ellipse({2, 1}, 14, 1.8, -1.75)},
            {"quarter arc", arc({0, 0}, 20, 1, 0, 0, kHalfPi)},
            {"arc across angle 0", arc({4, -2}, 25, 1, 0, -0.7, 0.9)},
            {"arc across the half turn", arc({-3, 5}, 22, 1, 0, 2.5, 4.0)},
            {"arc of nearly a full turn", arc({1, 1}, 18, 1, 0, 0.1, 6.3)},
            {"arc of a full turn", arc({1, 1}, 18, 1, 0, 1.0, 1.0)},
            {"turned circular arc", arc({6, -8}, 20, 1, 1.2, -0.4, 1.9)},
            {"rotated elliptical arc", arc({5, -3}, 30, 0.35, 1.1, -2.8, 0.4)},
            {"elliptical arc across angle 0, turned back", arc({-2, 4}, 28, 0.6, -2.3, -0.5, 1.2)},
            {"elliptical arc of the ellipse command",
             [] {
                 // From the centre, (20, 15) and (-6, 8) are at right angles, as 20 x -6 + 15 x 8
                 // = 0, and lie 25 and 10 away: an ellipse that is tilted from the start.
                 return std::make_unique<CEllipticalArcEntity>(
                     settings, CPoint2D(0, 0), CPoint2D(20, 15), CPoint2D(-6, 8), 0.3, 4.0);
             }},
            {"arc stretched into an ellipse",
             [] {
                 auto a = std::make_unique<CArcEntity>(settings, CPoint2D(2, 3), 12, -1.0, 2.0);
                 // The circle of radius 12 gets half axes of 14.4 along x and 34.8 along y, so the
                 // longer axis ends up upright.
                 a->Transform(CTransform2D(CPoint2D(0, 0), 1.2, 2.9));
                 return a;
             }},
            {"thin polyline",
             [] {
                 return Path({{-20, -20}, {10, -15}, {0, 20}}, {0});
             }},
            {"wide polyline with mitres",
             [] {
                 return Path({{0, 0}, {20, 0}, {20, 15}, {-5, 25}}, {3});
             }},
            {"closed wide triangle mitred all round",
             [] {
                 // The last point repeats the first, because Path adds no closing segment; the
                 // closed flag makes the ends join in a mitre there as at the other corners.
                 return Path({{-20, -15}, {25, -10}, {0, 25}, {-20, -15}}, {4}, true);
             }},
            {"sharp turn's long mitre",
             [] {
                 // The path doubles back with about 6 degrees between its legs. At half width 1.5
                 // a full mitre would reach 1.5 / sin(2.93 degrees), about 29 units past the
                 // joint.
                 return Path({{-30, 0}, {30, 2}, {-28, 6}}, {3});
             }},
            {"tapered widths",
             [] {
                 return Path({{-25, -20}, {5, -10}, {15, 20}, {-10, 28}}, {0.5, 4, 1, 6});
             }},
            {"wide arc segment", arcSegment({0, 0}, {20, 5}, {-10, 15}, 4, 4)},
            {"tapered arc segment across angle 0",
             arcSegment({-4, 2}, {10, -25}, {12, 22}, 0.5, 9)},
            {"tapering arc segment, half a turn", arcSegment({3, 0}, {-20, 1}, {25, -1}, 10, 1)},
            {"arc segment wider than its diameter", arcSegment({5, 5}, {10, 5}, {5, 10}, 30, 12)},
            {"elliptical wide arc segment",
             [] {
                 auto s = std::make_unique<CPolylineArcSegment>(settings, CPoint2D(0, 0),
                                                                CPoint2D(10, 0), CPoint2D(0, 10), 2,
                                                                6, CArcEntity::kCentreStartEnd);
                 // Scaling the centre line's radius 10 unequally gives half axes 25 and 15; the
                 // turn that follows tilts the result, so that its axes no longer line up with the
                 // box.
                 s->Transform(CTransform2D(CPoint2D(1, 1), 2.5, 1.5));
                 s->Rotate(CRotation2D(CPoint2D(0, 0), 0.6));
                 return s;
             }},
            {"line then tangent arc",
             [] {
                 auto pl = std::make_unique<CPolylineEntity>(settings);
                 pl->AppendSegment(Straight({-25, -10}, {0, -10}, 3, 3));
                 // In this mode the first point is no centre: (-25, -10) is where the line began,
                 // and together with the joint (0, -10) it gives the direction in which the arc
                 // sets off.
                 pl->AppendSegment(new CPolylineArcSegment(settings, CPoint2D(-25, -10),
                                                           CPoint2D(0, -10), CPoint2D(10, 12), 3, 3,
                                                           CArcEntity::kTangentContinuation));
                 return pl;
             }},
            {"text",
             [this] {
                 return Text("AOC)", {-20, -5}, 8, 1, 0);
             }},
            {"rotated text",
             [this] {
                 return Text("AOC)", {-10, -20}, 7, 1, 0.7);
             }},
            {"backwards text",
             [this] {
                 return Text("AOC)", {10, 0}, 8, 1, 0, 0, kTextBackwards);
             }},
            {"upside-down text",
             [this] {
                 return Text("A)C", {-15, 10}, 9, 1, -0.4, 0, kTextUpsideDown);
             }},
            {"slanted text",
             [this] {
                 return Text("AO)", {-20, 0}, 10, 1, 0.35);
             }},
            {"slanted turned text",
             [this] {
                 return Text("OCA", {-10, 5}, 9, 1.2, 2.5, -0.4);
             }},
            {"wide text",
             [this] {
                 return Text("O)C", {-30, -10}, 9, 2.3, 0.3);
             }},
            {"narrow turned text on two lines",
             [this] {
                 return Text("OC\nAO)", {-5, 20}, 6, 0.6, -2.0);
             }},
            {"text mirrored by a transform",
             [this] {
                 auto t = Text("A)O", {0, 0}, 8, 1.4, 0.9, 0.2);
                 t->Transform(CTransform2D(CPoint2D(2, 2), -1.5, 1));
                 return t;
             }},
            {"insert of a line and an arc",
             [] {
                 auto r = std::make_unique<CInsertEntity>(settings, "B", CPoint2D(0, 0), 1, 1, 0);
                 r->entities.AddTail(new CLineEntity(settings, -10, 0, 10, 5));
                 r->entities.AddTail(new CArcEntity(settings, CPoint2D(0, 0), 15, 0.5, 2.0));
                 return r;
             }},
            {"nested inserts, scaled and turned", [this] { return NestedInserts(1.6, 0.7, 0.8); }},
            {"nested inserts, mirrored", [this] { return NestedInserts(-1.2, 1.1, -2.4); }},
        };
    }

    CTextStyle style{"S", "T", 0.0, 1.0, 0.0, false, false};
};

} // namespace

TEST_F(Extents, HoldWhatEachKindDrawsAndNoMore) {
    for (const Case& c : Cases()) {
        std::unique_ptr<CEntity> e = c.make();
        const CBox2D box = e->GetExtents();
        const Drawn drawn = Draw(*e);
        // An empty drawn box would make the comparisons below meaningless, so the test stops here.
        ASSERT_FALSE(drawn.box.IsEmpty()) << c.name;
        // Points reach the surface rounded to pixels, curves as chords.
        const double tolerance = 3 * drawn.unitsPerPixel;
        // The two checks bound the extents from both sides: nothing drawn may stick out, and the
        // box may not be larger than the drawing. Three pixels come to about 0.015 units.
        EXPECT_TRUE(box.Inflated(tolerance).Contains(drawn.box))
            << c.name << ": extents " << Describe(box) << ", drawn " << Describe(drawn.box);
        EXPECT_TRUE(drawn.box.Inflated(tolerance).Contains(box))
            << c.name << ": extents " << Describe(box) << ", drawn " << Describe(drawn.box);
    }
}

TEST_F(Extents, SnapExtentsHoldEverySnapPointAndTheDistanceAnswers) {
    for (const Case& c : Cases()) {
        std::unique_ptr<CEntity> e = c.make();
        const CBox2D box = e->GetExtents();
        const CBox2D snap = e->GetSnapExtents();
        EXPECT_TRUE(snap.Contains(box)) << c.name;

        // Probes all over and around the entity; the snap box must hold each
        // answer exactly, the extents each nearest point up to rounding.
        const double reach = std::max(box.Width(), box.Height()) + 1;
        // Rounding grows with the size of the coordinates, so the allowance does too; for a reach
        // of 50 it is 1e-10.
        const double slack = 1e-12 * (reach + kHalfView);
        // Starts from what is drawn and grows by the snap points found, to give the largest box
        // the snap extents may fill.
        CBox2D offered = Draw(*e).box;
        int outsideSnap = 0, outsideBox = 0;
        // 61 x 61 probes run from half a reach below the box's minimum to one and a half above it.
        // The 1 added to reach keeps them apart even when the box is a single point.
        const int n = 60;
        for (int i = 0; i <= n; ++i) {
            for (int j = 0; j <= n; ++j) {
                const CPoint2D p(box.minX - reach / 2 + 2 * reach * i / n,
                                 box.minY - reach / 2 + 2 * reach * j / n);
                CPoint2D out;
                // out is used just when there is an answer; at kNoDistance it holds no nearest
                // point.
                if (e->NearestSnapPoint(p, out) < kNoDistance) {
                    outsideSnap += !snap.Contains(out);
                    offered.Extend(out);
                }
                if (e->NearestPoint(p, out) < kNoDistance)
                    outsideBox += !box.Inflated(slack).Contains(out);
            }
        }
        // Misses are counted and checked once per entity, so a wrong box gives one message and not
        // thousands.
        EXPECT_EQ(outsideSnap, 0) << c.name << ": snap extents " << Describe(snap);
        EXPECT_EQ(outsideBox, 0) << c.name << ": extents " << Describe(box);
        // Nothing beyond what is drawn and what the snap query offers.
        EXPECT_TRUE(offered.Inflated(0.02).Contains(snap))
            << c.name << ": snap extents " << Describe(snap) << ", offered " << Describe(offered);
    }
}

TEST_F(Extents, SnapExtentsReachPointsOutsideTheDrawing) {
    // An arc's centre and a text's insertion point lie beyond what they draw.
    CArcEntity arc(settings, CPoint2D(10, 10), 5, 0, 1.0);
    // The arc runs from angle 0 to 1, so its leftmost point is x = 10 + 5 cos 1, about 12.7, well
    // to the right of the centre.
    EXPECT_FALSE(arc.GetExtents().Contains(arc.centre));
    EXPECT_TRUE(arc.GetSnapExtents().Contains(arc.centre));

    std::unique_ptr<CEntity> text = Text("A", {0, 0}, 2, 1, 0);
    static_cast<CTextEntity&>(*text).text = "\nA"; // drawn a line below
    EXPECT_FALSE(text->GetExtents().Contains(CPoint2D(0, 0)));
    EXPECT_TRUE(text->GetSnapExtents().Contains(CPoint2D(0, 0)));

    // A text that draws nothing still offers its insertion point.
    std::unique_ptr<CEntity> blank = Text("", {3, 4}, 2, 1, 0);
    EXPECT_TRUE(blank->GetExtents().IsEmpty());
    EXPECT_EQ(blank->GetSnapExtents(), CBox2D(3, 4, 3, 4));
}

// Comparisons with NaN are false, so a box grown by minimum and maximum could lose such a value
// unnoticed. The expected answer is an empty box, for the extents and the snap extents alike.
TEST_F(Extents, NonFiniteValuesGiveEmptyBoxes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The last case starts from finite numbers: centre 1e308 plus radius 1e308 exceeds the largest
    // double, about 1.8e308, and overflows to infinity.
    std::vector<Case> cases = {
        {"line from nowhere",
         [=] { return std::make_unique<CLineEntity>(settings, nan, 0, 1, 1); }},
        {"line to infinity", [=] { return std::make_unique<CLineEntity>(settings, 0, 0, 1, inf); }},
        {"solid with a lost corner",
         [=] {
             const CPoint2D c[4] = {{0, 0}, {1, 0}, {1, nan}, {0, 1}};
             return std::make_unique<CSolidEntity>(settings, c);
         }},
        {"circle of infinite radius",
         [=] { return std::make_unique<CEllipseEntity>(settings, CPoint2D(0, 0), inf); }},
        {"ellipse of no ratio",
         [=] { return std::make_unique<CEllipseEntity>(settings, CPoint2D(0, 0), 2, nan); }},
        {"arc of no angle",
         [=] {
             auto a = std::make_unique<CArcEntity>(settings, CPoint2D(0, 0), 2, 0, 1);
             // Set after construction, so that the NaN lands in the field whatever the constructor
             // does with angles.
             a->endAngle = nan;
             return a;
         }},
        {"turned arc of no rotation",
         [=] { return std::make_unique<CArcEntity>(settings, CPoint2D(0, 0), 2, 1, nan, 0, 1); }},
        {"wide segment of no width",
         [=] {
             return Path({{0, 0}, {5, 0}}, {1, nan});
         }},
        {"arc segment of infinite width",
         [=] {
             return std::make_unique<CPolylineArcSegment>(settings, CPoint2D(0, 0), CPoint2D(3, 0),
                                                          CPoint2D(0, 3), inf, 1,
                                                          CArcEntity::kCentreStartEnd);
         }},
        {"text of no height",
         [=, this] {
             return Text("A", {0, 0}, nan, 1, 0);
         }},
        {"text at infinity",
         [=, this] {
             return Text("A", {inf, 0}, 1, 1, 0);
         }},
        {"overflowing circle",
         [=] { return std::make_unique<CEllipseEntity>(settings, CPoint2D(1e308, 0), 1e308); }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CEntity> e = c.make();
        EXPECT_TRUE(e->GetExtents().IsEmpty()) << c.name << " " << Describe(e->GetExtents());
        EXPECT_TRUE(e->GetSnapExtents().IsEmpty()) << c.name;
    }
    // A reference leaves out the entity it cannot place.
    CInsertEntity r(settings, "B", CPoint2D(0, 0), 1, 1, 0);
    r.entities.AddTail(new CLineEntity(settings, nan, 0, 1, 1));
    r.entities.AddTail(new CLineEntity(settings, 1, 2, 3, 4));
    EXPECT_EQ(r.GetExtents(), CBox2D(1, 2, 3, 4));
}

TEST(EntityExtents, DegenerateGeometryIsAPointOrNothing) {
    // A circle of radius 0 draws nothing but answers its centre.
    CEllipseEntity dot(settings, CPoint2D(3, 4), 0);
    EXPECT_EQ(dot.GetExtents(), CBox2D(3, 4, 3, 4));
    CArcEntity arcDot(settings, CPoint2D(-1, 2), 0, 0.5, 1.5);
    EXPECT_EQ(arcDot.GetSnapExtents(), CBox2D(-1, 2, -1, 2));
    // Parameters far beyond any turn still give a box that holds the ends.
    CPolylineArcSegment far(settings, CPoint2D(0, 0), CPoint2D(4, 0), CPoint2D(0, 4), 1, 3,
                            CArcEntity::kCentreStartEnd);
    far.startAngle = 1e300;
    // Doubles near 1e300 are about 1.5e284 apart, so the sum lands on the next one: the smallest
    // possible step there is still an enormous sweep.
    far.endAngle = 1e300 + 1e284;
    const CBox2D farBox = far.GetExtents();
    EXPECT_TRUE(farBox.Contains(far.StartPoint()) && farBox.Contains(far.EndPoint()));
    // Radius 4 plus half the larger width, 1.5, is the farthest the segment can reach: 5.5.
    EXPECT_TRUE(CBox2D(-5.5, -5.5, 5.5, 5.5).Contains(farBox)) << Describe(farBox);
    CInsertEntity empty(settings, "B", CPoint2D(5, 5), 1, 1, 0);
    // Unlike a text, a reference with nothing in it does not offer its insertion point.
    EXPECT_TRUE(empty.GetExtents().IsEmpty());
    EXPECT_TRUE(empty.GetSnapExtents().IsEmpty());
}

TEST(EntityExtents, AnArcEndingOnAnAxisStopsThere) {
    // Exactly the quarter from (10, 0) to (0, 10): no other quadrant point.
    CArcEntity quarter(settings, CPoint2D(0, 0), 10, 0, kHalfPi);
    const CBox2D b = quarter.GetExtents();
    // The cosine of the rounded quarter turn is not exactly 0, hence the tolerance here, while the
    // maxima come out at the radius.
    EXPECT_NEAR(b.minX, 0, 1e-12);
    EXPECT_NEAR(b.minY, 0, 1e-12);
    EXPECT_DOUBLE_EQ(b.maxX, 10);
    EXPECT_DOUBLE_EQ(b.maxY, 10);
    // A mirrored arc keeps its box mirrored.
    quarter.Transform(CTransform2D(CPoint2D(0, 0), -1, 1));
    // The factor -1 reverses x, so the range 0 to 10 becomes -10 to 0 while y stays.
    const CBox2D m = quarter.GetExtents();
    EXPECT_NEAR(m.minX, -10, 1e-9);
    EXPECT_NEAR(m.maxX, 0, 1e-9);
    EXPECT_NEAR(m.minY, 0, 1e-9);
    EXPECT_NEAR(m.maxY, 10, 1e-9);
}

TEST(CEntityList, ExtentsAreTheDrawableEntitiesUnion) {
    CLayer thawed("A", 0, LinetypeContinuous(), 7, kLineweightDefault);
    CLayer frozen("F", 0, LinetypeContinuous(), 7, kLineweightDefault);
    frozen.SetFrozen(true);
    CEntityList list;
    EXPECT_TRUE(list.GetExtents().IsEmpty());
    auto* a = new CLineEntity(settings, 0, 0, 5, 5);
    a->layer = &thawed;
    auto* hidden = new CEllipseEntity(settings, CPoint2D(100, 100), 10);
    hidden->layer = &frozen;
    auto* b = new CLineEntity(settings, -3, 2, 1, 8);
    b->layer = nullptr;
    list.AddTail(a);
    list.AddTail(hidden);
    list.AddTail(b);
    // The circle on the frozen layer would reach 100 + 10 = 110; it joins the union as soon as the
    // layer is thawed. The line without a layer counts from the start.
    EXPECT_EQ(list.GetExtents(), CBox2D(-3, 0, 5, 8));
    frozen.SetFrozen(false);
    EXPECT_EQ(list.GetExtents(), CBox2D(-3, 0, 110, 110));
}
