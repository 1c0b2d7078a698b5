#pragma once

#include <optional>

class QWidget;

// The running snap modes' dialog: a check box a mode, as the Snap menu and
// tool bar show them. OK gives the modes ticked (SnapMode bits), Cancel none.
std::optional<unsigned> RunSnapModesDialog(QWidget* parent, unsigned modes);
