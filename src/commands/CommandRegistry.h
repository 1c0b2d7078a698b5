#pragma once

#include "msg/CmdTarget.h"

#include <vector>

// The drawing and modifying commands, each registered under its command id
// with the routine that runs it and, where its menu state depends on the
// drawing, an update handler. The frame asks the registry before the view, so
// the view keeps only its own commands (zoom, scroll, point input).
//
// A command runs from start to end inside one call, waiting for its points in
// a nested message loop, and the commands that do not replace a running one
// (zoom, the grid and snap switches, the property dialogs) run inside that
// wait. The rule for such an inner command: it never deletes or changes an
// entity that an outer command holds (picked, being drawn, highlighted); the
// view and the settings it may change, since the outer command reads them
// afresh at its next point. Every change a command makes goes through the
// document's operations, which tell the views, the spatial index and the
// undo history.
class CCommandRegistry : public CCmdTarget {
public:
    // An id is registered once: a second registration throws std::logic_error,
    // since two commands answering one menu item is a mistake in the code.
    void Register(UINT id, CommandHandler run, UpdateHandler update = nullptr);
    bool IsRegistered(UINT id) const;
    // In the order of registration.
    const std::vector<UINT>& Ids() const { return m_ids; }

private:
    std::vector<UINT> m_ids;
};
