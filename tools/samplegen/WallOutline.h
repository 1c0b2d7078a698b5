#pragma once

#include "geometry/Point2D.h"

#include <utility>
#include <vector>

// The outline of walls given as axis-parallel rectangles: where rectangles
// overlap or meet the lines between them vanish, and openings cut through.
// Coordinates are snapped to a square cell, so the result is exact as long as
// every coordinate is a multiple of it.
class CWallOutline {
public:
    using Segment = std::pair<CPoint2D, CPoint2D>;

    CWallOutline(double cell, double width, double height);

    void Add(double x0, double y0, double x1, double y1);
    void Cut(double x0, double y0, double x1, double y1);
    // Maximal straight pieces of the boundary, horizontal ones first.
    std::vector<Segment> Boundary() const;
    // The filled area as few rectangles (lower-left, upper-right corners):
    // runs along a row, grown upwards while the rows above match.
    std::vector<Segment> Rectangles() const;

private:
    void Set(double x0, double y0, double x1, double y1, bool on);
    bool Filled(int i, int j) const;

    double m_cell;
    int m_columns;
    int m_rows;
    std::vector<bool> m_filled;
};
