#include "msg/Accelerator.h"

#include "msg/MsgWnd.h"

UINT FindAccelerator(std::span<const ACCEL> table, UINT key, UINT keyState) {
    unsigned char mods = FVIRTKEY;
    if (keyState & MK_CONTROL)
        mods |= FCONTROL;
    if (keyState & MK_SHIFT)
        mods |= FSHIFT;
    if (keyState & MK_ALT)
        mods |= FALT;
    for (const ACCEL& a : table)
        if (a.key == key && (a.fVirt | FVIRTKEY) == mods)
            return a.cmd;
    return 0;
}

bool TranslateAccelerator(CMsgWnd* wnd, std::span<const ACCEL> table, const MSG& msg) {
    if (!wnd || msg.message != WM_KEYDOWN)
        return false;
    UINT cmd = FindAccelerator(table, static_cast<UINT>(msg.wParam), msg.keyState);
    if (cmd == 0)
        return false;
    wnd->SendMessage(WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
    return true;
}
