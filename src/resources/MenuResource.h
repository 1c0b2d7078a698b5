#pragma once

#include <vector>

// A menu as data: an item with no children is a command (its text the
// command's label in the catalogue), one with children a popup (id 0), one
// with neither id nor children a separator.
struct CMenuItemDef {
    const char* text;
    unsigned id;
    std::vector<CMenuItemDef> items;
};

// The top-level items of menu bar 128 (main) or 169 (document list); an
// unknown id gives an empty bar.
const std::vector<CMenuItemDef>& MenuBar(unsigned resourceId);
