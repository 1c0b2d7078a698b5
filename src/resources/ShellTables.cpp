#include "resources/ShellTables.h"

#include "resources/CommandCatalogue.h"

#include <algorithm>

namespace {

// The commands by a place number of theirs (-1: none), in the order of that
// number; a place nobody takes holds 0.
std::vector<unsigned> ByPlace(int CCommandInfo::*place) {
    std::vector<unsigned> ids;
    for (const CCommandInfo& c : Commands()) {
        const int at = c.*place;
        if (at < 0)
            continue;
        if (static_cast<std::size_t>(at) >= ids.size())
            ids.resize(static_cast<std::size_t>(at) + 1, 0);
        ids[static_cast<std::size_t>(at)] = c.id;
    }
    return ids;
}

std::vector<ACCEL> Keys(bool withOurs) {
    std::vector<ACCEL> keys;
    for (const CCommandInfo& c : Commands())
        for (const CCommandKey& k : c.keys)
            if (k.key != 0 && (withOurs || !k.ours))
                keys.push_back(ACCEL{k.modifiers, k.key, static_cast<WORD>(c.id)});
    return keys;
}

} // namespace

std::span<const ACCEL> MainAccelerators() {
    static const std::vector<ACCEL> keys = Keys(false);
    return keys;
}

std::span<const ACCEL> AllAccelerators() {
    static const std::vector<ACCEL> keys = Keys(true);
    return keys;
}

const std::vector<unsigned>& InitialToolBar() {
    static const std::vector<unsigned> ids = ByPlace(&CCommandInfo::startButton);
    return ids;
}

std::vector<unsigned> SteadyBarCommands(SteadyBar bar) {
    std::vector<unsigned> ids;
    for (const CCommandInfo& c : Commands())
        if (bar != SteadyBar::none && c.steadyBar == bar)
            ids.push_back(c.id);
    return ids;
}

const std::vector<unsigned>& ToolBarImageTable() {
    static const std::vector<unsigned> ids = ByPlace(&CCommandInfo::toolBarImage);
    return ids;
}

int ToolBarImageOf(unsigned id) {
    const CCommandInfo* c = id != 0 ? FindCommand(id) : nullptr;
    return c ? c->toolBarImage : -1;
}

const std::array<unsigned, kPaletteCells>& PaletteCommands() {
    static const std::array<unsigned, kPaletteCells> cells = [] {
        std::array<unsigned, kPaletteCells> a{};
        const std::vector<unsigned> ids = ByPlace(&CCommandInfo::paletteCell);
        std::copy_n(ids.begin(), std::min(ids.size(), a.size()), a.begin());
        return a;
    }();
    return cells;
}

bool NeedsEntities(unsigned id) {
    const CCommandInfo* c = id != 0 ? FindCommand(id) : nullptr;
    return c && c->needs == CommandNeeds::entities;
}

const std::vector<unsigned>& PromptBarButtons() {
    static const std::vector<unsigned> ids = ByPlace(&CCommandInfo::promptButton);
    return ids;
}

std::vector<UINT> ReplacingCommands() {
    std::vector<UINT> ids;
    for (const CCommandInfo& c : Commands())
        if (c.replacesRunning)
            ids.push_back(c.id);
    return ids;
}
