/*
 * Ties the modify and selection command ids to the functions that run them. Each handler builds a
 * new CCommandContext on the view when it is called, so no context is carried from one run to the
 * next.
 */
#include "commands/ModifyCommands.h"

#include "commands/CommandContext.h"
#include "commands/CommandRegistry.h"
#include "display/KorvexCADView.h"
#include "drawing/document/KorvexCADDoc.h"
#include "resources/CommandIds.h"

void RegisterModifyCommands(CCommandRegistry& registry, CKorvexCADView& view) {
    struct Entry {
        UINT id;
        void (*run)(CCommandContext&);
    };
    // A new command needs its id and function here.
    static constexpr Entry kCommands[] = {
        {ID_MODIFY_MOVE, RunMoveCommand},          {ID_MODIFY_COPY, RunCopyCommand},
        {ID_MODIFY_ROTATE, RunRotateCommand},      {ID_MODIFY_SCALE, RunScaleCommand},
        {ID_MODIFY_ERASE, RunEraseCommand},        {ID_MODIFY_TO_FRONT, RunBringToFrontCommand},
        {ID_MODIFY_TO_BACK, RunSendToBackCommand}, {ID_MODIFY_MATCH, RunMatchPropertiesCommand},
        {ID_EDIT_CLEAR, RunDeleteCommand},         {ID_EDIT_SELECT_ALL, RunSelectAllCommand},
    };
    // The handlers hold the view by reference, so it must outlive them.
    for (const Entry& c : kCommands)
        registry.Register(c.id, [&view, run = c.run] {
            CCommandContext context(view);
            run(context);
        });
}
