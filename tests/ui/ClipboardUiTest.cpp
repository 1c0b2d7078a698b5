/*
 * Copies entities in one drawing and pastes them into another within the same running program, by
 * way of the system clipboard. Both drawings are first built in memory and saved as files, then
 * opened one after the other in the same frame, so the copied data has to outlast the switch of
 * drawings. The test then checks what came along: entities, layers, blocks and a text style, with
 * the target's own layer winning over a pasted one of the same name.
 */
#include "UiFixture.h"

#include "msg/CmdUI.h"
#include "persistence/ClipboardDrawing.h"
#include "resources/CommandIds.h"
#include "shell/DrawingPane.h"
#include "unit/persistence/support/ClipboardSource.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>

namespace {

// Copy in one drawing of the running program and paste into another, through
// Qt's clipboard.
class ClipboardUiTest : public AppFixture {
protected:
    QString Save(CKorvexCADDoc& doc, const QString& name) {
        QDir().mkpath(docs);
        const QString path = QDir(docs).filePath(name);
        EXPECT_TRUE(SaveDrawingFile(doc, CString(path.toStdU16String())));
        return path;
    }
    bool Enabled(UINT id) {
        CCmdUI ui(id);
        frame->UpdateCmdUI(ui);
        return ui.IsEnabled();
    }
};

TEST_F(ClipboardUiTest, EntitiesWithTheirLayersAndBlocksArriveInAnotherDrawing) {
    kvxtest::ClipboardSource source = kvxtest::MakeClipboardSource();
    const QString from = Save(*source.doc, QStringLiteral("from.korvexDWG"));
    CKorvexCADDoc into;
    into.OnNewDocument();
    // The copied door is on a layer of this name too; colour 5 shows later whether the paste
    // overwrote it.
    kvxtest::AddLayer(into, "Doors", 5);
    const QString to = Save(into, QStringLiteral("into.korvexDWG"));
    QGuiApplication::clipboard()->setText(QStringLiteral("another program's text"));

    Start({from});
    ASSERT_EQ(app->doc.GetEntities().GetCount(), 3);
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE)); // another program's text: refused when run
    for (CEntity* e : app->doc.GetEntities())
        app->doc.SelectEntity(e);
    script.Command(frame, ID_EDIT_COPY);
    Pump();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QString::fromLatin1(kDrawingMimeType)));
    EXPECT_TRUE(data->hasFormat(QString::fromLatin1(kDxfMimeType)));
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("0\nSECTION\n")));
    EXPECT_FALSE(app->doc.IsModified());

    ASSERT_TRUE(frame->OpenDocumentFile(to));
    // The target starts with no entities, so those counted after the paste must come from it.
    ASSERT_TRUE(app->doc.GetEntities().IsEmpty());
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    script.Command(frame, ID_EDIT_PASTE);
    // The base point (5, 10) going to (105, 110) shifts everything by (100, 100), so the insert
    // expected at (110, 110) was copied from (10, 10) and the line start at (105, 120) from (5,
    // 20).
    TypePoint(QStringLiteral("105"), QStringLiteral("110")); // the corner (5, 10) goes there
    Pump();

    CKorvexCADDoc& doc = app->doc;
    ASSERT_EQ(doc.GetEntities().GetCount(), 3);
    const CInsertEntity* door = doc.GetEntities().GetHead()->AsInsert();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->insertionPoint, CPoint2D(110, 110));
    // The drawing's own "Doors" stays as it was; "Knobs" came along.
    CLayer* doors = doc.m_layers.Find("Doors");
    ASSERT_NE(doors, nullptr);
    EXPECT_EQ(door->layer, doors);
    EXPECT_EQ(doors->colorIndex, 5);
    ASSERT_NE(doc.m_layers.Find("Knobs"), nullptr);
    EXPECT_EQ(doc.m_layers.Find("Knobs")->colorIndex, 3);
    EXPECT_EQ(doc.m_layers.Find("Spare"), nullptr);
    EXPECT_NE(doc.m_blocks.FindBlock("Door"), nullptr);
    EXPECT_NE(doc.m_blocks.FindBlock("Knob"), nullptr);
    EXPECT_NE(doc.m_textStyles.Find("Notes"), nullptr);
    EXPECT_EQ(doc.GetEntities().GetTail()->AsLine()->start, CPoint2D(105, 120));
    EXPECT_TRUE(doc.IsModified());
    // The paste ends with its point; no command may stay active.
    EXPECT_EQ(app->view.activeCommandId, 0);
}

} // namespace
