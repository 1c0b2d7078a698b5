/*
 * Draws a sample house plan into a document: linetypes, layers, styles and the door block come
 * first, then the entities in paint order, and last a check that the fonts have a glyph for the
 * texts' characters. The house is given in metres and goes through Plan() to sheet millimetres,
 * while legend, title block and north arrow use sheet coordinates directly. The document's current
 * settings are the shared state: On() sets them and the entity constructors receive them, so what
 * a step draws depends on the last On() before it.
 */
#include "SampleDrawingBuilder.h"

#include "WallOutline.h"
#include "core/Module.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EllipticalArcEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/tables/Linetype.h"
#include "drawing/text/TextEntity.h"
#include "geometry/Geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A3 landscape, millimetres.
constexpr double kSheetWidth = 420;
constexpr double kSheetHeight = 297;
// 1:50: a metre of the house is 20 mm of paper.
constexpr double kPaperPerMetre = 20;
// The house's outer south-west corner on the sheet.
const CPoint2D kPlanOrigin(70, 95);

constexpr double kBubbleRadius = 5;
constexpr const char* kDoorBlock = "Door";

// A rectangle in metres with x0 < x1 and y0 < y1; Area() relies on that order for its sign.
struct Box {
    double x0, y0, x1, y1;
    double Area() const { return (x1 - x0) * (y1 - y0); }
};

// The house, in metres from its outer south-west corner: 0.30 m outer walls,
// 0.15 m partitions, a column on every grid crossing.
constexpr double kLength = 10.0, kDepth = 6.4;
// Grid lines run on wall centres: 0.15 halves the 0.30 outer wall, and 5.575 halves the partition
// from 5.5 to 5.65. A wall that moves needs its grid line moved too.
constexpr double kGridX[] = {0.15, 5.575, 9.85};
constexpr double kGridY[] = {0.15, 3.125, 6.25};
// Paired with the positions above by index; DrawGrid counts on three of each.
constexpr const char* kGridXNames[] = {"1", "2", "3"};
constexpr const char* kGridYNames[] = {"A", "B", "C"};
constexpr double kColumn = 0.3;
constexpr std::int16_t kWallFill = 16; // a dark red
constexpr Box kWalls[] = {
    {0, 0, 10, 0.3},       {0, 6.1, 10, 6.4},      {0, 0, 0.3, 6.4},       {9.7, 0, 10, 6.4},
    {5.5, 0.3, 5.65, 6.1}, {5.65, 3.05, 9.7, 3.2}, {7.6, 0.3, 7.75, 3.05},
};
// Each opening spans the full thickness of its wall. PlaceDoors repeats these places and widths as
// literals, so the two must be changed together.
constexpr Box kDoorOpenings[] = {
    {6.1, 0, 7.0, 0.3},    // entrance
    {5.5, 1.2, 5.65, 2.0}, // hall - living room
    {6.2, 3.05, 7.0, 3.2}, // hall - bedroom
    {7.6, 1.6, 7.75, 2.3}, // hall - bath
};
// The longer side tells DrawWallsAndOpenings which way the window runs.
constexpr Box kWindows[] = {
    {1.0, 0, 3.0, 0.3},   {0, 1.3, 0.3, 2.8},  {3.0, 6.1, 4.6, 6.4},
    {6.8, 6.1, 8.6, 6.4}, {9.7, 4.0, 10, 5.2}, {9.7, 1.2, 10, 1.9},
};

// floor is the clear area between wall faces, from which the printed size is computed: the living
// room gives 5.2 x 5.8 = 30.16 m2. The label point is in metres as well.
struct Room {
    const char* name;
    Box floor;
    double labelX, labelY;
};
constexpr Room kRooms[] = {
    {"Living room", {0.3, 0.3, 5.5, 6.1}, 2.6, 3.6},
    {"Hall", {5.65, 0.3, 7.6, 3.05}, 6.625, 2.2},
    {"Bath", {7.75, 0.3, 9.7, 3.05}, 9.0, 1.9},
    {"Bedroom", {5.65, 3.2, 9.7, 6.1}, 8.7, 4.85},
};

// The terrace: a low wall out from the living room's south face, round on a
// half circle and back.
constexpr double kTerraceLeft = 0.6, kTerraceRight = 4.4, kTerraceDepth = 0.9;

