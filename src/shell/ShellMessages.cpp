/*
 * Holds three message ids, which stay 0 until RegisterShellMessages has registered each one under
 * its name.
 */
#include "shell/ShellMessages.h"

#include "msg/RegisteredMessage.h"

UINT g_SetTBBtnMsg = 0;
UINT g_uShowCmdPalette = 0;
UINT g_uSetSB_XY = 0;

void RegisterShellMessages() {
    g_SetTBBtnMsg = RegisterWindowMessage("korvexCAD:g_SetTBBtnMsg");
    g_uShowCmdPalette = RegisterWindowMessage("korvexCAD:g_uShowCmdPalette");
    g_uSetSB_XY = RegisterWindowMessage("korvexCAD:g_uSetSB_XY");
}
