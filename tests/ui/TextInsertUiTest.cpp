/*
 * Runs the text and insert commands from menu id to finished entities in the running program. A
 * test queues the command, the step that fills in its window, the typed point and the prompt
 * answers in the order the command asks for them, then lets Pump work them off. The drawing is
 * examined afterwards, when no command should be active.
 */
#include "UiFixture.h"

#include "display/KorvexCADView.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/text/TextEntity.h"
#include "msg/CmdUI.h"
#include "resources/CommandIds.h"
#include "shell/DrawingPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The caller must pass an open window; neither the window nor its button box is checked for null.
void PressOk(QDialog* window) {
    window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

// Text and Insert from the program's own menu ids, through their windows.
class TextInsertUiTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Start();
        frame->NewDocument();
        QCoreApplication::processEvents();
    }
};

TEST_F(TextInsertUiTest, BothCommandsAreEnabledWithADrawing) {
    for (UINT id : {ID_DRAW_TEXT, ID_DRAW_INSERT}) {
        // A fresh object for each id, so the answer for one command cannot carry over to the next.
        CCmdUI ui(id);
        frame->UpdateCmdUI(ui);
        EXPECT_TRUE(ui.IsEnabled()) << id;
    }
}

TEST_F(TextInsertUiTest, TextTypedInItsWindowIsPlacedAtTheTypedPoint) {
    script.Command(frame, ID_DRAW_TEXT);
    script.Call([] {
        QDialog* window = ShownWindow<QDialog>(QStringLiteral("textEntry160"));
        ASSERT_NE(window, nullptr);
        window->findChild<QPlainTextEdit*>(QStringLiteral("edit1049"))
            ->setPlainText(QStringLiteral("Hello\nWorld"));
        // Typed height and rotation: no pen steps for them.
        const std::pair<const char*, const char*> typed[] = {{"edit1098", "5"}, {"edit1099", "0"}};
        for (const auto& [field, value] : typed) {
            auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(field));
            // Selecting first makes the typed value replace the one the window offered.
            edit->selectAll();
            TypeKeys(edit, QString::fromLatin1(value));
        }
        PressOk(window);
    });
    TypePoint("10", "40");
    // Ends the command after the one placement; the texts already placed stay in the drawing.
    script.Command(frame, ID_PROMPT_CANCEL);
    Pump();
    const CEntityList& made = app->doc.GetEntities();
    // The line break splits the text, so the two lines become two entities, with the first line at
    // the head of the list.
    ASSERT_EQ(made.GetCount(), 2);
    const CTextEntity* first = made.GetHead()->AsText();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, CString("Hello"));
    EXPECT_EQ(first->insertionPoint, CPoint2D(10, 40));
    EXPECT_EQ(first->height, 5.0);
    EXPECT_EQ(made.GetTail()->AsText()->text, CString("World"));
    // Zero means that no command is running any more.
    EXPECT_EQ(app->view.activeCommandId, 0);
}

TEST_F(TextInsertUiTest, ABlockChosenInItsWindowIsInsertedAtTheTypedPoint) {
    CKorvexCADDoc& doc = app->doc;
    CEntityList one;
    // The line ends at (2, 1), a point that would show swapped or wrongly scaled coordinates after
    // the insertion.
    one.AddTail(new CLineEntity(doc.m_settings, CPoint2D(0, 0), CPoint2D(2, 1)));
    doc.ChangeTable(DocTable::blocks,
                    [&] { doc.m_blocks.CreateBlock("Door", one, CPoint2D(0, 0), CPoint2D(1, 1)); });
    QStringList listed;
    script.Command(frame, ID_DRAW_INSERT);
    script.Call([&] {
        QDialog* window = ShownWindow<QDialog>(QStringLiteral("blockInsert196"));
        ASSERT_NE(window, nullptr);
        auto* list = window->findChild<QComboBox*>(QStringLiteral("combo1116"));
        // The names are copied while the window is open and compared after Pump.
        for (int i = 0; i < list->count(); ++i)
            listed << list->itemText(i);
        PressOk(window);
    });
    TypePoint("20", "30");
    script.Command(frame, ID_PROMPT_DEFAULT); // scale 1
    script.Command(frame, ID_PROMPT_DEFAULT); // no rotation
    script.Command(frame, ID_PROMPT_DEFAULT); // "<done>": the window again
    script.Call([] {
        QDialog* window = ShownWindow<QDialog>(QStringLiteral("blockInsert196"));
        ASSERT_NE(window, nullptr);
        // After one insertion the command offers its window again; rejecting it ends the command
        // and leaves the inserted block in place.
        window->reject();
    });
    Pump();
    EXPECT_EQ(listed, QStringList{QStringLiteral("Door")});
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    const CInsertEntity* ref = doc.GetEntities().GetHead()->AsInsert();
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->blockName, CString("Door"));
    EXPECT_EQ(ref->insertionPoint, CPoint2D(20, 30));
    ASSERT_EQ(ref->entities.GetCount(), 1);
    // The reference holds its geometry already placed: with scale 1 and no rotation, (2, 1) moved
    // by (20, 30) gives (22, 31).
    EXPECT_EQ(ref->entities.GetHead()->AsLine()->end, CPoint2D(22, 31));
    EXPECT_EQ(app->view.activeCommandId, 0);
}