// The point of an axis-parallel ellipse seen from its centre at an angle.
CPoint2D EllipsePointAtAngle(const CPoint2D& c, double a, double b, double angle) {
    // This is the polar form, not the ellipse's parameter, so (a cos t, b sin t) would give
    // another point off the axes. For a = 30, b = 22 at 120 degrees r is 660 / 28.21 = 23.4; at 0
    // degrees it is 660 / 22 = 30.
    const double r = a * b / std::hypot(b * std::cos(angle), a * std::sin(angle));
    return CPoint2D(c.x + r * std::cos(angle), c.y + r * std::sin(angle));
}

CString Area(double squareMetres) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f m2", squareMetres);
    return CString(buf);
}

} // namespace

// Only a reference is kept, so the document must outlive the builder.
CSampleDrawingBuilder::CSampleDrawingBuilder(CKorvexCADDoc& doc) : m_doc(doc) {}

// Linetypes come before layers, which take their pointers, and layers before the door block, which
// uses layer 0. When the glyph check at the end fails, the drawing is already in the document, so
// false does not mean an untouched document.
bool CSampleDrawingBuilder::Build(CString& error) {
    if (!LoadLinetypes(error))
        return false;
    MakeLayersAndStyles();
    MakeDoorBlock();
    // Drawing order: what lies underneath first. Lineweights keep their
    // pixels at every zoom, so with the whole sheet on a small screen the
    // walls' wide lines cover what runs close beside them: the fittings come
    // after them, the text last.
    DrawGrid();
    DrawWallsAndOpenings();
    DrawFurniture();
    PlaceDoors();
    LabelRooms();
    DrawLegend();
    DrawNorthArrow();
    DrawSheet();
    // MakeDoorBlock has registered this name, which is why the result is dereferenced directly.
    // The last references were added by DrawLegend.
    const CBlockDef* door = m_doc.m_blocks.FindBlock(kDoorBlock);
    m_doc.RedefineBlockReferences(*door);
    FinishSettings();
    // Must follow all text output, since it walks the entities that are in the document by now.
    return CheckGlyphs(error);
}

// Sets m_center and m_hidden, which MakeLayersAndStyles needs. If the second name is missing, the
// first linetype has already been added to the document.
bool CSampleDrawingBuilder::LoadLinetypes(CString& error) {
    // The program's library, as the Linetype command loads it.
    const CString library = FolderOf(GetModuleFileName()) + CString("korvexcad.LTS");
    CLinetypeArray loaded;
    if (!LoadLinetypeLibraryFrom(library, loaded)) {
        error = CString("cannot read the linetype library ") + library;
        return false;
    }
    for (const char* name : {"CENTER", "HIDDEN"}) {
        // Case is ignored, so the library may spell the names either way.
        auto it = std::find_if(loaded.begin(), loaded.end(),
                               [&](const auto& lt) { return lt->name.CompareNoCase(name) == 0; });
        if (it == loaded.end()) {
            error = CString("the linetype library has no ") + CString(name);
            return false;
        }
        // A copy is made because the loaded array ends with this function, while the table and the
        // member pointer go on using the linetype.
        auto* lt = new CLinetype(**it);
        m_doc.ChangeTable(DocTable::linetypes, [&] { m_doc.m_linetypes.SetAt(lt->name, lt); });
        (std::string(name) == "CENTER" ? m_center : m_hidden) = lt;
    }
    return true;
}

void CSampleDrawingBuilder::MakeLayersAndStyles() {
    m_zero = m_doc.m_layers.Find("0");
    // The returned pointer is kept in a member, so that On() can switch layers without looking up
    // names.
    auto layer = [&](const char* name, CLinetype* lt, std::int16_t colour, double weight) {
        auto* l = new CLayer(name, 0, lt, colour, weight);
        m_doc.ChangeTable(DocTable::layers, [&] { m_doc.m_layers.SetAt(l->name, l); });
        return l;
    };
    // No two names of a table share a bucket of its hash, so the file reads
    // and saves back byte for byte (names that do swap places on every save).
    CLinetype* solid = LinetypeContinuous();
    m_walls = layer("Walls", solid, 1, 0.50);
    m_doors = layer("Doors", solid, 3, 0.25);
    m_windows = layer("Windows", solid, 150, 0.18);
    m_fittings = layer("Fittings", solid, 30, 0.18);
    m_centreLines = layer("Centre lines", m_center, 4, 0.18);
    m_hiddenLines = layer("Hidden", m_hidden, 6, 0.18);
    m_text = layer("Text", solid, 2, kLineweightDefault);
    m_sheet = layer("Sheet", solid, 7, 0.35);

    m_standard = m_doc.m_textStyles.Find("STANDARD");
    m_roman = new CTextStyle("ROMANS", "ROMANS", 0.0, 1.0, 0.0, false, false);
    m_doc.ChangeTable(DocTable::textStyles,
                      [&] { m_doc.m_textStyles.SetAt(m_roman->name, m_roman); });
}

