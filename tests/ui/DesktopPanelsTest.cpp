/*
 * Drives the desktop parts of the running program: recent files, the layer panel and layer box,
 * exports, and the saved layout of docks and bars. The recent files list is first tested alone, on
 * a settings file in a temporary directory. The other tests share a fixture that starts the
 * program and makes a drawing with a line on each of two layers. They send a widget's signal or a
 * command, call Pump so that the widgets catch up, and compare the document with what is shown.
 */
#include "UiFixture.h"

#include "drawing/model/LineEntity.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "msg/MessageBoxDialog.h"
#include "resources/CommandIds.h"
#include "shell/AppSettings.h"
#include "shell/CommandBar.h"
#include "shell/LayerBoxWidget.h"
#include "shell/LayerPanelDock.h"
#include "shell/QtStrings.h"
#include "shell/SteadyToolBar.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The program's recent drawings, in a settings file of the test's own.
TEST(RecentFilesTest, NewestFirstEachOnceTenKept) {
    QTemporaryDir temp;
    CAppSettings settings(QDir(temp.path()).filePath("settings.ini"));
    auto path = [&](int n) {
        return QDir(temp.path()).filePath(QStringLiteral("d%1.korvexDWG").arg(n));
    };
    struct Case {
        const char* name;
        std::vector<int> added;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"newest first", {1, 2, 3}, {3, 2, 1}},
        {"again comes first once", {1, 2, 3, 1}, {1, 3, 2}},
        {"ten kept", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}},
        {"the newest twice", {1, 1}, {1}},
    };
    for (const Case& c : cases) {
        // The cases share one settings object, so each has to start from an emptied list.
        settings.Store().remove(QStringLiteral("File/Recent"));
        for (int n : c.added)
            settings.AddRecentFile(path(n));
        QStringList expected;
        for (int n : c.expected)
            expected << path(n);
        EXPECT_EQ(settings.RecentFiles(), expected) << c.name;
    }
    // Twelve additions leave 12 down to 3; with 12 removed, 11 moves to the front.
    for (int n = 1; n <= 12; ++n)
        settings.AddRecentFile(path(n));
    settings.RemoveRecentFile(path(12));
    EXPECT_EQ(settings.RecentFiles().front(), path(11));
    // A relative path is kept absolute, so the same file is never there twice.
    settings.AddRecentFile(QStringLiteral("relative.korvexDWG"));
    EXPECT_TRUE(QFileInfo(settings.RecentFiles().front()).isAbsolute());
}

// A new drawing in the running program with layers "0" and "DOORS" and a line
// on each.
class DesktopPanelsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Start();
        frame->NewDocument();
        frame->resize(900, 640);
        QCoreApplication::processEvents();
        CKorvexCADDoc& doc = app->doc;
        doors = new CLayer("DOORS", 0, LinetypeContinuous(), 3, -3.0);
        doc.ChangeTable(DocTable::layers, [&] { doc.m_layers.SetAt(doors->name, doors); });
        onZero = new CLineEntity(doc.m_settings, CPoint2D(1, 1), CPoint2D(5, 5));
        doc.AppendEntity(onZero);
        onDoors = new CLineEntity(doc.m_settings, CPoint2D(1, 5), CPoint2D(5, 1));
        onDoors->layer = doors;
        doc.AppendEntity(onDoors);
        // The steps of the setup are dropped here, so a test can count its own undo steps from
        // zero.
        doc.GetHistory().Clear();
        Pump();
    }
    QTableWidget* Table() { return frame->LayerPanel()->Table(); }
    int RowOf(const QString& name) {
        for (int r = 0; r < Table()->rowCount(); ++r)
            if (Table()->item(r, CLayerPanelDock::kNameColumn)->text() == name)
                return r;
        return -1;
    }
    QString Tip(const QString& layer, int column) {
        // The layer must be in the table: for a missing one RowOf gives -1, where there is no item
        // to ask for its tip.
        return Table()->item(RowOf(layer), column)->toolTip();
    }

    // Made in SetUp and handed to the document; the fixture does not delete them.
    CLayer* doors = nullptr;
    CLineEntity* onZero = nullptr;
    CLineEntity* onDoors = nullptr;
};

