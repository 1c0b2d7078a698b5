#pragma once

// The scroll codes and virtual keys are part of the message vocabulary.
#include "msg/MsgTypes.h"

// Scroll bars: which bar, and the state a window gives it. All values are in
// the units the window chooses (pixels here).
enum : int { SB_HORZ = 0, SB_VERT = 1 };

// The thumb released at its new position (the message vocabulary names only
// the tracking code).
inline constexpr unsigned kScrollThumbPosition = 4;

enum : unsigned {
    SIF_RANGE = 0x1,
    SIF_PAGE = 0x2,
    SIF_POS = 0x4,
    SIF_DISABLENOSCROLL = 0x8,
};

// The bar covers nMin..nMax; the thumb is nPage long and starts at nPos. A bar
// whose range fits in one page is shown disabled when SIF_DISABLENOSCROLL is set.
struct SCROLLINFO {
    unsigned fMask = 0;
    int nMin = 0;
    int nMax = 0;
    unsigned nPage = 0;
    int nPos = 0;
    friend bool operator==(const SCROLLINFO&, const SCROLLINFO&) = default;
};