// Ticking Relative in the scale step's panel turns the corner that means
// factor 1 into the block's size, in the fields the user sees.
TEST_F(TextInsertUiTest, RelativeInTheScalePanelShowsTheBlocksSize) {
    CKorvexCADDoc& doc = app->doc;
    CEntityList one;
    one.AddTail(new CLineEntity(doc.m_settings, CPoint2D(0, 0), CPoint2D(40, 30)));
    doc.ChangeTable(DocTable::blocks, [&] {
        // The last point gives the block's size, 40 by 30. The unequal sides keep x and y apart in
        // the checks below.
        doc.m_blocks.CreateBlock("Door", one, CPoint2D(0, 0), CPoint2D(40, 30));
    });
    QString before, after;
    script.Command(frame, ID_DRAW_INSERT);
    script.Call([] { PressOk(ShownWindow<QDialog>(QStringLiteral("blockInsert196"))); });
    TypePoint("20", "30");
    script.Command(frame, ID_PROMPT_DIALOG);
    script.Call([&] {
        // This panel sits inside the drawing pane, so it is searched for among the pane's children
        // and not as a window of its own.
        QDialog* panel = frame->Pane()->findChild<QDialog*>(QStringLiteral("coordEntryDlg"));
        ASSERT_NE(panel, nullptr);
        // Joins both fields as "x,y", so one comparison covers the pair.
        auto text = [panel] {
            return panel->findChild<QLineEdit*>(QStringLiteral("xEdit"))->text() + "," +
                   panel->findChild<QLineEdit*>(QStringLiteral("yEdit"))->text();
        };
        before = text();
        panel->findChild<QCheckBox*>(QStringLiteral("relative"))->click();
    });
    // Read in a later step than the click, with the panel looked up again, so the fields are seen
    // as they stand after the switch.
    script.Call([&] {
        QDialog* panel = frame->Pane()->findChild<QDialog*>(QStringLiteral("coordEntryDlg"));
        ASSERT_NE(panel, nullptr);
        after = panel->findChild<QLineEdit*>(QStringLiteral("xEdit"))->text() + "," +
                panel->findChild<QLineEdit*>(QStringLiteral("yEdit"))->text();
        // Accepts the relative values; the scale has to come out the same as for the absolute
        // corner.
        panel->accept();
    });
    script.Command(frame, ID_PROMPT_DEFAULT); // no rotation
    script.Command(frame, ID_PROMPT_DEFAULT); // "<done>"
    script.Call([] { ShownWindow<QDialog>(QStringLiteral("blockInsert196"))->reject(); });
    Pump();
    // The corner for factor 1 is the insertion point plus the size: 20 + 40 = 60 and 30 + 30 = 60.
    EXPECT_EQ(before, QStringLiteral("60,60"));
    // Relative to the insertion point, the same corner is 60 - 20 = 40 and 60 - 30 = 30.
    EXPECT_EQ(after, QStringLiteral("40,30"));
    ASSERT_EQ(doc.GetEntities().GetCount(), 1);
    const CInsertEntity* ref = doc.GetEntities().GetHead()->AsInsert();
    ASSERT_NE(ref, nullptr);
    // A relative corner of (40, 30) on a block of 40 by 30 gives 40 / 40 = 1 and 30 / 30 = 1.
    EXPECT_DOUBLE_EQ(ref->xScale, 1);
    EXPECT_DOUBLE_EQ(ref->yScale, 1);
}

} // namespace