TEST_F(DesktopPanelsTest, TheDockedPanelListsTheLayersAndAClickFreezesOneUndoThawsIt) {
    ASSERT_NE(frame->LayerPanel(), nullptr);
    EXPECT_TRUE(frame->LayerPanel()->isVisible());
    ASSERT_EQ(Table()->rowCount(), 2);
    EXPECT_EQ(Tip("0", CLayerPanelDock::kCurrentColumn), QStringLiteral("The current layer"));
    emit Table()->cellClicked(RowOf("DOORS"), CLayerPanelDock::kFrozenColumn);
    Pump();
    EXPECT_TRUE(doors->IsFrozen());
    EXPECT_EQ(Tip("DOORS", CLayerPanelDock::kFrozenColumn),
              QStringLiteral("Frozen: click to thaw"));
    script.Command(frame, ID_EDIT_UNDO);
    Pump();
    // The pointer is still the one from SetUp, so undo has to restore the state in the same layer
    // object.
    EXPECT_FALSE(doors->IsFrozen());
    EXPECT_EQ(Tip("DOORS", CLayerPanelDock::kFrozenColumn),
              QStringLiteral("Thawed: click to freeze"));
}

TEST_F(DesktopPanelsTest, TheLineweightCellOffersTheLineweightsInAPopup) {
    emit Table()->cellClicked(RowOf("DOORS"), CLayerPanelDock::kLineweightColumn);
    // The popup must not wait for a choice, since the menu is looked up right after the click
    // signal returns.
    QMenu* menu = frame->LayerPanel()->findChild<QMenu*>(QStringLiteral("layerLineweightMenu"));
    ASSERT_NE(menu, nullptr);
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("0.35 mm"))
            chosen = action;
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(menu->actions().front()->isChecked()); // "Default", as the layer has it
    chosen->trigger();
    Pump();
    EXPECT_EQ(doors->lineweight, 0.35);
    EXPECT_EQ(Table()->item(RowOf("DOORS"), CLayerPanelDock::kLineweightColumn)->text(),
              QStringLiteral("0.35 mm"));
    EXPECT_EQ(app->doc.GetHistory().UndoCount(), 1);
}

TEST_F(DesktopPanelsTest, TheLayerManagersChangesShowInThePanel) {
    // The change goes through the document and not through the panel, so the panel has to learn of
    // it from there.
    app->doc.ChangeTable(DocTable::layers, [&] { doors->SetLocked(true); });
    Pump();
    EXPECT_EQ(Tip("DOORS", CLayerPanelDock::kLockedColumn),
              QStringLiteral("Locked: click to unlock"));
}

TEST_F(DesktopPanelsTest, TheNewButtonMakesALayerOfTheTypedNameOrAFreshOne) {
    frame->LayerPanel()->NameEdit()->setText(QStringLiteral("STAIRS"));
    frame->LayerPanel()->NewButton()->click();
    Pump();
    EXPECT_NE(app->doc.m_layers.Find("STAIRS"), nullptr);
    EXPECT_GE(RowOf("STAIRS"), 0);
    // With an empty name the button picks one itself, here Layer1. Each click makes one undo step,
    // hence the two counted below.
    frame->LayerPanel()->NameEdit()->clear();
    frame->LayerPanel()->NewButton()->click();
    Pump();
    EXPECT_NE(app->doc.m_layers.Find("Layer1"), nullptr);
    EXPECT_EQ(app->doc.GetHistory().UndoCount(), 2);
}

TEST_F(DesktopPanelsTest, TheLayerBoxShowsTheSelectionsLayerAndMovesIt) {
    CLayerBoxWidget* box = frame->LayerBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("0"));
    app->doc.SelectEntity(onDoors);
    Pump();
    EXPECT_EQ(box->currentText(), QStringLiteral("DOORS"));
    // This adds to the selection. Two lines on different layers leave no single layer to show,
    // hence the index -1.
    app->doc.SelectEntity(onZero);
    Pump();
    EXPECT_EQ(box->currentIndex(), -1);
    // QComboBox sends activated for a user's choice and not for a change made in code, so the test
    // sends it itself.
    emit box->activated(box->findText(QStringLiteral("DOORS")));
    Pump();
    EXPECT_EQ(onZero->layer, doors);
    EXPECT_EQ(box->currentText(), QStringLiteral("DOORS"));
    script.Command(frame, ID_EDIT_UNDO);
    Pump();
    EXPECT_EQ(onZero->layer, app->doc.m_layers.Find("0"));
    EXPECT_EQ(box->currentText(), QStringLiteral("0")); // undo cleared the selection
}

