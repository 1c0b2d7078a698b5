/*
 * Checks the frame's two command bars: their items, ids, shortcuts and enabled states, and the
 * messages that items and keys produce. The program starts with the document list and its bar;
 * NewDocument removes that bar and shows the main one, so the tests that trigger items or read
 * their states call it first. A chosen item or a pressed key only puts a message in the thread's
 * queue, which a test either inspects there or lets Pump deliver.
 */
#include "UiFixture.h"

#include "drawing/model/LineEntity.h"
#include "resources/CommandIds.h"
#include "shell/CommandBar.h"
#include "shell/MainFrame.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <vector>

namespace {

// The bar as text: "Item=id" for commands, "Popup{...}" for popups.
QString Describe(const QList<QAction*>& actions) {
    // Works down through the popups by calling itself. A popup's own id is not written, and an
    // action without an id, such as a separator, reads as 0. The Zoom popup becomes
    // "Zoom{Window=32781,All=32783}" and a separator "=0".
    QStringList parts;
    for (QAction* a : actions) {
        if (a->menu())
            parts << a->text() + "{" + Describe(a->menu()->actions()) + "}";
        else
            parts << a->text() + "=" + QString::number(a->data().toUInt());
    }
    return parts.join(",");
}

// The whole string is compared, so a change to an item's text, id, place or separator must be made
// here as well. Commas inside a text, as in "Center, Start, End", are not marked, so this form
// serves for comparing and not for parsing.
const char kMainMenu[] =
    "File{New=57600,Open...=57601,Open Recent{No recent drawings=0},Save Drawing=57603,"
    "Save Drawing As...=57604,Export{PDF...=33050,SVG...=33051,DXF...=33052},=0,"
    "Print...=57607,=0,Close=1,Exit=57665},"
    "Drawing{Zoom{Window=32781,All=32783},"
    "Draw{Line=32778,Arc{Center, Start, End=32784,3 points=32786},"
    "Circle{Radius=32785,Diameter=32788,3 points=32789},"
    "Ellipse{Center, Axis, Start, End=32833,Axis, Start, End=32832},"
    "Polyline=32838,Free line=32827,Solid=32791,Hatch=33300,Text=32793,Insert=32792},"
    "Dimension{Linear=33250,Horizontal=33251,Vertical=33252,Aligned=33253,Radius=33254,"
    "Diameter=33255,Angular=33256,Leader=33257,=0,Style...=33258},"
    "Modify{Move=32814,Copy=32815,Rotate=32828,Scale=32829,Bring to Front=32836,"
    "Send to Back=32837,Erase=32790,Match Properties=32840,"
    "Mirror=33150,Offset=33151,Trim=33152,Extend=33153,Stretch=33154,"
    "=0,Fillet=33200,Chamfer=33201,Break=33202,Explode=33203,Rectangular Array=33204,"
    "Polar Array=33205},"
    "Inquiry{Distance=33206,Area=33207,List=33208},"
    "Layer...=32824,Text Styles...=32825,Line Type/Width/Color...=32787,"
    "Drawing Settings...=32794},"
    "Menu{New=57600,Save Drawing=57603,Save Drawing As...=57604,Contact us...=32858,"
    "About korvexCAD...=57664,Exit=57665},"
    "Edit{Undo=57643,Redo=57644,=0,Cut=57635,Copy=57634,Paste=57637,Delete=57632,=0,"
    "Select All=57642},"
    "Snap{Object Snap=32822,Intersection Snap=32823,Grid Snap=32777,Grid=32776,Ortho=33009,=0,"
    "Endpoint=33000,Midpoint=33001,Center=33002,Quadrant=33003,Intersection=33004,"
    "Perpendicular=33005,Tangent=33006,Nearest=33007,Insertion Point=33008,=0,"
    "Snap Modes...=33010}";

// New stands on this bar itself as a command, beside the popups, as well as inside File.
const char kDocListMenu[] = "File{New=57600,Open...=57601,Open Recent{No recent drawings=0},"
                            "=0,Exit=57665},"
                            "New=57600,Menu{Send via E-mail=57612,Rename/Move=32850,"
                            "Contact us...=32858,About korvexCAD...=57664,Exit=57665}";

using MenuBarTest = AppFixture;

TEST_F(MenuBarTest, BothMenuBarsHaveEveryItemWithItsIdAndText) {
    Start();
    ASSERT_TRUE(frame->mainMenuBar);
    ASSERT_TRUE(frame->docListMenuBar); // the list shows at start without a drawing
    EXPECT_EQ(Describe(frame->mainMenuBar->actions()).toStdString(), kMainMenu);
    EXPECT_EQ(Describe(frame->docListMenuBar->actions()).toStdString(), kDocListMenu);
}

// The accelerators' keys show beside their items, in Qt's own way; the items'
// texts stay as they are.
TEST_F(MenuBarTest, ItemsShowTheirShortcuts) {
    struct Case {
        unsigned id;
        const char* shortcut; // "" for an item without one
    };
    const Case cases[] = {{57600, "Ctrl+N"},       {57665, "Ctrl+Q"}, {57603, "Ctrl+S"},
                          {57604, "Ctrl+Shift+S"}, {32778, ""},       {57643, "Ctrl+Z"},
                          {57644, "Ctrl+Y"},       {57635, "Ctrl+X"}, {57634, "Ctrl+C"},
                          {57637, "Ctrl+V"}};
    Start();
    // Both bars exist here because the list is still showing; NewDocument would take the first one
    // away.
    for (CCommandBar* bar : {frame->docListMenuBar, frame->mainMenuBar}) {
        for (const Case& c : cases) {
            QAction* action = bar->FindAction(c.id);
            if (!action)
                continue; // the list's bar has no drawing commands
            EXPECT_EQ(action->shortcut().toString().toStdString(), c.shortcut) << c.id;
            // The key belongs in the action's shortcut and not behind a tab in its text, where it
            // would also break the comparison of the menu texts.
            EXPECT_FALSE(action->text().contains(u'\t')) << c.id;
        }
    }
    // The loop skips items it cannot find, so it would pass with nothing checked if FindAction
    // found none. These two lines rule that out for each bar.
    EXPECT_TRUE(frame->docListMenuBar->FindAction(57600));
    EXPECT_TRUE(frame->mainMenuBar->FindAction(57665));
}

// Shown, the key still goes through our accelerators, not Qt's shortcuts:
// one key message, as before.
TEST_F(MenuBarTest, AShownShortcutStillGoesThroughOurAccelerators) {
    Start();
    frame->NewDocument();
    QApplication::setActiveWindow(frame);
    QTest::keyPress(frame, Qt::Key_Q, Qt::ControlModifier); // Qt's shortcut map first
    std::vector<MSG> queued;
    MSG msg;
    // Messages are removed as they are read, or the loop would never end. Nothing is pumped, so
    // Ctrl+Q does not close the program here. Had Qt's shortcut fired, a WM_COMMAND would be in
    // the queue.
    while (ThreadMessageQueue().Peek(msg, true))
        queued.push_back(msg);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].message, WM_KEYDOWN);
    EXPECT_EQ(queued[0].wParam, WPARAM('Q'));
}

