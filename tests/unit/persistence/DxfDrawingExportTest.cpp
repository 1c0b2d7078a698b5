/*
 * Builds small drawings in memory, exports them to DXF text and compares the group code and value
 * pairs that come out. A test fills a document, turns it into a string with DxfOf, cuts out
 * records with DxfRecords and picks single values with Group. DxfRecords closes a record with the
 * pair 0 and --, which the counts here include and EachRecord uses for splitting. Many values are
 * compared as text, so digits, padding and signs matter. The later tests look names up without
 * regard to case, to show that clashing names still lead to the right record.
 */
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "drawing/text/TextEntity.h"
#include "drawing/text/TextStyle.h"
#include "persistence/DxfSkeleton.h"
#include "support/PersistenceFixtures.h"
#include "support/SampleDrawing.h"

#include <gtest/gtest.h>
#include <ostream>

#include <cctype>
#include <clocale>
#include <cmath>
#include <set>

using namespace kvxtest;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The pairs of one header variable.
Pairs HeaderVariable(const std::string& dxf, const std::string& name) {
    // Collects the pairs after the matching group 9 up to the next group 9, which starts another
    // variable, or group 0, which ends the section. A name that is not in the header gives an
    // empty list, so a comparison with expected pairs then fails.
    Pairs all = DxfPairs(dxf), out;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].first == "9" && all[i].second == name) {
            for (size_t k = i + 1; k < all.size() && all[k].first != "9" && all[k].first != "0";
                 ++k)
                out.push_back(all[k]);
            break;
        }
    }
    return out;
}

// Appends the entity, exports the whole drawing and stores the ENTITIES records of the given kind
// in record, separator included. An entity written as another kind leaves record empty. Callers do
// not delete the entity afterwards, and some still read a segment of it after this call. The full
// text is returned for checks on other sections.
std::string OnlyEntity(CKorvexCADDoc& doc, CEntity* e, Pairs* record, const std::string& kind) {
    doc.AppendEntity(e);
    const std::string dxf = DxfOf(doc);
    *record = DxfRecords(dxf, kind, "ENTITIES");
    return dxf;
}

// Handles are written in hexadecimal without a prefix, so "702" becomes 0x702, or 1794. Text that
// does not start with a number makes std::stoi throw, which fails the test.
int Hex(const std::string& s) {
    return std::stoi(s, nullptr, 16);
}

TEST(DxfDrawingExportTest, NewDrawing) {
    auto doc = NewDrawing();
    const std::string dxf = DxfOf(*doc);
    // The first 32 characters run from the section start up to the group code 1 that announces the
    // version value; the value itself is not compared.
    EXPECT_EQ(dxf.substr(0, 32), "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n");
    EXPECT_EQ(dxf.substr(dxf.size() - 6), "0\nEOF\n");
    EXPECT_EQ(HeaderVariable(dxf, "$EXTMIN"),
              (Pairs{{"10", "0.000000"}, {"20", "0.000000"}, {"30", "0.0"}}));
    // The limits have two coordinates, while $EXTMIN above has a third one written as 0.0 and not
    // with six decimals.
    EXPECT_EQ(HeaderVariable(dxf, "$LIMMAX"), (Pairs{{"10", "210.000000"}, {"20", "297.000000"}}));
    EXPECT_EQ(HeaderVariable(dxf, "$CLAYER"), (Pairs{{"8", "0"}}));
    // The first free handle: two records took 700 and 701.
    EXPECT_EQ(HeaderVariable(dxf, "$HANDSEED"), (Pairs{{"5", "702"}}));

    const Pairs ltypes = DxfRecords(dxf, "LTYPE", "TABLES");
    EXPECT_EQ(CountCode(ltypes, "0"), 3 * 2); // three records and their separators
    EXPECT_EQ(Group(ltypes, "2", 0), "BYBLOCK");
    EXPECT_EQ(Group(ltypes, "2", 2), "CONTINUOUS");
    EXPECT_EQ(Group(ltypes, "3", 2), "Solid line");
    // The LTYPE table: its count is the table's entries (3) plus 3.
    Pairs all = DxfPairs(dxf);
    // The bound of i + 4 keeps the access to all[i + 3] inside the list. The count is expected in
    // the third pair after the table's name.
    for (size_t i = 0; i + 4 < all.size(); ++i) {
        if (all[i] == std::pair<std::string, std::string>("2", "LTYPE")) {
            EXPECT_EQ(all[i + 3], (std::pair<std::string, std::string>("70", "6")));
        }
    }

    const Pairs layers = DxfRecords(dxf, "LAYER", "TABLES");
    // Comparing the whole list fixes the order of the groups too. Groups 70 and 62 are padded to
    // six characters, and the last pair is the separator added by DxfRecords.
    EXPECT_EQ(layers, (Pairs{{"0", "LAYER"},
                             {"5", "700"},
                             {"100", "AcDbSymbolTableRecord"},
                             {"100", "AcDbLayerTableRecord"},
                             {"2", "0"},
                             {"70", "     0"},
                             {"62", "     7"},
                             {"6", "CONTINUOUS"},
                             {"370", "-3"},
                             {"0", "--"}}));
    const Pairs styles = DxfRecords(dxf, "STYLE", "TABLES");
    EXPECT_EQ(Group(styles, "5"), "701");
    EXPECT_EQ(Group(styles, "2"), "STANDARD");
    EXPECT_EQ(Group(styles, "3"), "TXT.shx");
    EXPECT_EQ(Group(styles, "40"), "0.000000");
    // Two records of five pairs each, plus a separator for each one.
    EXPECT_TRUE(DxfRecords(dxf, "BLOCK_RECORD", "TABLES").size() == 2 * 6);
    EXPECT_EQ(DxfRecords(dxf, "BLOCK", "BLOCKS").size(), 2u * 13 + 1); // the two fixed blocks
    // A drawing without entities still gets its ENTITIES section, with the end marker directly
    // after the section name.
    EXPECT_NE(dxf.find("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n"), std::string::npos);
}

