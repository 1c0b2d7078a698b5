#pragma once

class CCommandRegistry;
class CKorvexCADView;

// Undo and Redo of the view's drawing, enabled while there is a step to take
// back or make again. They replace a running command (the frame cancels it
// first), so they never touch entities a command holds.
void RegisterUndoCommands(CCommandRegistry& registry, CKorvexCADView& view);
