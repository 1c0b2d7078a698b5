#pragma once

// What ended a point request: the view's inputState and GetPoint's answer.
enum InputState : int {
    Idle = 0,         // no point request is running
    Waiting = 1,      // a request waits; the pen and key handlers act only now
    PenDown = 2,      // the pen went down or moved inside the view
    Enter = 3,        // OK or Exit while waiting: the user ended the input
    Accepted = 4,     // the pen went up inside the view: snappedPoint is the answer
    DefaultTaken = 5, // "Enter default value"
    Dialog = 6,       // "Enter required data via dialogue"
    Cancelled = 7,    // "Cancel current operation", Save As while waiting, or quit
    Outside = 9,      // the pen left the view
};

// Flags of GetPoint; the coordinate-entry panel reads the same bits.
enum GetPointFlags : int {
    PromptShowsDefault = 0x01,  // prompt with the default point; also: no base point
    NoDefault = 0x02,           // "Enter default value" not offered; panel fields empty
    PromptShowsAngle = 0x04,    // prompt with the angle base -> default; an angle is asked
    PromptShowsDistance = 0x08, // prompt with the distance base -> default; a distance is asked
    NoDragUpdates = 0x10,       // pen moves and leaving the view do not end the request
    NoDialog = 0x20,            // "Enter required data via dialogue" not offered
    KeepDefault = 0x40,         // with NoDefault: the default stays offered
    // The default adds to the drawing (the line chain's closing line): a
    // right-click or Enter on an empty command line ends the request instead.
    DefaultAddsGeometry = 0x80,
};

// The snap aperture's radius in pixels unless the program's settings say otherwise.
inline constexpr int kDefaultSnapAperturePixels = 10;
// The pick disc's radius in pixels.
inline constexpr int kPickRadiusPixels = 10;
// The distance an empty search answers: the largest single-precision value.
inline constexpr double kNoSnapDistance = 3.4028234663852886e38;
