/*
 * Registers the editing commands, each as a handler that builds a new context on the view and runs
 * the command in it.
 */
#include "commands/EditCommands.h"

#include "commands/CommandContext.h"
#include "commands/CommandRegistry.h"
#include "resources/CommandIds.h"

void RegisterEditCommands(CCommandRegistry& registry, CKorvexCADView& view,
                          const CEditOptions& options) {
    // Mirror stands apart because it also takes the options. They are captured by reference, so a
    // changed mirrorText counts from the next run, and both view and options must outlive the
    // handler.
    registry.Register(ID_MODIFY_MIRROR, [&view, &options] {
        CCommandContext context(view);
        RunMirrorCommand(context, options);
    });
    struct Entry {
        UINT id;
        void (*run)(CCommandContext&);
    };
    static constexpr Entry kCommands[] = {
        {ID_MODIFY_OFFSET, RunOffsetCommand},
        {ID_MODIFY_TRIM, RunTrimCommand},
        {ID_MODIFY_EXTEND, RunExtendCommand},
        {ID_MODIFY_STRETCH, RunStretchCommand},
    };
    for (const Entry& c : kCommands)
        registry.Register(c.id, [&view, run = c.run] {
            CCommandContext context(view);
            run(context);
        });
}
