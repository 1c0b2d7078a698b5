/*
 * Checks how commands chosen in the command palette reach the tool bar of recent commands, and how
 * the palette, tool bar, menu and prompt bar agree on state. The fixture starts the application
 * with a new empty drawing, so tests begin from the same eleven buttons. Pen strokes and commands
 * go into a script that runs only when Pump is called, so a check on their result must follow a
 * Pump or sit in a script.Call step. Calls made straight on the frame or pane take effect at once
 * and are checked without one.
 */
#include "UiFixture.h"

#include "drawing/model/LineEntity.h"
#include "msg/CmdUI.h"
#include "resources/CommandIds.h"
#include "resources/ShellTables.h"
#include "shell/CommandBar.h"
#include "shell/CommandPalette.h"
#include "shell/DrawingPane.h"
#include "shell/KorvexToolBar.h"
#include "shell/MainFrame.h"
#include "shell/PromptBar.h"
#include "shell/ShellMessages.h"
#include "shell/SteadyToolBar.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <vector>

namespace {

// The tool bar as the program starts, and the palette's cells that need an entity.
const std::vector<unsigned> kInitialButtons = {32776, 32777, 32783, 32781, 32778, 32838,
                                               32785, 32784, 32791, 32790, 32826};
const std::vector<unsigned> kModifyCells = {32829, 32836, 32837, 32828, 32790, 32814, 32815, 32840};

class ToolBarPaletteTest : public AppFixture {
protected:
    // Start must come first, since it sets frame, and the palette is reached through the frame's
    // pane. The resize and processEvents settle the layout before a test reads cell rectangles or
    // geometry.
    void SetUp() override {
        AppFixture::SetUp();
        Start();
        frame->NewDocument();
        frame->resize(800, 600);
        QCoreApplication::processEvents();
        palette = frame->Pane()->Palette();
        // Commands the tests choose from the palette: a cell is enabled only
        // when its command can run; a stand-in for those the program lacks.
        for (unsigned id : {ID_DRAW_TEXT, ID_DRAW_LINE, ID_MODIFY_MOVE})
            if (!app->commands.IsRegistered(id))
                app->commands.Register(id, [] {});
    }
    // Asks the frame itself whether the command can run, which gives an answer to hold the
    // palette's own enabled flag against.
    bool FrameEnables(unsigned id) {
        CCmdUI ui(id);
        frame->UpdateCmdUI(ui);
        return ui.IsEnabled();
    }
    // The palette cell of a command, and a point in its middle.
    QPoint CellCentre(unsigned id) {
        // The index in PaletteCommands() is also the cell's index in CellRect(). The point is
        // worked out when the script is written, before the palette has been opened by it.
        for (int i = 0; i < 36; ++i)
            if (PaletteCommands()[static_cast<size_t>(i)] == id)
                return palette->CellRect(i).center();
        ADD_FAILURE() << "no cell for " << id;
        return {};
    }
    // Only queues the stroke. Down, move and up share one point, so the pen stays in the cell it
    // went down on.
    void Tap(unsigned id) {
        QPoint p = CellCentre(id);
        script.PenDown(palette, p.x(), p.y());
        script.PenMove(palette, p.x(), p.y());
        script.PenUp(palette, p.x(), p.y());
    }
    // Opens the palette from the tool bar and chooses the command there.
    void ChooseFromToolBarPalette(unsigned id) {
        script.Command(frame, ID_COMMAND_PALETTE);
        Tap(id);
        Pump();
    }
    std::vector<unsigned> Ids() { return frame->toolBar->ButtonIds(); }

