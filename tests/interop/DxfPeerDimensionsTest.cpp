// DIMENSION entities without their blocks, written by a peer (Debian's
// ezdxf), built on import from their points and the header's variables.
#include "drawing/model/ArcEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/text/TextEntity.h"
#include "interop/ShellRun.h"
#include "persistence/DxfImport.h"
#include "unit/persistence/support/PersistenceFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <vector>

using namespace kvxtest;

namespace {

// Has a peer script write a DXF file of dimensions, imports it, and compares the lines, arrow
// tips, arc and text of each resulting block with the values worked out in kCases. One number
// picks both the table row and the drawing's entity, so the rows must stay in file order. The
// imported drawing and its report are shared by the tests of a suite, which only read them.
constexpr double kTol = 1e-6;

// The tolerance is absolute and applies to each axis. It must stay wider than the rounding of the
// table: 7.0710678 is about 1e-8 from the true value.
bool Near(const CPoint2D& a, const CPoint2D& b) {
    return std::fabs(a.x - b.x) < kTol && std::fabs(a.y - b.y) < kTol;
}

struct Segment {
    CPoint2D a, b;
};

// Expected geometry of one dimension. In "Linear" the dimension line is at y = 12, so the
// extension line above (0, 0) runs from 0 + 2 = 2 to 12 + 4 = 16. In "AngularThreePoints" the
// extension lines run inwards and end at 4.2426407 - 4 = 0.2426407.
struct DimensionCase {
    const char* name;
    // Sizes from the header: arrows 6, extension lines 2 off and 4 past, one
    // decimal place.
    std::vector<Segment> lines;
    std::vector<CPoint2D> arrowTips;
    double arcRadius; // 0: no arc
    const char* text;
};

// The fixture's DIMENSION entities in file order, ordinate last.
const DimensionCase kCases[] = {
    {"Linear",
     {{{0, 2}, {0, 16}}, {{10, 7}, {10, 16}}, {{0, 12}, {10, 12}}},
     {{0, 12}, {10, 12}},
     0,
     "10.0"},
    {"Aligned",
     {{{-1.6, 1.2}, {-7.2, 5.4}}, {{1.4, 5.2}, {-4.2, 9.4}}, {{-4, 3}, {-1, 7}}},
     {{-4, 3}, {-1, 7}},
     0,
     "5.0"},
    {"Radius", {{{0, 0}, {3, 4}}}, {{3, 4}}, 0, "R5.0"},
    {"Diameter", {{{15, 0}, {25, 0}}}, {{25, 0}, {15, 0}}, 0, "\u00D810.0"},
    {"AngularTwoLines", {}, {{7.0710678, 0}, {0, 7.0710678}}, 7.0710678, "90.0\u00B0"},
    {"AngularThreePoints",
     {{{3, 0}, {0.2426407, 0}}, {{0, 6}, {0, 0.2426407}}},
     {{4.2426407, 0}, {0, 4.2426407}},
     4.2426407,
     "90.0\u00B0"},
    {"TypedTextAtItsOwnPlace",
     {{{0, 17}, {0, 24}}, {{10, 17}, {10, 24}}, {{0, 20}, {10, 20}}},
     {{0, 20}, {10, 20}},
     0,
     "10.0 max"},
};

class DxfPeerDimensionsTest : public testing::TestWithParam<int> {
protected:
    // googletest runs this once per suite, and the TEST_P cases under their prefix form a
    // different suite from the TEST_F tests. The script and the import therefore run again for the
    // second suite. The results are static because each test gets a fresh fixture object.
    static void SetUpTestSuite() {
        folder = new CTempFolder;
        const std::string path = *folder / "dimensions.dxf";
        const std::string command = std::string(KVX_PEER_PYTHON) + " " +
                                    ShellQuoted(KVX_PEER_DIMENSIONS_SCRIPT) + " " +
                                    ShellQuoted(path);
        const int status = std::system(command.c_str());
        // The value from system is a wait status, so it must be seen to be a normal exit before
        // the exit code is read from it.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        doc = new CKorvexCADDoc;
        report = new CDxfImportReport;
        ImportDxfFile(path, *doc, *report);
    }
    static void TearDownTestSuite() {
        delete report;
        delete doc;
        delete folder;
    }
    static CTempFolder* folder;
    static CKorvexCADDoc* doc;
    static CDxfImportReport* report;
};
CTempFolder* DxfPeerDimensionsTest::folder = nullptr;
CKorvexCADDoc* DxfPeerDimensionsTest::doc = nullptr;
CDxfImportReport* DxfPeerDimensionsTest::report = nullptr;

TEST_P(DxfPeerDimensionsTest, BuildsTheBlockFromItsPoints) {
    const DimensionCase& c = kCases[GetParam()];
    // Checked before indexing, so that the lookup below stays within the list. It also shows that
    // the ordinate dimension added no entity.
    ASSERT_EQ(doc->GetEntities().GetCount(), static_cast<int>(std::size(kCases)));
    const CInsertEntity* ref =
        doc->GetEntities().GetAt(doc->GetEntities().FindIndex(GetParam()))->AsInsert();
    ASSERT_NE(ref, nullptr);
    // Blocks are numbered from 1 in file order, so case 0 refers to "*D1".
    EXPECT_EQ(ref->blockName, CString::Formatted(CString("*D%d"), GetParam() + 1));
    std::vector<Segment> lines;
    std::vector<CPoint2D> tips;
    std::vector<double> radii;
    std::vector<const CTextEntity*> texts;
    // Sorts the block's contents by kind, since the checks do not depend on their order. An
    // arrowhead is a solid whose first corner is its tip.
    for (const CEntity* e : ref->entities) {
        if (const CLineEntity* l = e->AsLine())
            lines.push_back({l->start, l->end});
        else if (const CSolidEntity* s = e->AsSolid())
            tips.push_back(s->corners[0]);
        else if (const CArcEntity* a = e->AsArc())
            radii.push_back(a->radius);
        else if (const CTextEntity* t = e->AsText())
            texts.push_back(t);
    }
    // Equal counts come first; the search below only shows that each wanted line is present and
    // would not notice an extra one.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (const Segment& want : c.lines) {
        bool found = false;
        // A line may be drawn from either end, so both directions match.
        for (const Segment& got : lines)
            found = found || (Near(got.a, want.a) && Near(got.b, want.b)) ||
                    (Near(got.a, want.b) && Near(got.b, want.a));
        EXPECT_TRUE(found) << want.a.x << "," << want.a.y << " " << want.b.x << "," << want.b.y;
    }
    ASSERT_EQ(tips.size(), c.arrowTips.size());
    for (const CPoint2D& want : c.arrowTips) {
        bool found = false;
        for (const CPoint2D& got : tips)
            found = found || Near(got, want);
        EXPECT_TRUE(found) << want.x << "," << want.y;
    }
    // A radius of 0 in the table means that no arc may be present at all.
    ASSERT_EQ(radii.size(), c.arcRadius > 0 ? 1u : 0u);
    if (c.arcRadius > 0) {
        EXPECT_NEAR(radii[0], c.arcRadius, kTol);
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, CString(c.text));
    EXPECT_DOUBLE_EQ(texts[0]->height, 5);
}