TEST(DxfDrawingExportTest, SkeletonClassesAndTables) {
    auto doc = NewDrawing();
    const std::string dxf = DxfOf(*doc);
    const Pairs classes = DxfRecords(dxf, "CLASS", "CLASSES");
    EXPECT_EQ(CountCode(classes, "1"), 24);
    // The third argument of Group counts from zero among the pairs with that code, so 20 asks for
    // the 21st group 3 and 23 for the 24th.
    EXPECT_EQ(Group(classes, "3", 0), "\"AutoCAD\"");
    EXPECT_EQ(Group(classes, "3", 20), "WipeOut|AutoCAD Express Tool|korvexCAD");
    EXPECT_EQ(Group(classes, "3", 23), "ATEXT|AutoCAD Express Tool|korvexCAD");
    std::vector<std::string> order;
    // Keeps the group 2 values that are table names and folds direct repeats into one. A table
    // that turned up again after another one would be listed twice and fail the comparison, so
    // this checks both the order and that no table is split.
    for (const auto& p : DxfPairs(dxf))
        if (p.first == "2" && (order.empty() || order.back() != p.second) &&
            std::set<std::string>{"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID",
                                  "DIMSTYLE", "BLOCK_RECORD"}
                .count(p.second))
            order.push_back(p.second);
    EXPECT_EQ(order, (std::vector<std::string>{"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS",
                                               "APPID", "DIMSTYLE", "BLOCK_RECORD"}));
}

TEST(DxfDrawingExportTest, VportCentreAndAspect) {
    auto doc = NewDrawing();
    // The view is given by its lower corner and size, but VPORT holds a centre, a height and an
    // aspect ratio. Here the centre is 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45, the height is 50
    // and the aspect is 100 / 50 = 2.
    doc->m_settings.viewOrigin = CPoint2D(10, 20);
    doc->m_settings.viewSize = CPoint2D(100, 50);
    const Pairs vport = DxfRecords(DxfOf(*doc), "VPORT", "TABLES");
    EXPECT_EQ(Group(vport, "12"), "60.000000");
    EXPECT_EQ(Group(vport, "22"), "45.000000");
    EXPECT_EQ(Group(vport, "40"), "50.000000");
    EXPECT_EQ(Group(vport, "41"), "2.000000");
    EXPECT_EQ(Group(vport, "75"), "1"); // snap on in a new drawing
    EXPECT_EQ(Group(vport, "76"), "0");
}

TEST(DxfDrawingExportTest, LayerNameWithSpaceEverywhere) {
    auto doc = NewDrawing();
    auto* layer = new CLayer("my layer", 0, LinetypeContinuous(), 2, 0.5);
    doc->m_layers.SetAt(layer->name, layer);
    // The line takes its layer from the settings when it is constructed, so the current layer has
    // to be set before the line is made.
    doc->m_settings.currentLayer = layer;
    Pairs line;
    const std::string dxf = OnlyEntity(
        *doc, new CLineEntity(doc->m_settings, CPoint2D(0, 0), CPoint2D(1, 1)), &line, "LINE");
    // Header, entity and table must agree on the converted name. If one of them kept the space,
    // the reference would point at a layer that the table does not define.
    EXPECT_EQ(HeaderVariable(dxf, "$CLAYER"), (Pairs{{"8", "my_layer"}}));
    EXPECT_EQ(Group(line, "8"), "my_layer");
    std::set<std::string> names;
    const Pairs layers = DxfRecords(dxf, "LAYER", "TABLES");
    for (const auto& p : layers)
        if (p.first == "2")
            names.insert(p.second);
    EXPECT_EQ(names, (std::set<std::string>{"0", "my_layer"}));
}

