/*
 * Turns and scales hatch patterns and builds their line families. Families are kept with radians
 * and world-space offsets, so a family written in degrees and its own frame is converted once, and
 * placing it afterwards treats base and offset alike.
 */
#include "geometry/HatchPattern.h"

#include "geometry/Geometry.h"

#include <cmath>

CHatchPattern CHatchPattern::Placed(double scale, double angle) const {
    CHatchPattern out = *this;
    const CPoint2D u(std::cos(angle), std::sin(angle));
    // Rotation about the origin by the unit vector u, then scaling. Offsets may go through it too,
    // since nothing is translated.
    auto turn = [&](const CPoint2D& p) {
        return CPoint2D((p.x * u.x - p.y * u.y) * scale, (p.x * u.y + p.y * u.x) * scale);
    };
    for (CHatchPatternLine& line : out.lines) {
        line.angle += angle;
        line.base = turn(line.base);
        line.offset = turn(line.offset);
        for (double& d : line.dashes)
            d *= scale;
    }
    return out;
}

CHatchPatternLine PatternLineInOwnFrame(double angleDegrees, const CPoint2D& base,
                                        const CPoint2D& alongAcross, std::vector<double> dashes) {
    CHatchPatternLine line;
    line.angle = angleDegrees * kPi / 180;
    line.base = base;
    const CPoint2D d = DirectionOfDegrees(angleDegrees);
    // Along times d plus across times d's left normal: at 90 degrees, (0, 1) becomes (-1, 0).
    line.offset = CPoint2D(alongAcross.x * d.x - alongAcross.y * d.y,
                           alongAcross.x * d.y + alongAcross.y * d.x);
    line.dashes = std::move(dashes);
    return line;
}
