/*
 * Binds the shape command ids to their run functions through one table, with a new CCommandContext
 * built for each run.
 */
#include "commands/ShapeCommands.h"

#include "commands/CommandContext.h"
#include "commands/CommandRegistry.h"
#include "resources/CommandIds.h"

void RegisterShapeCommands(CCommandRegistry& registry, CKorvexCADView& view) {
    struct Entry {
        UINT id;
        void (*run)(CCommandContext&);
    };
    static constexpr Entry kCommands[] = {
        {ID_MODIFY_FILLET, RunFilletCommand},
        {ID_MODIFY_CHAMFER, RunChamferCommand},
        {ID_MODIFY_BREAK, RunBreakCommand},
        {ID_MODIFY_EXPLODE, RunExplodeCommand},
        {ID_MODIFY_ARRAY_RECT, RunRectangularArrayCommand},
        {ID_MODIFY_ARRAY_POLAR, RunPolarArrayCommand},
    };
    // The handlers keep a reference to view, which must outlive them; the function pointer is
    // copied.
    for (const Entry& c : kCommands)
        registry.Register(c.id, [&view, run = c.run] {
            CCommandContext context(view);
            run(context);
        });
}
