/*
 * Feeds DXF text to ImportDxf and checks the drawing, the report or the refusal that comes out.
 * The round-trip suite builds a drawing in memory, exports it with DxfOf, imports the result and
 * compares both documents, lists first and then tables, through helpers that call one another for
 * nested lists. The other tests spell their groups out as literals, which Dxf, Block and InsertOf
 * join into a whole file, and state the expected result in numbers. Import starts from a new
 * document, and the tests that expect a refusal make their own, so no state passes from one import
 * to the next.
 */
#include "persistence/DxfImport.h"
#include "core/Exceptions.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EllipticalArcEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "drawing/text/TextEntity.h"
#include "drawing/text/TextStyle.h"
#include "support/PersistenceFixtures.h"
#include "support/SampleDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

using namespace kvxtest;

namespace {

// What %lf keeps of a coordinate, with room for the arithmetic around it.
constexpr double kNear = 2e-6;

// A caller that wants to read the report passes one; with null a local report is filled and
// dropped. A refusal leaves through here as CArchiveException and the unique_ptr frees the
// half-filled document, so tests that expect a refusal call ImportDxf themselves instead.
std::unique_ptr<CKorvexCADDoc> Import(const std::string& dxf, CDxfImportReport* report = nullptr) {
    auto doc = std::make_unique<CKorvexCADDoc>();
    CDxfImportReport own;
    ImportDxf(dxf, *doc, report ? *report : own);
    return doc;
}

// The export writes a name's spaces as "_"; that is all it changes.
std::string AsExported(const CString& name) {
    std::string s = name.ToUtf8();
    // Applying this twice changes nothing more ("my layer" gives "my_layer", which stays as it
    // is), so comparisons may put both the original and the imported name through it, while table
    // look-ups convert the original name and search the import with the result.
    for (char& c : s)
        if (c == ' ')
            c = '_';
    return s;
}

// Six decimals of a ratio or an angle move a point by their share of its size.
double Near(double v) {
    // The fixed part covers coordinates near zero, the other part grows with size: 0 allows 2e-6
    // and 1000 allows about 0.001. Without fabs a coordinate of -10 would give a negative
    // tolerance, which no difference can meet.
    return kNear + 1e-6 * std::fabs(v);
}

// Two empty boxes count as equal without a look at their corners, since an empty box has no
// meaningful ones. A mismatch in emptiness ends this helper but not its caller, because a gtest
// ASSERT returns from the function it stands in; that is also why the comparison helpers return
// void.
void ExpectNearBox(const CBox2D& a, const CBox2D& b, const std::string& where) {
    ASSERT_EQ(a.IsEmpty(), b.IsEmpty()) << where;
    if (a.IsEmpty())
        return;
    EXPECT_NEAR(a.minX, b.minX, Near(a.minX)) << where;
    EXPECT_NEAR(a.minY, b.minY, Near(a.minY)) << where;
    EXPECT_NEAR(a.maxX, b.maxX, Near(a.maxX)) << where;
    EXPECT_NEAR(a.maxY, b.maxY, Near(a.maxY)) << where;
}

// Declared ahead because the two comparisons are mutually recursive: a list compares its entities,
// and an insert or a polyline compares the list it holds.
void ExpectSameLists(const CEntityList& a, const CEntityList& b, const std::string& where);

// Kind, properties and geometry of one entity against its import. Geometry is
// compared by what it draws (its box, its end points), since an arc written
// with its turn in its angles comes back with the turn there.
void ExpectSameEntity(const CEntity& a, const CEntity& b, const std::string& where) {
    // This has to come first and has to stop the comparison: the casts to CPolylineEntity further
    // down look at the kind of one entity and rely on the other being the same kind.
    ASSERT_EQ(a.GetTypeCode(), b.GetTypeCode()) << where;
    // An entity without a layer is taken to lie on "0" and, below, one without a linetype to have
    // the ByLayer one, so a null pointer on one side matches the named record on the other.
    EXPECT_EQ(AsExported(a.layer ? a.layer->name : CString(u"0")),
              AsExported(b.layer ? b.layer->name : CString(u"0")))
        << where;
    EXPECT_EQ((a.linetype ? a.linetype : LinetypeByLayer())->name.ToUtf8(),
              (b.linetype ? b.linetype : LinetypeByLayer())->name.ToUtf8())
        << where;
    EXPECT_EQ(a.colorIndex, b.colorIndex) << where;
    // Far tighter than the tolerance for coordinates, so negative weights such as -1, -2 and -3
    // and hundredths such as 0.29 have to come back as the values they were.
    EXPECT_NEAR(a.lineweight, b.lineweight, 1e-9) << where;
    ExpectNearBox(a.GetExtents(), b.GetExtents(), where);
    if (const CArcEntity* arc = a.AsArc()) {
        const CArcEntity* other = b.AsArc();
        ASSERT_TRUE(other) << where;
        // Start is paired with start and end with end, so an arc that came back with its ends
        // exchanged fails here although its box would be the same.
        for (const auto& [p, q] : {std::pair{arc->StartPoint(), other->StartPoint()},
                                   std::pair{arc->EndPoint(), other->EndPoint()}}) {
            EXPECT_NEAR(p.x, q.x, Near(p.x)) << where;
            EXPECT_NEAR(p.y, q.y, Near(p.y)) << where;
        }
    }
    if (const CTextEntity* t = a.AsText()) {
        const CTextEntity* u = b.AsText();
        ASSERT_TRUE(u) << where;
        EXPECT_EQ(t->text.ToUtf8(), u->text.ToUtf8()) << where;
        EXPECT_NEAR(t->height, u->height, kNear) << where;
        EXPECT_NEAR(t->widthFactor, u->widthFactor, kNear) << where;
        EXPECT_NEAR(t->rotation, u->rotation, 1e-6) << where;
        EXPECT_NEAR(t->obliqueAngle, u->obliqueAngle, 1e-6) << where;
        EXPECT_EQ(t->generationFlags, u->generationFlags) << where;
        // Both styles are dereferenced without a check: a text compared here must have one, in the
        // drawing built for the test as well as in the import.
        EXPECT_EQ(AsExported(t->style->name), AsExported(u->style->name)) << where;
    }
    // AsInsert answers for polylines too, since both keep their parts in a private entity list.
    // The type code tells them apart: a reference has a block name, scales, rotation and insertion
    // point to compare, while anything else that gets here is cast to CPolylineEntity. A further
    // kind for which AsInsert is not null would need a branch of its own.
    if (const CInsertEntity* i = a.AsInsert()) {
        const CInsertEntity* j = b.AsInsert();
        ASSERT_TRUE(j) << where;
        if (a.GetTypeCode() == kEntityInsert) {
            EXPECT_EQ(i->blockName.Upper().ToUtf8(), j->blockName.Upper().ToUtf8()) << where;
            EXPECT_NEAR(i->xScale, j->xScale, kNear) << where;
            EXPECT_NEAR(i->yScale, j->yScale, kNear) << where;
            EXPECT_NEAR(i->rotation, j->rotation, 1e-6) << where;
            EXPECT_NEAR(i->insertionPoint.x, j->insertionPoint.x, kNear) << where;
            EXPECT_NEAR(i->insertionPoint.y, j->insertionPoint.y, kNear) << where;
        } else {
            EXPECT_EQ(static_cast<const CPolylineEntity&>(a).closed,
                      static_cast<const CPolylineEntity&>(b).closed)
                << where;
        }
        // The path in the message grows with the nesting: the second part of the first entity in
        // model space is reported as "entities #0 / private #1".
        ExpectSameLists(i->entities, j->entities, where + " / private");
    }
    // A straight or curved part of a polyline has its two widths compared separately, as the box
    // and the kind checked above do not say which end is the wider one.
    if (const CPolylineSegment* s = a.AsLineSegment()) {
        const CPolylineSegment* t = b.AsLineSegment();
        ASSERT_TRUE(t) << where;
        EXPECT_NEAR(s->startWidth, t->startWidth, kNear) << where;
        EXPECT_NEAR(s->endWidth, t->endWidth, kNear) << where;
    }
    if (const CPolylineArcSegment* s = a.AsArcSegment()) {
        const CPolylineArcSegment* t = b.AsArcSegment();
        ASSERT_TRUE(t) << where;
        EXPECT_NEAR(s->startWidth, t->startWidth, kNear) << where;
        EXPECT_NEAR(s->endWidth, t->endWidth, kNear) << where;
    }
}

void ExpectSameLists(const CEntityList& a, const CEntityList& b, const std::string& where) {
    // Equal counts are what let the loop below run on the first position alone: the second list
    // cannot run out before it. With unequal counts there is no telling which entities belong
    // together, so none are compared.
    ASSERT_EQ(a.GetCount(), b.GetCount()) << where;
    POSITION p = a.GetHeadPosition(), q = b.GetHeadPosition();
    for (int i = 0; p; ++i)
        ExpectSameEntity(*a.GetNext(p), *b.GetNext(q), where + " #" + std::to_string(i));
}

// The tables by name as the export writes them.
void ExpectSameTables(CKorvexCADDoc& a, CKorvexCADDoc& b) {
    // The loops walk the tables of the first document and look each name up in the second; the
    // count after each loop then rules out records that exist in the second alone. Without the
    // counts an import that made extra layers would pass.
    for (auto it = a.m_layers.begin(); it != a.m_layers.end(); ++it) {
        const CLayer& la = *it.value();
        const CLayer* lb = b.m_layers.Find(CString(AsExported(la.name)));
        ASSERT_TRUE(lb) << la.name.ToUtf8();
        // The original's flags are cut down to frozen and locked but the import's are taken whole,
        // so the import must also set no other flag.
        EXPECT_EQ(la.flags & (kLayerFrozen | kLayerLocked), lb->flags) << la.name.ToUtf8();
        EXPECT_EQ(la.colorIndex, lb->colorIndex) << la.name.ToUtf8();
        EXPECT_NEAR(la.lineweight, lb->lineweight, 1e-9) << la.name.ToUtf8();
        // A layer without a linetype counts as Continuous, unlike an entity, whose missing
        // linetype counts as ByLayer.
        EXPECT_EQ((la.linetype ? la.linetype : LinetypeContinuous())->name.ToUtf8(),
                  (lb->linetype ? lb->linetype : LinetypeContinuous())->name.ToUtf8());
    }
    EXPECT_EQ(a.m_layers.GetCount(), b.m_layers.GetCount());
    for (auto it = a.m_linetypes.begin(); it != a.m_linetypes.end(); ++it) {
        // Linetypes, like the blocks below, are looked up by their name as it stands and not
        // through AsExported, so the drawings used here need names without spaces for these two
        // tables.
        const CLinetype* lb = b.m_linetypes.Find(it.value()->name);
        ASSERT_TRUE(lb) << it.value()->name.ToUtf8();
        EXPECT_EQ(it.value()->description.ToUtf8(), lb->description.ToUtf8());
        // This must stop the helper on a mismatch, because the loop below indexes both element
        // lists up to the length of the second.
        ASSERT_EQ(it.value()->elements.size(), lb->elements.size());
        for (size_t i = 0; i < lb->elements.size(); ++i)
            EXPECT_NEAR(it.value()->elements[i], lb->elements[i], kNear);
    }
    EXPECT_EQ(a.m_linetypes.GetCount(), b.m_linetypes.GetCount());
    for (auto it = a.m_textStyles.begin(); it != a.m_textStyles.end(); ++it) {
        const CTextStyle& sa = *it.value();
        const CTextStyle* sb = b.m_textStyles.Find(CString(AsExported(sa.name)));
        ASSERT_TRUE(sb) << sa.name.ToUtf8();
        EXPECT_EQ(sa.fontName.Upper().ToUtf8(), sb->fontName.Upper().ToUtf8());
        EXPECT_NEAR(sa.height, sb->height, kNear);
        EXPECT_NEAR(sa.widthFactor, sb->widthFactor, kNear);
        EXPECT_NEAR(sa.obliqueAngle, sb->obliqueAngle, 1e-6);
        // Compared as yes or no, so two different nonzero values of the flag still agree.
        EXPECT_EQ(sa.upsideDown != 0, sb->upsideDown != 0);
        EXPECT_EQ(sa.backwards != 0, sb->backwards != 0);
    }
    for (auto it = a.m_blocks.begin(); it != a.m_blocks.end(); ++it) {
        const CBlockDef* db = b.m_blocks.FindBlock(it.value()->name);
        ASSERT_TRUE(db) << it.value()->name.ToUtf8();
        ExpectSameLists(it.value()->entities, db->entities, "block " + it.value()->name.ToUtf8());
    }
    EXPECT_EQ(a.m_blocks.GetCount(), b.m_blocks.GetCount());
}

// The drawing is given as a function and not as a document, so it is built inside the test that
// uses it and belongs to that test. The name ends up in the test's name and in failure messages.
struct RoundTripCase {
    const char* name;
    std::function<std::unique_ptr<CKorvexCADDoc>()> make;
};
// gtest finds this through the namespace of the type, so it must stay beside RoundTripCase.
// Without it gtest would print the parameter as raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

// The callback receives the document before it makes its entity, because the entity constructors
// want the settings of the drawing the entity is going into. A case that needs a table record
// first, such as a layer or a style, builds its document itself.
std::unique_ptr<CKorvexCADDoc> WithEntity(const std::function<CEntity*(CKorvexCADDoc&)>& make) {
    auto doc = NewDrawing();
    doc->AppendEntity(make(*doc));
    return doc;
}

// The drawings the export tests write. What the export cannot carry is not
// compared: spaces in names (written as "_"), the fixed $CECOLOR, grid and
// snap settings, the view, a block's frame size, an arc's turn (written
// into its angles), and the closed flag of a polyline whose ends do not meet
// (the file closes it back to its first vertex).
class DxfRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

// The report is looked at before the contents: an entity counted as left out or a cut block is
// already a failure, and it explains the mismatched lists that would follow. A failed ASSERT in a
// list or table helper ends that helper alone, so the tables are still compared after the lists
// differ.
TEST_P(DxfRoundTripTest, SameEntitiesInTheSameOrderAndTheSameTables) {
    auto original = GetParam().make();
    CDxfImportReport report;
    auto imported = Import(DxfOf(*original), &report);
    EXPECT_TRUE(report.leftOut.empty());
    EXPECT_TRUE(report.cutBlocks.empty());
    ExpectSameLists(original->GetEntities(), imported->GetEntities(), "entities");
    ExpectSameTables(*original, *imported);
    // The limits come back when they hold the drawing; else they take it in.
    const CDrawingSettings& was = original->m_settings;
    const CDrawingSettings& is = imported->m_settings;
    const CBox2D drawn = original->GetEntities().GetExtents();
    // The limits are judged against the original's extents, exactly and on all four sides. An
    // empty drawing counts as held, since it has no extents that could push the limits out.
    if (drawn.IsEmpty() || (drawn.minX >= was.limitsMin.x && drawn.minY >= was.limitsMin.y &&
                            drawn.maxX <= was.limitsMax.x && drawn.maxY <= was.limitsMax.y)) {
        EXPECT_NEAR(was.limitsMin.x, is.limitsMin.x, kNear);
        EXPECT_NEAR(was.limitsMax.y, is.limitsMax.y, kNear);
    } else {
        // One-sided on purpose: limits that had to grow may have been rounded further out, so they
        // must reach at least as far as both the old limits and the drawing. With old limits
        // starting at 0 and a drawing starting at -3.2, a result of -4 passes and -3 fails. kNear
        // forgives what the six decimals of the file cut off.
        EXPECT_LE(is.limitsMin.x, std::min(was.limitsMin.x, drawn.minX + kNear));
        EXPECT_LE(is.limitsMin.y, std::min(was.limitsMin.y, drawn.minY + kNear));
        EXPECT_GE(is.limitsMax.x, std::max(was.limitsMax.x, drawn.maxX - kNear));
        EXPECT_GE(is.limitsMax.y, std::max(was.limitsMax.y, drawn.maxY - kNear));
    }
    EXPECT_NEAR(original->m_settings.linetypeScale, imported->m_settings.linetypeScale, kNear);
    EXPECT_EQ(AsExported(original->m_settings.currentLayer->name),
              AsExported(imported->m_settings.currentLayer->name));
}

// The last argument turns the case name into the end of the test's name, so each name must be
// unique in the suite and made of letters and digits, without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Drawings, DxfRoundTripTest,
    testing::Values(
        RoundTripCase{"NewDrawing", [] { return NewDrawing(); }},
        RoundTripCase{"SampleDrawing", [] { return SampleDrawing(); }},
        RoundTripCase{"LayerNameWithSpace",
                      [] {
                          auto doc = NewDrawing();
                          // The order matters: the layer goes into the table, then becomes
                          // current, and the line is built last, because its constructor sees the
                          // settings as they are at that moment. The name has a space so that the
                          // way through "my_layer" is exercised.
                          auto* layer = new CLayer("my layer", 0, LinetypeContinuous(), 2, 0.5);
                          doc->m_layers.SetAt(layer->name, layer);
                          doc->m_settings.currentLayer = layer;
                          doc->AppendEntity(
                              new CLineEntity(doc->m_settings, CPoint2D(0, 0), CPoint2D(1, 1)));
                          return doc;
                      }},
        RoundTripCase{"ColoursAndLineweights",
                      [] {
                          auto doc = NewDrawing();
                          const std::pair<std::int16_t, double> cases[] = {
                              {-1, -1.0}, {-2, -2.0}, {7, -3.0}, {255, 0.25}, {1, 0.29}};
                          for (const auto& [color, weight] : cases) {
                              // The colour doubles as the y of the start point, which gives the
                              // five lines five different boxes; lines that came back in another
                              // order would therefore differ in geometry as well as in colour.
                              auto* line = new CLineEntity(doc->m_settings, CPoint2D(0, color),
                                                           CPoint2D(1, 1));
                              line->SetColor(color);
                              line->lineweight = weight;
                              doc->AppendEntity(line);
                          }
                          return doc;
                      }},
        RoundTripCase{"RotatedArcAndEllipticalArc",
                      [] {
                          return WithEntity([](CKorvexCADDoc& d) {
                              auto* arc = new CArcEntity(d.m_settings, CPoint2D(5, 5), 3, 0.2, 1.4);
                              // A turn on top of the angles 0.2 and 1.4. The export adds it to
                              // them, so the arc should come back running from 0.9 to 2.1 with its
                              // end points where they were.
                              arc->rotation = 0.7;
                              return arc;
                          });
                      }},
        RoundTripCase{
            "ClosedPolylineWithWidths",
            [] {
                return WithEntity([](CKorvexCADDoc& d) {
                    const CDrawingSettings& s = d.m_settings;
                    auto* pl = new CPolylineEntity(s);
                    auto* first = new CPolylineSegment(s, CPoint2D(0, 0), CPoint2D(10, 0));
                    first->startWidth = 1.0;
                    first->endWidth = 2.0;
                    pl->AppendSegment(first);
                    pl->AppendSegment(new CPolylineArcSegment(s, CPoint2D(10, 0), CPoint2D(13, 5),
                                                              CPoint2D(10, 10), 2.0, 0.5,
                                                              CArcEntity::kThroughThreePoints));
                    pl->AppendSegment(new CPolylineSegment(s, CPoint2D(10, 10), CPoint2D(0, 0)));
                    // The three parts end where they began, at (0, 0), so the closed flag survives
                    // the file and can be compared. It is set after the parts were appended, hence
                    // the rebuild: the joint between the last part and the first exists only once
                    // the polyline is closed.
                    pl->closed = true;
                    pl->RebuildJoints();
                    return static_cast<CEntity*>(pl);
                });
            }},
        RoundTripCase{"ClockwiseArcFirst",
                      [] {
                          return WithEntity([](CKorvexCADDoc& d) {
                              const CDrawingSettings& s = d.m_settings;
                              auto* pl = new CPolylineEntity(s);
                              // From (0, 0) over (5, 5) to (10, 0) the arc runs clockwise, a half
                              // circle of radius 5 about (5, 0). Standing first in an open
                              // polyline, it has no part before it that could fix its starting
                              // point or direction.
                              pl->AppendSegment(new CPolylineArcSegment(
                                  s, CPoint2D(0, 0), CPoint2D(5, 5), CPoint2D(10, 0), 0.5, 1.5,
                                  CArcEntity::kThroughThreePoints));
                              pl->AppendSegment(
                                  new CPolylineSegment(s, CPoint2D(10, 0), CPoint2D(10, -10)));
                              return static_cast<CEntity*>(pl);
                          });
                      }},
        RoundTripCase{"TextFlagsAndStyle",
                      [] {
                          auto doc = NewDrawing();
                          auto* style = new CTextStyle("NOTES", "TXT", 2.0, 0.8, 0.2, true, false);
                          doc->m_textStyles.SetAt(style->name, style);
                          doc->m_settings.currentTextStyle = style;
                          auto* text = new CTextEntity(CPoint2D(3, 4), 2.5, 0.3, 0.9, 0.1,
                                                       CString(u"Mirrored"), doc->m_settings);
                          // Set on the text after it was built, so the text carries flags of its
                          // own besides those of the style it uses.
                          text->generationFlags = kTextBackwards | kTextUpsideDown;
                          doc->AppendEntity(text);
                          return doc;
                      }},
        RoundTripCase{
            "NestedBlocks",
            [] {
                auto doc = NewDrawing();
                const CDrawingSettings& s = doc->m_settings;
                CEntityList inner;
                inner.AddTail(new CLineEntity(s, CPoint2D(0, 0), CPoint2D(2, 1)));
                // Built from the inside out. A reference is made from a block's name alone, so it
                // has to be given the definition afterwards: the one to INNER while it is still in
                // the outer list, before OUTER is created from that list, and the one to OUTER
                // once it is in the drawing. Since the comparison goes down into the private
                // lists, a skipped step would leave the original without the contents the import
                // has.
                const CBlockDef* a =
                    doc->m_blocks.CreateBlock("INNER", inner, CPoint2D(0, 0), CPoint2D(2, 1));
                CEntityList outer;
                auto* ref = new CInsertEntity(s, "INNER", CPoint2D(1, 1), 2, 2, 0.5);
                outer.AddTail(ref);
                outer.AddTail(new CEllipseEntity(s, CPoint2D(0, 0), 1));
                CKorvexCADDoc::RedefineReferences(outer, *a);
                const CBlockDef* b =
                    doc->m_blocks.CreateBlock("OUTER", outer, CPoint2D(0, 0), CPoint2D(3, 3));
                doc->AppendEntity(new CInsertEntity(s, "OUTER", CPoint2D(10, 5), 1.5, 0.5, 1.0));
                doc->RedefineBlockReferences(*b);
                return doc;
            }}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// A file with the given entities section (and blocks section, when given).
std::string Dxf(const std::string& entities, const std::string& blocks = "",
                const std::string& tables = "") {
    // A DXF group is two lines, a code and its value, so the strings passed in must be whole
    // groups that end in a newline; half a group would shift the meaning of every line after it.
    // Tables and blocks are written before the entities that name them, and an empty argument
    // leaves its section out altogether.
    std::string out = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n";
    if (!tables.empty())
        out += "0\nSECTION\n2\nTABLES\n" + tables + "0\nENDSEC\n";
    if (!blocks.empty())
        out += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
    return out + "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// The block's base point is (0, 0), so what a body draws at some point appears there unchanged
// under an unscaled reference at the origin.
std::string Block(const std::string& name, const std::string& body) {
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n" + body + "0\nENDBLK\n8\n0\n";
}

// Columns and rows stand one unit apart (44 and 45). The counts are written even when both are 1,
// which places a single copy.
std::string InsertOf(const std::string& name, int columns = 1, int rows = 1) {
    return "0\nINSERT\n8\n0\n2\n" + name + "\n10\n0\n20\n0\n70\n" + std::to_string(columns) +
           "\n71\n" + std::to_string(rows) + "\n44\n1\n45\n1\n";
}

TEST(DxfImportTest, ReportCountsByKindInTheOrderMet) {
    std::string entities;
    for (int i = 0; i < 12; ++i)
        entities += "0\nHATCH\n8\n0\n";
    for (int i = 0; i < 3; ++i)
        entities += "0\n3DSOLID\n8\n0\n";
    entities += "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
    CDxfImportReport report;
    auto doc = Import(Dxf(entities), &report);
    EXPECT_EQ(doc->GetEntities().GetCount(), 1);
    // HATCH was met first but sorts after 3DSOLID by name, so this wording also shows that the
    // summary is not in alphabetical order. The line that was imported is not mentioned.
    EXPECT_EQ(report.Summary().ToUtf8(), "12 HATCH and 3 3DSOLID entities could not be imported.");
}

TEST(DxfImportTest, ExtrusionDownwardsMirrorsAnArc) {
    // Seen from above, an arc from 0 to 90 degrees about (10, 0) in a plane
    // whose normal points down runs from 90 to 180 degrees about (-10, 0).
    auto doc = Import(Dxf("0\nARC\n8\n0\n10\n10\n20\n0\n30\n0\n40\n5\n50\n0\n51\n90\n"
                          "210\n0\n220\n0\n230\n-1\n"));
    ASSERT_EQ(doc->GetEntities().GetCount(), 1);
    const CArcEntity* arc = doc->GetEntities().GetHead()->AsArc();
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->centre.x, -10, 1e-12);
    // The arc as given runs from (15, 0) to (10, 5). Mirroring x gives (-15, 0) and (-10, 5) and
    // also reverses the direction of travel, so the ends change places to keep the arc
    // counterclockwise: it starts at (-10, 5) and ends at (-15, 0).
    const CPoint2D s = arc->StartPoint(), e = arc->EndPoint();
    EXPECT_NEAR(s.x, -10, 1e-9);
    EXPECT_NEAR(s.y, 5, 1e-9);
    EXPECT_NEAR(e.x, -15, 1e-9);
    EXPECT_NEAR(e.y, 0, 1e-9);
}

TEST(DxfImportTest, ExtrusionDownwardsMirrorsATextsGlyphs) {
    // In a plane whose normal points down, a text at (10, 0) reading along +x
    // is seen at (-10, 0) reading along -x with its glyphs still upright: turned
    // half a turn and upside down against its baseline. Its given flags turn
    // over with it.
    struct Case {
        const char* name;
        const char* flags;
        std::uint8_t want;
    } cases[] = {{"plain", "", kTextUpsideDown},
                 {"upside down in its plane", "71\n4\n", 0},
                 {"backwards in its plane", "71\n2\n", kTextBackwards | kTextUpsideDown}};
    for (const Case& c : cases) {
        auto doc = Import(Dxf(std::string("0\nTEXT\n8\n0\n10\n10\n20\n0\n30\n0\n40\n2\n1\nA\n") +
                              c.flags + "210\n0\n220\n0\n230\n-1\n"));
        ASSERT_EQ(doc->GetEntities().GetCount(), 1) << c.name;
        const CTextEntity* text = doc->GetEntities().GetHead()->AsText();
        ASSERT_TRUE(text) << c.name;
        EXPECT_NEAR(text->insertionPoint.x, -10, 1e-12) << c.name;
        // The cosine is compared because half a turn may be stored as plus or minus pi. The flag
        // expected in the table is the given one with upside down toggled: none becomes upside
        // down, upside down becomes none, and backwards becomes both.
        EXPECT_NEAR(std::cos(text->rotation), -1, 1e-12) << c.name;
        EXPECT_EQ(text->generationFlags, c.want) << c.name;
    }
}

// Two spellings of one name are one table record: the drawing's "0" is not
// replaced (and lost) by a layer written "\\U+0030", nor a style or linetype.
TEST(DxfImportTest, EscapedNamesFindTheRecordsTheySpell) {
    auto doc = Import(Dxf("0\nLINE\n8\n\\U+0030\n10\n0\n20\n0\n11\n1\n21\n1\n"
                          "0\nTEXT\n8\n0\n7\nST\\U+0041NDARD\n10\n0\n20\n0\n40\n2\n1\nA\n"));
    ASSERT_EQ(doc->GetEntities().GetCount(), 2);
    EXPECT_EQ(doc->m_layers.GetCount(), 1);
    EXPECT_EQ(doc->m_textStyles.GetCount(), 1);
    // The pointers are compared, not the names: a new record that is also called "0" would have
    // the right name and still not be the layer the settings refer to.
    EXPECT_EQ(doc->GetEntities().GetHead()->layer, doc->m_settings.currentLayer);
    EXPECT_EQ(doc->GetEntities().GetTail()->AsText()->style, doc->m_settings.currentTextStyle);
}

// Text is UTF-8 where a sequence is well formed, else each byte its Latin-1
// letter: a lead byte above F4 begins no sequence.
TEST(DxfImportTest, TextReadsUtf8WhereWellFormedElseLatin1) {
    // The wanted text is in UTF-16, where the emoji takes two units, so the first case also covers
    // characters beyond 16 bits. In the F5 case the two bytes after the lead could continue a
    // sequence, but as the lead starts none, the three bytes become three letters.
    struct Case {
        const char* name;
        const char* bytes;
        const char16_t* want;
    } cases[] = {
        {"utf-8", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", u"\u00E9t\u00E9 \U0001F600"},
        {"latin-1", "caf\xE9", u"caf\u00E9"},
        {"lead F5", "\xF5\x80\x80", u"\u00F5\u0080\u0080"},
        {"escaped", "\\U+0416", u"\u0416"},
    };
    for (const Case& c : cases) {
        auto doc =
            Import(Dxf(std::string("0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2\n1\n") + c.bytes + "\n"));
        ASSERT_EQ(doc->GetEntities().GetCount(), 1) << c.name;
        EXPECT_EQ(doc->GetEntities().GetHead()->AsText()->text, CString(c.want)) << c.name;
    }
}

TEST(DxfImportTest, TrueColourTakesTheNearestPaletteColour) {
    auto doc = Import(Dxf("0\nLINE\n8\n0\n62\n1\n420\n16646144\n10\n0\n20\n0\n11\n1\n21\n1\n"));
    // 0xFE0000 is nearest to red, whatever 62 says beside it.
    EXPECT_EQ(doc->GetEntities().GetHead()->colorIndex, 1);
}

TEST(DxfImportTest, LayerOffIsFrozenAndUnknownLayersAreMade) {
    // In a LAYER record a negative colour means the layer is off and its size is the colour, so -3
    // gives colour 3 and a frozen layer; the 4 in group 70 adds the lock. The layer "elsewhere" is
    // in no table, just in group 8 of the line, and has to exist after the import all the same.
    auto doc = Import(Dxf("0\nLINE\n8\nelsewhere\n10\n0\n20\n0\n11\n1\n21\n1\n", "",
                          "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nDim\n70\n4\n62\n-3\n6\nCONTINUOUS\n"
                          "0\nENDTAB\n"));
    const CLayer* dim = doc->m_layers.Find(CString(u"Dim"));
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->flags, kLayerFrozen | kLayerLocked);
    EXPECT_EQ(dim->colorIndex, 3);
    EXPECT_TRUE(doc->m_layers.Find(CString(u"elsewhere")));
}

TEST(DxfImportTest, ArrayedInsertPlacesEveryCell) {
    auto doc = Import(
        Dxf(InsertOf("B", 3, 2), Block("B", "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n0.5\n21\n0\n")));
    EXPECT_EQ(doc->GetEntities().GetCount(), 6);
    // The last column starts at 2 and the line is 0.5 long, hence 2.5; the second row lies at 1.
    // Exchanged columns and rows would still give six copies, but a box reaching 1.5 by 2.
    const CBox2D box = doc->GetEntities().GetExtents();
    EXPECT_NEAR(box.maxX, 2.5, 1e-12);
    EXPECT_NEAR(box.maxY, 1, 1e-12);
}

TEST(DxfImportTest, MtextOneTextPerLineWithoutCodes) {
    auto doc = Import(Dxf("0\nMTEXT\n8\n0\n10\n0\n20\n10\n40\n2\n71\n1\n"
                          "1\n{\\fArial|b0;First} line\\PSecond \\S1^2; \\H3x;end\n"));
    ASSERT_EQ(doc->GetEntities().GetCount(), 2);
    // The braces and the font code vanish, \P starts the second text, the stacked \S1^2; becomes
    // 1/2 and the height code \H3x; leaves nothing behind. The space in front of that code stays,
    // so one blank separates "1/2" from "end".
    EXPECT_EQ(doc->GetEntities().GetHead()->AsText()->text.ToUtf8(), "First line");
    EXPECT_EQ(doc->GetEntities().GetTail()->AsText()->text.ToUtf8(), "Second 1/2 end");
    // Attached top left: the first baseline one height below the point.
    EXPECT_NEAR(doc->GetEntities().GetHead()->AsText()->insertionPoint.y, 8, 1e-12);
}

// Texts of an MTEXT, in order.
std::vector<std::string> MtextTexts(const std::string& groups) {
    // The caller supplies the text itself as group 1, and group 41 before it when a column width
    // is wanted. The strings are copied out because the document goes away when this returns.
    // Every entity must be a text, as the result of AsText is used unchecked.
    auto doc = Import(Dxf("0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n71\n1\n" + groups));
    std::vector<std::string> out;
    for (const CEntity* e : doc->GetEntities())
        out.push_back(e->AsText()->text.ToUtf8());
    return out;
}

// The width our font gives a line of the default style, as the import sees it.
double TextWidthOf(const char* text) {
    auto doc = Import(Dxf(std::string("0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\n") + text + "\n"));
    return doc->GetEntities().GetHead()->GetExtents().Width();
}

// Lines break at the column width (41) between words; a word wider than the
// column has a line of its own; without a width a paragraph is one line.
TEST(DxfImportTest, MtextWrapsAtItsColumnWidth) {
    // Measured with the same height of 1 instead of written down as a number, so the test does not
    // depend on the font's letter widths. A tenth more than three words leaves no room for a
    // fourth.
    const std::string column = std::to_string(TextWidthOf("aa bb cc") * 1.1);
    EXPECT_EQ(MtextTexts("41\n" + column + "\n1\naa bb cc dd ee ff\\Pgg\n"),
              (std::vector<std::string>{"aa bb cc", "dd ee ff", "gg"}));
    // \~ is a space at which no line may break. "aa bb cc" would fit by itself, but cc is tied to
    // dd and the two together do not, so both move to the next line.
    EXPECT_EQ(MtextTexts("41\n" + column + "\n1\naa bb cc\\~dd ee\n"),
              (std::vector<std::string>{"aa bb", "cc dd ee"}));
    EXPECT_EQ(MtextTexts("41\n0.5\n1\nsupercalifragilistic aa\n"),
              (std::vector<std::string>{"supercalifragilistic", "aa"}));
    EXPECT_EQ(MtextTexts("1\naa bb cc dd ee ff\n"),
              (std::vector<std::string>{"aa bb cc dd ee ff"}));
    // The lines stand one line step apart, as paragraphs do.
    auto doc = Import(
        Dxf("0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n71\n1\n41\n" + column + "\n1\naa bb cc dd\n"));
    ASSERT_EQ(doc->GetEntities().GetCount(), 2);
    // The text is one unit high, so the distance between the two baselines is the default line
    // spacing itself.
    EXPECT_NEAR(doc->GetEntities().GetHead()->AsText()->insertionPoint.y -
                    doc->GetEntities().GetTail()->AsText()->insertionPoint.y,
                kDefaultLineSpacing, 1e-9);
}

TEST(DxfImportTest, MtextCodesReadAsTheirAuthorsWrote) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> want;
    } cases[] = {
        {"specials", "%%c20 %%d %%p0.5", {"\u230020 \u00B0 \u00B10.5"}},
        {"stacked", "1\\S1#2; and \\Sx^y;", {"11/2 and x/y"}},
        {"under and over", "\\Lone\\l \\Otwo\\o", {"one two"}},
        {"groups", "{\\fTimes|b1|i0;Bold} {\\H2.5x;\\C1;big}", {"Bold big"}},
        {"caret codes", "a^Ib^Jc", {"a b", "c"}},
        {"dimension break", "upper\\Xlower", {"upper", "lower"}},
        {"not a code", "C:\\Zfolder", {"C:\\Zfolder"}},
        {"escaped", "\\\\ \\{x\\}", {"\\ {x}"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MtextTexts(std::string("1\n") + c.text + "\n"), c.want) << c.name;
}

TEST(DxfImportTest, SplineWithinTheChordTolerance) {
    // A quadratic B-spline over three control points: a parabola.
    auto doc = Import(Dxf("0\nSPLINE\n8\n0\n70\n8\n71\n2\n72\n6\n73\n3\n"
                          "40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"
                          "10\n0\n20\n0\n30\n0\n10\n50\n20\n100\n30\n0\n10\n100\n20\n0\n30\n0\n"));
    ASSERT_EQ(doc->GetEntities().GetCount(), 1);
    const CInsertEntity* poly = doc->GetEntities().GetHead()->AsInsert();
    ASSERT_TRUE(poly);
    // Guards the check below against passing on too few points. On this curve eight chords of
    // equal width, 12.5 each, would miss it by 0.04 * 12.5 * 12.5 / 8, about 0.78, far beyond the
    // tolerance.
    EXPECT_GT(poly->entities.GetCount(), 8);
    // A thousandth of the diagonal of the 100 by 100 box round the control points, about 0.141.
    // The check allows half as much again, about 0.212, since it measures the gap straight up in
    // y, which is never shorter than the perpendicular distance to the curve.
    const double tolerance = std::hypot(100.0, 100.0) / 1000;
    for (const CEntity* e : poly->entities) {
        const CPolylineSegment* s = e->AsLineSegment();
        ASSERT_TRUE(s);
        // The curve is y = 2x(1 - x/100); the chord's middle lies near it.
        const double x = (s->start.x + s->end.x) / 2, y = (s->start.y + s->end.y) / 2;
        EXPECT_LT(std::fabs(y - 2 * x * (1 - x / 100)), tolerance * 1.5);
    }
}

// Declared here because the refusal test uses it before the definition, which stands further down
// with the other hostile inputs.
std::string DeepBlocks(int depth);

// Since 2018 an MTEXT may carry an embedded object that repeats 10 and 11
// with other meanings: the text keeps its own direction.
TEST(DxfImportTest, MtextEmbeddedObjectDoesNotTurnTheText) {
    auto doc = Import(Dxf("0\nMTEXT\n8\n0\n100\nAcDbMText\n10\n50\n20\n20\n40\n2\n41\n100\n71\n1\n"
                          "1\nLabel\n11\n1\n21\n0\n101\nEmbedded Object\n70\n1\n10\n0.6\n20\n0.8\n"
                          "11\n50\n21\n20\n40\n100\n41\n0\n"));
    ASSERT_EQ(doc->GetEntities().GetCount(), 1);
    const CTextEntity* text = doc->GetEntities().GetHead()->AsText();
    // The text's own direction is (1, 0), no turn at all. Had the later 11 and 21 replaced it, the
    // direction would be (50, 20) and the rotation about 0.38; had the later 10 won, the text
    // would stand at x = 0.6 instead of 50.
    EXPECT_EQ(text->rotation, 0);
    EXPECT_NEAR(text->insertionPoint.x, 50, 1e-12);
}

// What older libraries write and peers read: variables after the header's
// ENDSEC, a file without its EOF after a closed section.
TEST(DxfImportTest, StrayHeaderVariablesAndAMissingEofAreMendedAndTold) {
    const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
    struct Case {
        const char* name;
        std::string bytes;
        const char* told;
    } cases[] = {
        {"stray variables",
         "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n9\n$EXTMIN\n10\n0\n20\n0\n"
         "9\n$CLAYER\n8\n0\n0\nSECTION\n2\nENTITIES\n" +
             line + "0\nENDSEC\n0\nEOF\n",
         "The file was mended: 2 header variables after the header's end were ignored."},
        {"no EOF", "0\nSECTION\n2\nENTITIES\n" + line + "0\nENDSEC\n",
         "The file was mended: its missing EOF was supplied."},
        {"no EOF nor line end", "0\nSECTION\n2\nENTITIES\n" + line + "0\nENDSEC",
         "The file was mended: its missing EOF was supplied."},
    };
    // The whole summary is compared, so a mended file must report nothing besides the mending. The
    // stray variables are counted by name, $EXTMIN and $CLAYER making two, however many groups
    // each of them has.
    for (const Case& c : cases) {
        CDxfImportReport report;
        auto doc = Import(c.bytes, &report);
        EXPECT_EQ(doc->GetEntities().GetCount(), 1) << c.name;
        EXPECT_EQ(report.Summary().ToUtf8(), c.told) << c.name;
    }
    // Cut inside a section it is likely a broken download: refused.
    auto doc = std::make_unique<CKorvexCADDoc>();
    CDxfImportReport report;
    EXPECT_THROW(ImportDxf("0\nSECTION\n2\nENTITIES\n" + line, *doc, report), CArchiveException);
}

TEST(DxfImportTest, TablesAndPointsAndFacesAreShown) {
    CDxfImportReport report;
    // The second face has x = 0 at every corner, so from above it is a line without area and is
    // counted as left out. The first one rises in z but still covers a square of 2 by 2 and
    // becomes a solid.
    auto doc = Import(
        Dxf("0\nACAD_TABLE\n8\n0\n100\nAcDbEntity\n100\nAcDbBlockReference\n2\n*T1\n10\n30\n20\n"
            "40\n30\n0\n100\nAcDbTable\n280\n0\n11\n1\n21\n0\n41\n0.06\n91\n1\n92\n1\n"
            "0\nPOINT\n8\n0\n10\n3\n20\n4\n30\n9\n"
            "0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n1\n12\n2\n22\n2\n32\n1\n"
            "13\n0\n23\n2\n33\n0\n"
            "0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n0\n21\n0\n31\n5\n12\n0\n22\n5\n32\n5\n"
            "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\nx\n2\nTAG\n",
            Block("*T1", "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n-4\n")),
        &report);
    const CEntityList& list = doc->GetEntities();
    ASSERT_EQ(list.GetCount(), 3);
    const CInsertEntity* table = list.GetHead()->AsInsert();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->insertionPoint, CPoint2D(30, 40));
    ASSERT_EQ(table->entities.GetCount(), 1);
    // The block's line ends at (10, -4) and the table stands at (30, 40), so the placed copy ends
    // at (40, 36): the private list holds coordinates of the drawing, not of the block.
    EXPECT_EQ(table->entities.GetHead()->AsLine()->end, CPoint2D(40, 36));
    POSITION pos = list.GetHeadPosition();
    // Steps past the table; the next two calls then give the point and the face in the order of
    // the file.
    list.GetNext(pos);
    const CLineEntity* point = list.GetNext(pos)->AsLine();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->start, CPoint2D(3, 4));
    EXPECT_EQ(point->end, CPoint2D(3, 4));
    const CSolidEntity* face = list.GetNext(pos)->AsSolid();
    ASSERT_TRUE(face);
    // Round the outline as the face's corners run, seen from above.
    EXPECT_EQ(face->corners[2], CPoint2D(2, 2));
    EXPECT_EQ(face->corners[3], CPoint2D(0, 2));
    // The face seen edge-on and the loose ATTDEF are told, not lost.
    EXPECT_EQ(report.LeftOut("3DFACE"), 1);
    EXPECT_EQ(report.LeftOut("ATTDEF"), 1);
}

