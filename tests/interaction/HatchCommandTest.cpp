// The Hatch command end to end: a tap inside a closed area, closed objects
// picked, an open area refused; the pattern chosen in its dialog.
#include "DrawFixture.h"

#include "commands/HatchOptions.h"
#include "core/Module.h"
#include "dialogs/HatchOptionsDlg.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/tables/HatchPatternLibrary.h"
#include "geometry/Geometry.h"

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Fixture for the hatch command that runs the real options dialog under the script. The options
// are one shared instance, so SetUp gives every test the same pattern, scale and angle, and
// TearDown takes the dialog callback out again.
class HatchCommandTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        CHatchOptions& o = CHatchOptions::Instance();
        std::vector<CHatchPattern> patterns;
        // The pattern library is read from the folder of the running module, so the file has to
        // lie beside the test program. If loading fails, the ASSERT fails the set-up and the test
        // body is not run.
        ASSERT_TRUE(LoadHatchPatternLibraryFrom(
            FolderOf(GetModuleFileName()) + CString("korvexcad.HAT"), patterns));
        o.SetPatterns(std::move(patterns));
        o.pattern = "SOLID";
        o.scale = 1;
        o.angle = 0;
        o.ask = [](CHatchOptions& options) {
            CHatchOptionsDlg dlg(options);
            return dlg.DoModal() == IDOK;
        };
    }
    void TearDown() override {
        CHatchOptions::Instance().ask = nullptr;
        DrawFixture::TearDown();
    }
    // The open dialog chooses the pattern, scale and angle (degrees) and OK.
    void Choose(const std::string& pattern, const char* scale, const char* angle) {
        // Runs while the modal dialog is open, so it has to be queued after Start. The fields are
        // filled in before the queued OK closes the dialog. The two char pointers are copied, not
        // their text, so pass strings that outlive the script, such as literals.
        script.Call([=] {
            auto* dlg = dynamic_cast<CHatchOptionsDlg*>(CDialog::ActiveDialog());
            ASSERT_NE(dlg, nullptr) << "no hatch dialog";
            // Starting from -1 makes a pattern missing from the list fail below instead of keeping
            // an earlier choice. The space added to the name stops it from matching a longer name
            // that begins the same way.
            dlg->selected = -1;
            for (size_t i = 0; i < dlg->items.size(); ++i)
                if (dlg->items[i].ToUtf8().rfind(pattern + " ", 0) == 0)
                    dlg->selected = static_cast<int>(i);
            ASSERT_GE(dlg->selected, 0) << pattern;
            dlg->scaleText = CString(scale);
            dlg->angleText = CString(angle);
        });
        script.AnswerDialog(IDOK);
    }
    // The square from (10, 10) to (90, 90) of four lines, a circle of
    // radius 15 about (50, 50) inside it.
    void SquareWithIsland() {
        AddLine(10, 10, 90, 10);
        AddLine(90, 10, 90, 90);
        AddLine(90, 90, 10, 90);
        AddLine(10, 90, 10, 10);
        doc.AppendEntity(new CEllipseEntity(doc.m_settings, CPoint2D(50, 50), 15));
    }
    // The hatches the command made: references after the entities given.
    std::vector<const CInsertEntity*> Hatches() const {
        // The tests add no references of their own, so each one found counts as a hatch, listed in
        // the order of creation.
        std::vector<const CInsertEntity*> out;
        for (const CEntity* e : doc.GetEntities())
            if (const CInsertEntity* insert = e->AsInsert())
                out.push_back(insert);
        return out;
    }
};

// Sums the cross products of neighbouring corners, which is twice the signed area; fabs makes the
// direction irrelevant. A 2 by 2 square at the origin gives 0 + 4 + 4 + 0 = 8, so 4. It needs the
// corners in order around the outline; a repeated corner only adds zero.
double Area(const CSolidEntity& s) {
    double twice = 0;
    for (int i = 0; i < 4; ++i)
        twice += Cross(s.corners[i], s.corners[(i + 1) % 4]);
    return std::fabs(twice) / 2;
}

// What the user does after starting the command: a tap at (x, y), or Enter
// (the default: select objects, then done) where x is NaN.
struct Step {
    double x, y;
};
// NaN cannot clash with a real coordinate. It is unequal even to itself, so a step must be tested
// with isnan and not with ==.
constexpr double kEnter = std::numeric_limits<double>::quiet_NaN();

struct HatchCase {
    const char* name;
    const char* pattern;
    std::vector<Step> steps;
    double area;                        // of a solid fill's solids, or 0
    std::function<bool(CPoint2D)> open; // points no solid or line may cover
};

// GoogleTest finds this by its name and uses it to show the parameter, so a failure names the
// case.
void PrintTo(const HatchCase& c, std::ostream* os) {
    *os << c.name;
}

class HatchCommandCases : public HatchCommandTest,
                          public ::testing::WithParamInterface<HatchCase> {};

