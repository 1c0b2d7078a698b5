#pragma once

#include "msg/Accelerator.h"

#include <array>
#include <span>

// Accelerators 128.
std::span<const ACCEL> MainAccelerators();

// The tool bar's buttons at start: ten commands and the palette.
extern const std::array<unsigned, 11> kInitialToolBar;
// Image index of a command in the all-images strip = its position here.
extern const std::array<unsigned, 34> kToolBarImageTable;
// The command palette, row by row, 9 per row; 0 is an empty cell.
constexpr int kPaletteColumns = 9;
constexpr int kPaletteRows = 4;
extern const std::array<unsigned, 36> kPaletteCommands;
// Help anchors parallel to the palette; nullptr for the empty cells.
extern const std::array<const char*, 36> kPaletteHelpTopics;
// Palette cells enabled only when the drawing holds an entity.
extern const std::array<unsigned, 8> kModifyCommands;
// The prompt bar's three buttons.
extern const std::array<unsigned, 3> kPromptBarButtons;
// Commands that cancel a running command instead of running inside it.
extern const std::array<unsigned, 24> kReplacingCommands;

// Position of id in the image table, -1 when it has none.
int ToolBarImageOf(unsigned id);
