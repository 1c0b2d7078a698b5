/*
 * Records each command id and maps its handlers, checking for a duplicate first, so that a refused
 * registration leaves the list and the maps as they were.
 */
#include "commands/CommandRegistry.h"

#include <algorithm>
#include <stdexcept>
#include <string>

void CCommandRegistry::Register(UINT id, CommandHandler run, UpdateHandler update) {
    if (IsRegistered(id))
        throw std::logic_error("command " + std::to_string(id) + " is registered twice");
    m_ids.push_back(id);
    MapCommand(id, std::move(run));
    // Without an update handler, no update entry is mapped.
    if (update)
        MapUpdate(id, std::move(update));
}

bool CCommandRegistry::IsRegistered(UINT id) const {
    return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
}
