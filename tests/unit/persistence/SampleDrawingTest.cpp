/*
 * Reads the sample drawing once for the whole suite and checks that it shows off what the program
 * can draw. SetUpTestSuite loads it into a shared static document, SetUp fails a test at once if
 * that load failed, and the tests then only look at the document, so their order does not matter.
 * Most walk the top-level entities and collect layers, fonts, scales and the like into sets, whose
 * sizes count distinct values. Reach turns an entity into points for the check against the sheet's
 * limits. The last test works from the file's bytes instead of the shared document.
 */
#include "core/Module.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/tables/Linetype.h"
#include "drawing/text/TextEntity.h"
#include "drawing/text/TextStyle.h"
#include "persistence/DocumentFiles.h"
#include "unit/persistence/support/PersistenceFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

// The sample drawing the build writes beside the program, as the README's
// run command opens it.
namespace {

class SampleDrawingTest : public ::testing::Test {
protected:
    // Keeps the outcome of the read rather than asserting on it here; SetUp then reports the path
    // and the reader's message in the test that is about to run.
    static void SetUpTestSuite() {
        doc = new CKorvexCADDoc;
        path = FolderOf(GetModuleFileName()) + CString("samples/sample.korvexDWG");
        CString message;
        read = ReadDrawingFile(*doc, path, &message);
        if (!read)
            readError = message.ToUtf8();
    }
    static void TearDownTestSuite() {
        delete doc;
        doc = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so the bodies use doc without
    // looking at read again.
    void SetUp() override { ASSERT_TRUE(read) << path.ToUtf8() << ": " << readError; }

    // Looks at top-level entities only: a text inside a block reference is not in the result. The
    // pointers still belong to doc.
    static std::vector<const CTextEntity*> Texts() {
        std::vector<const CTextEntity*> out;
        for (CEntity* e : doc->GetEntities())
            if (const CTextEntity* t = e->AsText())
                out.push_back(t);
        return out;
    }

    static inline CKorvexCADDoc* doc = nullptr;
    static inline CString path;
    static inline BOOL read = FALSE;
    static inline std::string readError;
};

// Every point an entity's drawing can reach, or a box round it for curves.
void Reach(const CEntity& e, std::vector<CPoint2D>& out) {
    // Two opposite corners are enough for a test against an upright rectangle: centre (5, 5) with
    // radius 2 gives (3, 3) and (7, 7), and if both are inside, so is the whole circle.
    auto box = [&](const CPoint2D& c, double r) {
        out.emplace_back(c.x - r, c.y - r);
        out.emplace_back(c.x + r, c.y + r);
    };
    // A polyline answers AsInsert as well, so its segments are reached through this branch, as are
    // references nested in references.
    if (const CInsertEntity* insert = e.AsInsert()) {
        for (CEntity* part : insert->entities)
            Reach(*part, out);
    } else if (const CPolylineSegment* seg = e.AsLineSegment()) {
        for (const CPoint2D& p : seg->corners)
            out.push_back(p);
        out.push_back(seg->start);
        out.push_back(seg->end);
    } else if (const CPolylineArcSegment* seg = e.AsArcSegment()) {
        // The radius runs along the middle of the segment, so half the greater width is added:
        // radius 10 with widths 1 and 3 reaches 11.5.
        box(seg->centre, seg->radius + std::max(seg->startWidth, seg->endWidth) / 2);
    } else if (const CLineEntity* line = e.AsLine()) {
        out.push_back(line->start);
        out.push_back(line->end);
    } else if (const CArcEntity* arc = e.AsArc()) {
        // Takes the whole circle, whatever part of it the arc covers, so an arc near the sheet's
        // edge needs room for the full circle.
        box(arc->centre, arc->radius);
    } else if (const CEllipseEntity* ellipse = e.AsCircle()) {
        box(ellipse->centre, ellipse->radius);
    } else if (const CSolidEntity* solid = e.AsSolid()) {
        for (const CPoint2D& p : solid->corners)
            out.push_back(p);
    } else if (const CTextEntity* text = e.AsText()) {
        // Uses the strokes as laid out, so the test covers the full extent of the lettering and
        // not just where the text is placed.
        for (const CTextEntity::Stroke& s : text->Layout()) {
            if (s.isArc) {
                box(s.centre, s.radius);
            } else {
                out.push_back(s.start);
                out.push_back(s.end);
            }
        }
    }
}

TEST_F(SampleDrawingTest, HasEveryKindOfEntity) {
    std::set<int> kinds;
    bool circle = false, ellipse = false, circularArc = false;
    bool wideSegment = false, arcSegment = false;
    for (CEntity* e : doc->GetEntities()) {
        kinds.insert(e->GetTypeCode());
        // Circles and ellipses share one type code and differ in the ratio. The conditional picks
        // which flag is assigned, so one entity sets just one of the two.
        if (e->GetTypeCode() == kEntityEllipse)
            (e->AsCircle()->ratio == 1.0 ? circle : ellipse) = true;
        if (e->GetTypeCode() == kEntityArc && e->AsArc()->ratio == 1.0)
            circularArc = true;
        // The segments are parts of the polyline and not entities of the document, so the outer
        // loop does not meet them.
        if (e->GetTypeCode() == kEntityPolyline)
            for (CEntity* seg : e->AsInsert()->entities) {
                if (const CPolylineSegment* line = seg->AsLineSegment())
                    wideSegment = wideSegment || line->startWidth > 0 || line->endWidth > 0;
                arcSegment = arcSegment || seg->AsArcSegment();
            }
    }
    for (int kind : {kEntityLine, kEntityEllipse, kEntityArc, kEntityText, kEntitySolid,
                     kEntityInsert, kEntityEllipticalArc, kEntityPolyline})
        EXPECT_TRUE(kinds.count(kind)) << "no entity of type " << kind;
    EXPECT_TRUE(circle);
    EXPECT_TRUE(ellipse);
    EXPECT_TRUE(circularArc);
    EXPECT_TRUE(wideSegment) << "no polyline with widths";
    EXPECT_TRUE(arcSegment) << "no polyline with an arc segment";
}

TEST_F(SampleDrawingTest, DrawsOnSeveralLayersWithTheirOwnColoursLinetypesAndLineweights) {
    std::set<const CLayer*> used;
    for (CEntity* e : doc->GetEntities()) {
        ASSERT_NE(e->layer, nullptr);
        // Compares pointers, not names: the entity must point at the very record in the table, not
        // at a stray layer of the same name.
        EXPECT_EQ(doc->m_layers.Find(e->layer->name), e->layer) << e->layer->name.ToUtf8();
        used.insert(e->layer);
    }
    EXPECT_GE(used.size(), 4u);
    std::set<int> colours;
    std::set<const CLinetype*> patterns;
    bool weighted = false;
    // Goes through the layers in use, so a layer that no top-level entity is on cannot help to
    // reach the counts below.
    for (const CLayer* l : used) {
        colours.insert(l->colorIndex);
        if (!l->linetype->IsContinuous()) {
            EXPECT_EQ(doc->m_linetypes.Find(l->linetype->name), l->linetype);
            patterns.insert(l->linetype);
        }
        weighted = weighted || l->lineweight > 0;
    }
    EXPECT_GE(colours.size(), 4u);
    EXPECT_GE(patterns.size(), 2u) << "dashed linetypes in use";
    EXPECT_TRUE(weighted);
    // A new entity goes on layer 0.
    ASSERT_NE(doc->m_settings.currentLayer, nullptr);
    EXPECT_EQ(doc->m_settings.currentLayer->name, CString("0"));
}

TEST_F(SampleDrawingTest, WritesTextInTwoStylesOfDifferentFonts) {
    std::set<const CTextStyle*> styles;
    std::set<std::string> fonts;
    for (const CTextEntity* t : Texts()) {
        ASSERT_NE(t->style, nullptr);
        styles.insert(t->style);
        // Upper case makes two spellings of one font name count as one font.
        fonts.insert(t->style->fontName.Upper().ToUtf8());
    }
    EXPECT_GE(styles.size(), 2u);
    EXPECT_GE(fonts.size(), 2u);
    EXPECT_TRUE(fonts.count("TXT"));
}

// Text in a font that lacks a character shows the "?" glyph in its place.
TEST_F(SampleDrawingTest, EveryCharacterHasItsOwnGlyph) {
    // Without any text the loops below would check nothing and the test would pass.
    ASSERT_FALSE(Texts().empty());
    for (const CTextEntity* t : Texts())
        for (int i = 0; i < t->text.GetLength(); ++i) {
            const char16_t ch = t->text[i];
            const CGlyph* glyph = t->style->GetGlyph(ch);
            ASSERT_NE(glyph, nullptr) << "font " << t->style->fontName.ToUtf8() << " not found";
            EXPECT_EQ(glyph->code, ch)
                << "'" << CString(ch).ToUtf8() << "' of \"" << t->text.ToUtf8() << "\" in "
                << t->style->fontName.ToUtf8();
        }
}

TEST_F(SampleDrawingTest, PlacesOneBlockSeveralTimesAtDifferentRotationsAndScales) {
    std::set<std::string> names;
    std::set<double> rotations, scales;
    int references = 0;
    for (CEntity* e : doc->GetEntities()) {
        if (e->GetTypeCode() != kEntityInsert)
            continue;
        const CInsertEntity& insert = *e->AsInsert();
        EXPECT_NE(doc->m_blocks.FindBlock(insert.blockName), nullptr) << insert.blockName.ToUtf8();
        EXPECT_FALSE(insert.entities.IsEmpty()) << "a reference drawn from its block";
        names.insert(insert.blockName.Upper().ToUtf8());
        rotations.insert(insert.rotation);
        scales.insert(insert.xScale);
        ++references;
    }
    // Three references to three different blocks would satisfy the counts below, so the name has
    // to be the same throughout.
    EXPECT_EQ(names.size(), 1u);
    EXPECT_GE(references, 3);
    EXPECT_GE(rotations.size(), 3u);
    EXPECT_GE(scales.size(), 2u);
}

TEST_F(SampleDrawingTest, OpensOnItsWholeSheetWithEverythingOnIt) {
    const CDrawingSettings& s = doc->m_settings;
    ASSERT_LT(s.limitsMin.x, s.limitsMax.x);
    ASSERT_LT(s.limitsMin.y, s.limitsMax.y);
    // The view starts at the lower corner of the limits and is as large as they are: limits from
    // (10, 10) to (110, 80) need a view size of (100, 70).
    EXPECT_EQ(s.viewOrigin, s.limitsMin);
    EXPECT_EQ(s.viewSize, CPoint2D(s.limitsMax.x - s.limitsMin.x, s.limitsMax.y - s.limitsMin.y));
    for (CEntity* e : doc->GetEntities()) {
        std::vector<CPoint2D> points;
        Reach(*e, points);
        // An entity that yields no points would pass the loop below unchecked; this also catches a
        // kind of entity that Reach has no branch for.
        EXPECT_FALSE(points.empty()) << "entity of type " << e->GetTypeCode();
        for (const CPoint2D& p : points)
            EXPECT_TRUE(s.IsInsideLimits(p))
                << "entity of type " << e->GetTypeCode() << " reaches " << p.x << "," << p.y;
    }
}

// Table records are written in the order of their name map; names sharing a
// bucket come back in the other order, and the file would change on every save.
TEST_F(SampleDrawingTest, SavesBackByteForByte) {
    // The same bytes serve as input and as the expected output, so whatever the reader drops or
    // the writer orders differently shows up here.
    const kvxtest::Bytes file = kvxtest::ReadFileBytes(path.ToUtf8());
    auto again = kvxtest::ReadBytes(file);
    EXPECT_TRUE(kvxtest::DrawingBytes(*again) == file);
}

} // namespace
