#include "shell/DialogCommands.h"

#include "display/view/InputState.h"
#include "platform/msg/MessagePump.h"
#include "resources/CommandIds.h"
#include "shell/DrawingPane.h"
#include "shell/KorvexCADApp.h"
#include "shell/LayerDialog.h"
#include "shell/MainFrame.h"

namespace {

// A command waiting for a point may hold entities on a layer the dialog could
// delete: that command is ended first and the dialog opens once it has
// unwound, as Save As does.
bool EndWaitingCommandFirst(CKorvexCADView& view, UINT id) {
    if (view.inputState == Idle)
        return false;
    view.inputState = Cancelled;
    ::PostMessage(nullptr, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return true;
}

void ReportDone(CKorvexCADApp& app, UINT id) {
    if (CMainFrame* frame = app.Frame(); frame && frame->Pane())
        frame->Pane()->ReportButtonState(BUTTON_STATE_TOOLBAR, id, 0, 0);
}

} // namespace

void RegisterDialogCommands(CKorvexCADApp& app) {
    app.commands.Register(ID_LAYERS, [&app] {
        if (EndWaitingCommandFirst(app.view, ID_LAYERS))
            return;
        CKorvexCADDoc& doc = app.doc;
        CLayer* current =
            RunLayerDialog(app.Frame(), doc, doc.m_settings.currentLayer, app.highResolution);
        doc.ChangeSettings([&](CDrawingSettings& s) { s.currentLayer = current; });
        doc.MarkModified(TRUE);
        ReportDone(app, ID_LAYERS);
    });
}
