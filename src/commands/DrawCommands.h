#pragma once

class CCommandRegistry;
class CKorvexCADView;

// The draw commands: line, solid, free line, the circles, arcs and ellipses,
// and the polyline. Each runs from start to end inside its call, bracketed by
// BeginCommand and EndCommand, and puts what it makes into the view's
// document.
void RunLineCommand(CKorvexCADView& view);
void RunSolidCommand(CKorvexCADView& view);
void RunFreeLineCommand(CKorvexCADView& view);
// mode 0: centre, start, end; 1: three points on the arc.
void RunArcCommand(CKorvexCADView& view, int mode);
// mode 0: centre and radius point; 1: the ends of a diameter; 2: three points.
void RunCircleCommand(CKorvexCADView& view, int mode);
// mode 0: centre, axis end; 1: the two ends of an axis.
void RunEllipseCommand(CKorvexCADView& view, int mode);
void RunPolylineCommand(CKorvexCADView& view);

// Registers every draw command under its id, enabled while the view has a
// drawing.
void RegisterDrawCommands(CCommandRegistry& registry, CKorvexCADView& view);
