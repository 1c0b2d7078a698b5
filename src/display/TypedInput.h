#pragma once

#include "geometry/Point2D.h"

#include <optional>
#include <string_view>

// A point request as the coordinate-entry panel sees it: GetPoint's base,
// default and flags, and where the pointer shows, if it does.
struct CTypedRequest {
    CPoint2D base;
    CPoint2D def;
    int flags = 0;
    std::optional<CPoint2D> pointer;
};

// What a line typed on the command line answers: the point the panel gives
// for the same values, or the string id saying what the request expected.
struct CTypedAnswer {
    bool ok = false;
    CPoint2D point;
    unsigned expected = 0;
};

// Reads "x,y", "@dx,dy" (from the base), "@d<a" (polar from the base), "d<a"
// (polar from the origin) and a lone number, angles in degrees counter-
// clockwise from the X axis and a full stop as decimal mark. Each form is
// handed to a windowless panel as a user would type it there (the Relative or
// Polar check, the fields), so the numbers are checked and the point computed
// exactly as the panel does. A lone number is a distance towards the pointer
// (along the X axis while the pointer is not in the view) where a point is
// asked, and the panel's one field where a distance or an angle is. Forms the
// panel would not offer, relative ones with no base point among them, are
// refused.
CTypedAnswer AnswerTypedInput(std::u16string_view text, const CTypedRequest& request);