// One polyline joined once equals one joined at every append, as drawn.
TEST(DxfImportTest, PolylineJointsAsAppendingGivesThem) {
    std::string vertices;
    const double xs[] = {0, 10, 12, 20, 20, 5};
    const double ys[] = {0, 0, 6, 6, 14, 10};
    // A bulge belongs to the part that starts at its vertex, so the second and the fourth parts
    // are arcs. With the closing part, six vertices give six parts, four of them straight, and
    // joints of each mix occur.
    const double bulges[] = {0, 0.4, 0, -0.3, 0, 0};
    for (int i = 0; i < 6; ++i)
        vertices += "10\n" + std::to_string(xs[i]) + "\n20\n" + std::to_string(ys[i]) +
                    "\n40\n1\n41\n1.5\n42\n" + std::to_string(bulges[i]) + "\n";
    auto doc = Import(Dxf("0\nLWPOLYLINE\n8\n0\n70\n1\n" + vertices));
    const CPolylineEntity* imported =
        static_cast<const CPolylineEntity*>(doc->GetEntities().GetHead());
    ASSERT_EQ(imported->GetTypeCode(), kEntityPolyline);
    CPolylineEntity appended(doc->m_settings);
    // Set before the first append, so the joints are worked out for a closed polyline as the parts
    // come in. The parts are cloned because the imported polyline keeps its own and is compared
    // with the result afterwards, exactly and without a tolerance.
    appended.closed = true;
    for (const CEntity* e : imported->entities)
        appended.AppendSegment(CloneEntity(*e));
    EXPECT_EQ(appended.insertionPoint, imported->insertionPoint);
    POSITION a = appended.entities.GetHeadPosition(), b = imported->entities.GetHeadPosition();
    while (a && b) {
        const CPolylineSegment* x = appended.entities.GetNext(a)->AsLineSegment();
        const CPolylineSegment* y = imported->entities.GetNext(b)->AsLineSegment();
        // An arc gives null here, so this checks that both polylines have the same kind of part at
        // the same place, and the corners are read just where both parts are straight.
        ASSERT_EQ(x == nullptr, y == nullptr);
        if (x) {
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(x->corners[k], y->corners[k]) << k;
        }
    }
}