TEST_F(MenuBarTest, TheCloseButtonBesideTheBarSaysWhatItDoesAndItsKey) {
    Start();
    ASSERT_TRUE(frame->CloseButton());
    EXPECT_EQ(frame->CloseButton()->text(), QStringLiteral("Close"));
    EXPECT_EQ(frame->CloseButton()->toolTip(), QStringLiteral("Close the drawing (Ctrl+W)"));
}

TEST_F(MenuBarTest, TheDocumentListsBarShowsOnlyWithTheList) {
    Start();
    EXPECT_TRUE(frame->IsDocumentListShown());
    // isVisibleTo tells whether the bar would show along with the frame, so the answer does not
    // depend on the frame being on screen.
    EXPECT_FALSE(frame->mainMenuBar->isVisibleTo(frame));
    frame->NewDocument();
    EXPECT_FALSE(frame->IsDocumentListShown());
    // The pointer is null once the list is gone, so neither it nor its actions may be used after a
    // drawing opens.
    EXPECT_EQ(frame->docListMenuBar, nullptr);
    EXPECT_TRUE(frame->mainMenuBar->isVisibleTo(frame));
}

TEST_F(MenuBarTest, ChoosingAnItemPostsItsCommandToTheFrame) {
    Start();
    frame->NewDocument();
    QAction* move = frame->mainMenuBar->FindAction(32814);
    ASSERT_TRUE(move);
    // Triggering only posts the command. Without Pump the Move command does not start, and the
    // message can be examined in the queue.
    move->trigger();
    MSG msg;
    ASSERT_TRUE(ThreadMessageQueue().Peek(msg, false));
    EXPECT_EQ(msg.hwnd, frame);
    EXPECT_EQ(msg.message, WM_COMMAND);
    EXPECT_EQ(LOWORD(msg.wParam), 32814);
}

