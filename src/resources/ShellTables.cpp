/*
 * Defines the shell's fixed tables: shortcut keys, tool bar and palette layout, and groups of
 * commands. Several are linked by position or by id, so a new command may need an entry in more
 * than one. The array sizes are written out: a list shorter than its size is silently filled up
 * with zeros.
 */
#include "resources/ShellTables.h"

#include "resources/CommandIds.h"

#include <algorithm>

namespace {
// With FVIRTKEY the key is a virtual key code, which for letters equals the capital's character
// code, hence 'C' and not 'c'.
const ACCEL kAccelerators[] = {
    {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},  {FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT},
    {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE}, {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},
    {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},   {FVIRTKEY | FCONTROL, 'Q', ID_APP_EXIT},
    {FVIRTKEY | FCONTROL, 'P', ID_FILE_PRINT},
};
} // namespace

std::span<const ACCEL> MainAccelerators() {
    return kAccelerators;
}

const std::array<unsigned, 11> kInitialToolBar = {
    ID_GRID,       ID_SNAP,          ID_ZOOM_ALL,           ID_ZOOM_WINDOW,
    ID_DRAW_LINE,  ID_DRAW_POLYLINE, ID_DRAW_CIRCLE_RADIUS, ID_DRAW_ARC_CENTER,
    ID_DRAW_SOLID, ID_MODIFY_ERASE,  ID_COMMAND_PALETTE,
};

// The order is the order of the images in the strip. Inserting an id in the middle shifts the
// image of every later command.
const std::array<unsigned, 34> kToolBarImageTable = {
    32776, 32777, 32783, 32781, 32778, 32838, 32785, 32784, 32791, 32790, 32826, 32772,
    32793, 32792, 32814, 32815, 32786, 32825, 32824, 32787, 57604, 32788, 32789, 32827,
    32828, 32829, 32833, 32832, 32836, 32837, 32840, 32822, 32823, 32794,
};

// The cell at row r, column c has index r * 9 + c, so the 0 in the second row is index 16.
const std::array<unsigned, 36> kPaletteCommands = {
    57600, 32778, 32791, 32793, 32792, 32827, 32833, 32838, 32776, //
    57604, 32785, 32789, 32788, 32784, 32786, 32832, 0,     32777, //
    32814, 32815, 32828, 32829, 32836, 32837, 32790, 32840, 32822, //
    32783, 32781, 32824, 32825, 32794, 32787, 0,     0,     32823,
};

// Each entry belongs to the command at the same index of kPaletteCommands; the null pointers at
// 16, 33 and 34 match its zeros. Moving a command means moving its topic too.
const std::array<const char*, 36> kPaletteHelpTopics = {
    "",
    "create_lines",
    "create_solids",
    "create_texts",
    "insert_blocks",
    "",
    "create_ellipses_center_axis_angles",
    "",
    "", //
    "",
    "create_circles_radius_point",
    "create_circles_three_points",
    "create_circles_diameter_points",
    "create_arcs_center_start_end",
    "create_arcs_three_points",
    "create_ellipses_axis_angles",
    nullptr,
    "", //
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "", //
    "",
    "",
    "",
    "",
    "",
    "",
    nullptr,
    nullptr,
    "",
};

const std::array<unsigned, 8> kModifyCommands = {
    ID_MODIFY_SCALE, ID_MODIFY_TO_FRONT, ID_MODIFY_TO_BACK, ID_MODIFY_ROTATE,
    ID_MODIFY_ERASE, ID_MODIFY_MOVE,     ID_MODIFY_COPY,    ID_MODIFY_MATCH,
};

const std::array<unsigned, 3> kPromptBarButtons = {ID_PROMPT_DEFAULT, ID_PROMPT_DIALOG,
                                                   ID_PROMPT_CANCEL};

// ID_ZOOM_WINDOW is listed but ID_ZOOM_ALL, ID_GRID and ID_SNAP are not, so those three leave a
// running command alone.
const std::array<unsigned, 24> kReplacingCommands = {
    57600, 32778, 32785, 32789, 32788, 32784, 32786, 32814, 32792, 57604, 32791, 32793,
    32790, 32815, 32828, 32827, 32829, 32833, 32832, 32836, 32837, 32838, 32840, 32781,
};

// For example, ID_DRAW_TEXT gives 12, while ID_FILE_NEW is not in the table and gives -1.
int ToolBarImageOf(unsigned id) {
    auto it = std::find(kToolBarImageTable.begin(), kToolBarImageTable.end(), id);
    return it == kToolBarImageTable.end() ? -1 : static_cast<int>(it - kToolBarImageTable.begin());
}