// One combination of colour and lineweight with the text expected for groups 62 and 370. The
// expected strings include the padding, because they are compared character by character.
struct PropertyCase {
    const char* name;
    // -1 leaves group 62 out and -2 is written as 0; the other values used here are written as
    // they are, padded to six characters.
    std::int16_t color;
    // Positive values are written in hundredths, so 0.25 becomes 25. -1.0 leaves group 370 out,
    // while -2.0 and -3.0 are written as -2 and -3 without scaling.
    double lineweight;
    std::string group62; // "<none>" when absent
    std::string group370;
};
// Test labels show the case's name rather than its bytes.
void PrintTo(const PropertyCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state of its own; a run builds a fresh drawing, so the cases cannot influence each
// other.
class EntityPropertiesTest : public testing::TestWithParam<PropertyCase> {};

TEST_P(EntityPropertiesTest, ColourAndLineweightGroups) {
    auto doc = NewDrawing();
    auto* line = new CLineEntity(doc->m_settings, CPoint2D(0, 0), CPoint2D(1, 1));
    // Overrides what the constructor took from the drawing's settings, so the record depends on
    // the case alone.
    line->SetColor(GetParam().color);
    line->lineweight = GetParam().lineweight;
    Pairs record;
    OnlyEntity(*doc, line, &record, "LINE");
    EXPECT_EQ(Group(record, "62"), GetParam().group62);
    EXPECT_EQ(Group(record, "370"), GetParam().group370);
}

// The 0.29 case guards the conversion to hundredths: 0.29 * 100 is 28.999999999999996 in a double,
// so plain truncation would write 28.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntityPropertiesTest,
    testing::Values(PropertyCase{"ByLayerBoth", -1, -1.0, "<none>", "<none>"},
                    PropertyCase{"ByBlockColourIsZero", -2, -2.0, "     0", "-2"},
                    PropertyCase{"ColourSeven", 7, -3.0, "     7", "-3"},
                    PropertyCase{"QuarterMillimetre", 255, 0.25, "   255", "25"},
                    PropertyCase{"TwentyNineHundredths", 1, 0.29, "     1", "29"}),
    [](const testing::TestParamInfo<PropertyCase>& info) { return std::string(info.param.name); });

TEST(DxfDrawingExportTest, LineRecordInFull) {
    auto doc = NewDrawing();
    Pairs record;
    OnlyEntity(*doc, new CLineEntity(doc->m_settings, CPoint2D(1.5, -2), CPoint2D(10, 0.25)),
               &record, "LINE");
    // The complete list also proves what is absent: with the settings of a new drawing there is no
    // group 62 or 370, yet group 6 is written as BYLAYER. The handle is 702 because the layer and
    // the text style took 700 and 701.
    EXPECT_EQ(record, (Pairs{{"0", "LINE"},
                             {"5", "702"},
                             {"100", "AcDbEntity"},
                             {"8", "0"},
                             {"6", "BYLAYER"},
                             {"100", "AcDbLine"},
                             {"10", "1.500000"},
                             {"20", "-2.000000"},
                             {"30", "0.0"},
                             {"11", "10.000000"},
                             {"21", "0.250000"},
                             {"31", "0.0"},
                             {"0", "--"}}));
}

TEST(DxfDrawingExportTest, CircleOrEllipseByRatio) {
    auto doc = NewDrawing();
    // Without a ratio the entity is round and becomes a CIRCLE with its radius in group 40. The
    // second one has ratio 0.5 and becomes an ELLIPSE, where group 40 holds the ratio instead.
    doc->AppendEntity(new CEllipseEntity(doc->m_settings, CPoint2D(1, 2), 3));
    doc->AppendEntity(
        new CEllipseEntity(doc->m_settings, CPoint2D(1, 2), 4, 0.5, 1.5707963267948966));
    const std::string dxf = DxfOf(*doc);
    const Pairs circle = DxfRecords(dxf, "CIRCLE", "ENTITIES");
    EXPECT_EQ(Group(circle, "40"), "3.000000");
    EXPECT_EQ(Group(circle, "100", 1), "AcDbCircle");
    const Pairs ellipse = DxfRecords(dxf, "ELLIPSE", "ENTITIES");
    // Groups 11 and 21 give the end of the major axis relative to the centre. A radius of 4 turned
    // by a quarter turn gives (4 cos 90, 4 sin 90) = (0, 4), so the centre (1, 2) is not added.
    EXPECT_EQ(Group(ellipse, "11"), "0.000000");
    EXPECT_EQ(Group(ellipse, "21"), "4.000000");
    EXPECT_EQ(Group(ellipse, "40"), "0.500000");
    // A full ellipse runs from parameter 0 to two pi. Both ends have their own digits here, 0.0
    // and fifteen decimals, unlike the six decimals of the values around them.
    EXPECT_EQ(Group(ellipse, "41"), "0.0");
    EXPECT_EQ(Group(ellipse, "42"), "6.283185307179586");
}

TEST(DxfDrawingExportTest, ArcAnglesInDegrees) {
    auto doc = NewDrawing();
    Pairs arc;
    // The entity holds its angles in radians and the ARC record needs degrees: 1.5707963267948966
    // becomes 90.000000.
    OnlyEntity(*doc, new CArcEntity(doc->m_settings, CPoint2D(0, 0), 5, 0, 1.5707963267948966),
               &arc, "ARC");
    EXPECT_EQ(Group(arc, "50"), "0.000000");
    EXPECT_EQ(Group(arc, "51"), "90.000000");
    EXPECT_EQ(Group(arc, "100", 2), "AcDbArc");
}