TEST_F(MenuBarTest, MenuItemsAreEnabledByTheirHandlers) {
    Start();
    frame->NewDocument();
    // Enabled states are brought up to date by this call, so it has to come before they are read.
    frame->mainMenuBar->UpdateItems();
    // Save As is the frame's, Zoom All the view's.
    EXPECT_TRUE(frame->mainMenuBar->FindAction(57604)->isEnabled());
    EXPECT_TRUE(frame->mainMenuBar->FindAction(32783)->isEnabled());
}

// Undo and Redo show enabled only with something to take back or make again;
// Ctrl+Y and Ctrl+Shift+Z, our own keys, give Redo through the frame.
TEST_F(MenuBarTest, UndoAndRedoFollowTheHistoryAndRedoHasKeysOfItsOwn) {
    Start();
    frame->NewDocument();
    CKorvexCADDoc& doc = app->doc;
    QAction* undo = frame->mainMenuBar->FindAction(ID_EDIT_UNDO);
    QAction* redo = frame->mainMenuBar->FindAction(ID_EDIT_REDO);
    ASSERT_TRUE(undo && redo);
    EXPECT_EQ(redo->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                   QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
    // Refreshes the bar before reading, since the actions do not follow the history by themselves.
    // The pair is undo first, then redo.
    auto states = [&] {
        frame->mainMenuBar->UpdateItems();
        return std::make_pair(undo->isEnabled(), redo->isEnabled());
    };
    EXPECT_EQ(states(), std::make_pair(false, false));
    // A command's run through the frame is one step.
    app->commands.MapCommand(
        40001, [&] { doc.AppendEntity(new CLineEntity(doc.m_settings, 0, 0, 5, 5)); });
    // SendMessage runs the mapped command before it returns, so the history can be checked right
    // away; the key presses below need Pump.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(40001, 0), 0);
    EXPECT_EQ(states(), std::make_pair(true, false));
    QApplication::setActiveWindow(frame);
    QTest::keyPress(frame, Qt::Key_Z, Qt::ControlModifier);
    Pump();
    EXPECT_TRUE(doc.GetEntities().IsEmpty());
    EXPECT_EQ(states(), std::make_pair(false, true));
    // Adding NoModifier changes no bits but gives both entries the same flags type, which the
    // braced list needs for its type to be deduced.
    for (auto modifiers :
         {Qt::ControlModifier | Qt::NoModifier, Qt::ControlModifier | Qt::ShiftModifier}) {
        // The first pass presses Ctrl+Y, the second Ctrl+Shift+Z; both must bring the line back.
        QTest::keyPress(frame, modifiers & Qt::ShiftModifier ? Qt::Key_Z : Qt::Key_Y, modifiers);
        Pump();
        EXPECT_EQ(doc.GetEntities().GetCount(), 1);
        EXPECT_EQ(states(), std::make_pair(true, false));
        // Takes the line away again, so the next pass, and the redo after the loop, have something
        // to make again.
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_UNDO, 0), 0);
    }
    // A new drawing starts without a history.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_REDO, 0), 0);
    // The redone line is a change; clearing the flag keeps a question about saving from coming up
    // when the new drawing is asked for.
    doc.SetModifiedFlag(FALSE);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0);
    // The reference is still good because the program empties its one document instead of
    // replacing it.
    EXPECT_TRUE(doc.GetEntities().IsEmpty());
    EXPECT_EQ(states(), std::make_pair(false, false));
}

} // namespace
