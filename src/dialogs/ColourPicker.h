#pragma once

#include "gdi/GdiTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The 255 indexed colours as one picture: a strip of the standard colours 1 to
// 9 and the greys 250 to 255 on top, a grid of 24 hues by 10 shades (10 to 249)
// below. This is the picture's geometry and the pen's effect on it; the window
// paints what CellRect and the frames say and asks for the repaints it is given.
class CColourPicker {
public:
    explicit CColourPicker(bool highResolution = false);

    static constexpr int kColumns = 24;
    static constexpr int kRows = 10;
    static constexpr int kStripCells = 15;

    // The colour of grid cell (column, row).
    static int GridColour(int column, int row);
    // Column and row of a grid colour (10..249).
    static void GridCell(int colour, int& column, int& row);
    static bool InGrid(int colour) { return colour >= 10 && colour <= 249; }
    // Colours 1..9 and 250..255 hold strip positions 0..14.
    static bool InStrip(int colour) {
        return (colour >= 1 && colour <= 9) || (colour >= 250 && colour <= 255);
    }
    static int StripColour(int position) { return position <= 8 ? position + 1 : 241 + position; }

    // The whole picture's size: 216 by 115, or 432 by 230.
    int Width() const;
    int Height() const;
    // Where colour k is drawn; empty for 0 and values outside the palette.
    RECT CellRect(int colour) const;
    // The colour under (x, y), or none.
    std::optional<int> HitTest(int x, int y) const;

    // The pen going down or moving at (x, y): selects what is under it, asks
    // for the repaint and tells the parent when the choice changed.
    void PenAt(int x, int y);
    // Selects a colour and repaints what changed.
    void SetColour(int colour);
    int Selected() const { return selected; }

    // The frames drawn over the picture for the selected colour, outermost
    // first, each with its colour; none when nothing valid is selected.
    struct Frame {
        RECT rect;
        COLORREF colour;
    };
    std::vector<Frame> SelectionFrames() const;

    // The area of the strip.
    RECT StripRect() const;

    // Asked to repaint an area, and told that the selection changed.
    std::function<void(const RECT&)> invalidate;
    std::function<void()> changed;

    std::int16_t selected = 41;
    std::uint8_t cellWidth;
    std::uint8_t cellHeight;
    std::uint8_t stripHeight;
    bool highResolution;

private:
    void Invalidate(const RECT& r) const {
        if (invalidate)
            invalidate(r);
    }
    int StripLeft(int position) const;
    int StripWidth(int position) const;
};