TEST(DxfDrawingExportTest, RotatedCircularArcCarriesTheDrawnAngles) {
    auto doc = NewDrawing();
    auto* arc = new CArcEntity(doc->m_settings, CPoint2D(0, 0), 5, 0, 1.5707963267948966);
    arc->Rotate(CRotation2D(CPoint2D(0, 0), 1.5707963267948966));
    // The expected start comes from the turned entity itself, so the test does not depend on
    // whether a rotation is stored in the angles or beside them. An export that ignored the
    // rotation would give the start point from before the turn.
    const CPoint2D start = arc->StartPoint();
    Pairs record;
    OnlyEntity(*doc, arc, &record, "ARC");
    const double startDeg = std::stod(Group(record, "50"));
    const double rad = startDeg / 180 * 3.141592653589793;
    // The tolerance covers the six decimals of the angle: an error of 0.0000005 degrees moves a
    // point at radius 5 by less than 0.0000001.
    EXPECT_NEAR(5 * std::cos(rad), start.x, 1e-5);
    EXPECT_NEAR(5 * std::sin(rad), start.y, 1e-5);
    EXPECT_NEAR(std::stod(Group(record, "51")) - startDeg, 90.0, 1e-5);
}

TEST(DxfDrawingExportTest, EllipticalArcAlwaysEllipseWithItsParameters) {
    auto doc = NewDrawing();
    auto* arc = new CArcEntity(doc->m_settings, CPoint2D(0, 0), 5, 0.5, 0.0, 0.25, 2.0);
    Pairs record;
    OnlyEntity(*doc, arc, &record, "ELLIPSE");
    // The ends of an elliptical arc are parameters in radians and are written unchanged, unlike
    // groups 50 and 51 of a circular arc, which are in degrees.
    EXPECT_EQ(Group(record, "41"), "0.250000");
    EXPECT_EQ(Group(record, "42"), "2.000000");
    EXPECT_EQ(Group(record, "40"), "0.500000");
}

TEST(DxfDrawingExportTest, SolidThirdAndFourthCornersExchanged) {
    auto doc = NewDrawing();
    // The corners run around the square, while a DXF SOLID lists its last two corners crosswise.
    // Groups 12 and 22 therefore hold p[3] = (0, 1), and groups 13 and 23 hold p[2] = (1, 1).
    // Without the exchange a reader would draw a bow tie.
    const CPoint2D p[4] = {CPoint2D(0, 0), CPoint2D(1, 0), CPoint2D(1, 1), CPoint2D(0, 1)};
    Pairs record;
    OnlyEntity(*doc, new CSolidEntity(doc->m_settings, p), &record, "SOLID");
    EXPECT_EQ(Group(record, "12"), "0.000000");
    EXPECT_EQ(Group(record, "22"), "1.000000");
    EXPECT_EQ(Group(record, "13"), "1.000000");
    EXPECT_EQ(Group(record, "23"), "1.000000");
}

TEST(DxfDrawingExportTest, TextRecord) {
    auto doc = NewDrawing();
    auto* text = new CTextEntity(CPoint2D(3, 4), 2.5, 1.5707963267948966, 0.8, 0.0,
                                 CString(u"a b\u0416\nc"), doc->m_settings);
    Pairs record;
    OnlyEntity(*doc, text, &record, "TEXT");
    // The space stays because this is text and not a layer name. The Cyrillic letter is escaped by
    // its code, and the line feed becomes a space, since a raw one would end the value and shift
    // the pairs that follow.
    EXPECT_EQ(Group(record, "1"), "a b\\U+0416 c");
    EXPECT_EQ(Group(record, "40"), "2.500000");
    EXPECT_EQ(Group(record, "41"), "0.800000");
    EXPECT_EQ(Group(record, "50"), "90.000000");
    EXPECT_EQ(Group(record, "7"), "STANDARD");
    EXPECT_EQ(Group(record, "71"), "0");
}

// The definition "0.5,-0.25" has two elements, so group 73 is 2. Group 40 is the pattern length
// with signs dropped, 0.5 + 0.25 = 0.75, while the 49 groups keep the sign that marks a gap. The
// record is found by skipping 33 pairs, so a group added to a fixed linetype moves that start.
TEST(DxfDrawingExportTest, LinetypeDashData) {
    auto doc = NewDrawing();
    auto* lt = new CLinetype("MY DASH", "Dash dot", "0.5,-0.25");
    doc->m_linetypes.SetAt(lt->name, lt);
    const Pairs record = DxfRecords(DxfOf(*doc), "LTYPE", "TABLES");
    // After the three fixed records.
    Pairs mine(record.begin() + 3 * 11, record.end()); // ten groups and a separator each
    // Unlike a layer name, this name keeps its space.
    EXPECT_EQ(Group(mine, "2"), "MY DASH");
    EXPECT_EQ(Group(mine, "3"), "Dash dot");
    EXPECT_EQ(Group(mine, "73"), "2");
    EXPECT_EQ(Group(mine, "40"), "0.750000");
    EXPECT_EQ(Group(mine, "49", 0), "0.500000");
    EXPECT_EQ(Group(mine, "49", 1), "-0.250000");
    EXPECT_EQ(Group(mine, "74", 1), "     0");
}

