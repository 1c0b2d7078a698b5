#pragma once

class CCommandRegistry;
class CKorvexCADView;

// Move, Copy, Rotate, Scale, Erase, Bring to Front, Send to Back and Match
// Properties, on the view's drawing; each is enabled while the drawing has an
// entity.
void RegisterModifyCommands(CCommandRegistry& registry, CKorvexCADView& view);

// The commands themselves, run on the view's document.
void RunMoveCommand(CKorvexCADView& view);
void RunCopyCommand(CKorvexCADView& view);
void RunRotateCommand(CKorvexCADView& view);
void RunScaleCommand(CKorvexCADView& view);
void RunEraseCommand(CKorvexCADView& view);
void RunBringToFrontCommand(CKorvexCADView& view);
void RunSendToBackCommand(CKorvexCADView& view);
void RunMatchPropertiesCommand(CKorvexCADView& view);