TEST_F(DesktopPanelsTest, OpenRecentOpensTheDrawingAndTellsOfOneThatIsGone) {
    const QString kept = MakeDrawing(QStringLiteral("kept.korvexDWG"));
    const QString gone = MakeDrawing(QStringLiteral("gone.korvexDWG"));
    // Opened first, so it comes second in the newest-first list and is actions()[1] below.
    ASSERT_TRUE(frame->OpenDocumentFile(gone));
    ASSERT_TRUE(frame->OpenDocumentFile(kept));
    EXPECT_EQ(app->Settings().RecentFiles(), (QStringList{kept, gone}));
    QFile::remove(gone);
    QMenu* recent = frame->mainMenuBar->findChild<QMenu*>(QStringLiteral("recentMenu"));
    ASSERT_NE(recent, nullptr);
    // The entries are read after this signal, which is sent by hand because the test does not open
    // the menu.
    emit recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 2);
    EXPECT_TRUE(recent->actions()[1]->text().endsWith(QDir::toNativeSeparators(gone)));
    recent->actions()[1]->trigger();
    script.Call([&] {
        auto* box = dynamic_cast<CMessageBoxDialog*>(CDialog::ActiveDialog());
        // A failed assertion leaves only this lambda, so the dialog is still answered below.
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->Text().ToUtf8().find("cannot be found") != std::string::npos);
    });
    script.AnswerDialog(IDOK);
    Pump();
    // The missing file drops out of the list, and the drawing opened before it was chosen stays
    // open.
    EXPECT_EQ(app->Settings().RecentFiles(), QStringList{kept});
    EXPECT_EQ(QFileInfo(ToQString(app->doc.GetPathName())).fileName(),
              QStringLiteral("kept.korvexDWG"));
}

TEST_F(DesktopPanelsTest, ExportWritesTheFileAndLeavesTheDrawingsName) {
    const QString drawing = MakeDrawing(QStringLiteral("plan.korvexDWG"));
    ASSERT_TRUE(frame->OpenDocumentFile(drawing));
    struct Case {
        unsigned id;
        const char* suffix;
        const char* starts; // the file's first bytes
    };
    const Case cases[] = {{ID_FILE_EXPORT_DXF, ".dxf", "0\nSECTION"},
                          {ID_FILE_EXPORT_PDF, ".pdf", "%PDF"},
                          {ID_FILE_EXPORT_SVG, ".svg", "<?xml"}};
    for (const Case& c : cases) {
        QString proposedSeen;
        // Answers with the proposed path, so no dialog has to be filled in. It is set anew in each
        // pass because it captures that pass's proposedSeen.
        frame->askExportPath = [&](unsigned, const QString& proposed) {
            proposedSeen = proposed;
            return proposed;
        };
        script.Command(frame, c.id);
        Pump();
        EXPECT_EQ(QFileInfo(proposedSeen).fileName(), QStringLiteral("plan") + c.suffix);
        QFile out(proposedSeen);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << c.suffix;
        const QByteArray head = out.read(64);
        EXPECT_TRUE(head.startsWith(c.starts)) << c.suffix << ": " << head.toStdString();
        // An export is not a save under a new name: the drawing keeps its own path.
        EXPECT_EQ(ToQString(app->doc.GetPathName()), drawing);
    }
}

TEST_F(DesktopPanelsTest, TheDocksAndBarsComeBackWhereTheyWereLeft) {
    ASSERT_TRUE(frame->LayerPanel()->isVisible());
    frame->LayerPanel()->hide();
    frame->SteadyBarOf(QStringLiteral("viewBar"))->hide();
    frame->CloseDrawing(); // the list shows when the program ends
    EXPECT_FALSE(frame->LayerPanel()->isVisible());
    EXPECT_FALSE(frame->SteadyBarOf(QStringLiteral("drawBar"))->isVisible());
    // At this point drawBar is hidden because the document list shows, while viewBar was hidden by
    // the test. The saved state must keep the two apart, as drawBar is expected back after the
    // restart and viewBar is not.
    app->Settings().SetWindowState(frame->SaveBarsState());
    // The first program is gone before the second starts, so the layout has to come back through
    // the stored settings.
    app.reset();
    Start();
    frame->NewDocument();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->LayerPanel()->isVisible());
    EXPECT_FALSE(frame->SteadyBarOf(QStringLiteral("viewBar"))->isVisible());
    EXPECT_TRUE(frame->SteadyBarOf(QStringLiteral("drawBar"))->isVisible());
}

} // namespace