void CSampleDrawingBuilder::MakeDoorBlock() {
    // A door one unit wide, hinged at the base point, opening along +x and
    // standing open along +y: references scale it to the opening. Drawn on
    // layer 0 by block, so each reference shows in its own layer's colours.
    CDrawingSettings s = m_doc.m_settings;
    // These go into a local copy of the settings, so the document's own current values are not
    // disturbed by the block's.
    s.currentLayer = m_zero;
    s.currentColor = kColorByBlock;
    s.currentLinetype = LinetypeByBlock();
    s.currentLineweight = kLineweightByBlock;
    CEntityList door;
    // Leaf thickness as a fraction of the door's width: a 0.9 m door gets a leaf of 0.045 m, 0.9
    // mm on the sheet.
    const double leaf = 0.05;
    door.AddTail(new CLineEntity(s, 0, 0, leaf, 0));
    door.AddTail(new CLineEntity(s, leaf, 0, leaf, 1));
    door.AddTail(new CLineEntity(s, leaf, 1, 0, 1));
    door.AddTail(new CLineEntity(s, 0, 1, 0, 0));
    // A quarter circle about the hinge, from the closed position (1, 0) to the tip of the open
    // leaf at (0, 1).
    auto* swing = new CArcEntity(s, CPoint2D(0, 0), 1, 0, kHalfPi);
    swing->lineweight = 0.0; // the swing is a thin hint, whatever the door's weight
    door.AddTail(swing);
    m_doc.ChangeTable(DocTable::blocks, [&] {
        m_doc.m_blocks.CreateBlock(kDoorBlock, door, CPoint2D(0, 0), CPoint2D(1, 1));
    });
}

void CSampleDrawingBuilder::DrawGrid() {
    // Grid lines first; each ends in a bubble with its name.
    On(m_centreLines);
    // The lines overshoot the house by 0.8 m, 16 mm on the sheet, to bring the bubbles clear of
    // it.
    for (double x : kGridX)
        Line(Plan(x, -0.8), Plan(x, kDepth + 0.8));
    for (double y : kGridY)
        Line(Plan(-1.0, y), Plan(kLength + 0.5, y));
    // By layer the bubbles would be drawn in the CENTER linetype. The override ends with the next
    // On().
    m_doc.ChangeSettings([&](CDrawingSettings& s) { s.currentLinetype = LinetypeContinuous(); });
    std::vector<std::pair<CPoint2D, const char*>> bubbles;
    for (int i = 0; i < 3; ++i) {
        const CPoint2D top = Plan(kGridX[i], kDepth + 0.8);
        // The centre is set one radius beyond the line's end, so that the line stops on the
        // circle: for y = 7.2 m the line ends at 95 + 144 = 239 and the centre is at 244.
        bubbles.emplace_back(CPoint2D(top.x, top.y + kBubbleRadius), kGridXNames[i]);
        const CPoint2D left = Plan(-1.0, kGridY[i]);
        bubbles.emplace_back(CPoint2D(left.x - kBubbleRadius, left.y), kGridYNames[i]);
    }
    for (const auto& [centre, name] : bubbles)
        Circle(centre, kBubbleRadius);
    On(m_text);
    // The final true centres the name vertically too, which a label inside a circle needs.
    for (const auto& [centre, name] : bubbles)
        CentredText(centre, 4.5, name, m_standard, true);

    // Wall cupboards over the kitchen counter.
    On(m_hiddenLines);
    // Stays 0.05 m, 1 mm on the sheet, off the wall faces at 0.3 and 6.1, as the counter does.
    Rect(Plan(0.35, 5.7), Plan(2.9, 6.05));
}

