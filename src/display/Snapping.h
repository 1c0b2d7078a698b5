#pragma once

#include "display/InputState.h"
#include "drawing/model/SnapSearch.h"
#include "geometry/Point2D.h"

class CEntityList;
class CSpatialIndex;

// The snap searches as straightforward walks of a drawing's entities in drawing
// order; the indexed searches must give exactly their answers.

// Moves p to the nearest characteristic point of a drawable entity (the first
// of equal distances) and returns its distance; p stays and kNoSnapDistance
// comes back when no entity offers one.
// modes are the kinds of point looked for, base the last point (for
// perpendicular and tangent points), null when there is none; kind, when
// given, receives the kind of the point caught (kSnapNone for none).
double NearestObjectSnapByScan(const CEntityList& entities, CPoint2D& p,
                               unsigned modes = kDefaultSnapModes, const CPoint2D* base = nullptr,
                               SnapMode* kind = nullptr);

// Moves p to the nearest point where drawable entities cross, themselves or
// each other (pairs in drawing order, the first of equal distances), and
// returns its distance; p stays and kNoSnapDistance comes back when none do.
// The cost grows with the square of the number of entities.
double NearestIntersectionByScan(const CEntityList& entities, CPoint2D& p);

// The same answers found through the drawing's spatial index: candidates
// nearest box first, a pair only where two boxes meet, until no box is
// nearer than the best answer; ties are settled by drawing order as the scans
// settle them. entities is the list the index holds. Only an answer at most
// within from p is caught: the scan's answer when it is that near, else none,
// and the search looks no farther.
double NearestObjectSnap(const CSpatialIndex& index, const CEntityList& entities, CPoint2D& p,
                         double within = kNoSnapDistance, unsigned modes = kDefaultSnapModes,
                         const CPoint2D* base = nullptr, SnapMode* kind = nullptr);
double NearestIntersection(const CSpatialIndex& index, const CEntityList& entities, CPoint2D& p,
                           double within = kNoSnapDistance);
