/*
 * Binds the id of each draw command to a handler that runs the command on one view. Run functions
 * that need a mode are wrapped in lambdas that fix it, so every row of the table has the same
 * signature and one loop can register them all. A handler builds a new CCommandContext whenever it
 * is called, so runs share the view but no context.
 */
#include "commands/DrawCommands.h"

#include "commands/CommandContext.h"
#include "commands/CommandRegistry.h"
#include "display/KorvexCADView.h"
#include "resources/CommandIds.h"

#include <functional>

void RegisterDrawCommands(CCommandRegistry& registry, CKorvexCADView& view) {
    // The handlers keep a copy of this pointer, so the view must outlive them.
    CKorvexCADView* v = &view;
    const std::pair<UINT, std::function<void(CCommandContext&)>> commands[] = {
        {ID_DRAW_LINE, RunLineCommand},
        {ID_DRAW_SOLID, RunSolidCommand},
        {ID_DRAW_FREE_LINE, RunFreeLineCommand},
        {ID_DRAW_ARC_CENTER, [](CCommandContext& c) { RunArcCommand(c, 0); }},
        {ID_DRAW_ARC_3POINTS, [](CCommandContext& c) { RunArcCommand(c, 1); }},
        {ID_DRAW_CIRCLE_RADIUS, [](CCommandContext& c) { RunCircleCommand(c, 0); }},
        {ID_DRAW_CIRCLE_DIAMETER, [](CCommandContext& c) { RunCircleCommand(c, 1); }},
        {ID_DRAW_CIRCLE_3POINTS, [](CCommandContext& c) { RunCircleCommand(c, 2); }},
        {ID_DRAW_ELLIPSE_CENTER, [](CCommandContext& c) { RunEllipseCommand(c, 0); }},
        {ID_DRAW_ELLIPSE_AXIS, [](CCommandContext& c) { RunEllipseCommand(c, 1); }},
        {ID_DRAW_POLYLINE, RunPolylineCommand},
        {ID_DRAW_HATCH, RunHatchCommand},
    };
    // Not a structured binding: clang before 16 cannot capture one.
    for (const auto& command : commands) {
        // Copied because the table is local: a reference to its row would dangle once this
        // function returns.
        const auto run = command.second;
        registry.Register(command.first, [v, run] {
            CCommandContext context(*v);
            run(context);
        });
    }
}