void CSampleDrawingBuilder::DrawFurniture() {
    On(m_fittings);
    // Kitchen: an L of counter with a double sink and a four-ring hob.
    Outline({Plan(0.35, 6.05), Plan(2.9, 6.05), Plan(2.9, 5.45), Plan(0.95, 5.45), Plan(0.95, 4.0),
             Plan(0.35, 4.0)});
    Rect(Plan(1.7, 5.55), Plan(2.08, 5.95));
    Rect(Plan(2.12, 5.55), Plan(2.5, 5.95));
    for (double x : {0.5, 0.8})
        for (double y : {4.35, 4.75})
            Circle(Plan(x, y), 0.1 * kPaperPerMetre);

    // Dining: a round table and four chairs.
    const CPoint2D table(4.2, 4.6);
    // table is in metres and converted at each use, so the chair offsets can be added in metres as
    // well.
    Circle(Plan(table.x, table.y), 0.5 * kPaperPerMetre);
    // Chairs are 0.4 m squares centred 0.75 m out, which leaves 0.05 m to the table's edge at 0.5.
    // Naming std::pair in the first element fixes the type for the other braces.
    for (const auto& [dx, dy] : {std::pair{0.0, 0.75}, {0.0, -0.75}, {0.75, 0.0}, {-0.75, 0.0}})
        Rect(Plan(table.x + dx - 0.2, table.y + dy - 0.2),
             Plan(table.x + dx + 0.2, table.y + dy + 0.2));
    // The chairs' backs follow the table round.
    const double back = 0.21;
    for (int i = 0; i < 4; ++i) {
        const double at = i * kHalfPi;
        // back is a half angle in radians: 0.42 rad at a radius of 1 m gives a back of 0.42 m,
        // just beyond the chair's outer edge at 0.95 m. The first start angle is negative, -0.21.
        Add(new CArcEntity(m_doc.m_settings, Plan(table.x, table.y), 1.0 * kPaperPerMetre,
                           at - back, at + back));
    }

    // Sitting: a curved sofa round an oval table.
    const CPoint2D centre = Plan(2.5, 1.9);
    // From 120 to 240 degrees, the left side of the ellipse, so the sofa opens towards +x.
    const double from = 2 * kPi / 3, to = 4 * kPi / 3;
    const double outerA = 1.5 * kPaperPerMetre, outerB = 1.1 * kPaperPerMetre;
    const double innerA = 0.95 * kPaperPerMetre, innerB = 0.6 * kPaperPerMetre;
    for (const auto& [a, b] : {std::pair{outerA, outerB}, {innerA, innerB}})
        Add(new CEllipticalArcEntity(m_doc.m_settings, centre, CPoint2D(centre.x + a, centre.y),
                                     CPoint2D(centre.x, centre.y + b), from, to));
    // Closes the sofa's two ends. The angles are the ones given to the arcs, measured as seen from
    // the centre, hence the helper instead of a cos and b sin.
    for (double angle : {from, to})
        Line(EllipsePointAtAngle(centre, innerA, innerB, angle),
             EllipsePointAtAngle(centre, outerA, outerB, angle));
    Circle(centre, 0.5 * kPaperPerMetre, 0.6);

    // Bath: tub, toilet, basin.
    Rect(Plan(7.85, 2.35), Plan(9.65, 3.0));
    Circle(Plan(8.75, 2.675), 0.75 * kPaperPerMetre, 0.36);
    Rect(Plan(8.0, 0.35), Plan(8.5, 0.55));
    // Turned a quarter so that its long axis runs along y: it begins at 0.87 - 0.3 = 0.57, just
    // past the cistern that ends at 0.55.
    Circle(Plan(8.25, 0.87), 0.3 * kPaperPerMetre, 0.7, kHalfPi);
    Rect(Plan(9.05, 0.35), Plan(9.65, 0.85));
    Circle(Plan(9.35, 0.6), 0.22 * kPaperPerMetre, 0.7);

    // Bedroom: a double bed with two pillows, a wardrobe with its rail.
    Rect(Plan(5.75, 4.3), Plan(7.75, 5.9));
    Rect(Plan(5.82, 4.42), Plan(6.22, 5.04));
    Rect(Plan(5.82, 5.16), Plan(6.22, 5.78));
    Line(Plan(6.45, 4.3), Plan(6.45, 5.9));
    Rect(Plan(7.9, 3.25), Plan(9.65, 3.85));
    // 3.55 is the middle of the wardrobe's depth, 3.25 to 3.85.
    Line(Plan(7.95, 3.55), Plan(9.6, 3.55));
}