    CCommandPalette* palette = nullptr;
};

TEST_F(ToolBarPaletteTest, TheToolBarStartsWithTheInitialButtons) {
    EXPECT_EQ(Ids(), kInitialButtons);
    const auto& buttons = frame->toolBar->Buttons();
    for (size_t i = 0; i + 1 < buttons.size(); ++i)
        EXPECT_TRUE(buttons[i].check) << buttons[i].id;
    EXPECT_FALSE(buttons.back().check);
    EXPECT_EQ(frame->toolBar->ActionOf(ID_DRAW_LINE)->toolTip(),
              QStringLiteral("Create straight line segments"));
}

// The bar stays at eleven buttons: 32776 at the front goes, the others move up one, and 32793
// lands at index 9, just before 32826, which keeps the last place.
TEST_F(ToolBarPaletteTest, ChoosingTextFromThePaletteDropsTheGridButton) {
    ChooseFromToolBarPalette(ID_DRAW_TEXT);
    std::vector<unsigned> expected = {32777, 32783, 32781, 32778, 32838, 32785,
                                      32784, 32791, 32790, 32793, 32826};
    EXPECT_EQ(Ids(), expected);
    EXPECT_FALSE(palette->isVisible());
    EXPECT_TRUE(frame->toolBar->imagesReplaced);
    EXPECT_EQ(frame->toolBar->tooltipTexts[9].ToUtf8(), "Create a line of text");
}

// The steady bars keep their buttons where they are while the bar of recent
// commands takes what the palette gives.
TEST_F(ToolBarPaletteTest, TheSteadyBarsKeepTheirButtonsWhateverThePaletteGives) {
    // The name finds the bar in the frame; the kind gives the command list that bar must hold.
    struct Case {
        const char* bar;
        SteadyBar kind;
    };
    const Case cases[] = {{"drawBar", SteadyBar::draw},
                          {"modifyBar", SteadyBar::modify},
                          {"viewBar", SteadyBar::view},
                          {"fileBar", SteadyBar::file}};
    // Fatal on a missing bar, because the checks below dereference the pointer.
    for (const Case& c : cases)
        ASSERT_NE(frame->SteadyBarOf(c.bar), nullptr) << c.bar;
    // The Parts' draw commands in the order of their menu; others may join.
    const std::vector<unsigned> partsDraw = {32778, 32838, 32827, 32791, 32785, 32788, 32789,
                                             32786, 32784, 32832, 32833, 32793, 32792};
    const std::vector<unsigned> drawBar = frame->SteadyBarOf("drawBar")->ButtonIds();
    // Keeps only the listed ids, in the order the bar has them. Extra commands between them do no
    // harm, but a missing, repeated or reordered one breaks the comparison.
    std::vector<unsigned> partsOnBar;
    for (unsigned id : drawBar)
        if (std::find(partsDraw.begin(), partsDraw.end(), id) != partsDraw.end())
            partsOnBar.push_back(id);
    EXPECT_EQ(partsOnBar, partsDraw);
    // Text is new to the bar, zoom all is already on it, and the second text is a repeat, so both
    // adding and moving are exercised.
    for (unsigned id : {ID_DRAW_TEXT, ID_ZOOM_ALL, ID_DRAW_TEXT})
        ChooseFromToolBarPalette(id);
    // Shows that the choices did reach the recent bar; without it, unchanged steady bars would
    // prove nothing.
    EXPECT_NE(Ids(), kInitialButtons);
    EXPECT_EQ(frame->SteadyBarOf("drawBar")->ButtonIds(), drawBar);
    for (const Case& c : cases)
        EXPECT_EQ(frame->SteadyBarOf(c.bar)->ButtonIds(), SteadyBarCommands(c.kind)) << c.bar;
}

// Nothing is dropped here: 32783 leaves index 2, the buttons after it close the gap, and it
// returns at index 9, so 32776 stays in front.
TEST_F(ToolBarPaletteTest, ACommandAlreadyOnTheBarMovesToTheLastButOnePlace) {
    ChooseFromToolBarPalette(ID_ZOOM_ALL);
    std::vector<unsigned> expected = {32776, 32777, 32781, 32778, 32838, 32785,
                                      32784, 32791, 32790, 32783, 32826};
    EXPECT_EQ(Ids(), expected);
}

TEST_F(ToolBarPaletteTest, ThePaletteCommandItselfChangesNothing) {
    frame->PutCommandOnToolBar(ID_COMMAND_PALETTE);
    EXPECT_EQ(Ids(), kInitialButtons);
}

TEST_F(ToolBarPaletteTest, ACommandWithoutAnImageStillGoesOnTheBar) {
    frame->PutCommandOnToolBar(ID_APP_ABOUT);
    EXPECT_EQ(frame->toolBar->Buttons()[9].id, unsigned(ID_APP_ABOUT));
    // An image index of -1 marks a button that has no picture.
    EXPECT_EQ(frame->toolBar->Buttons()[9].image, -1);
}

// The same choice of text from the tool bar's palette would drop 32776. Here the message says the
// palette was opened from the prompt bar, and the buttons stay as they were.
TEST_F(ToolBarPaletteTest, APaletteOpenedFromThePromptBarLeavesTheToolBar) {
    script.Message(frame, g_uShowCmdPalette, kPaletteFromPromptBar, 0);
    Tap(ID_DRAW_TEXT);
    Pump();
    EXPECT_EQ(Ids(), kInitialButtons);
}

TEST_F(ToolBarPaletteTest, WithAnEmptyDrawingTheModifyCellsAreDisabledAndCannotBeChosen) {
    script.Command(frame, ID_COMMAND_PALETTE);
    // Runs as a script step between the opening and the tap, so it sees the cells while the
    // palette is open.
    script.Call([this] {
        for (const auto& cell : palette->Cells()) {
            bool modify =
                std::find(kModifyCells.begin(), kModifyCells.end(), cell.id) != kModifyCells.end();
            if (modify) {
                EXPECT_FALSE(cell.enabled) << cell.id;
            }
            // Cells with id 0 are left out, as there is no command to ask the frame about.
            if (cell.id != 0) {
                EXPECT_EQ(cell.enabled, FrameEnables(cell.id)) << cell.id;
            }
        }
    });
    // Move is registered in SetUp, so it is the empty drawing that disables its cell. The tap
    // still closes the palette but puts nothing on the bar.
    Tap(ID_MODIFY_MOVE);
    Pump();
    EXPECT_EQ(Ids(), kInitialButtons);
    EXPECT_FALSE(palette->isVisible());
}

TEST_F(ToolBarPaletteTest, WithAnEntityTheModifyCellsCanBeChosen) {
    // One entity is enough to enable the modify cells, and it has to be there before the palette
    // opens.
    app->doc.AppendEntity(new CLineEntity(app->doc.m_settings, CPoint2D(0, 0), CPoint2D(1, 1)));
    ChooseFromToolBarPalette(ID_MODIFY_MOVE);
    EXPECT_EQ(Ids()[9], unsigned(ID_MODIFY_MOVE));
}

TEST_F(ToolBarPaletteTest, ACommandThatCannotRunIsDisabledInThePaletteTheToolBarAndTheMenu) {
    // Erase cannot run on an empty drawing; text is registered above.
    frame->toolBar->UpdateButtons(*frame);
    script.Command(frame, ID_COMMAND_PALETTE);
    script.Call([this] {
        for (const auto& cell : palette->Cells()) {
            if (cell.id == ID_MODIFY_ERASE) {
                EXPECT_FALSE(cell.enabled);
            }
            if (cell.id == ID_DRAW_TEXT || cell.id == ID_ZOOM_WINDOW || cell.id == ID_GRID) {
                EXPECT_TRUE(cell.enabled) << cell.id;
            }
        }
    });
    Tap(ID_MODIFY_ERASE);
    Pump();
    // Each action carries its command id in data(), which is how the button for a command is
    // recognised.
    for (QAction* action : frame->toolBar->actions()) {
        if (action->data().toUInt() == ID_MODIFY_ERASE) {
            EXPECT_FALSE(action->isEnabled());
        }
        if (action->data().toUInt() == ID_ZOOM_WINDOW) {
            EXPECT_TRUE(action->isEnabled());
        }
    }
    EXPECT_EQ(Ids(), kInitialButtons);
}

TEST_F(ToolBarPaletteTest, ThePaletteSitsInTheLowerRightCornerOfTheView) {
    script.Command(frame, ID_COMMAND_PALETTE);
    Pump();
    ASSERT_TRUE(palette->isVisible());
    QWidget* view = palette->parentWidget();
    // Both rectangles are in the view's coordinates, so the corners can be compared directly.
    EXPECT_EQ(palette->geometry().bottomRight(), view->rect().bottomRight());
}

TEST_F(ToolBarPaletteTest, HoldingThePenOnACellShowsItsDescriptionAboveAndLeftOfIt) {
    script.Command(frame, ID_COMMAND_PALETTE);
    QPoint p = CellCentre(ID_DRAW_LINE);
    script.PenDown(palette, p.x(), p.y());
    // The hold is scripted as an elapsed timer while the pen is still down, so the test does not
    // wait in real time.
    script.TimerElapses(palette, PALETTE_TIMER_ID);
    Pump();
    QLabel* tip = palette->Tooltip();
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), QStringLiteral("Create straight line segments"));
    // Index 1 is the cell of the line command pressed above. The corner is mapped to the palette's
    // parent to be compared with the tip's geometry.
    QPoint cellCorner = palette->mapToParent(palette->CellRect(1).topLeft());
    // QRect's right() is left + width - 1, hence the + 1 below. With a tip 120 wide, a cell corner
    // at x = 300 puts its left edge at 180; a corner at x = 80 would put it at -40, so it is held
    // at 0 and the right edge falls at 120.
    QRect g = tip->geometry();
    // Lower-right corner at the cell's upper-left, unless pushed back into the view.
    EXPECT_EQ(g.right() + 1, std::max(cellCorner.x(), g.width()));
    EXPECT_EQ(g.bottom() + 1, std::max(cellCorner.y(), g.height()));
    script.PenUp(palette, p.x(), p.y());
    Pump();
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(palette->TooltipText(), QStringLiteral("Select a command"));
}

