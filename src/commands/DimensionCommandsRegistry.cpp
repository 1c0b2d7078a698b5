/*
 * Binds each dimension command id to its routine and fixed mode, then registers them in one loop,
 * each run making its own command context.
 */
#include "commands/CommandContext.h"
#include "commands/CommandRegistry.h"
#include "commands/DimensionCommands.h"
#include "display/KorvexCADView.h"
#include "resources/CommandIds.h"

#include <functional>
#include <utility>

void RegisterDimensionCommands(CCommandRegistry& registry, CKorvexCADView& view,
                               const CDimensionStyle& style) {
    // Pointers are captured by value, so the lambdas do not depend on this function's parameters.
    // The view and the style themselves must live as long as the registry may run a command.
    CKorvexCADView* v = &view;
    const CDimensionStyle* s = &style;
    const std::pair<UINT, std::function<void(CCommandContext&)>> commands[] = {
        {ID_DIM_LINEAR, [s](CCommandContext& c) { RunLinearDimensionCommand(c, *s, 0); }},
        {ID_DIM_HORIZONTAL, [s](CCommandContext& c) { RunLinearDimensionCommand(c, *s, 1); }},
        {ID_DIM_VERTICAL, [s](CCommandContext& c) { RunLinearDimensionCommand(c, *s, 2); }},
        {ID_DIM_ALIGNED, [s](CCommandContext& c) { RunLinearDimensionCommand(c, *s, 3); }},
        {ID_DIM_RADIUS, [s](CCommandContext& c) { RunRadialDimensionCommand(c, *s, false); }},
        {ID_DIM_DIAMETER, [s](CCommandContext& c) { RunRadialDimensionCommand(c, *s, true); }},
        {ID_DIM_ANGULAR, [s](CCommandContext& c) { RunAngularDimensionCommand(c, *s); }},
        {ID_DIM_LEADER, [s](CCommandContext& c) { RunLeaderCommand(c, *s); }},
    };
    for (const auto& command : commands) {
        // The function is copied into the registered lambda, because the table is a local array
        // that is gone once registration returns.
        const auto run = command.second;
        registry.Register(command.first, [v, run] {
            CCommandContext context(*v);
            run(context);
        });
    }
}
