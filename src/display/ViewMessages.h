#pragma once

#include <functional>

class CKorvexCADView;
class CMsgWnd;

// Hooks the view up to the window its messages arrive at: the pen, keys and
// scroll messages, the prompt commands with their enabling, OK and Exit, the
// mode switches, the zoom commands and the enabling of the modify commands.
// OK and Exit reach okOtherwise and exitOtherwise when no request runs (Exit
// posts WM_CLOSE to the main window without one).
void MapViewMessages(CMsgWnd& wnd, CKorvexCADView& view, std::function<void()> okOtherwise = {},
                     std::function<void()> exitOtherwise = {});
