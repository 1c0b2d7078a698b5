/*
 * Carries entities between drawings through the clipboard. Copy and Cut share one routine that
 * builds a separate drawing from the selection and offers it as bytes under several MIME types.
 * Paste turns such bytes back into entities, lets them follow the pen, and places them at the
 * accepted point. Registration wraps each routine so that it gets a fresh command context on every
 * run.
 */
#include "commands/ClipboardCommands.h"

#include "commands/ClipboardService.h"
#include "commands/CommandContext.h"
#include "commands/CommandRegistry.h"
#include "commands/ModifySupport.h"
#include "core/UserMessages.h"
#include "display/InputState.h"
#include "display/KorvexCADView.h"
#include "drawing/document/KorvexCADDoc.h"
#include "msg/CmdUI.h"
#include "msg/MessagePump.h"
#include "persistence/ClipboardDrawing.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

namespace {

// Returns with the clipboard untouched when nothing is selected and the user picks nothing.
void CopySelection(CCommandContext& context, CClipboardService& clipboard, UINT id, bool cut) {
    // Asked before the scope opens: on a true result the routine leaves at once, and a scope's
    // destructor would clear the selection on the way out.
    if (context.Input().EndRequestThenRun(id))
        return;
    CCommandScope scope(context, static_cast<int>(id));
    CKorvexCADDoc* doc = context.Document();
    if (!doc || (doc->m_selection.IsEmpty() && !PickSelection(context)))
        return;
    // In drawing order, whatever order they were picked in.
    CEntityList chosen(false);
    for (CEntity* e : doc->GetEntities())
        if (e->selected)
            chosen.AddTail(e);
    std::unique_ptr<CKorvexCADDoc> clip = MakeClipboardDrawing(*doc, chosen);
    // The same DXF bytes go out under two types, so a program that only takes plain text can still
    // receive them.
    const CClipboardService::Bytes dxf = ClipboardDxfBytes(*clip);
    clipboard.SetData({{kDrawingMimeType, ClipboardDrawingBytes(*clip)},
                       {kDxfMimeType, dxf},
                       {kPlainTextMimeType, dxf}});
    // Erasing comes last, because the clipboard bytes are made from the entities that are about to
    // go.
    if (cut) {
        doc->EraseSelected();
        FinishOperation(context);
    }
}

} // namespace

void RunClipboardCopyCommand(CCommandContext& context, CClipboardService& clipboard) {
    CopySelection(context, clipboard, ID_EDIT_COPY, false);
}

void RunClipboardCutCommand(CCommandContext& context, CClipboardService& clipboard) {
    CopySelection(context, clipboard, ID_EDIT_CUT, true);
}

void RunClipboardPasteCommand(CCommandContext& context, CClipboardService& clipboard) {
    if (context.Input().EndRequestThenRun(ID_EDIT_PASTE))
        return;
    CCommandScope scope(context, ID_EDIT_PASTE);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    // Whatever another program left there is refused with a word, so Ctrl+V
    // never does nothing silently.
    const std::optional<CClipboardService::Bytes> bytes = clipboard.GetData(kDrawingMimeType);
    CClipboardPaste paste;
    // Missing data of our type counts as not ours, and the document is left alone unless Prepare
    // reports it is ready.
    const CClipboardPaste::Outcome outcome =
        bytes ? paste.Prepare(*doc, *bytes) : CClipboardPaste::kNotOurs;
    if (outcome != CClipboardPaste::kReady) {
        AfxMessageBox(LoadString(outcome == CClipboardPaste::kNotOurs ? IDS_PASTE_NOT_OURS
                                                                      : IDS_PASTE_DAMAGED),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The entities follow the pen as Move's group does, shown once it moves.
    CGroupPreview group(context.Preview());
    group.CopyFrom(paste.Entities(), false);
    const CPoint2D base = paste.BasePoint();
    CPoint2D offset(0, 0);
    // Each pass erases the group and moves it back to its original place before anything else, so
    // the offset is taken from the base point anew and does not add up. With base (2,3) and the
    // pen at (12,3) the offset is (10,0), however many moves came before.
    for (;;) {
        CPoint2D p;
        const InputState state =
            context.Input().GetPointNoBase(p, IDS_PASTE_POINT, IDS_PASTE_POINT_HELP, 0);
        group.ErasePass();
        group.Entities().TranslateBackAll(offset);
        offset = CPoint2D(0, 0);
        if (state == PenDown) {
            offset = p - base;
            group.Entities().TranslateAll(offset);
            group.DrawPass();
        } else if (state == Accepted) {
            // Place gets the offset from the base point directly, as the preview group has been
            // moved back by now.
            paste.Place(*doc, p - base);
            FinishOperation(context);
            return;
        } else if (state != Outside) {
            return;
        }
    }
}

void RegisterClipboardCommands(CCommandRegistry& registry, CKorvexCADView& view,
                               CClipboardService& clipboard) {
    // The command pointer is captured by value because it is a parameter that ends with this call;
    // the view and the clipboard are captured by reference and must outlive the registry.
    auto run = [&view, &clipboard](void (*command)(CCommandContext&, CClipboardService&)) {
        return [&view, &clipboard, command] {
            CCommandContext context(view);
            command(context, clipboard);
        };
    };
    registry.Register(ID_EDIT_COPY, run(RunClipboardCopyCommand));
    registry.Register(ID_EDIT_CUT, run(RunClipboardCutCommand));
    // Beside the drawing its row needs, something to paste.
    registry.Register(ID_EDIT_PASTE, run(RunClipboardPasteCommand),
                      [&clipboard](CCmdUI& ui) { ui.Enable(clipboard.HoldsAnything()); });
}
