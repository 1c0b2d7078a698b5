#pragma once

#include "core/String.h"

// How dimensions look: the program's setting, not the drawing's (the drawing
// file keeps its format). Every size is in drawing units before scale, which
// multiplies them all.
struct CDimensionStyle {
    enum ArrowKind { kFilledArrow = 0, kTick = 1 };

    double textHeight = 2.5;
    // A text style of the drawing by name; empty, or one the drawing lacks:
    // the current text style.
    CString textStyle;
    double arrowSize = 2.5;
    int arrowKind = kFilledArrow;
    // The gap between a measured point and its extension line, and how far
    // the extension line runs past the dimension line.
    double extensionOffset = 0.625;
    double extensionOvershoot = 1.25;
    int decimals = 2;
    // Written after a measured length ("mm"); angles take the degree sign.
    CString suffix;
    double scale = 1.0;

    double TextHeight() const { return textHeight * scale; }
    double ArrowSize() const { return arrowSize * scale; }
    double Offset() const { return extensionOffset * scale; }
    double Overshoot() const { return extensionOvershoot * scale; }
    // Between the dimension line and the bottom of its text.
    double TextGap() const { return TextHeight() / 4; }

    bool operator==(const CDimensionStyle&) const = default;
};
