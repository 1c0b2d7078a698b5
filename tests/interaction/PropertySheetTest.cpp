#include "DrawFixture.h"
#include "NestedBlocks.h"

#include "commands/ModifyCommands.h"
#include "commands/UndoCommands.h"
#include "dialogs/PropertySheet.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/model/PolylineVertices.h"
#include "drawing/text/TextEntity.h"
#include "geometry/Geometry.h"
#include "unit/persistence/support/PersistenceFixtures.h"

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using kvxtest::Bytes;
using kvxtest::DrawingBytes;

// The properties panel's sheet on a drawing selected as the user selects
// (taps and boxes while no command runs), its edits made between the
// script's steps as the panel makes them, Undo and Redo through the frame.
// Tapped at: the line (70, 10), the circle (40, 30) of radius 10 on layer
// WALLS, the arc (15, 10) of radius 5 from 0 to 90 degrees, the ellipse (88, 85), the polyline (60,
// 50)-(90, 50)-(90, 70), the reference at (20, 85), whose line runs from (22, 87). The text at (10,
// 60) is taken by a window round it.
class PropertySheetTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        RegisterModifyCommands(registry, view);
        RegisterUndoCommands(registry, view);
        CDrawingSettings& s = doc.m_settings;
        walls = new CLayer("WALLS", 0, LinetypeContinuous(), 1, 0.35);
        doc.m_layers.SetAt(walls->name, walls);
        notes = DefineNotesAndNestedBlocks(doc, walls);
        line = AddLine(60, 10, 90, 10);
        circle = new CEllipseEntity(s, CPoint2D(30, 30), 10.0);
        circle->layer = walls;
        circle->SetColor(1);
        doc.AppendEntity(circle);
        text = new CTextEntity(CPoint2D(10, 60), 3, 0, 1, 0, CString("Hall"), s);
        text->style = notes;
        doc.AppendEntity(text);
        poly = new CPolylineEntity(s);
        auto* first = new CPolylineSegment(s, CPoint2D(60, 50), CPoint2D(90, 50));
        first->startWidth = 1.0;
        first->endWidth = 2.0;
        poly->AppendSegment(first);
        poly->AppendSegment(new CPolylineSegment(s, CPoint2D(90, 50), CPoint2D(90, 70)));
        doc.AppendEntity(poly);
        arc = new CArcEntity(s, CPoint2D(10, 10), 5.0, 0.0, kPi / 2);
        doc.AppendEntity(arc);
        ellipse = new CEllipseEntity(s, CPoint2D(80, 85), 8.0, 0.5);
        doc.AppendEntity(ellipse);
        insert = new CInsertEntity(s, "OUTER", CPoint2D(20, 85), 2, 2, 0);
        doc.AppendEntity(insert);
        doc.RedefineBlockReferences(*doc.m_blocks.FindBlock("OUTER"));
        // Loaded now, the fonts do not tell the files apart.
        for (auto it = doc.m_textStyles.begin(); it != doc.m_textStyles.end(); ++it)
            it.value()->LoadFont();
        doc.SetModifiedFlag(FALSE);
        sheet = std::make_unique<CPropertySheet>(view);
    }
    void TearDown() override {
        sheet.reset();
        DrawFixture::TearDown();
    }
    void Drag(double x1, double y1, double x2, double y2) {
        const POINT a = Screen(x1, y1), b = Screen(x2, y2);
        script.PenDown(&viewWnd, a.x, a.y);
        script.PenMove(&viewWnd, b.x, b.y);
        script.PenUp(&viewWnd, b.x, b.y);
    }
    void ShiftTapAt(double x, double y) {
        const POINT p = Screen(x, y);
        script.PenDown(&viewWnd, p.x, p.y, MK_SHIFT);
        script.PenUp(&viewWnd, p.x, p.y, MK_SHIFT);
    }
    // What the user selects for a case.
    void Select(const std::string& what) {
        if (what == "line")
            TapAt(70, 10);
        else if (what == "circle")
            TapAt(40, 30);
        else if (what == "polyline")
            TapAt(75, 50);
        else if (what == "arc")
            TapAt(15, 10);
        else if (what == "ellipse")
            TapAt(88, 85);
        else if (what == "insert")
            TapAt(24, 87);
        else if (what == "text")
            Drag(5, 70, 40, 55);
    }
    // The edit as the panel makes it, once the sheet has caught up.
    void Edit(PropertyKind kind, const char* value) {
        script.Call([this, kind, value] {
            sheet->Refresh();
            ASSERT_NE(sheet->Row(kind), nullptr) << "no row for " << value;
            refusal = sheet->Apply(kind, CString(value));
        });
    }
    std::string Shown(PropertyKind kind) {
        sheet->Refresh();
        const CPropertyRow* row = sheet->Row(kind);
        return row ? row->value.ToUtf8() : std::string("(no row)");
    }