void CSampleDrawingBuilder::DrawWallsAndOpenings() {
    // The wall, column and opening coordinates are multiples of the 0.025 passed here. The columns
    // need a step that fine: 5.575 - 0.15 = 5.425 is 217 steps.
    CWallOutline walls(0.025, kLength, kDepth);
    for (const Box& w : kWalls)
        walls.Add(w.x0, w.y0, w.x1, w.y1);
    for (double x : kGridX)
        for (double y : kGridY)
            walls.Add(x - kColumn / 2, y - kColumn / 2, x + kColumn / 2, y + kColumn / 2);
    // No opening may reach into a column, because the column solids below are drawn whole: the
    // west window ends at 2.8 and the column above it starts at 2.975.
    for (const Box& o : kDoorOpenings)
        walls.Cut(o.x0, o.y0, o.x1, o.y1);
    for (const Box& o : kWindows)
        walls.Cut(o.x0, o.y0, o.x1, o.y1);

    // The cut walls filled in a darker red, the columns in the layer's own,
    // all under the outline that runs round them.
    On(m_walls);
    // Only the colour is overridden; the fill stays on the Walls layer and is switched with it.
    m_doc.ChangeSettings([&](CDrawingSettings& s) { s.currentColor = kWallFill; });
    for (const auto& [p, q] : walls.Rectangles()) {
        const CPoint2D a = Plan(p.x, p.y), b = Plan(q.x, q.y);
        // The solid takes a corner and a size, so the opposite corner is turned into differences.
        Add(new CSolidEntity(m_doc.m_settings, a.x, a.y, b.x - a.x, b.y - a.y));
    }
    m_doc.ChangeSettings([&](CDrawingSettings& s) { s.currentColor = kColorByLayer; });
    for (double x : kGridX)
        for (double y : kGridY) {
            const CPoint2D corner = Plan(x - kColumn / 2, y - kColumn / 2);
            Add(new CSolidEntity(m_doc.m_settings, corner.x, corner.y, kColumn * kPaperPerMetre,
                                 kColumn * kPaperPerMetre));
        }

    // The terrace's low wall: a wide polyline, straight, half round, straight.
    const CDrawingSettings& s = m_doc.m_settings;
    const double width = 1.0;
    auto* terrace = new CPolylineEntity(s);
    auto straight = [&](const CPoint2D& a, const CPoint2D& b) {
        auto* seg = new CPolylineSegment(s, a, b);
        seg->startWidth = seg->endWidth = width;
        terrace->AppendSegment(seg);
    };
    // The wall runs from the house at a down to b, round to c and back up to d; segments are
    // appended in that order so that each starts where the last one ended.
    const CPoint2D a = Plan(kTerraceLeft, 0), b = Plan(kTerraceLeft, -kTerraceDepth);
    const CPoint2D c = Plan(kTerraceRight, -kTerraceDepth), d = Plan(kTerraceRight, 0);
    straight(a, b);
    // Passing a and b gives the direction in which the arc sets off. Heading straight down at b
    // and ending at c, level with it and 3.8 m away, it can only be a half circle of radius 1.9 m,
    // the shape LabelRooms assumes for the area.
    terrace->AppendSegment(
        new CPolylineArcSegment(s, a, b, c, width, width, CArcEntity::kTangentContinuation));
    straight(c, d);
    Add(terrace);

    // Windows: both faces and the glass between, under the walls' jambs.
    On(m_windows);
    for (const Box& w : kWindows) {
        // The window from (1.0, 0) to (3.0, 0.3) is 2.0 by 0.3 and runs along x; the one from (0,
        // 1.3) to (0.3, 2.8) runs along y.
        const bool across = (w.x1 - w.x0) > (w.y1 - w.y0);
        if (across) {
            for (double y : {w.y0, (w.y0 + w.y1) / 2, w.y1})
                Line(Plan(w.x0, y), Plan(w.x1, y));
        } else {
            for (double x : {w.x0, (w.x0 + w.x1) / 2, w.x1})
                Line(Plan(x, w.y0), Plan(x, w.y1));
        }
    }

    // The window lines changed the current layer, so it is set again for the outline.
    On(m_walls);
    for (const auto& [p, q] : walls.Boundary())
        Line(Plan(p.x, p.y), Plan(q.x, q.y));
}

// Each hinge is on the wall face of the room the door opens into. Rotation turns the block's +x
// along the opening and its +y into that room.
void CSampleDrawingBuilder::PlaceDoors() {
    On(m_doors);
    Door(CPoint2D(6.1, 0.3), 0.9, 0);            // entrance, into the hall
    Door(CPoint2D(5.5, 1.2), 0.8, kHalfPi);      // into the living room
    Door(CPoint2D(6.2, 3.2), 0.8, 0);            // into the bedroom
    // Three quarter turns point the block's +x down from 2.3 to 1.6 and its +y towards +x, into
    // the bath.
    Door(CPoint2D(7.75, 2.3), 0.7, 3 * kHalfPi); // into the bath
}