TEST(DxfDrawingExportTest, OpenPolylineStraightThenArc) {
    auto doc = NewDrawing();
    Pairs record;
    OnlyEntity(*doc, SamplePolyline(doc->m_settings), &record, "LWPOLYLINE");
    // An open path has one vertex more than it has segments, because the end of the last segment
    // needs a vertex of its own.
    EXPECT_EQ(Group(record, "90"), "3");
    EXPECT_EQ(Group(record, "70"), "0");
    EXPECT_EQ(CountCode(record, "10"), 3);
    EXPECT_EQ(Group(record, "10", 0), "10.000000");
    EXPECT_EQ(Group(record, "10", 1), "60.000000");
    EXPECT_EQ(Group(record, "40", 0), "1.000000");
    EXPECT_EQ(Group(record, "41", 0), "2.000000");
    // A half turn to the left: bulge tan(pi / 4) = 1.
    EXPECT_EQ(Group(record, "42", 0), "1.000000");
    // This bulge belongs to the end vertex, where no segment starts; it is written as 0.0 and not
    // with six decimals.
    EXPECT_EQ(Group(record, "42", 1), "0.0");
    EXPECT_EQ(Group(record, "10", 2), "60.000000");
    EXPECT_EQ(Group(record, "20", 2), "190.000000");
}

TEST(DxfDrawingExportTest, ClosedPolylineHasOneVertexPerSegment) {
    auto doc = NewDrawing();
    Pairs record;
    OnlyEntity(*doc, SamplePolyline(doc->m_settings, true), &record, "LWPOLYLINE");
    // The last segment ends where the first one starts, so no end vertex is written: two segments
    // give two vertices. Group 70 is 1 to mark the path as closed.
    EXPECT_EQ(Group(record, "90"), "2");
    EXPECT_EQ(Group(record, "70"), "1");
    EXPECT_EQ(CountCode(record, "10"), 2);
}

TEST(DxfDrawingExportTest, ClockwiseArcExchangesEndsWidthsAndBulge) {
    // A straight piece to (10, 0), then an arc drawn clockwise from there: it is
    // stored counter-clockwise, so its start is the far end.
    auto doc = NewDrawing();
    const CDrawingSettings& s = doc->m_settings;
    auto* pl = new CPolylineEntity(s);
    pl->AppendSegment(new CPolylineSegment(s, CPoint2D(0, 0), CPoint2D(10, 0)));
    auto* arc = new CPolylineArcSegment(s, CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(10, -10), 1.0,
                                        3.0, CArcEntity::kTangentContinuation);
    // The constructor reports through valid whether the points gave an arc. Nothing below would
    // mean anything without one, so the test stops here.
    ASSERT_TRUE(arc->valid);
    // The arc continues the straight piece to the right and comes back to (10, -10), a half circle
    // about (10, -5). Its ends lie at y = 0 and y = -10, so -5 tells which of them is the stored
    // start.
    const bool reversed = arc->StartPoint().y < -5; // counter-clockwise storage
    pl->AppendSegment(arc);
    Pairs record;
    OnlyEntity(*doc, pl, &record, "LWPOLYLINE");
    ASSERT_EQ(CountCode(record, "10"), 3);
    EXPECT_EQ(Group(record, "10", 1), "10.000000");
    EXPECT_EQ(Group(record, "20", 1), "0.000000");
    // A straight segment writes no group 42, so index 0 is the arc's bulge although the arc starts
    // at the second vertex. Groups 40 and 41 are written for the straight piece too, which is why
    // the arc's widths below have index 1.
    EXPECT_LT(std::stod(Group(record, "42", 0)), 0); // clockwise along the path
    // The width at the path's start of the arc is the one at (10, 0).
    const double atJoin = reversed ? arc->endWidth : arc->startWidth;
    const double atFar = reversed ? arc->startWidth : arc->endWidth;
    // The widths 1 and 3 survive the six decimals unchanged, so an exact comparison works. They
    // differ so that an exchange left out would show.
    EXPECT_EQ(std::stod(Group(record, "40", 1)), atJoin);
    EXPECT_EQ(std::stod(Group(record, "41", 1)), atFar);
}