// Limits left at a default while the drawing lies elsewhere take it in,
// rounded out; limits that hold it, or none, stay as they were.
TEST(DxfImportTest, LimitsTakeInTheDrawing) {
    // Both corners are passed as whole groups, 10 and 20 with their values, because another
    // variable or the section's end follows them directly.
    const auto withLimits = [](const char* min, const char* max, const std::string& entities) {
        return "0\nSECTION\n2\nHEADER\n9\n$LIMMIN\n" + std::string(min) + "9\n$LIMMAX\n" + max +
               "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    };
    const std::string far = "0\nLINE\n8\n0\n10\n1000\n20\n2000\n11\n4321\n21\n2600\n";
    const std::string inside = "0\nLINE\n8\n0\n10\n1\n20\n1\n11\n5\n21\n5\n";
    // In "outside" the drawing reaches 4321 by 2600 and the upper limit becomes 4400 by 2600; in
    // "negative" the lower one goes from 0 to -4 for -3.2 while the upper stays at 12 by 9. A file
    // that states no limits gets the drawing's box as it is, not rounded. When the limits already
    // hold the drawing, the view shows the drawing and not the whole limits.
    struct Case {
        const char* name;
        std::string bytes;
        CPoint2D min, max;
        CBox2D shown; // what the view must show whole
    } cases[] = {
        {"outside",
         withLimits("10\n0\n20\n0\n", "10\n420\n20\n297\n", far),
         {0, 0},
         {4400, 2600},
         CBox2D(CPoint2D(0, 0), CPoint2D(4400, 2600))},
        {"negative",
         withLimits("10\n0\n20\n0\n", "10\n12\n20\n9\n",
                    "0\nLINE\n8\n0\n10\n-3.2\n20\n-1\n11\n4\n21\n4\n"),
         {-4, -1},
         {12, 9},
         CBox2D(CPoint2D(-4, -1), CPoint2D(12, 9))},
        {"inside",
         withLimits("10\n0\n20\n0\n", "10\n12\n20\n9\n", inside),
         {0, 0},
         {12, 9},
         CBox2D(CPoint2D(1, 1), CPoint2D(5, 5))},
        {"no header",
         Dxf(far),
         {1000, 2000},
         {4321, 2600},
         CBox2D(CPoint2D(1000, 2000), CPoint2D(4321, 2600))},
    };
    for (const Case& c : cases) {
        auto doc = Import(c.bytes);
        const CDrawingSettings& s = doc->m_settings;
        EXPECT_EQ(s.limitsMin, c.min) << c.name;
        EXPECT_EQ(s.limitsMax, c.max) << c.name;
        EXPECT_LE(s.viewOrigin.x, c.shown.minX) << c.name;
        EXPECT_LE(s.viewOrigin.y, c.shown.minY) << c.name;
        // Origin and size together give the upper right corner of the view, which must not cut
        // anything off. The bound on the width keeps a view that is far too large from passing:
        // for the 4 units of "inside" it must stay below 4.4.
        EXPECT_GE(s.viewOrigin.x + s.viewSize.x, c.shown.maxX) << c.name;
        EXPECT_GE(s.viewOrigin.y + s.viewSize.y, c.shown.maxY) << c.name;
        // With a narrow margin only.
        EXPECT_LT(s.viewSize.x, c.shown.Width() * 1.1) << c.name;
    }
}

// Blocks that each insert the next one `fanOut` times, `levels` deep.
std::string FanningBlocks(int levels, int fanOut) {
    // With two levels and a fan-out of 3, F0 holds three F1, each F1 three F2, and F2 the single
    // line, which makes 9 lines from one reference in model space. A block names the next one
    // before the file defines it, so the import has to cope with forward references.
    std::string blocks;
    for (int i = 0; i < levels; ++i) {
        std::string body;
        for (int k = 0; k < fanOut; ++k)
            body += InsertOf(std::string("F").append(std::to_string(i + 1)));
        blocks += Block(std::string("F").append(std::to_string(i)), body);
    }
    return Dxf(InsertOf("F0"), blocks + Block(std::string("F").append(std::to_string(levels)),
                                              "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"));
}

// A refusal says what the file holds that the import will not take.
TEST(DxfImportTest, RefusalsNameTheirReason) {
    struct Case {
        const char* name;
        // A string and not a literal pointer, because the binary case has zero bytes inside, which
        // would end a C string; its pieces are built with explicit lengths for the same reason.
        std::string bytes;
        std::string reason;
    } cases[] = {
        // 3 kB that would place 3^14 lines and the references that hold them.
        {"fan-out", FanningBlocks(14, 3),
         "blocks nest or repeat too deeply: 11957422 entities would be placed"},
        {"nesting", Dxf(InsertOf("B0"), DeepBlocks(65)), "blocks nest deeper than 64 levels"},
        {"array", "0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB\n70\n32767\n71\n32767\n0\nENDSEC\n",
         "line 6: an insert arrayed in 32767 columns and 32767 rows would place 1073676289 "
         "entities"},
        {"code", "0\nSECTION\n2\nENTITIES\nx1\nLINE\n0\nENDSEC\n0\nEOF\n",
         "line 5: the group code \"x1\" is not a number"},
        {"value", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10",
         "line 7: the group code 10 has no value line"},
        {"cut", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n",
         "the file ends inside the ENTITIES section"},
        {"cut block", Dxf("", "0\nBLOCK\n2\nB\n0\nLINE\n").substr(0, 90),
         "the file ends inside a block"},
        {"binary cut",
         std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string("\0SECTION\0\x02", 10) +
             "ENTITIES" + std::string("\0\0LINE\0\x0a\0\0", 10),
         "byte 47: the file ends inside a group"},
        {"stray", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nLINE\n0\nEOF\n",
         "line 8: \"LINE\" where a section should begin"},
    };
    for (const Case& c : cases) {
        auto doc = std::make_unique<CKorvexCADDoc>();
        CDxfImportReport report;
        try {
            ImportDxf(c.bytes, *doc, report);
            // Reached when nothing was thrown. An exception of another type is not caught here and
            // fails the test, so a refusal has to be a CArchiveException.
            ADD_FAILURE() << c.name << " was imported";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_reason.ToUtf8(), c.reason) << c.name;
        }
    }
}

