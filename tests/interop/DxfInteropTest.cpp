// Every kind of drawing the DXF tests write, read back by ezdxf.
#include "drawing/dimension/DimensionBuilder.h"
#include "drawing/dimension/DimensionEntities.h"
#include "drawing/model/HatchBuilder.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/tables/AnonymousBlockName.h"
#include "interop/ShellRun.h"
#include "persistence/ClipboardDrawing.h"
#include "unit/persistence/support/ClipboardSource.h"
#include "unit/persistence/support/PersistenceFixtures.h"
#include "unit/persistence/support/SampleDrawing.h"

#include <gtest/gtest.h>
#include <ostream>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sys/wait.h>

using namespace kvxtest;

namespace {

// The record a peer sees for an entity, or "" for none.
std::string DxfType(const CEntity& e) {
    // Ratios are compared exactly with 1.0, so a circle or arc squeezed even slightly counts as an
    // ELLIPSE. The name must match what the DXF writer chooses for the same entity, or the counts
    // sent to the peer will differ from the file.
    switch (e.GetTypeCode()) {
    case kEntityLine:
        return "LINE";
    case kEntityEllipse:
        return e.AsCircle()->ratio == 1.0 ? "CIRCLE" : "ELLIPSE";
    case kEntityArc:
        return e.AsArc()->ratio == 1.0 ? "ARC" : "ELLIPSE";
    case kEntityEllipticalArc:
        return "ELLIPSE";
    case kEntityText:
        return "TEXT";
    case kEntitySolid:
        return "SOLID";
    case kEntityInsert:
        return "INSERT";
    // A polyline keeps its segments in the list reached through AsInsert. With no segments it
    // yields "", so it is left out of the counts just as it is left out of the file.
    case kEntityPolyline:
        return e.AsInsert()->entities.IsEmpty() ? "" : "LWPOLYLINE";
    default:
        return "";
    }
}

// Counts the entities by record name and joins them in the map's alphabetical order, so two lines
// and a circle give "CIRCLE=1,LINE=2". An empty list, or one with nothing written, gives "".
std::string ExpectedCounts(const CEntityList& list) {
    std::map<std::string, int> counts;
    // References are not followed here: an insert counts as one INSERT, and what its block holds
    // is checked by the --block arguments.
    for (const CEntity* e : list)
        if (std::string type = DxfType(*e); !type.empty())
            ++counts[type];
    std::string out;
    for (const auto& [type, n] : counts)
        out += (out.empty() ? "" : ",") + type + "=" + std::to_string(n);
    return out;
}

// Writes the drawing's DXF and has the peer audit it.
void ExpectPeerReads(CKorvexCADDoc& doc, const std::string& name) {
    CTempFolder folder;
    const std::string path = folder / (name + ".dxf");
    const std::string dxf = DxfOf(doc);
    WriteFileBytes(path, Bytes(dxf.begin(), dxf.end()));
    // Paths, counts and block names are quoted because the shell would otherwise split a name such
    // as "Outer Block" and could expand the star in "*D".
    std::string command = std::string(KVX_PEER_PYTHON) + " " + ShellQuoted(KVX_AUDIT_SCRIPT) + " " +
                          ShellQuoted(path) + " --expect " +
                          ShellQuoted(ExpectedCounts(doc.GetEntities()));
    // Blocks are checked by a single total rather than by kind. "Outer Block", holding an insert
    // and an ellipse, is passed as "Outer Block=2"; entities with no record add 0.
    for (auto it = doc.m_blocks.begin(); it != doc.m_blocks.end(); ++it) {
        int n = 0;
        for (const CEntity* e : it.value()->entities)
            n += DxfType(*e).empty() ? 0 : 1;
        command.append(" --block ")
            .append(ShellQuoted(it.value()->name.ToUtf8() + "=" + std::to_string(n)));
    }
    // Error output joins normal output, so a script's traceback appears in the failure message and
    // a stray warning breaks the exact comparison with "ok".
    command += " 2>&1";
    const ShellRun run = RunShell(command);
    // This one is fatal because the exit code and output mean nothing when the command did not
    // start.
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "ok\n");
}