TEST(DxfDrawingExportTest, FirstArcRunsTowardsTheSecondSegment) {
    auto doc = NewDrawing();
    const CDrawingSettings& s = doc->m_settings;
    auto* pl = new CPolylineEntity(s);
    // A quarter circle about the origin from (0, 5) to (5, 0) drawn clockwise,
    // then a straight piece onwards from (5, 0).
    auto* arc = new CPolylineArcSegment(s, CPoint2D(0, 0), CPoint2D(5, 0), CPoint2D(0, 5), 0.5, 0.5,
                                        CArcEntity::kCentreStartEnd);
    // The arc is built from (5, 0) to (0, 5), against the direction of the path. As the first
    // segment it has no predecessor to join, so its direction has to follow from the segment after
    // it, which starts at (5, 0).
    ASSERT_TRUE(arc->valid);
    pl->AppendSegment(arc);
    pl->AppendSegment(new CPolylineSegment(s, CPoint2D(5, 0), CPoint2D(5, -10)));
    Pairs record;
    OnlyEntity(*doc, pl, &record, "LWPOLYLINE");
    ASSERT_EQ(CountCode(record, "10"), 3);
    // Whatever way it is stored, the path goes (0, 5) -> (5, 0) -> (5, -10).
    EXPECT_NEAR(std::stod(Group(record, "10", 0)), 0, 1e-9);
    // Reading the numbers back accepts a value written as -0.000000, which a comparison with the
    // text 0.000000 would reject.
    EXPECT_NEAR(std::stod(Group(record, "20", 0)), 5, 1e-9);
    EXPECT_NEAR(std::stod(Group(record, "10", 1)), 5, 1e-9);
    EXPECT_NEAR(std::stod(Group(record, "20", 1)), 0, 1e-9);
    // Travelled clockwise, the quarter circle has the bulge -tan(pi / 8), about -0.414. A positive
    // sign would bend the arc to the other side.
    EXPECT_LT(std::stod(Group(record, "42", 0)), 0);
}

TEST(DxfDrawingExportTest, EmptyPolylineWritesNothingAndTakesNoHandle) {
    auto doc = NewDrawing();
    doc->AppendEntity(new CPolylineEntity(doc->m_settings));
    doc->AppendEntity(new CLineEntity(doc->m_settings, CPoint2D(), CPoint2D(1, 1)));
    const std::string dxf = DxfOf(*doc);
    EXPECT_TRUE(DxfRecords(dxf, "LWPOLYLINE", "ENTITIES").empty());
    // The polyline was appended first; had it used up a handle, the line would have 703.
    EXPECT_EQ(Group(DxfRecords(dxf, "LINE", "ENTITIES"), "5"), "702");
}

TEST(DxfDrawingExportTest, BlocksAllWrittenWithHandlesInFileOrder) {
    auto doc = SampleDrawing();
    const std::string dxf = DxfOf(*doc);
    const Pairs records = DxfRecords(dxf, "BLOCK_RECORD", "TABLES");
    std::set<std::string> names;
    for (const auto& p : records)
        if (p.first == "2")
            names.insert(p.second);
    // The set compares exact spelling, and the table has Door while the INSERT below has DOOR. The
    // two match only for a reader that ignores case.
    EXPECT_EQ(names, (std::set<std::string>{"*MODEL_SPACE", "*PAPER_SPACE", "Door", "UNUSED"}));
    const Pairs blocks = DxfRecords(dxf, "BLOCK", "BLOCKS");
    EXPECT_EQ(Group(blocks, "10"), "0.0");
    const Pairs insert = DxfRecords(dxf, "INSERT", "ENTITIES");
    EXPECT_EQ(Group(insert, "2"), "DOOR");
    EXPECT_EQ(Group(insert, "41"), "2.000000");
    EXPECT_EQ(Group(insert, "42"), "1.500000");
}

TEST(DxfDrawingExportTest, HandseedAboveEveryHandle) {
    auto doc = SampleDrawing();
    const std::string dxf = DxfOf(*doc);
    const int seed = Hex(HeaderVariable(dxf, "$HANDSEED").at(0).second);
    std::set<int> seen;
    const Pairs all = DxfPairs(dxf);
    // A handle is a group 5 directly after the group 0 that opens a record. This condition leaves
    // out the seed itself, which follows a group 9.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].first == "5" && i > 0 && all[i - 1].first == "0") {
            const int h = Hex(all[i].second);
            EXPECT_TRUE(seen.insert(h).second) << "duplicate handle " << all[i].second;
            EXPECT_LT(h, seed);
        }
    // Being above the handles is not enough: the seed must be exactly the next free one. It stands
    // in the header, ahead of the records, so it has to be known before they are written.
    EXPECT_EQ(*seen.rbegin() + 1, seed);
}

TEST(DxfDrawingExportTest, SameDigitsUnderACommaLocale) {
    auto doc = SampleDrawing();
    const std::string expected = DxfOf(*doc);
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because a later setlocale call may overwrite the string that the pointer
    // refers to. A failed setlocale changes nothing, so the skip below needs no restoring.
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    const std::string got = DxfOf(*doc);
    // Restored before the check, so that the comma locale does not reach the tests that run
    // afterwards.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(got, expected);
}

