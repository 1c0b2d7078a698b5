/*
 * Registers Undo and Redo through one shared handler, and gives each an updater that reads the
 * same document history the handler replays.
 */
#include "commands/UndoCommands.h"

#include "commands/CommandContext.h"
#include "commands/CommandRegistry.h"
#include "display/KorvexCADView.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "msg/CmdUI.h"
#include "resources/CommandIds.h"

void RegisterUndoCommands(CCommandRegistry& registry, CKorvexCADView& view) {
    // Captured by reference, the view must outlive the registered handlers, which hold copies of
    // this lambda.
    auto replay = [&view](bool undo) {
        CCommandContext context(view);
        CKorvexCADDoc* doc = context.Document();
        if (!doc)
            return;
        CUndoHistory& history = doc->GetHistory();
        // When the history reports that it replayed nothing, the picture is not repainted.
        if (!(undo ? history.Undo() : history.Redo()))
            return;
        context.Preview().Repaint();
    };
    registry.Register(
        ID_EDIT_UNDO, [replay] { replay(true); },
        [&view](CCmdUI& ui) {
            const CKorvexCADDoc* doc = view.GetDocument();
            // A running command's changes become a step once it is cancelled.
            ui.Enable(doc && (doc->GetHistory().CanUndo() || doc->GetHistory().StepHasChanges()));
        });
    registry.Register(
        ID_EDIT_REDO, [replay] { replay(false); },
        [&view](CCmdUI& ui) {
            const CKorvexCADDoc* doc = view.GetDocument();
            ui.Enable(doc && doc->GetHistory().CanRedo());
        });
}