// Holds a function rather than a finished drawing, so the drawing is built inside the running
// test, where failed expectations in the builder are charged to that case.
struct InteropCase {
    const char* name;
    std::function<std::unique_ptr<CKorvexCADDoc>()> make;
};
// Test labels show the case's name rather than its bytes.
void PrintTo(const InteropCase& c, std::ostream* os) {
    *os << c.name;
}

class DxfInteropTest : public testing::TestWithParam<InteropCase> {};

TEST_P(DxfInteropTest, PeerReadsAndAuditsCleanly) {
    auto doc = GetParam().make();
    ExpectPeerReads(*doc, GetParam().name);
}

std::unique_ptr<CKorvexCADDoc> WithLayerNamedWithSpace() {
    auto doc = NewDrawing();
    auto* layer = new CLayer("my layer", kLayerFrozen | kLayerLocked, LinetypeContinuous(), 2, 0.5);
    doc->m_layers.SetAt(layer->name, layer);
    // The layer is made current before the line is built from these settings. It is also frozen
    // and locked, so the current layer itself carries both flags.
    doc->m_settings.currentLayer = layer;
    auto* line = new CLineEntity(doc->m_settings, CPoint2D(0, 0), CPoint2D(1, 1));
    line->SetColor(kColorByBlock);
    line->lineweight = 0.29;
    doc->AppendEntity(line);
    return doc;
}

std::unique_ptr<CKorvexCADDoc> WithPolylineShapes() {
    auto doc = NewDrawing();
    const CDrawingSettings& s = doc->m_settings;
    doc->AppendEntity(SamplePolyline(s));
    doc->AppendEntity(SamplePolyline(s, true));
    doc->AppendEntity(new CPolylineEntity(s)); // empty: not written
    // The line starts at (5, 0), which is the arc's start and not its end. As one path the shape
    // therefore runs (0, 5), (5, 0), (5, -10), with the arc travelled backwards.
    auto* pl = new CPolylineEntity(s);
    pl->AppendSegment(new CPolylineArcSegment(s, CPoint2D(0, 0), CPoint2D(5, 0), CPoint2D(0, 5),
                                              0.5, 1.0, CArcEntity::kCentreStartEnd));
    pl->AppendSegment(new CPolylineSegment(s, CPoint2D(5, 0), CPoint2D(5, -10)));
    doc->AppendEntity(pl);
    return doc;
}

std::unique_ptr<CKorvexCADDoc> WithAwkwardTexts() {
    auto doc = NewDrawing();
    auto* style = new CTextStyle("my style", "ROMANS", 2.0, 0.9, 0.2, true, true);
    doc->m_textStyles.SetAt(style->name, style);
    doc->m_settings.currentTextStyle = style;
    // A line break, a tab and letters outside ASCII in one string. ExpectedCounts still counts one
    // TEXT, so the writer must not split the text at the break.
    doc->AppendEntity(new CTextEntity(CPoint2D(1, 2), 3, 0.5, 1.0, 0.1,
                                      CString(u"line one\nline two \u0416\u00E9\t!"),
                                      doc->m_settings));
    // No entity uses this linetype; it reaches the peer through the table alone. Its name has a
    // space and its pattern a zero-length element, the dot.
    auto* lt = new CLinetype("DASH DOT", "Dash dot _ . _", "0.5,-0.25,0,-0.25");
    doc->m_linetypes.SetAt(lt->name, lt);
    return doc;
}