public:
    // The cases' checks read them.
    CLayer* walls = nullptr;
    CTextStyle* notes = nullptr;
    CLineEntity* line = nullptr;
    CEllipseEntity* circle = nullptr;
    CTextEntity* text = nullptr;
    CPolylineEntity* poly = nullptr;
    CArcEntity* arc = nullptr;
    CEllipseEntity* ellipse = nullptr;
    CInsertEntity* insert = nullptr;
    std::unique_ptr<CPropertySheet> sheet;
    CPropertyRefusal refusal;
};

struct EditCase {
    const char* name;
    const char* select;
    PropertyKind kind;
    const char* value;
    std::function<bool(PropertySheetTest&)> took;
    // What the row shows afterwards, when not the value typed.
    const char* shown = nullptr;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class PropertyEditTest : public PropertySheetTest,
                         public ::testing::WithParamInterface<EditCase> {};

// Each edit changes the one entity, keeps the index current, repaints, marks
// the drawing modified, and is one step that Undo takes back to the byte.
TEST_P(PropertyEditTest, IsOneStepThatUndoTakesBackWhole) {
    const EditCase& c = GetParam();
    const Bytes before = DrawingBytes(doc);
    Select(c.select);
    int invalidates = 0;
    script.Call([&] { invalidates = host.invalidates; });
    Edit(c.kind, c.value);
    script.Call([&] {
        EXPECT_FALSE(refusal) << refusal.message.ToUtf8();
        EXPECT_TRUE(c.took(*this));
        EXPECT_EQ(Shown(c.kind), c.shown ? c.shown : c.value);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetHistory().UndoCount(), 1);
        EXPECT_GT(host.invalidates, invalidates);
        // The index answers as the scan over the changed drawing.
        for (const CPoint2D& p : {CPoint2D(45, 30), CPoint2D(95, 10), CPoint2D(40, 15),
                                  CPoint2D(60, 40), CPoint2D(12, 61), CPoint2D(23, 89)}) {
            CPoint2D q1, q2;
            EXPECT_EQ(doc.PickEntity(p, q1, 3), doc.PickEntityByScan(p, q2, 3));
        }
    });
    script.Command(&frame, ID_EDIT_UNDO);
    RunScript();
    EXPECT_TRUE(DrawingBytes(doc) == before);
    EXPECT_FALSE(doc.IsModified());
    // Undo empties the selection, and the sheet follows.
    EXPECT_TRUE(sheet->Refresh());
    EXPECT_TRUE(sheet->IsEmpty());
    EXPECT_EQ(sheet->Heading().ToUtf8(), "Nothing is selected.");
}

