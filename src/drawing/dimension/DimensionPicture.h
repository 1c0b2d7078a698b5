#pragma once

#include "core/String.h"
#include "geometry/Point2D.h"

#include <array>
#include <vector>

// What a dimension is drawn with, as plain geometry: the builder makes it,
// DimensionEntities turns it into the entities of an anonymous block.
struct CDimensionLine {
    CPoint2D start, end;
    bool operator==(const CDimensionLine&) const = default;
};

// Counter-clockwise from start to end, angles in radians.
struct CDimensionArc {
    CPoint2D centre;
    double radius = 0, start = 0, end = 0;
};

struct CDimensionText {
    enum Align { kLeft = -1, kCentre = 0, kRight = 1 };
    // On the text's base line: its left end, its middle or its right end.
    CPoint2D at;
    double angle = 0;
    double height = 0;
    int align = kCentre;
    CString text;
};

struct CDimensionPicture {
    std::vector<CDimensionLine> lines;
    // Filled arrowheads, the tip first.
    std::vector<std::array<CPoint2D, 3>> arrows;
    std::vector<CDimensionArc> arcs;
    std::vector<CDimensionText> texts;
    // What was measured: a length, or an angle in degrees.
    double measured = 0;

    bool IsEmpty() const {
        return lines.empty() && arrows.empty() && arcs.empty() && texts.empty();
    }
};
