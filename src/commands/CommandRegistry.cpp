#include "commands/CommandRegistry.h"

#include "msg/CmdUI.h"

#include <algorithm>
#include <stdexcept>
#include <string>

void CCommandRegistry::Register(UINT id, CommandHandler run, UpdateHandler update) {
    if (IsRegistered(id))
        throw std::logic_error("command " + std::to_string(id) + " is registered twice");
    m_ids.push_back(id);
    MapCommand(id, std::move(run));
    const CCommandInfo* command = FindCommand(id);
    if (!command || command->needs == CommandNeeds::nothing) {
        if (update)
            MapUpdate(id, std::move(update));
        return;
    }
    MapUpdate(id, [this, needs = command->needs, update = std::move(update)](CCmdUI& ui) {
        if (m_needsMet && !m_needsMet(needs))
            ui.Enable(false);
        else if (update)
            update(ui);
    });
}

bool CCommandRegistry::IsRegistered(UINT id) const {
    return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
}
