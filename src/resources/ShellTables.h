#pragma once

#include "msg/Accelerator.h"
#include "resources/CommandCatalogue.h"

#include <array>
#include <span>
#include <vector>

// The shell's tables, each read off the command catalogue.

// Accelerator table 128.
std::span<const ACCEL> MainAccelerators();
// Every command's keys: table 128's and ours.
std::span<const ACCEL> AllAccelerators();

// The tool bar's buttons at start: ten commands and the palette.
const std::vector<unsigned>& InitialToolBar();
// The buttons of a steady tool bar, in the catalogue's order: a command
// joins one with its row's steadyBar.
std::vector<unsigned> SteadyBarCommands(SteadyBar bar);
// The command of each image of the all-images strip, 0 for an image without one.
const std::vector<unsigned>& ToolBarImageTable();
// Position of id in the image table, -1 when it has none.
int ToolBarImageOf(unsigned id);

// The command palette, row by row; 0 is an empty cell.
constexpr int kPaletteColumns = 9;
constexpr int kPaletteRows = 4;
constexpr int kPaletteCells = kPaletteColumns * kPaletteRows;
const std::array<unsigned, kPaletteCells>& PaletteCommands();
// Whether the command needs the drawing to hold an entity.
bool NeedsEntities(unsigned id);

// The prompt bar's buttons, left to right.
const std::vector<unsigned>& PromptBarButtons();
// Commands that cancel a running command instead of running inside it.
std::vector<UINT> ReplacingCommands();