TEST_P(HatchCommandCases, MakesOneHatchBlockOfTheArea) {
    const HatchCase& c = GetParam();
    SquareWithIsland();
    // Taken after the entities are added and before the command starts, so the later difference
    // counts the command's own steps alone.
    const int steps = doc.GetHistory().UndoCount();
    Start(ID_DRAW_HATCH);
    Choose(c.pattern, "2", "15");
    for (const Step& step : c.steps) {
        if (std::isnan(step.x))
            Default();
        else
            TapAt(step.x, step.y);
    }
    Cancel();
    RunScript();
    const auto hatches = Hatches();
    ASSERT_EQ(hatches.size(), 1u);
    const CInsertEntity& hatch = *hatches[0];
    EXPECT_EQ(hatch.blockName.ToUtf8(), "*H1");
    ASSERT_NE(doc.m_blocks.FindBlock(hatch.blockName), nullptr);
    ExpectCurrentProperties(hatch);
    EXPECT_EQ(doc.GetHistory().UndoCount(), steps + 1);
    double area = 0;
    for (const CEntity* e : hatch.entities) {
        if (const CSolidEntity* s = e->AsSolid()) {
            area += Area(*s);
            // The middle of the diagonal from corner 0 to corner 2 stands for the whole solid.
            EXPECT_FALSE(c.open((s->corners[0] + s->corners[2]) / 2));
        } else {
            const CLineEntity* line = e->AsLine();
            ASSERT_NE(line, nullptr);
            // The midpoint is needed beside the ends: a line running straight across the island
            // could have both ends on its rim and pass otherwise.
            for (const CPoint2D& p : {line->start, line->end, (line->start + line->end) / 2})
                EXPECT_FALSE(c.open(p)) << p.x << "," << p.y;
        }
    }
    // Pattern cases give 0 and skip this, having no solids to add up. The tolerance is relative,
    // one part in a thousand, because solids with straight edges only approximate the round
    // boundary: for 6400 - 225 pi, about 5693, that allows about 5.7.
    if (c.area > 0) {
        EXPECT_NEAR(area, c.area, c.area * 1e-3);
    }
}

// The radius is cut by a thousandth, to 14.985, since a straight edge between two points on the
// circle dips slightly inside it. The square's sides are straight and need only a rounding margin.
bool OutsideSquareOrInIsland(const CPoint2D& p) {
    const double e = 1e-9;
    return p.x < 10 - e || p.x > 90 + e || p.y < 10 - e || p.y > 90 + e ||
           Distance(p, CPoint2D(50, 50)) < 15 * (1 - 1e-3);
}

// The areas follow from the square of side 80, which is 6400, and the circle of radius 15, which
// is 225 pi. In the last case Enter switches to picking, (65, 50) lies on the circle and (10, 50)
// on the square's left side, and the second Enter ends the picking.
INSTANTIATE_TEST_SUITE_P(
    Cases, HatchCommandCases,
    ::testing::Values(
        HatchCase{"TapInsideSolid", "SOLID", {{20, 20}}, 6400 - kPi * 225, OutsideSquareOrInIsland},
        HatchCase{"TapInsidePattern", "CROSS", {{20, 20}}, 0, OutsideSquareOrInIsland},
        // The island itself, tapped inside: the circle alone.
        HatchCase{"TapInsideTheIsland",
                  "SOLID",
                  {{50, 50}},
                  kPi * 225,
                  [](const CPoint2D& p) { return Distance(p, CPoint2D(50, 50)) > 15 + 1e-9; }},
        // The square's lines are not closed objects: the circle alone is filled.
        HatchCase{"PickClosedObjects",
                  "SOLID",
                  {{kEnter, 0}, {65, 50}, {10, 50}, {kEnter, 0}},
                  kPi * 225,
                  [](const CPoint2D& p) { return Distance(p, CPoint2D(50, 50)) > 15 + 1e-9; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The top side from (90, 90) to (10, 90) is left out. The dialog still comes first, so it has to
// be answered before the tap. After the message the command keeps running, hence the Cancel, and
// the refusal must not leave a block behind.
TEST_F(HatchCommandTest, AnOpenAreaIsRefusedWithAMessage) {
    AddLine(10, 10, 90, 10);
    AddLine(90, 10, 90, 90);
    AddLine(10, 90, 10, 10);
    Start(ID_DRAW_HATCH);
    Choose("SOLID", "1", "0");
    TapAt(50, 50);
    ExpectBox("The area is not closed: nothing around the point encloses it.", IDOK);
    Cancel();
    RunScript();
    EXPECT_TRUE(Hatches().empty());
    EXPECT_EQ(doc.m_blocks.FindBlock(CString("*H1")), nullptr);
}

TEST_F(HatchCommandTest, CancellingTheDialogHatchesNothing) {
    SquareWithIsland();
    Start(ID_DRAW_HATCH);
    // No Cancel follows, because declining the dialog has to end the command by itself.
    script.AnswerDialog(IDCANCEL);
    RunScript();
    EXPECT_TRUE(Hatches().empty());
    EXPECT_EQ(view.activeCommandId, 0);
}

TEST_F(HatchCommandTest, EachTapIsAHatchOfItsOwnAndUndoTakesThemAllBack) {
    SquareWithIsland();
    Start(ID_DRAW_HATCH);
    Choose("DIAGONAL", "1", "0");
    // The first tap hatches the square around the circle, the second the circle, each with its own
    // block. Both belong to one run of the command, so a single Undo removes both.
    TapAt(20, 20);
    TapAt(50, 50);
    Cancel();
    RunScript();
    const auto hatches = Hatches();
    ASSERT_EQ(hatches.size(), 2u);
    EXPECT_EQ(hatches[0]->blockName.ToUtf8(), "*H1");
    EXPECT_EQ(hatches[1]->blockName.ToUtf8(), "*H2");
    doc.GetHistory().Undo();
    EXPECT_TRUE(Hatches().empty());
}

} // namespace
