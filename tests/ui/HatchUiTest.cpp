/*
 * Runs the hatch command from its menu id to the finished entity. SetUp starts the program, opens
 * a new drawing, and loads patterns into the shared CHatchOptions instance. The test then lines up
 * script steps: the command, a call that fills in its window, a typed point and a cancel. Results
 * are read after Pump, from the options, the program's settings and the drawing.
 */
#include "UiFixture.h"

#include "commands/HatchOptions.h"
#include "core/Module.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/tables/HatchPatternLibrary.h"
#include "geometry/Geometry.h"
#include "resources/CommandIds.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Hatch from the program's menu id: its window chooses the pattern, scale
// and angle, and a point typed inside a square hatches it.
class HatchUiTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Start();
        frame->NewDocument();
        std::vector<CHatchPattern> patterns;
        ASSERT_TRUE(LoadHatchPatternLibraryFrom(
            FolderOf(GetModuleFileName()) + CString("korvexcad.HAT"), patterns));
        // This instance outlives a test, so its values are set here. They differ from the test's
        // later choices, so those checks cannot pass on leftovers.
        CHatchOptions& o = CHatchOptions::Instance();
        o.SetPatterns(std::move(patterns));
        o.pattern = "SOLID";
        o.scale = 1;
        o.angle = 0;
        QCoreApplication::processEvents();
    }
};

TEST_F(HatchUiTest, TheWindowsChoiceHatchesTheSquareAroundATypedPoint) {
    CKorvexCADDoc& doc = app->doc;
    const CPoint2D corners[] = {{10, 10}, {60, 10}, {60, 60}, {10, 60}};
    // The modulo closes the square: for i = 3 the line runs from (10, 60) back to corner 0 at (10,
    // 10).
    for (int i = 0; i < 4; ++i)
        doc.AppendEntity(new CLineEntity(doc.m_settings, corners[i], corners[(i + 1) % 4]));
    int listed = 0;
    script.Command(frame, ID_DRAW_HATCH);
    script.Call([&] {
        QDialog* window = ShownWindow<QDialog>(QStringLiteral("hatchOptions1600"));
        // A failure here leaves only the lambda; listed then stays 0, and the count check after
        // Pump fails as well.
        ASSERT_NE(window, nullptr);
        auto* list = window->findChild<QComboBox*>(QStringLiteral("combo1601"));
        listed = list->count();
        list->setCurrentIndex(list->findText(QStringLiteral("GRID"), Qt::MatchStartsWith));
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand.
        emit list->activated(list->currentIndex());
        const std::pair<const char*, const char*> typed[] = {{"edit1602", "2"}, {"edit1603", "30"}};
        for (const auto& [field, value] : typed) {
            auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(field));
            edit->selectAll();
            TypeKeys(edit, QString::fromLatin1(value));
        }
        window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    TypePoint("30", "30");
    script.Command(frame, ID_PROMPT_CANCEL);
    Pump();
    EXPECT_GT(listed, 10);
    const CHatchOptions& o = CHatchOptions::Instance();
    EXPECT_EQ(o.pattern, "GRID");
    EXPECT_EQ(o.scale, 2);
    // Degrees are typed but the options hold radians: 30 becomes pi / 6, while the setting below
    // keeps 30.
    EXPECT_NEAR(o.angle, kPi / 6, 1e-12);
    // The choice is the program's setting for the next start.
    EXPECT_EQ(app->Settings().HatchPattern(), QStringLiteral("GRID"));
    EXPECT_EQ(app->Settings().HatchAngle(), 30.0);
    // Four lines and one insert make five; the hatch was added last, so it is the tail.
    ASSERT_EQ(doc.GetEntities().GetCount(), 5);
    const CInsertEntity* hatch = doc.GetEntities().GetTail()->AsInsert();
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->blockName, CString("*H1"));
    EXPECT_GT(hatch->entities.GetCount(), 20);
    for (const CEntity* e : hatch->entities)
        EXPECT_NE(e->AsLine(), nullptr);
    EXPECT_EQ(app->view.activeCommandId, 0);
}

} // namespace