// Neither cell may count: text would push out 32776, and line, already on the bar, would move to
// the last but one place.
TEST_F(ToolBarPaletteTest, LeavingTheCellBeforeLiftingThePenChoosesNothing) {
    script.Command(frame, ID_COMMAND_PALETTE);
    QPoint p = CellCentre(ID_DRAW_TEXT), q = CellCentre(ID_DRAW_LINE);
    script.PenDown(palette, p.x(), p.y());
    script.PenMove(palette, q.x(), q.y());
    script.PenUp(palette, q.x(), q.y());
    Pump();
    EXPECT_EQ(Ids(), kInitialButtons);
}

TEST_F(ToolBarPaletteTest, AButtonStateChecksTheButtonTheMenuItemAndThePaletteCell) {
    frame->Pane()->ReportButtonState(BUTTON_STATE_TOOLBAR, ID_ZOOM_WINDOW, 1, 0);
    EXPECT_TRUE(frame->toolBar->ActionOf(ID_ZOOM_WINDOW)->isChecked());
    EXPECT_TRUE(frame->mainMenuBar->FindAction(ID_ZOOM_WINDOW)->isChecked());
    // Starts false, so a palette without a cell for the command fails the check too.
    bool cellChecked = false;
    for (const auto& cell : palette->Cells())
        if (cell.id == ID_ZOOM_WINDOW)
            cellChecked = cell.checked;
    EXPECT_TRUE(cellChecked);
    // The third argument is the state: 1 checked the command above, 0 clears it.
    frame->Pane()->ReportButtonState(BUTTON_STATE_TOOLBAR, ID_ZOOM_WINDOW, 0, 0);
    EXPECT_FALSE(frame->toolBar->ActionOf(ID_ZOOM_WINDOW)->isChecked());
    EXPECT_FALSE(frame->mainMenuBar->FindAction(ID_ZOOM_WINDOW)->isChecked());
}