void CSampleDrawingBuilder::LabelRooms() {
    On(m_text);
    for (const Room& r : kRooms) {
        CentredText(Plan(r.labelX, r.labelY), 5, r.name, m_roman);
        // The size goes 0.35 m below the name, 7 mm on the sheet, enough for text 3.5 mm high.
        CentredText(Plan(r.labelX, r.labelY - 0.35), 3.5, Area(r.floor.Area()), m_standard);
    }
    // A rectangle plus a half disc, as the terrace polyline is drawn: 3.8 x 0.9 + pi x 1.9 x 1.9 /
    // 2 = 3.42 + 5.67 = 9.09 m2.
    const double radius = (kTerraceRight - kTerraceLeft) / 2;
    const double terrace =
        (kTerraceRight - kTerraceLeft) * kTerraceDepth + kPi * radius * radius / 2;
    CentredText(Plan(2.5, -1.5), 5, "Terrace", m_roman);
    CentredText(Plan(2.5, -1.85), 3.5, Area(terrace), m_standard);

    // The title is placed in sheet millimetres, without Plan().
    Text(CPoint2D(42, 262), 6, "GROUND FLOOR PLAN", m_roman);
    Text(CPoint2D(42, 254), 3.5, "Scale 1:50, sizes in metres", m_standard);
}

void CSampleDrawingBuilder::DrawLegend() {
    const double x0 = 292, x1 = 337, labelX = 342;
    On(m_text);
    Text(CPoint2D(x0, 232), 4.5, "LEGEND", m_roman);
    double y = 220;
    // Writes the text beside the sample just drawn and moves y down a row, so a sample must be
    // drawn before its label. It leaves the Text layer current, which is why On() is called again
    // before the next sample.
    auto label = [&](const char* text) {
        On(m_text);
        // Half the text height of 3.5 is subtracted to centre the letters on the sample's line.
        Text(CPoint2D(labelX, y - 1.75), 3.5, text, m_standard);
        y -= 12;
    };
    On(m_walls);
    Line(CPoint2D(x0, y), CPoint2D(x1, y));
    label("Walls, 0.50 mm");
    On(m_walls);
    // 6 mm is the plan size of a column, 0.30 m x 20.
    Add(new CSolidEntity(m_doc.m_settings, x0, y - 3, 6, 6));
    label("Columns");
    On(m_doors);
    Add(new CInsertEntity(m_doc.m_settings, kDoorBlock, CPoint2D(x0, y - 4), 8, 8, 0));
    // A quarter turn makes this door extend to the left of its hinge, from x0 + 18 to x0 + 26, so
    // it stays inside the sample column that ends at x0 + 45.
    Add(new CInsertEntity(m_doc.m_settings, kDoorBlock, CPoint2D(x0 + 26, y - 4), 8, 8, kHalfPi));
    label("Doors (one block)");
    On(m_windows);
    for (double dy : {-1.5, 0.0, 1.5})
        Line(CPoint2D(x0, y + dy), CPoint2D(x1, y + dy));
    label("Windows");
    On(m_fittings);
    Line(CPoint2D(x0, y), CPoint2D(x1, y));
    label("Furniture, fittings");
    On(m_centreLines);
    Line(CPoint2D(x0, y), CPoint2D(x1, y));
    label("Grid lines");
    On(m_hiddenLines);
    Line(CPoint2D(x0, y), CPoint2D(x1, y));
    label("Cupboards above");

    On(m_text);
    Text(CPoint2D(x0, 128), 4.5, "NOTES", m_roman);
    // y is reused for the notes; label() must not be called from here on expecting the legend's
    // rows.
    y = 118;
    for (const char* note :
         {"1. Grid lines on wall centres.", "2. Columns 0.30 x 0.30 m.",
          "3. Walls 0.30, partitions 0.15.", "4. Each door is the Door block."}) {
        Text(CPoint2D(x0, y), 3.5, note, m_standard);
        y -= 7.5;
    }
}

