#pragma once

#include <QPixmap>

#include <span>

// The program's pictures, drawn at start-up: one picture per command in any
// size, and the strips and grids composed from them.
QPixmap CommandIcon(unsigned commandId, int size, bool disabled = false);
// The pictures side by side, each size by size.
QPixmap ImageStrip(std::span<const unsigned> commands, int size);
// The command palette: 9 by 4 cells, 216 by 96 (large: 450 by 200).
QPixmap PaletteBitmap(bool large, bool disabled);
// The About box's 120 by 120 picture.
QPixmap AboutPicture();