std::unique_ptr<CKorvexCADDoc> WithFreeLineGroupAndNestedBlocks() {
    auto doc = NewDrawing();
    const CDrawingSettings& s = doc->m_settings;
    CEntityList strokes;
    strokes.AddTail(new CLineEntity(s, CPoint2D(0, 0), CPoint2D(1, 2)));
    strokes.AddTail(new CLineEntity(s, CPoint2D(1, 2), CPoint2D(3, 1)));
    int counter = 1;
    const CString fld = doc->MakeUniqueBlockName("*FLD", counter);
    doc->m_blocks.CreateBlock(fld, strokes, CPoint2D(), CPoint2D());
    CEntityList outer;
    outer.AddTail(new CInsertEntity(s, fld, CPoint2D(5, 5), 1, 1, 0));
    outer.AddTail(new CEllipseEntity(s, CPoint2D(0, 0), 2));
    // FindBlock's result is dereferenced, so the inner block must be created first. The references
    // in the list are updated before the list becomes a block of its own.
    CKorvexCADDoc::RedefineReferences(outer, *doc->m_blocks.FindBlock(fld));
    doc->m_blocks.CreateBlock("Outer Block", outer, CPoint2D(), CPoint2D(10, 10));
    doc->AppendEntity(new CInsertEntity(s, "Outer Block", CPoint2D(20, 20), 2, 2, 1));
    doc->RedefineBlockReferences(*doc->m_blocks.FindBlock("Outer Block"));
    // The inner block is now referenced both directly and from within "Outer Block". The top level
    // expects INSERT=2.
    doc->AppendEntity(new CInsertEntity(s, fld, CPoint2D(50, 5), 1, 1, 0));
    doc->RedefineBlockReferences(*doc->m_blocks.FindBlock(fld));
    return doc;
}

std::unique_ptr<CKorvexCADDoc> WithTurnedArcsAndAView() {
    auto doc = NewDrawing();
    const CDrawingSettings& s = doc->m_settings;
    doc->m_settings.viewOrigin = CPoint2D(10, 20);
    doc->m_settings.viewSize = CPoint2D(100, 50);
    doc->m_settings.gridOn = true;
    auto* arc = new CArcEntity(s, CPoint2D(0, 0), 5, 0, 1.5707963267948966);
    // Turning about the arc's own centre moves its ends and leaves the centre at (0, 0).
    arc->Rotate(CRotation2D(CPoint2D(0, 0), 2.0));
    doc->AppendEntity(arc);
    doc->AppendEntity(new CArcEntity(s, CPoint2D(3, 3), 4, 0.25, 1.0, -2.0, 2.5));
    // The last two corners coincide, so the solid is a triangle, yet it still counts as one SOLID.
    const CPoint2D p[4] = {CPoint2D(0, 0), CPoint2D(1, 0), CPoint2D(1, 1), CPoint2D(1, 1)};
    doc->AppendEntity(new CSolidEntity(s, p));
    return doc;
}

// A dimension of each kind, each a numbered block and its reference.
std::unique_ptr<CKorvexCADDoc> WithDimensions() {
    auto doc = NewDrawing();
    CDimensionStyle style;
    style.suffix = " mm";
    // The first two measure the same points, 40 across and 10 up. The third is turned along its
    // points, 30 across and 40 up, and so measures 50. The angular one dereferences the result of
    // AngleOfLines, so its lines must really meet; here they do at the origin, at 45 degrees.
    const CDimensionPicture pictures[] = {
        LinearDimension({0, 0}, {40, 10}, {10, 30}, 0, style),
        LinearDimension({0, 0}, {40, 10}, {50, 5}, 1.5707963267948966, style),
        LinearDimension({0, 0}, {30, 40}, {-8, 6}, std::atan2(40.0, 30.0), style),
        RadialDimension({100, 0}, {103, 4}, false, style),
        RadialDimension({100, 0}, {105, 0}, true, style),
        AngularDimension(*AngleOfLines({0, 0}, {10, 0}, {0, 0}, {10, 10}, {8, 3}), {8, 3}, style),
        LeaderDimension({{60, 60}, {70, 70}, {80, 70}}, "Note", style)};
    // One counter is passed to every call, so that the numbered blocks do not share a name.
    int counter = 1;
    for (const CDimensionPicture& picture : pictures) {
        CEntityList entities(true);
        AppendDimensionEntities(picture, doc->m_settings, nullptr, entities);
        doc->AppendEntity(DefineNumberedBlock(*doc, CString(u"*D"), entities, counter));
    }
    return doc;
}