INSTANTIATE_TEST_SUITE_P(
    Edits, PropertyEditTest,
    ::testing::Values(
        EditCase{"CircleRadius", "circle", PropertyKind::radius, "15",
                 [](PropertySheetTest& t) { return t.circle->radius == 15; }},
        EditCase{"CircleCentre", "circle", PropertyKind::centreX, "35",
                 [](PropertySheetTest& t) { return t.circle->centre == CPoint2D(35, 30); }},
        EditCase{"ArcStartAngle", "arc", PropertyKind::startAngle, "45",
                 [](PropertySheetTest& t) {
                     return std::fabs(t.arc->startAngle - kPi / 4) < 1e-15 &&
                            t.arc->endAngle == kPi / 2;
                 }},
        // Angles past a turn are kept as the arc keeps its own.
        EditCase{"ArcEndAngleBeyondATurn", "arc", PropertyKind::endAngle, "400",
                 [](PropertySheetTest& t) {
                     return t.arc->startAngle == 0 &&
                            std::fabs(t.arc->endAngle - 40 * kPi / 180) < 1e-12;
                 },
                 "40"},
        EditCase{"EllipseMajorAxisKeepsTheMinor", "ellipse", PropertyKind::majorRadius, "16",
                 [](PropertySheetTest& t) {
                     return t.ellipse->radius == 16 && t.ellipse->ratio == 0.25;
                 }},
        // The longer axis stays the major one, as the ellipse commands make it.
        EditCase{"EllipseMajorBelowTheMinorSwapsThem", "ellipse", PropertyKind::majorRadius, "2",
                 [](PropertySheetTest& t) {
                     return t.ellipse->radius == 4 && t.ellipse->ratio == 0.5 &&
                            t.ellipse->rotation == kPi / 2;
                 },
                 "4"},
        EditCase{"TextString", "text", PropertyKind::text, "Kitchen",
                 [](PropertySheetTest& t) { return t.text->text == CString("Kitchen"); }},
        EditCase{
            "TextRotation", "text", PropertyKind::rotation, "90",
            [](PropertySheetTest& t) { return std::fabs(t.text->rotation - kPi / 2) < 1e-15; }},
        EditCase{"TextStyle", "text", PropertyKind::style, "STANDARD",
                 [](PropertySheetTest& t) { return t.text->style != t.notes; }},
        EditCase{"LineEndPoint", "line", PropertyKind::endX, "95",
                 [](PropertySheetTest& t) {
                     return t.line->start == CPoint2D(60, 10) && t.line->end == CPoint2D(95, 10);
                 }},
        EditCase{"LineLayer", "line", PropertyKind::layer, "WALLS",
                 [](PropertySheetTest& t) { return t.line->layer == t.walls; }},
        EditCase{"PolylineWidthOfASegment", "polyline", PropertyKind::endWidth, "3",
                 [](PropertySheetTest& t) {
                     return t.poly->entities.GetHead()->AsLineSegment()->endWidth == 3;
                 }},
        EditCase{"ReferenceInsertionPoint", "insert", PropertyKind::insertY, "80",
                 [](PropertySheetTest& t) {
                     // The parts move with it: INNER's line starts at 2 * (1, 1) off it.
                     const CEntity* inner = t.insert->entities.GetHead();
                     const CLineEntity* part = inner->AsInsert()->entities.GetHead()->AsLine();
                     return t.insert->insertionPoint == CPoint2D(20, 80) &&
                            part->start == CPoint2D(22, 82);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    const char* select;
    PropertyKind kind;
    const char* value;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class PropertyRefusalTest : public PropertySheetTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PropertyRefusalTest, SaysWhatTheDialogsSayAndChangesNothing) {
    const RefusalCase& c = GetParam();
    const Bytes before = DrawingBytes(doc);
    Select(c.select);
    Edit(c.kind, c.value);
    RunScript();
    EXPECT_EQ(refusal.message.ToUtf8(), c.message);
    EXPECT_TRUE(DrawingBytes(doc) == before);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.GetHistory().CanUndo());
    // The entity stays selected, its value shown as before.
    EXPECT_FALSE(sheet->IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, PropertyRefusalTest,
    ::testing::Values(
        RefusalCase{"NegativeRadius", "circle", PropertyKind::radius, "-5",
                    "Distance between points must be greater than zero."},
        RefusalCase{"ZeroRadius", "circle", PropertyKind::radius, "0",
                    "Distance between points must be greater than zero."},
        RefusalCase{"RadiusNotANumber", "circle", PropertyKind::radius, "ten",
                    "Please enter a number."},
        RefusalCase{"InfiniteRadius", "circle", PropertyKind::radius, "inf",
                    "Please enter a number."},
        RefusalCase{"CentreBeyondTheDoubles", "circle", PropertyKind::centreY, "1e400",
                    "Please enter a number."},
        RefusalCase{"NaNEndPoint", "line", PropertyKind::endY, "nan", "Please enter a number."},
        RefusalCase{"EmptyText", "text", PropertyKind::text, "", "Please enter a text."},
        RefusalCase{"ObliqueBeyondTheStyleRange", "text", PropertyKind::oblique, "86",
                    "Please enter a number from -85 to 85."},
        RefusalCase{"InfiniteTextHeight", "text", PropertyKind::height, "inf",
                    "Please enter a number not less than 0."},
        RefusalCase{"ColourOutOfThePalette", "line", PropertyKind::colour, "256",
                    "Please enter a whole number from 1 to 255."},
        RefusalCase{"NegativeLineweight", "line", PropertyKind::lineweight, "-0.5",
                    "Please enter a number not less than 0."},
        RefusalCase{"UnknownLayer", "line", PropertyKind::layer, "ROOF",
                    "There is no layer \"ROOF\" in this drawing."},
        RefusalCase{"NegativeWidth", "polyline", PropertyKind::startWidth, "-1",
                    "Please enter a number."},
        RefusalCase{"VertexOntoItsNeighbour", "polyline", PropertyKind::vertexX, "90",
                    "Distance between points must be greater than zero."}),
    [](const auto& info) { return std::string(info.param.name); });

// A line on layer 0 and the circle on WALLS in colour 1: what they share shows,
// what differs is blank, and an edit of a blank goes onto both in one step.
TEST_F(PropertySheetTest, AMixedSelectionShowsBlanksAndAnEditGoesOntoAll) {
    const Bytes before = DrawingBytes(doc);
    TapAt(70, 10);
    ShiftTapAt(40, 30);
    script.Call([&] {
        sheet->Refresh();
        EXPECT_EQ(sheet->Heading().ToUtf8(), "2 objects");
        EXPECT_TRUE(sheet->Row(PropertyKind::layer)->differs);
        EXPECT_EQ(Shown(PropertyKind::layer), "");
        EXPECT_EQ(Shown(PropertyKind::colour), "");
        EXPECT_FALSE(sheet->Row(PropertyKind::linetype)->differs);
        EXPECT_EQ(Shown(PropertyKind::linetype), doc.m_settings.currentLinetype->name.ToUtf8());
        // No geometry for two.
        EXPECT_EQ(sheet->Row(PropertyKind::radius), nullptr);
    });
    Edit(PropertyKind::colour, "5");
    script.Call([&] {
        EXPECT_FALSE(refusal);
        EXPECT_EQ(line->colorIndex, 5);
        EXPECT_EQ(circle->colorIndex, 5);
        EXPECT_EQ(Shown(PropertyKind::colour), "5");
        EXPECT_FALSE(sheet->Row(PropertyKind::colour)->differs);
        EXPECT_EQ(doc.GetHistory().UndoCount(), 1);
    });
    Edit(PropertyKind::layer, "WALLS");
    script.Call([&] {
        EXPECT_EQ(line->layer, walls);
        EXPECT_EQ(Shown(PropertyKind::layer), "WALLS");
        EXPECT_EQ(doc.GetHistory().UndoCount(), 2);
    });
    script.Command(&frame, ID_EDIT_UNDO);
    script.Command(&frame, ID_EDIT_UNDO);
    RunScript();
    EXPECT_TRUE(DrawingBytes(doc) == before);
}

// A polyline's vertices are picked one at a time; the segments meeting at the
// picked one follow it.
TEST_F(PropertySheetTest, APolylineVertexIsPickedAndMoved) {
    Select("polyline");
    Edit(PropertyKind::vertex, "2");
    script.Call([&] {
        EXPECT_FALSE(refusal);
        EXPECT_EQ(Shown(PropertyKind::vertexX), "90");
        EXPECT_EQ(Shown(PropertyKind::vertexY), "50");
        EXPECT_FALSE(doc.IsModified());
    });
    Edit(PropertyKind::vertexY, "45");
    RunScript();
    std::vector<CPolylineVertex> v;
    ASSERT_TRUE(PolylineVertices(*poly, v));
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].point, CPoint2D(60, 50));
    EXPECT_EQ(v[1].point, CPoint2D(90, 45));
    EXPECT_EQ(v[2].point, CPoint2D(90, 70));
    // The first segment keeps its widths.
    EXPECT_EQ(v[0].startWidth, 1.0);
    EXPECT_EQ(v[0].endWidth, 2.0);
    EXPECT_EQ(doc.GetHistory().UndoCount(), 1);
}

// The sheet follows changes made elsewhere to what it shows, and Redo.
TEST_F(PropertySheetTest, FollowsOtherChangesAndRedo) {
    Select("circle");
    Edit(PropertyKind::radius, "12");
    script.Call([&] {
        EXPECT_EQ(Shown(PropertyKind::radius), "12");
        EXPECT_FALSE(sheet->Refresh());
    });
    // A change the panel did not make.
    RunCommand([&] { doc.ChangeEntity(circle, [](CEntity& e) { e.AsCircle()->radius = 20; }); });
    script.Call([&] {
        EXPECT_TRUE(sheet->Refresh());
        EXPECT_EQ(Shown(PropertyKind::radius), "20");
    });
    script.Command(&frame, ID_EDIT_UNDO);
    script.Call([&] {
        sheet->Refresh();
        EXPECT_TRUE(sheet->IsEmpty());
    });
    Select("circle");
    script.Call([&] { EXPECT_EQ(Shown(PropertyKind::radius), "12"); });
    script.Command(&frame, ID_EDIT_REDO);
    Select("circle");
    RunScript();
    EXPECT_EQ(Shown(PropertyKind::radius), "20");
}

// While a command runs the sheet shows but takes no edit.
TEST_F(PropertySheetTest, TakesNoEditWhileACommandRuns) {
    Select("circle");
    Start(ID_DRAW_LINE);
    Edit(PropertyKind::radius, "15");
    script.Call([&] { EXPECT_FALSE(sheet->IsEditable()); });
    Cancel();
    RunScript();
    EXPECT_EQ(circle->radius, 10.0);
    EXPECT_TRUE(sheet->IsEditable());
}

} // namespace
