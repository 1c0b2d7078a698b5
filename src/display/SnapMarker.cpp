/*
 * Draws the marker of a snap kind as small polylines around a screen point, and maps the same
 * kinds to string ids. Shapes are lists of pixel offsets from that point, with y growing downward.
 * A new kind needs a case in both switches, otherwise it has no marker and no name.
 */
#include "display/SnapMarker.h"

#include "gdi/DC.h"
#include "geometry/Geometry.h"
#include "resources/StringTable.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// XOR with this shows orange on the white sheet and blue on black, apart
// from the cursor's black and white.
constexpr COLORREF kMarkerXor = 0xFF7F00;
// The base half-size; some shapes go one or more pixels beyond it. The widest, the tangent's line,
// starts at -7, so a larger size or offset needs kSnapMarkerReach raised with it.
constexpr int kSize = 5;

// One polyline is one shape: each of its pixels is inverted once.
void Lines(CDC& dc, POINT at, std::initializer_list<POINT> offsets) {
    std::vector<POINT> points;
    for (const POINT& d : offsets)
        points.push_back(POINT{at.x + d.x, at.y + d.y});
    dc.Polyline(points.data(), static_cast<int>(points.size()));
}

void Circle(CDC& dc, POINT at, int r) {
    constexpr int kSteps = 16;
    std::vector<POINT> points;
    // The step past the last wraps to angle 0, so the polyline closes on exactly its first point.
    // With r = 6, step 2 is 45 degrees and gives the offset (4, -4), as 4.24 rounds to 4.
    for (int i = 0; i <= kSteps; ++i) {
        const double a = kTwoPi * (i % kSteps) / kSteps;
        points.push_back(POINT{at.x + static_cast<int>(std::lround(r * std::cos(a))),
                               at.y - static_cast<int>(std::lround(r * std::sin(a)))});
    }
    dc.Polyline(points.data(), static_cast<int>(points.size()));
}

} // namespace

void DrawSnapMarker(CDC& dc, POINT at, SnapMode kind) {
    constexpr int s = kSize;
    // The mode and pen are put back at the end, because the caller goes on using the same dc.
    const int oldRop = dc.SetROP2(R2_XORPEN);
    const CPen oldPen = dc.SelectPen(CPen{kMarkerXor, 1});
    switch (kind) {
    case kSnapEnd:
        Lines(dc, at, {{-s, -s}, {s, -s}, {s, s}, {-s, s}, {-s, -s}});
        break;
    case kSnapMid:
        Lines(dc, at, {{0, -s - 1}, {s + 1, s}, {-s - 1, s}, {0, -s - 1}});
        break;
    case kSnapCentre:
        Circle(dc, at, s + 1);
        break;
    case kSnapQuadrant:
        Lines(dc, at, {{0, -s - 1}, {s + 1, 0}, {0, s + 1}, {-s - 1, 0}, {0, -s - 1}});
        break;
    case kSnapIntersection:
        // A GDI line leaves out its last pixel, so each stroke is given an end at 6 to reach 5 and
        // match its start at -5.
        Lines(dc, at, {{-s, -s}, {s + 1, s + 1}});
        Lines(dc, at, {{s, -s}, {-s - 1, s + 1}});
        break;
    case kSnapPerpendicular:
        // A foot on its line, with the square corner.
        Lines(dc, at, {{-s, -s - 1}, {-s, s}, {s + 2, s}});
        Lines(dc, at, {{-s + 1, 0}, {0, 0}, {0, s}});
        break;
    case kSnapTangent:
        Circle(dc, at, s);
        Lines(dc, at, {{-s - 2, -s - 1}, {s + 3, -s - 1}});
        break;
    case kSnapNearest:
        Lines(dc, at, {{-s, -s}, {s, -s}, {-s, s}, {s, s}, {-s, -s}});
        break;
    case kSnapInsertion:
        Lines(dc, at, {{-s, -s}, {s, -s}, {s, s}, {-s, s}, {-s, -s}});
        // The second square lies inside the first, in its upper left quarter, from -3 to -1 on
        // both axes.
        Lines(dc, at, {{-s + 2, -s + 2}, {-1, -s + 2}, {-1, -1}, {-s + 2, -1}, {-s + 2, -s + 2}});
        break;
    case kSnapNone:
        break;
    }
    dc.SelectPen(oldPen);
    dc.SetROP2(oldRop);
}

// Expects a single kind: a mask of several SnapMode bits matches no case and gives 0, as kSnapNone
// does.
unsigned SnapKindName(SnapMode kind) {
    switch (kind) {
    case kSnapEnd:
        return IDS_SNAP_ENDPOINT;
    case kSnapMid:
        return IDS_SNAP_MIDPOINT;
    case kSnapCentre:
        return IDS_SNAP_CENTRE;
    case kSnapQuadrant:
        return IDS_SNAP_QUADRANT;
    case kSnapIntersection:
        return IDS_SNAP_INTERSECTION;
    case kSnapPerpendicular:
        return IDS_SNAP_PERPENDICULAR;
    case kSnapTangent:
        return IDS_SNAP_TANGENT;
    case kSnapNearest:
        return IDS_SNAP_NEAREST;
    case kSnapInsertion:
        return IDS_SNAP_INSERTION;
    case kSnapNone:
        break;
    }
    return 0;
}
