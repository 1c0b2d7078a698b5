/*
 * Keeps the rows as plain layer pointers it does not own and turns pen positions into cells.
 * PenDown remembers the layer and column, and PenUp calls cellHandler only when it meets the same
 * pair. Positions follow from topIndex, rowHeight and rowsPerPage, which the window keeps up to
 * date.
 */
#include "dialogs/LayerList.h"

#include "drawing/tables/Layer.h"

#include <algorithm>

void CLayerList::AddLayer(CLayer* layer) {
    m_rows.push_back(layer);
    InvalidateRow(GetCount() - 1);
}

int CLayerList::FindRow(const CLayer* layer) const {
    auto it = std::find(m_rows.begin(), m_rows.end(), layer);
    return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

void CLayerList::SelectLayer(CLayer* layer) {
    if (m_selected >= 0 && m_rows[m_selected] != layer)
        InvalidateRow(m_selected);
    // A layer without a row gives -1, which clears the selection.
    int row = FindRow(layer);
    SetSelected(row);
    if (row >= 0 && ensureVisible)
        ensureVisible(row);
}

void CLayerList::SetSelected(int row) {
    if (row == m_selected)
        return;
    InvalidateRow(m_selected);
    m_selected = row;
    InvalidateRow(m_selected);
    if (selectionChanged)
        selectionChanged();
}

void CLayerList::RemoveRow(int row) {
    m_rows.erase(m_rows.begin() + row);
    // FindRow compares pointers only, so this works even when the layer itself is already deleted.
    if (pressedLayer && FindRow(pressedLayer) < 0) {
        pressedLayer = nullptr;
        pressedColumn = 0;
    }
    if (m_selected == row) {
        m_selected = -1;
        if (selectionChanged)
            selectionChanged();
    } else if (m_selected > row) {
        // With row 4 selected, removing row 2 makes it 3: the same layer stays selected, so
        // selectionChanged is not called.
        --m_selected;
    }
}

int CLayerList::IconColumns(int row) const {
    if (row != m_selected || row < 0)
        return 4;
    const CLayer* layer = m_rows[row];
    return layer == currentLayer || layer->name == CString("0") ? 4 : 5;
}

int CLayerList::VisibleEnd() const {
    // The extra row is the one partly visible at the bottom: topIndex 5 and 10 rows a page give
    // 16, so rows 5 to 15 count.
    return std::min(GetCount(), topIndex + rowsPerPage + 1);
}

RECT CLayerList::RowRect(int row, int clientWidth) const {
    int top = (row - topIndex) * rowHeight;
    return {0, top, clientWidth, top + rowHeight};
}

RECT CLayerList::CellRect(int row, int column) const {
    int top = (row - topIndex) * rowHeight, left = (column - 1) * rowHeight;
    return {left, top, left + rowHeight, top + rowHeight};
}

bool CLayerList::CellAt(int x, int y, int& row, int& column) const {
    // Division rounds toward zero, so a y of -5 would otherwise hit the top row.
    if (x < 0 || y < 0 || rowHeight <= 0)
        return false;
    row = topIndex + y / rowHeight;
    if (row >= GetCount() || row >= VisibleEnd())
        return false;
    if (x >= rowHeight * IconColumns(row))
        return false;
    // Columns count from 1: with rowHeight 16, x = 50 is column 4.
    column = x / rowHeight + 1;
    return true;
}

bool CLayerList::PenDown(int x, int y) {
    pressedLayer = nullptr;
    pressedColumn = 0;
    int row = 0, column = 0;
    if (!CellAt(x, y, row, column))
        return false;
    pressedLayer = m_rows[row];
    pressedColumn = column;
    return true;
}

bool CLayerList::PenUp(int x, int y) {
    // Taken and cleared first, so a press serves one PenUp at most, and the handler is free to
    // remove rows.
    CLayer* layer = pressedLayer;
    int pressed = pressedColumn;
    pressedLayer = nullptr;
    pressedColumn = 0;
    int row = 0, column = 0;
    if (!layer || !cellHandler || !CellAt(x, y, row, column))
        return false;
    if (column != pressed || m_rows[row] != layer)
        return false;
    cellHandler(row, column, handlerData, layer);
    return true;
}
