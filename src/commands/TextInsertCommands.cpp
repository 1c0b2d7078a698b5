/*
 * Binds the Text and Insert command ids to handlers that each build a fresh command context on the
 * view and run their command.
 */
#include "commands/TextInsertCommands.h"

#include "commands/CommandContext.h"
#include "commands/CommandRegistry.h"
#include "display/KorvexCADView.h"
#include "resources/CommandIds.h"

#include <utility>

void RegisterTextInsertCommands(CCommandRegistry& registry, CKorvexCADView& view,
                                CTextInsertDialogs dialogs) {
    CKorvexCADView* v = &view;
    // Both handlers hold this one set, which lives until the last of them is gone.
    auto shared = std::make_shared<const CTextInsertDialogs>(std::move(dialogs));
    registry.Register(ID_DRAW_TEXT, [v, shared] {
        CCommandContext context(*v);
        RunTextCommand(context, *shared);
    });
    registry.Register(ID_DRAW_INSERT, [v, shared] {
        CCommandContext context(*v);
        RunInsertCommand(context, *shared);
    });
}