// The bound is in proportion to the file: blocks fanning out to a few hundred
// thousand entities are what real symbol libraries hold.
TEST(DxfImportTest, FanOutWithinTheBoundIsPlacedWhole) {
    auto doc = Import(FanningBlocks(9, 3));
    // One reference in model space holds the copies of every level's.
    const CInsertEntity* top = doc->GetEntities().GetHead()->AsInsert();
    ASSERT_TRUE(top);
    long long placed = 0;
    // Held in a std::function and captured by reference because the lambda calls itself by that
    // name. It counts a reference and then everything inside it, which is how the bound counts
    // too.
    std::function<void(const CEntityList&)> count = [&](const CEntityList& list) {
        for (const CEntity* e : list) {
            ++placed;
            if (const CInsertEntity* i = e->AsInsert())
                count(i->entities);
        }
    };
    // For nine levels this comes to 19683 lines, 29523 references inside the blocks and the one on
    // top, 49207 in all.
    count(doc->GetEntities());
    // 3^9 lines, 3 + 9 + ... + 3^9 references and the one in model space.
    EXPECT_EQ(placed, 19683 + 3 * (19683 - 1) / 2 + 1);
}

// When an import must be refused the last three fields are not looked at. Otherwise an empty
// string means that nothing is checked there, not that nothing was left out or cut.
struct HostileCase {
    const char* name;
    std::string bytes;
    bool fails;           // the import raises
    const char* leftOut;  // a kind counted as left out, or ""
    int entities;         // entities imported when it does not fail
    const char* cutBlock; // a block reported as cut, or ""
};
// Prints the name in place of the parameter's raw bytes, and has to stay in the namespace of
// HostileCase to be found.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class DxfHostileTest : public testing::TestWithParam<HostileCase> {};

