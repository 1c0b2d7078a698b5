#pragma once

class CCommandRegistry;
class CCommandContext;
class CKorvexCADView;

// Fillet, Chamfer, Break, Explode and the rectangular and polar arrays, on
// the view's drawing; each is enabled while the drawing has an entity.
void RegisterShapeCommands(CCommandRegistry& registry, CKorvexCADView& view);

void RunFilletCommand(CCommandContext& context);
void RunChamferCommand(CCommandContext& context);
void RunBreakCommand(CCommandContext& context);
void RunExplodeCommand(CCommandContext& context);
void RunRectangularArrayCommand(CCommandContext& context);
void RunPolarArrayCommand(CCommandContext& context);
