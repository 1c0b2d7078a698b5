#pragma once

#include "geometry/Point2D.h"

#include <string>
#include <vector>

// One family of parallel lines: through base + k * offset for every whole k,
// running at angle (radians). The dashes repeat from each line's own point
// base + k * offset: a positive length is drawn, a negative one is a gap, 0 a
// dot. No dashes: the lines are whole. The offset is in world units, not in
// the line's frame, as DXF carries it.
struct CHatchPatternLine {
    double angle = 0;
    CPoint2D base;
    CPoint2D offset;
    std::vector<double> dashes;
};

// A solid fill, or lines in families; names are upper case.
struct CHatchPattern {
    std::string name;
    std::string description;
    bool solid = false;
    std::vector<CHatchPatternLine> lines;

    // The same pattern turned by angle (radians) about the origin and scaled
    // by scale, base points, offsets and dashes alike.
    CHatchPattern Placed(double scale, double angle) const;
};

// The line family of a library's text: angle in degrees, the base point, and
// the offset in the line's own frame (along it, then across), as one writes it.
CHatchPatternLine PatternLineInOwnFrame(double angleDegrees, const CPoint2D& base,
                                        const CPoint2D& alongAcross, std::vector<double> dashes);