void CSampleDrawingBuilder::DrawNorthArrow() {
    const CPoint2D c(392, 262);
    On(m_zero);
    Circle(c, 9);
    // A thin tail and a head tapering to its point.
    const CDrawingSettings& s = m_doc.m_settings;
    // One polyline holds both parts because width belongs to the segment. The arrow reaches 8 mm
    // from the centre each way, inside the circle of 9.
    auto* arrow = new CPolylineEntity(s);
    auto* tail = new CPolylineSegment(s, CPoint2D(c.x, c.y - 8), CPoint2D(c.x, c.y - 2));
    tail->startWidth = tail->endWidth = 0.5;
    arrow->AppendSegment(tail);
    auto* head = new CPolylineSegment(s, CPoint2D(c.x, c.y - 2), CPoint2D(c.x, c.y + 8));
    // The width falls from 4 to 0 along the segment, which makes the triangle.
    head->startWidth = 4;
    head->endWidth = 0;
    arrow->AppendSegment(head);
    Add(arrow);
    On(m_text);
    CentredText(CPoint2D(c.x, c.y + 11), 4, "N", m_roman);
}

void CSampleDrawingBuilder::DrawSheet() {
    On(m_sheet);
    // The frame, with the wider binding margin on the left.
    const double left = 20, bottom = 10, right = kSheetWidth - 10, top = kSheetHeight - 10;
    // The frame alone is heavier than the layer's 0.35; the weight goes back to by layer before
    // the title block is drawn.
    m_doc.ChangeSettings([&](CDrawingSettings& s) { s.currentLineweight = 0.5; });
    Rect(CPoint2D(left, bottom), CPoint2D(right, top));
    m_doc.ChangeSettings([&](CDrawingSettings& s) { s.currentLineweight = kLineweightByLayer; });

    // The title block in the lower right corner.
    const double tbLeft = right - 180, tbTop = bottom + 40, split = bottom + 18;
    Line(CPoint2D(tbLeft, bottom), CPoint2D(tbLeft, tbTop));
    Line(CPoint2D(tbLeft, tbTop), CPoint2D(right, tbTop));
    Line(CPoint2D(tbLeft, split), CPoint2D(right, split));
    // Five edges bound four cells: 230, 290, 340, 375 and 410. The outer two are drawn already, so
    // the loop below rules only the inner three.
    const double cells[] = {tbLeft, tbLeft + 60, tbLeft + 110, tbLeft + 145, right};
    for (int i = 1; i < 4; ++i)
        Line(CPoint2D(cells[i], bottom), CPoint2D(cells[i], split));

    On(m_text);
    Text(CPoint2D(tbLeft + 4, tbTop - 11), 6, "korvexCAD sample drawing", m_roman);
    Text(CPoint2D(tbLeft + 4, split + 4), 4, "Small house - ground floor plan", m_standard);
    const char* captions[] = {"Drawn with", "Scale", "Sheet", "Drawing no."};
    const char* values[] = {"korvexCAD", "1:50", "A3", "SH-01"};
    for (int i = 0; i < 4; ++i) {
        // The caption hangs under the split line and the value stands on the bottom edge, both 3
        // mm in from the cell's left side.
        Text(CPoint2D(cells[i] + 3, split - 5), 3, captions[i], m_standard);
        Text(CPoint2D(cells[i] + 3, bottom + 3.5), 5, values[i], m_roman);
    }
}

// Runs after the drawing steps, since they leave their own layer, overrides and text style in the
// settings that the document keeps.
void CSampleDrawingBuilder::FinishSettings() {
    m_doc.ChangeSettings([&](CDrawingSettings& s) {
        s.limitsMin = CPoint2D(0, 0);
        s.limitsMax = CPoint2D(kSheetWidth, kSheetHeight);
        // Opens on the whole sheet.
        s.viewOrigin = s.limitsMin;
        s.viewSize = CPoint2D(kSheetWidth, kSheetHeight);
        s.gridSpacing = 10;
        s.snapSpacing = 2.5;
        s.currentLayer = m_zero;
        s.currentColor = kColorByLayer;
        s.currentLinetype = LinetypeByLayer();
        s.currentLineweight = kLineweightByLayer;
        s.currentTextStyle = m_standard;
    });
}

// Stops at the first character without a glyph and names font, character and text in the error.
// Only the document's own entity list is walked; the door block contains no text.
bool CSampleDrawingBuilder::CheckGlyphs(CString& error) const {
    for (CEntity* e : m_doc.GetEntities()) {
        CTextEntity* text = e->AsText();
        if (!text)
            continue;
        for (int i = 0; i < text->text.GetLength(); ++i) {
            const char16_t ch = text->text[i];
            const CGlyph* glyph = text->style->GetGlyph(ch);
            // A non-null glyph is not enough: its code must be the one asked for, or another
            // character would be drawn instead.
            if (!glyph || glyph->code != ch) {
                error = CString("font ") + text->style->fontName + CString(" has no glyph for '") +
                        CString(ch) + CString("' in \"") + text->text + CString("\"");
                return false;
            }
        }
    }
    return true;
}

