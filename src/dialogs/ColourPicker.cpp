/*
 * Maps palette colours to rectangles and pen positions back to colours, with the strip above the
 * grid. A pen event runs from HitTest through SetColour, which stores the choice and asks for
 * repaints, and then to the parent's callback. The painter takes its highlight from
 * SelectionFrames, which reads the same stored selection.
 */
#include "dialogs/ColourPicker.h"

namespace {

RECT Grown(RECT r, int by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

} // namespace

CColourPicker::CColourPicker(bool highRes)
    : cellWidth(highRes ? 18 : 9), cellHeight(highRes ? 20 : 10), stripHeight(highRes ? 30 : 15),
      highResolution(highRes) {}

int CColourPicker::GridColour(int column, int row) {
    // Even last digits fill rows 0 to 4 downwards from 8 to 0, odd ones rows 5 to 9 from 1 to 9.
    // Column 3, row 1 is 30 + 16 = 46, and GridCell undoes it: j = 6 gives row 4 - 3 = 1.
    return 10 * column + (row < 5 ? 18 - 2 * row : 2 * row + 1);
}

void CColourPicker::GridCell(int colour, int& column, int& row) {
    column = (colour - 10) / 10;
    int j = (colour - 10) % 10;
    row = j % 2 == 0 ? 4 - j / 2 : 5 + (j - 1) / 2;
}

int CColourPicker::Width() const {
    return kColumns * cellWidth;
}

int CColourPicker::Height() const {
    return stripHeight + kRows * cellHeight;
}

int CColourPicker::StripLeft(int p) const {
    int s = stripHeight;
    // Neighbours overlap so that their borders coincide. Position 6 is a third wider, which shifts
    // those after it: with a strip height of 15, position 7 starts at 7 * 14 + 5 = 103.
    return p * (s - 2 + (highResolution ? 0 : 1)) + (p > 6 ? s / 3 : 0);
}

int CColourPicker::StripWidth(int p) const {
    int s = stripHeight;
    return p == 6 ? s + s / 3 : s;
}

RECT CColourPicker::CellRect(int colour) const {
    if (InGrid(colour)) {
        int c = 0, r = 0;
        GridCell(colour, c, r);
        int left = c * cellWidth, top = stripHeight + r * cellHeight;
        return {left, top, left + cellWidth, top + cellHeight};
    }
    if (InStrip(colour)) {
        int p = colour <= 9 ? colour - 1 : colour - 241;
        int left = StripLeft(p);
        return {left, 0, left + StripWidth(p), stripHeight};
    }
    return {};
}

RECT CColourPicker::StripRect() const {
    int s = stripHeight;
    return {0, 0, s * kStripCells + s / 3 - 15, s};
}

std::optional<int> CColourPicker::HitTest(int x, int y) const {
    // Division truncates towards zero, so a small negative x would otherwise land in column 0.
    if (x < 0 || y < 0)
        return std::nullopt;
    int s = stripHeight;
    if (y < s) {
        int p = (x < 7 * s ? x : x - s / 3) / (s - 1);
        if (p >= kStripCells)
            return std::nullopt;
        return StripColour(p);
    }
    int c = x / cellWidth, r = (y - s) / cellHeight;
    if (c >= kColumns || r >= kRows)
        return std::nullopt;
    return GridColour(c, r);
}

void CColourPicker::PenAt(int x, int y) {
    std::optional<int> hit = HitTest(x, y);
    // Moving the pen within the chosen cell stops here, which keeps a drag from repeating the
    // repaint and the notification.
    if (!hit || *hit == selected)
        return;
    SetColour(*hit);
    if (changed)
        changed();
}

void CColourPicker::SetColour(int colour) {
    int old = selected;
    // Stored before the repaints are requested, so a callback that paints at once draws the new
    // frames.
    selected = static_cast<std::int16_t>(colour);
    if (InGrid(old))
        Invalidate({0, 0, Width(), Height()});
    if (!InGrid(old) || !InGrid(colour))
        Invalidate(StripRect());
    // The outer selection frame lies one pixel outside the cell, hence the grown area.
    if (InGrid(colour))
        Invalidate(Grown(CellRect(colour), 1));
}

std::vector<CColourPicker::Frame> CColourPicker::SelectionFrames() const {
    constexpr COLORREF white = 0xFFFFFF, black = 0x000000;
    RECT cell = CellRect(selected);
    if (InGrid(selected))
        return {{Grown(cell, 1), white}, {cell, white}};
    if (InStrip(selected))
        return {{cell, white}, {Grown(cell, -1), black}, {Grown(cell, -2), white}};
    return {};
}
