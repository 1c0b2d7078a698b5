#pragma once

class CCommandRegistry;
class CCommandContext;
class CKorvexCADView;

// The draw commands: line, solid, free line, the circles, arcs and ellipses,
// and the polyline. Each runs from start to end inside its call, bracketed by
// CCommandScope, and puts what it makes into the context's document.
void RunLineCommand(CCommandContext& context);
void RunSolidCommand(CCommandContext& context);
void RunFreeLineCommand(CCommandContext& context);
// mode 0: centre, start, end; 1: three points on the arc.
void RunArcCommand(CCommandContext& context, int mode);
// mode 0: centre and radius point; 1: the ends of a diameter; 2: three points.
void RunCircleCommand(CCommandContext& context, int mode);
// mode 0: centre, axis end; 1: the two ends of an axis.
void RunEllipseCommand(CCommandContext& context, int mode);
void RunPolylineCommand(CCommandContext& context);
// Hatch: a pattern or solid fill of the closed area round each point tapped,
// or of the closed objects selected (HatchOptions.h).
void RunHatchCommand(CCommandContext& context);

// Registers every draw command under its id, enabled while the view has a
// drawing.
void RegisterDrawCommands(CCommandRegistry& registry, CKorvexCADView& view);