// The range excludes its upper end, so the seven rows give 0 to 6, and a new row gets its test
// without a change here.
INSTANTIATE_TEST_SUITE_P(Kinds, DxfPeerDimensionsTest, testing::Range(0, int(std::size(kCases))),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(kCases[info.param].name);
                         });

// The whole list is compared, so anything else left out of the import fails this test too.
TEST_F(DxfPeerDimensionsTest, TheOrdinateOneIsCountedAsNotImported) {
    EXPECT_EQ(report->leftOut, (std::vector<std::pair<std::string, long long>>{{"DIMENSION", 1}}));
}

// The text placed by the writer: its middle at (30, 30), 5 high.
TEST_F(DxfPeerDimensionsTest, ATextPlacedByTheWriterKeepsItsPlace) {
    // Relies on the typed text being the last dimension imported and on the text being the last
    // entity in its block.
    const CInsertEntity* typed = doc->GetEntities().GetTail()->AsInsert();
    ASSERT_NE(typed, nullptr);
    const CTextEntity* text = typed->entities.GetTail()->AsText();
    ASSERT_NE(text, nullptr);
    // The insertion point is at the bottom of the text, half its height below the middle: 30 - 5 /
    // 2 = 27.5.
    EXPECT_NEAR(text->insertionPoint.y, 27.5, kTol);
    // Horizontally the insertion point depends on how wide the text is, so the middle of the
    // extents is compared instead.
    const CBox2D box = text->GetExtents();
    EXPECT_NEAR((box.minX + box.maxX) / 2, 30, 1e-9);
}

} // namespace