// No reader takes "nan" or "inf": an entity holding such a value is left out
// and counted, in the drawing and in block definitions; a setting becomes 0.
TEST(DxfDrawingExportTest, ValuesThatAreNotNumbersAreLeftOut) {
    auto doc = NewDrawing();
    doc->AppendEntity(new CLineEntity(doc->m_settings, CPoint2D(0, 0), CPoint2D(5, 5)));
    doc->AppendEntity(new CLineEntity(doc->m_settings, CPoint2D(0, std::nan("")), CPoint2D(5, 5)));
    // An infinite radius would make this a CIRCLE, so the absence of CIRCLE records below shows
    // that it was dropped.
    doc->AppendEntity(new CEllipseEntity(doc->m_settings, CPoint2D(1, 1), HUGE_VAL));
    CEntityList strokes;
    strokes.AddTail(new CLineEntity(doc->m_settings, CPoint2D(0, 0), CPoint2D(-HUGE_VAL, 1)));
    strokes.AddTail(new CLineEntity(doc->m_settings, CPoint2D(0, 0), CPoint2D(1, 1)));
    doc->m_blocks.CreateBlock(u"B", strokes, CPoint2D(), CPoint2D());
    // The bad setting does not add to the count. The three left out are the line with nan, the
    // infinite circle and the first stroke of the block.
    doc->ChangeSettings([](CDrawingSettings& s) { s.snapSpacing = std::nan(""); });
    Bytes out;
    int leftOut = 0;
    {
        // The archive is gone before out is read, so the string holds everything the export wrote.
        CArchive ar(out, CArchive::store);
        leftOut = ExportDxf(ar, *doc);
    }
    const std::string dxf(out.begin(), out.end());
    EXPECT_EQ(leftOut, 3);
    // The search covers the whole file, so any lower-case name or fixed text containing these
    // letters would also fail the test.
    EXPECT_EQ(dxf.find("nan"), std::string::npos);
    EXPECT_EQ(dxf.find("inf"), std::string::npos);
    EXPECT_EQ(DxfRecords(dxf, "LINE", "ENTITIES").empty(), false);
    EXPECT_TRUE(DxfRecords(dxf, "CIRCLE", "ENTITIES").empty());
    // A bad stroke does not take its block along: the good second stroke is still written.
    EXPECT_FALSE(DxfRecords(dxf, "LINE", "BLOCKS").empty());
}

TEST(DxfDrawingExportTest, NothingWhenLoading) {
    auto doc = NewDrawing();
    const Bytes none;
    // An archive built from a buffer alone reads instead of storing. The export has to return
    // without throwing, and the empty buffer leaves nothing to read.
    CArchive ar(none);
    ExportDxf(ar, *doc);
    EXPECT_EQ(ar.Remaining(), 0u);
}

} // namespace

namespace {

// Each record of a table or section as its own list of pairs.
std::vector<Pairs> EachRecord(const std::string& dxf, const std::string& kind,
                              const std::string& section) {
    // Starts with one empty list and opens another after each separator. Two records thus give two
    // filled lists and an empty one.
    std::vector<Pairs> out(1);
    for (const auto& p : DxfRecords(dxf, kind, section)) {
        if (p == std::pair<std::string, std::string>("0", "--"))
            out.emplace_back();
        else
            out.back().push_back(p);
    }
    // Drops the empty list opened by the last separator. With no records this removes the initial
    // list, so the result is empty. It relies on the input ending in a separator; otherwise a real
    // record would be lost.
    out.pop_back();
    return out;
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The group 2 names of a table's records, and that a reader, comparing them
// without regard to case, still sees each as its own record.
std::vector<std::string> DistinctNames(const std::string& dxf, const std::string& table) {
    std::vector<std::string> names;
    std::set<std::string> folded;
    // The names come back in table order with their own spelling; only the duplicate check uses
    // the folded form. A duplicate is reported here and the loop goes on, so a caller may ignore
    // the result and use the check alone.
    for (const Pairs& record : EachRecord(dxf, table, "TABLES")) {
        names.push_back(Group(record, "2"));
        EXPECT_TRUE(folded.insert(Upper(names.back())).second) << names.back();
    }
    return names;
}

// The record a case-blind reader finds under a name.
Pairs RecordNamed(const std::string& dxf, const std::string& table, const std::string& name) {
    // The first match wins. With no match the list is empty, and Group then finds no value in it,
    // so the caller's comparison fails.
    for (const Pairs& record : EachRecord(dxf, table, "TABLES"))
        if (Upper(Group(record, "2")) == Upper(name))
            return record;
    return {};
}

// A set of layer names that may clash once written, with the names the LAYER table should then
// hold.
struct ClashCase {
    const char* name;
    std::vector<const char*> layers; // all on colours 1, 2, 3 ...
    // Includes layer 0, which a new drawing already has.
    std::set<std::string> written;
};
void PrintTo(const ClashCase& c, std::ostream* os) {
    *os << c.name;
}

} // namespace

class LayerNameClashTest : public testing::TestWithParam<ClashCase> {};

// Each layer's line must reach its own layer's colour through the name it
// carries, whichever of the clashing names the table writes first.
TEST_P(LayerNameClashTest, EveryEntityKeepsItsOwnLayer) {
    auto doc = NewDrawing();
    std::vector<CLayer*> layers;
    std::int16_t colour = 1;
    for (const char* name : GetParam().layers) {
        // The different colours identify the layers in the output, where their names may have been
        // changed.
        layers.push_back(new CLayer(name, 0, LinetypeContinuous(), colour++, -3.0));
        // The document keeps names that differ only in case as separate entries, so the clash
        // arises on export.
        doc->m_layers.SetAt(layers.back()->name, layers.back());
    }
    for (CLayer* layer : layers) {
        // A new line belongs to the layer that is current at its construction, so line i ends up
        // on layer i. After the loop the last layer stays current, which the header check relies
        // on.
        doc->m_settings.currentLayer = layer;
        doc->AppendEntity(new CLineEntity(doc->m_settings, CPoint2D(0, 0), CPoint2D(1, 1)));
    }
    const std::string dxf = DxfOf(*doc);

    const std::vector<std::string> names = DistinctNames(dxf, "LAYER");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), GetParam().written);
    const std::vector<Pairs> lines = EachRecord(dxf, "LINE", "ENTITIES");
    // The loop below uses one index for both lists, so a missing line has to stop the test.
    ASSERT_EQ(lines.size(), layers.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Pairs layer = RecordNamed(dxf, "LAYER", Group(lines[i], "8"));
        // Five spaces plus the index make six characters only for a single digit, so a case can
        // have at most nine layers.
        EXPECT_EQ(Group(layer, "62"), "     " + std::to_string(layers[i]->colorIndex))
            << layers[i]->name.ToUtf8();
    }
    // The current layer, the last one, by the name its record has.
    EXPECT_EQ(HeaderVariable(dxf, "$CLAYER").at(0).second, Group(lines.back(), "8"));
}

