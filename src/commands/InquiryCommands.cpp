/*
 * Binds the three inquiry command ids to their functions and gives each call a fresh context on
 * the view.
 */
#include "commands/InquiryCommands.h"

#include "commands/CommandContext.h"
#include "commands/CommandRegistry.h"
#include "resources/CommandIds.h"

void RegisterInquiryCommands(CCommandRegistry& registry, CKorvexCADView& view) {
    struct Entry {
        UINT id;
        void (*run)(CCommandContext&);
    };
    static constexpr Entry kCommands[] = {
        {ID_INQUIRY_DISTANCE, RunDistanceCommand},
        {ID_INQUIRY_AREA, RunAreaCommand},
        {ID_INQUIRY_LIST, RunListCommand},
    };
    // The view is captured by reference, so it must outlive the registered handlers.
    for (const Entry& c : kCommands)
        registry.Register(c.id, [&view, run = c.run] {
            CCommandContext context(view);
            run(context);
        });
}