// A solid and a dashed pattern hatch, each a square with a round island.
std::unique_ptr<CKorvexCADDoc> WithHatches() {
    auto doc = NewDrawing();
    CHatchPattern dashed;
    // The offset is given in the line's own frame: 1 along it and 3 across. The dashes repeat
    // every 4 + 1 + 0 + 1 = 6 units, the 0 being a dot.
    dashed.lines.push_back(
        PatternLineInOwnFrame(45, CPoint2D(0, 0), CPoint2D(1, 3), {4, -1, 0, -1}));
    CHatchPattern solid;
    solid.solid = true;
    int counter = 1;
    for (const CHatchPattern& pattern : {solid, dashed}) {
        // The counter also places the squares: at 1 the square spans x from 50 to 90, at 2 from
        // 100 to 140, so they stay 10 apart.
        const double x = counter * 50.0;
        CHatchBoundary b;
        b.BeginLoop();
        for (const CPoint2D& p :
             {CPoint2D(x, 0), CPoint2D(x + 40, 0), CPoint2D(x + 40, 40), CPoint2D(x, 40)})
            b.AddPoint(p);
        b.EndLoop();
        // The island is a second loop, a full circle of radius 10 about the square's middle, which
        // leaves 10 units to each side.
        b.BeginLoop();
        b.AddArc(CPoint2D(x + 20, 20), 10, 0, 6.28318530717958, false);
        b.EndLoop();
        CEntityList contents;
        // EXPECT is needed here: googletest's ASSERT macros return without a value, which does not
        // compile in a function that returns a drawing.
        EXPECT_EQ(BuildHatchEntities(b.loops, pattern, doc->m_settings.currentLayer, contents),
                  HatchResult::made);
        doc->AppendEntity(DefineNumberedBlock(*doc, CString(kHatchBlockPrefix), contents, counter));
    }
    return doc;
}

// What Copy puts on the clipboard for other programs: all of the source, and
// one flat line, whose extents have no height.
std::unique_ptr<CKorvexCADDoc> ClipboardCopy() {
    // The source is destroyed when this function returns, so the drawing handed back has to stand
    // on its own.
    ClipboardSource source = MakeClipboardSource();
    return MakeClipboardDrawing(*source.doc, source.doc->GetEntities());
}

std::unique_ptr<CKorvexCADDoc> ClipboardCopyOfAFlatLine() {
    ClipboardSource source = MakeClipboardSource();
    // The line still belongs to the source drawing, so this list is built with false, unlike the
    // lists that receive new entities.
    CEntityList one(false);
    one.AddTail(source.line);
    return MakeClipboardDrawing(*source.doc, one);
}

// The case's name becomes part of the test's name, so it must be unique and use only letters,
// digits and underscores. It also names the DXF file. A new builder is not run until it is listed
// here.
INSTANTIATE_TEST_SUITE_P(
    Drawings, DxfInteropTest,
    testing::Values(InteropCase{"NewDrawing", NewDrawing}, InteropCase{"Sample", SampleDrawing},
                    InteropCase{"LayerNamedWithSpace", WithLayerNamedWithSpace},
                    InteropCase{"PolylineShapes", WithPolylineShapes},
                    InteropCase{"AwkwardTexts", WithAwkwardTexts},
                    InteropCase{"FreeLineGroupAndNestedBlocks", WithFreeLineGroupAndNestedBlocks},
                    InteropCase{"TurnedArcsAndAView", WithTurnedArcsAndAView},
                    InteropCase{"ClipboardCopy", ClipboardCopy},
                    InteropCase{"ClipboardCopyOfAFlatLine", ClipboardCopyOfAFlatLine},
                    InteropCase{"Dimensions", WithDimensions}, InteropCase{"Hatches", WithHatches}),
    [](const testing::TestParamInfo<InteropCase>& info) { return std::string(info.param.name); });

} // namespace
