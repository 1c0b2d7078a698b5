#pragma once

class CClipboardService;
class CCommandRegistry;
class CCommandContext;
class CKorvexCADView;

// Copy, Cut and Paste through the clipboard. The entities travel as a drawing
// of our own with a DXF text beside it for other programs. Each ends a
// waiting command first and comes back once it has unwound, so that it never
// copies, erases or adds beside entities a running command holds.

// Copy and Cut take the selection, or pick when nothing is selected; Cut
// then erases what it copied.
void RunClipboardCopyCommand(CCommandContext& context, CClipboardService& clipboard);
void RunClipboardCutCommand(CCommandContext& context, CClipboardService& clipboard);
// Asks for the insertion point with the entities following the pen; the
// lower-left corner of their extents lands on it. Blocks and table records
// the drawing lacks come along; those it has keep its own definitions.
// Clipboard data that is not ours, or is damaged, is told in a message box
// and changes nothing.
void RunClipboardPasteCommand(CCommandContext& context, CClipboardService& clipboard);

// Copy and Cut are enabled while the drawing has entities, Paste while the
// clipboard holds a drawing of ours. The clipboard outlives the registry.
void RegisterClipboardCommands(CCommandRegistry& registry, CKorvexCADView& view,
                               CClipboardService& clipboard);
