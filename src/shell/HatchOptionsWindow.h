#pragma once

class CHatchOptions;
class QWidget;

// The Hatch command's dialog as a window over the windowless one: the
// pattern list, the scale and the angle. False when the user cancelled.
bool RunHatchOptionsWindow(QWidget* parent, CHatchOptions& options);