TEST_P(DxfHostileTest, FailsCleanlyOrImportsWhatIsSound) {
    const HostileCase& c = GetParam();
    auto doc = std::make_unique<CKorvexCADDoc>();
    CDxfImportReport report;
    if (c.fails) {
        EXPECT_THROW(ImportDxf(c.bytes, *doc, report), CArchiveException);
        return;
    }
    // Stops the test on a refusal, since counts read from a document that was given up halfway
    // would say nothing.
    ASSERT_NO_THROW(ImportDxf(c.bytes, *doc, report));
    EXPECT_EQ(doc->GetEntities().GetCount(), c.entities);
    if (*c.leftOut) {
        EXPECT_EQ(report.LeftOut(c.leftOut), 1) << report.Summary().ToUtf8();
    }
    if (*c.cutBlock) {
        ASSERT_EQ(report.cutBlocks.size(), 1u);
        EXPECT_EQ(report.cutBlocks[0].ToUtf8(), c.cutBlock);
        EXPECT_NE(report.Summary().ToUtf8().find("inserts itself"), std::string::npos);
    }
}

// Appended rather than "B" + std::to_string(i), which gcc 12 at -O3 takes for
// an overlapping copy (-Wrestrict).
std::string Numbered(const char* prefix, int i) {
    std::string name = prefix;
    name += std::to_string(i);
    return name;
}

