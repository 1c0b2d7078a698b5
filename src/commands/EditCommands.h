#pragma once

class CCommandContext;
class CCommandRegistry;
class CKorvexCADView;

// What the program's settings say to the editing commands; the shell fills
// it from its settings and the commands read it at each run.
struct CEditOptions {
    // Mirror turns texts round too (they then read backwards); otherwise
    // only their insertion points are mirrored.
    bool mirrorText = false;
};

// Mirror, Offset, Trim, Extend and Stretch on the view's drawing, each
// enabled while the drawing has an entity; options stays the caller's.
void RegisterEditCommands(CCommandRegistry& registry, CKorvexCADView& view,
                          const CEditOptions& options);

void RunMirrorCommand(CCommandContext& context, const CEditOptions& options);
void RunOffsetCommand(CCommandContext& context);
void RunTrimCommand(CCommandContext& context);
void RunExtendCommand(CCommandContext& context);
void RunStretchCommand(CCommandContext& context);
