#include "msg/CmdTarget.h"

#include "msg/CmdUI.h"

bool CCmdTarget::OnCmdMsg(UINT id, int code, CCmdUI* ui) {
    switch (code) {
    case CN_COMMAND: {
        auto it = m_commands.find(id);
        if (it == m_commands.end())
            return false;
        // A copy: the handler may remap itself while it runs.
        CommandHandler handler = it->second;
        handler();
        return true;
    }
    case CN_UPDATE_COMMAND_UI: {
        auto it = m_updates.find(id);
        if (it == m_updates.end() || !ui)
            return false;
        it->second(*ui);
        return true;
    }
    case CN_COMMAND_PROBE:
        return m_commands.count(id) != 0;
    default:
        return false;
    }
}

void CCmdTarget::MapCommand(UINT id, CommandHandler handler) {
    m_commands[id] = std::move(handler);
}

void CCmdTarget::MapUpdate(UINT id, UpdateHandler handler) {
    m_updates[id] = std::move(handler);
}

std::vector<UINT> CCmdTarget::MappedCommands() const {
    std::vector<UINT> ids;
    ids.reserve(m_commands.size());
    for (const auto& entry : m_commands)
        ids.push_back(entry.first);
    return ids;
}

void CCmdTarget::UnmapCommand(UINT id) {
    m_commands.erase(id);
    m_updates.erase(id);
}