// A chain and not a tree: B0 inserts B1 and so on down to the line in the last block, so depth
// grows while the number of entities stays small. A depth of 20 is accepted; 65 and 100 go past
// the 64 levels the import allows.
std::string DeepBlocks(int depth) {
    std::string blocks;
    for (int i = 0; i < depth; ++i)
        blocks += Block(Numbered("B", i), InsertOf(Numbered("B", i + 1)));
    blocks += Block(Numbered("B", depth), "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n");
    return blocks;
}

std::string ExplodingArrays() {
    // Each level arrays the one below a thousand times over.
    std::string blocks;
    // 100 columns by 10 rows are a thousand copies per level, and four levels make 10^12 lines
    // from a file of a few hundred bytes. The refusal has to come from counting ahead, as placing
    // them first would exhaust memory, and the count does not fit in 32 bits.
    for (int i = 0; i < 4; ++i)
        blocks += Block(Numbered("X", i), InsertOf(Numbered("X", i + 1), 100, 10));
    blocks += Block("X4", "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n");
    return Dxf(InsertOf("X0"), blocks);
}

// Some inputs are refused whole, others lose just the unsound part. A vertex count far above the
// two vertices given still yields one polyline. Two blocks that insert each other are cut at A,
// yet the reference in model space remains. The spline of degree 3 has four control points and so
// needs 4 + 3 + 1 = 8 knots, but brings four, and is left out.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DxfHostileTest,
    testing::Values(
        HostileCase{"Empty", "", true, "", 0, ""},
        HostileCase{"NotDxf", "QORDEX04 and more", true, "", 0, ""},
        HostileCase{"CutShort", Dxf("0\nLINE\n8\n0\n10\n0\n").substr(0, 60), true, "", 0, ""},
        HostileCase{"CodeNotANumber", "0\nSECTION\n2\nENTITIES\nx1\nLINE\n0\nENDSEC\n0\nEOF\n",
                    true, "", 0, ""},
        HostileCase{"CodeWithoutValue", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10", true, "", 0, ""},
        HostileCase{"VertexCountFarAboveTheVertices",
                    Dxf("0\nLWPOLYLINE\n8\n0\n90\n999999999999999\n70\n0\n10\n0\n20\n0\n10\n1\n20\n"
                        "1\n"),
                    false, "", 1, ""},
        HostileCase{"NotANumberLeftOut",
                    Dxf("0\nLINE\n8\n0\n10\nnan\n20\n0\n11\n1\n21\n1\n"
                        "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1e400\n"),
                    false, "LINE", 0, ""},
        HostileCase{
            "BlockInsertsItself",
            Dxf(InsertOf("SELF"),
                Block("SELF", InsertOf("SELF") + "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n")),
            false, "", 1, "SELF"},
        HostileCase{"BlocksInsertEachOther",
                    Dxf(InsertOf("A"), Block("A", InsertOf("B")) + Block("B", InsertOf("A"))),
                    false, "", 1, "A"},
        HostileCase{"NestedDeeperThanTheBound", Dxf(InsertOf("B0"), DeepBlocks(100)), true, "", 0,
                    ""},
        HostileCase{"NestedWithinTheBound", Dxf(InsertOf("B0"), DeepBlocks(20)), false, "", 1, ""},
        HostileCase{"ArraysBeyondWhatADrawingHolds", ExplodingArrays(), true, "", 0, ""},
        HostileCase{"HugeArrayCounts", Dxf(InsertOf("B", 2000000000, 2000000000), Block("B", "")),
                    true, "", 0, ""},
        HostileCase{"SplineKnotsDoNotFit",
                    Dxf("0\nSPLINE\n8\n0\n71\n3\n72\n2\n73\n4\n40\n0\n40\n1\n10\n0\n20\n0\n10\n1\n"
                        "20\n1\n10\n2\n20\n0\n10\n3\n20\n1\n"),
                    false, "SPLINE", 0, ""},
        HostileCase{"PaperSpaceLeftOut", Dxf("0\nLINE\n8\n0\n67\n1\n10\n0\n20\n0\n11\n1\n21\n1\n"),
                    false, "paper space", 0, ""}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

} // namespace