// In SuffixAlreadyTaken, WALLS keeps its name and Walls needs another; Walls_2 equals walls_2 for
// a case-blind reader, so the number goes on to Walls_3. The case with a space shows that names
// are compared after conversion: "my layer" clashes only as my_layer.
INSTANTIATE_TEST_SUITE_P(
    DxfDrawingExportTest, LayerNameClashTest,
    // The two names share a bucket, so the one entered later is written first.
    testing::Values(ClashCase{"CaseOnly", {"WALLS", "Walls"}, {"0", "Walls", "WALLS_2"}},
                    ClashCase{"CaseOnlyTheOtherWay", {"Walls", "WALLS"}, {"0", "WALLS", "Walls_2"}},
                    ClashCase{"SuffixAlreadyTaken",
                              {"Walls", "WALLS", "walls_2"},
                              {"0", "WALLS", "walls_2", "Walls_3"}},
                    ClashCase{"SpaceWrittenAsUnderscore",
                              {"my layer", "MY_LAYER"},
                              {"0", "MY_LAYER", "my_layer_2"}},
                    ClashCase{"NoClash", {"Walls", "Doors"}, {"0", "Walls", "Doors"}}),
    [](const testing::TestParamInfo<ClashCase>& info) { return info.param.name; });

TEST(DxfDrawingExportTest, LinetypeClashingWithAFixedOneIsRenamedWhereLayersUseIt) {
    auto doc = NewDrawing();
    auto* lt = new CLinetype("Continuous", "Dashed", "0.5,-0.25");
    doc->m_linetypes.SetAt(lt->name, lt);
    // Layer and line both use the clashing linetype, one through the constructor and the other
    // through the current settings, so both kinds of reference are covered.
    auto* layer = new CLayer("Hidden", 0, lt, 1, -3.0);
    doc->m_layers.SetAt(layer->name, layer);
    doc->m_settings.currentLayer = layer;
    doc->m_settings.currentLinetype = lt;
    doc->AppendEntity(new CLineEntity(doc->m_settings, CPoint2D(0, 0), CPoint2D(1, 1)));
    const std::string dxf = DxfOf(*doc);

    const std::vector<std::string> names = DistinctNames(dxf, "LTYPE");
    // The fixed linetypes come first and keep their names, so the drawing's own one gets the
    // suffix. Without it, a case-blind reader could draw the dashed line as a solid one.
    EXPECT_EQ(names,
              (std::vector<std::string>{"BYBLOCK", "BYLAYER", "CONTINUOUS", "Continuous_2"}));
    EXPECT_EQ(Group(RecordNamed(dxf, "LAYER", "Hidden"), "6"), "Continuous_2");
    EXPECT_EQ(Group(EachRecord(dxf, "LINE", "ENTITIES").at(0), "6"), "Continuous_2");
}

TEST(DxfDrawingExportTest, TextStyleNamesThatDifferInCaseStayApart) {
    auto doc = NewDrawing();
    // The height 7.0 tells this style from the built-in STANDARD, whose group 40 is 0.000000.
    auto* style = new CTextStyle("Standard", "romans", 7.0, 1.0, 0.0, false, false);
    doc->m_textStyles.SetAt(style->name, style);
    doc->m_settings.currentTextStyle = style;
    doc->AppendEntity(
        new CTextEntity(CPoint2D(0, 0), 1.0, 0.0, 1.0, 0.0, CString(u"x"), doc->m_settings));
    const std::string dxf = DxfOf(*doc);

    // Called only for its check that the names differ without regard to case.
    DistinctNames(dxf, "STYLE");
    const Pairs text = EachRecord(dxf, "TEXT", "ENTITIES").at(0);
    // Follows the text's style name into the table as a reader would. Landing on the built-in
    // style would give 0.000000.
    EXPECT_EQ(Group(RecordNamed(dxf, "STYLE", Group(text, "7")), "40"), "7.000000");
}
