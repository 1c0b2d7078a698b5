#pragma once

#include "msg/MsgTypes.h"

#include <functional>
#include <unordered_map>
#include <vector>

class CCmdUI;

// What a command message asks of a handler.
enum CmdCode : int {
    CN_COMMAND = 0,            // run it
    CN_UPDATE_COMMAND_UI = -1, // fill in the CCmdUI
    CN_COMMAND_PROBE = -2,     // only say whether a handler exists
};

// Anything that handles commands: windows, views, documents, the application.
// Handlers are registered by id, the way a message map lists them.
class CCmdTarget {
public:
    using CommandHandler = std::function<void()>;
    using UpdateHandler = std::function<void(CCmdUI&)>;

    virtual ~CCmdTarget() = default;

    // True when this target (or one it routes to) took the command.
    virtual bool OnCmdMsg(UINT id, int code, CCmdUI* ui);

    void MapCommand(UINT id, CommandHandler handler);
    void MapUpdate(UINT id, UpdateHandler handler);
    void UnmapCommand(UINT id);
    // The ids this target has a command handler for, in no order.
    std::vector<UINT> MappedCommands() const;

private:
    std::unordered_map<UINT, CommandHandler> m_commands;
    std::unordered_map<UINT, UpdateHandler> m_updates;
};