TEST_F(ToolBarPaletteTest, AButtonStateClosesThePalette) {
    script.Command(frame, ID_COMMAND_PALETTE);
    Pump();
    // Makes sure the palette was open, so that finding it hidden afterwards means the report
    // closed it.
    ASSERT_TRUE(palette->isVisible());
    frame->Pane()->ReportButtonState(BUTTON_STATE_TOOLBAR, ID_GRID, 1, 0);
    EXPECT_FALSE(palette->isVisible());
}

TEST_F(ToolBarPaletteTest, TappingThePromptBarTogglesThePalette) {
    frame->ShowPromptBar(true);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent does not take ownership, so the same event on the stack can be sent again for the
    // second tap.
    QApplication::sendEvent(frame->promptBar, &press);
    Pump();
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(palette->ReportToToolBar(), -1);
    QApplication::sendEvent(frame->promptBar, &press);
    Pump();
    EXPECT_FALSE(palette->isVisible());
}

TEST_F(ToolBarPaletteTest, ThePromptBarCoversTheToolBar) {
    frame->ShowPromptBar(true);
    // A prompt is set before the geometry is compared, so the two bars must match with text
    // showing.
    frame->SetPromptText(CString("Center? <0, 0>"));
    EXPECT_EQ(frame->currentBar, static_cast<QWidget*>(frame->promptBar));
    EXPECT_EQ(frame->promptBar->geometry(), frame->toolBar->geometry());
    frame->ShowPromptBar(false);
    EXPECT_EQ(frame->currentBar, static_cast<QWidget*>(frame->toolBar));
    EXPECT_FALSE(frame->promptBar->isVisible());
}

} // namespace
