#pragma once

// What Qt itself says on stderr. A batch command's stderr carries only the
// program's own messages, so a script can rely on it; Qt's warnings (the
// runtime folder, plugin diagnostics) are dropped. Messages logged under a
// "korvexcad" category are kept, and a fatal one is always shown.
void DropQtMessages();

// Whether a window could be opened: a display for the platform Qt will use,
// or a platform that needs none (QT_QPA_PLATFORM=offscreen).
bool HasDisplay();

// The line said instead of Qt's abort when no window can be opened.
extern const char kNoDisplayMessage[];

// Around the window's start: when Qt finds no usable display after all (a
// DISPLAY naming a server that is not there), the program says
// kNoDisplayMessage and exits 1 instead of Qt's abort; Qt's complaints on
// the way there are held back, and shown as usual once a window system is up.
void GuardWindowStart();
