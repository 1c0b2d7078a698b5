#pragma once

class CCommandContext;
class CCommandRegistry;
class CKorvexCADView;
struct CDimensionStyle;

// The dimension commands. Each asks its points, shows the dimension as the
// pointer moves, and adds one dimension: a numbered anonymous block and its
// reference. A line typed on the command line at the last step is the
// dimension's text ("<>" for the measured value).
//
// Linear: 0 horizontal or vertical as the line is placed, 1 horizontal, 2
// vertical, 3 aligned with the two points.
void RunLinearDimensionCommand(CCommandContext& context, const CDimensionStyle& style, int mode);
void RunRadialDimensionCommand(CCommandContext& context, const CDimensionStyle& style,
                               bool diameter);
void RunAngularDimensionCommand(CCommandContext& context, const CDimensionStyle& style);
void RunLeaderCommand(CCommandContext& context, const CDimensionStyle& style);

// Registers them; they read the style as it is when they run.
void RegisterDimensionCommands(CCommandRegistry& registry, CKorvexCADView& view,
                               const CDimensionStyle& style);
