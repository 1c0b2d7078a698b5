/*
 * Rasterises walls onto a grid of on/off cells and reads line work and solid areas back from it.
 * Add and Cut both write through Set, so they act in call order: a later Cut opens a wall, and a
 * later Add closes the opening again. Boundary and Rectangles only read the grid and scale cell
 * indices back by m_cell, so their results sit on cell multiples.
 */
#include "WallOutline.h"

#include <algorithm>
#include <cmath>

// m_filled takes its size from m_columns and m_rows, so those must stay declared before it.
CWallOutline::CWallOutline(double cell, double width, double height)
    : m_cell(cell), m_columns(static_cast<int>(std::lround(width / cell))),
      m_rows(static_cast<int>(std::lround(height / cell))),
      m_filled(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), false) {}

void CWallOutline::Add(double x0, double y0, double x1, double y1) {
    Set(x0, y0, x1, y1, true);
}

void CWallOutline::Cut(double x0, double y0, double x1, double y1) {
    Set(x0, y0, x1, y1, false);
}

void CWallOutline::Set(double x0, double y0, double x1, double y1, bool on) {
    // Rounds rather than truncates: with a 0.05 cell, 0.3 / 0.05 can land just below 6 and must
    // still give 6. Clamping drops whatever lies outside the grid.
    auto cell = [this](double v, int count) {
        return std::clamp(static_cast<int>(std::lround(v / m_cell)), 0, count);
    };
    const int i0 = cell(std::min(x0, x1), m_columns), i1 = cell(std::max(x0, x1), m_columns);
    const int j0 = cell(std::min(y0, y1), m_rows), j1 = cell(std::max(y0, y1), m_rows);
    // The upper ends are exclusive, so 0.1 to 0.3 covers cells 2 to 5, and a rectangle that rounds
    // to zero thickness changes nothing.
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i)
            m_filled[static_cast<size_t>(j) * m_columns + i] = on;
}

bool CWallOutline::Filled(int i, int j) const {
    // Outside counts as empty, which closes the outline of walls at the grid's border and lets
    // callers probe one cell beyond it.
    if (i < 0 || j < 0 || i >= m_columns || j >= m_rows)
        return false;
    return m_filled[static_cast<size_t>(j) * m_columns + i];
}

std::vector<CWallOutline::Segment> CWallOutline::Boundary() const {
    std::vector<Segment> out;
    // An edge lies between two cells of which exactly one is filled.
    for (int j = 0; j <= m_rows; ++j) {
        for (int i = 0; i < m_columns;) {
            if (Filled(i, j - 1) == Filled(i, j)) {
                ++i;
                continue;
            }
            const int start = i;
            // Which side is filled doesn't matter, so a line runs straight on where two filled
            // cells touch only at a corner.
            while (i < m_columns && Filled(i, j - 1) != Filled(i, j))
                ++i;
            out.emplace_back(CPoint2D(start * m_cell, j * m_cell),
                             CPoint2D(i * m_cell, j * m_cell));
        }
    }
    for (int i = 0; i <= m_columns; ++i) {
        for (int j = 0; j < m_rows;) {
            if (Filled(i - 1, j) == Filled(i, j)) {
                ++j;
                continue;
            }
            const int start = j;
            while (j < m_rows && Filled(i - 1, j) != Filled(i, j))
                ++j;
            out.emplace_back(CPoint2D(i * m_cell, start * m_cell),
                             CPoint2D(i * m_cell, j * m_cell));
        }
    }
    return out;
}

std::vector<CWallOutline::Segment> CWallOutline::Rectangles() const {
    std::vector<Segment> out;
    std::vector<bool> taken(m_filled.size(), false);
    // Filled goes first because it rejects indices that would be out of range for taken.
    auto free = [&](int i, int j) {
        return Filled(i, j) && !taken[static_cast<size_t>(j) * m_columns + i];
    };
    for (int j = 0; j < m_rows; ++j) {
        for (int i = 0; i < m_columns;) {
            if (!free(i, j)) {
                ++i;
                continue;
            }
            int end = i;
            while (end < m_columns && free(end, j))
                ++end;
            // A U five cells wide and three high gives a 5 by 1 base, then two 1 by 2 legs.
            int top = j + 1;
            auto rowMatches = [&](int row) {
                for (int k = i; k < end; ++k)
                    if (!free(k, row))
                        return false;
                // Stop where the run would continue sideways, or the rectangle
                // would cut a wider run above in two.
                return !free(i - 1, row) && !free(end, row);
            };
            while (top < m_rows && rowMatches(top))
                ++top;
            for (int row = j; row < top; ++row)
                for (int k = i; k < end; ++k)
                    taken[static_cast<size_t>(row) * m_columns + k] = true;
            out.emplace_back(CPoint2D(i * m_cell, j * m_cell),
                             CPoint2D(end * m_cell, top * m_cell));
            i = end;
        }
    }
    return out;
}
