#pragma once

class CCommandRegistry;
class CCommandContext;
class CKorvexCADView;

// Move, Copy, Rotate, Scale, Erase, Bring to Front, Send to Back and Match
// Properties, on the view's drawing; each is enabled while the drawing has an
// entity. Delete and Select All beside them.
void RegisterModifyCommands(CCommandRegistry& registry, CKorvexCADView& view);

// The commands themselves, run on the context's document.
void RunMoveCommand(CCommandContext& context);
void RunCopyCommand(CCommandContext& context);
void RunRotateCommand(CCommandContext& context);
void RunScaleCommand(CCommandContext& context);
void RunEraseCommand(CCommandContext& context);
void RunBringToFrontCommand(CCommandContext& context);
void RunSendToBackCommand(CCommandContext& context);
void RunMatchPropertiesCommand(CCommandContext& context);
// Erases what is selected.
void RunDeleteCommand(CCommandContext& context);
// Selects every entity on a layer neither frozen nor locked.
void RunSelectAllCommand(CCommandContext& context);
