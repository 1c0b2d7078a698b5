#pragma once

#include "gdi/GdiTypes.h"

#include <functional>
#include <vector>

class CLayer;

// The rows of the layer list and what the pen does on them: each row is square
// cells as wide as the row is high (colour, frozen, locked, current and, on the
// selected row of a layer that may go, delete), then the name. A tap that starts
// and ends on the same cell is reported to cellHandler; anything else is the
// list's ordinary selection. The window paints the rows and scrolls.
class CLayerList {
public:
    enum Cell { kColour = 1, kFrozen = 2, kLocked = 3, kCurrent = 4, kDelete = 5 };
    using CellHandler = std::function<void(int row, int column, void* handlerData, CLayer* layer)>;

    // Appends a row for the layer.
    void AddLayer(CLayer* layer);
    // Makes that layer's row the only selected one and scrolls it into view.
    void SelectLayer(CLayer* layer);
    void RemoveRow(int row);
    int FindRow(const CLayer* layer) const;

    int GetCount() const { return static_cast<int>(m_rows.size()); }
    CLayer* LayerAt(int row) const { return m_rows[row]; }
    int Selected() const { return m_selected; }
    CLayer* SelectedLayer() const { return m_selected >= 0 ? m_rows[m_selected] : nullptr; }
    // The ordinary selection of a row (-1: none); tells selectionChanged.
    void SetSelected(int row);

    // The row's text: the name padded with spaces to 259 characters.
    static constexpr int kTextLength = 259;

    // The icon cells the row shows: 5 when it is the selected row of a layer
    // neither current nor "0", else 4.
    int IconColumns(int row) const;
    bool ShowsDeleteCell(int row) const { return IconColumns(row) == 5; }

    // Pen down and up in client coordinates; false leaves the event to the
    // list's ordinary handling.
    bool PenDown(int x, int y);
    bool PenUp(int x, int y);

    // Scrolling and the client's size, from the window.
    int topIndex = 0;
    int rowHeight = 16;
    int rowsPerPage = 10;
    // The first row after the visible ones.
    int VisibleEnd() const;
    // Where row lies in the client area, the first cellCount cells and the name.
    RECT RowRect(int row, int clientWidth) const;
    RECT CellRect(int row, int column) const;

    CLayer* currentLayer = nullptr;
    CellHandler cellHandler;
    void* handlerData = nullptr;
    CLayer* pressedLayer = nullptr;
    int pressedColumn = 0;

    // Asked to repaint a row across the full width, to scroll a row into
    // view, and told that the selection changed.
    std::function<void(int row)> invalidateRow;
    std::function<void(int row)> ensureVisible;
    std::function<void()> selectionChanged;

private:
    // The row and icon column under (x, y), or false.
    bool CellAt(int x, int y, int& row, int& column) const;
    void InvalidateRow(int row) const {
        if (invalidateRow && row >= 0)
            invalidateRow(row);
    }

    std::vector<CLayer*> m_rows;
    int m_selected = -1;
};