// Metres of the house to millimetres of the sheet: (5.5, 1.2) becomes (70 + 110, 95 + 24) = (180,
// 119).
CPoint2D CSampleDrawingBuilder::Plan(double x, double y) {
    return CPoint2D(kPlanOrigin.x + x * kPaperPerMetre, kPlanOrigin.y + y * kPaperPerMetre);
}

// Also puts colour, linetype and lineweight back to by layer, so an override made by an earlier
// step ends here. An override for the new layer therefore has to come after this call. The text
// style is left alone.
void CSampleDrawingBuilder::On(CLayer* layer) {
    m_doc.ChangeSettings([&](CDrawingSettings& s) {
        s.currentLayer = layer;
        s.currentColor = kColorByLayer;
        s.currentLinetype = LinetypeByLayer();
        s.currentLineweight = kLineweightByLayer;
    });
}

CEntity* CSampleDrawingBuilder::Add(CEntity* e) {
    m_doc.AppendEntity(e);
    return e;
}

void CSampleDrawingBuilder::Line(const CPoint2D& a, const CPoint2D& b) {
    Add(new CLineEntity(m_doc.m_settings, a, b));
}

// Takes two opposite corners and draws four separate lines, not one closed entity.
void CSampleDrawingBuilder::Rect(const CPoint2D& a, const CPoint2D& b) {
    Outline({a, CPoint2D(b.x, a.y), b, CPoint2D(a.x, b.y)});
}

void CSampleDrawingBuilder::Outline(const std::vector<CPoint2D>& corners) {
    // The modulo joins the last corner to the first. An empty list draws nothing.
    for (size_t i = 0; i < corners.size(); ++i)
        Line(corners[i], corners[(i + 1) % corners.size()]);
}

void CSampleDrawingBuilder::Circle(const CPoint2D& centre, double radius, double ratio,
                                   double rotation) {
    Add(new CEllipseEntity(m_doc.m_settings, centre, radius, ratio, rotation));
}

// The style reaches the entity through the current settings and stays current afterwards, until
// the next text or FinishSettings.
CTextEntity* CSampleDrawingBuilder::Text(const CPoint2D& at, double height, const CString& text,
                                         CTextStyle* style) {
    m_doc.ChangeSettings([&](CDrawingSettings& s) { s.currentTextStyle = style; });
    auto* t = new CTextEntity(at, height, 0.0, 1.0, 0.0, text, m_doc.m_settings);
    Add(t);
    return t;
}

// The text is first added with its start at the given point, then measured from its laid-out
// strokes and shifted. Unless middle is set only x is adjusted, so centre.y remains the height the
// text was placed at.
CTextEntity* CSampleDrawingBuilder::CentredText(const CPoint2D& centre, double height,
                                                const CString& text, CTextStyle* style,
                                                bool middle) {
    CTextEntity* t = Text(centre, height, text, style);
    // Inverted start values: if the layout yields no stroke, x0 stays above x1 and the text is
    // left where it is.
    double x0 = DBL_MAX, x1 = -DBL_MAX, y0 = DBL_MAX, y1 = -DBL_MAX;
    auto take = [&](double x, double y) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    };
    for (const CTextEntity::Stroke& s : t->Layout()) {
        if (s.isArc) {
            // An arc is measured by its full circle, so the extent can come out larger than the
            // part drawn.
            take(s.centre.x - s.radius, s.centre.y - s.radius);
            take(s.centre.x + s.radius, s.centre.y + s.radius);
        } else {
            take(s.start.x, s.start.y);
            take(s.end.x, s.end.y);
        }
    }
    if (x0 > x1)
        return t; // no font to measure with: CheckGlyphs reports it
    // With a centre at x = 100 and strokes from 100 to 130 the shift is 100 - 115 = -15.
    t->Translate(CPoint2D(centre.x - (x0 + x1) / 2, middle ? centre.y - (y0 + y1) / 2 : 0.0));
    return t;
}

// Hinge and width are in metres, rotation in radians.
void CSampleDrawingBuilder::Door(const CPoint2D& hinge, double width, double rotation) {
    // The block is one unit wide, so the scale is simply the door's width on the sheet: 0.9 m
    // gives 18. Using it for both axes keeps the swing a circle.
    const double scale = width * kPaperPerMetre;
    Add(new CInsertEntity(m_doc.m_settings, kDoorBlock, Plan(hinge.x, hinge.y), scale, scale,
                          rotation));
}
