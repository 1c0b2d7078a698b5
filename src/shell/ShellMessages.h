#pragma once

#include "msg/MsgTypes.h"

// The three registered messages: a button's state (to the frame), the
// command palette (posted to the frame, which passes it to the view), and
// the status coordinates (registered, never sent).
extern UINT g_SetTBBtnMsg;
extern UINT g_uShowCmdPalette;
extern UINT g_uSetSB_XY;
void RegisterShellMessages();

// wParam of the palette message: hide only, or open from the tool bar.
constexpr std::uint32_t kPaletteHideOnly = 0xFFFF0000u;
constexpr std::uint32_t kPaletteFromToolBar = 0xFFFFu;
constexpr std::uint32_t kPaletteFromPromptBar = 0xFFFFFFFEu; // -2
// lParam that puts the command wParam on the tool bar.
constexpr LPARAM kPutOnToolBar = 0x10000;

// A drawing handed over by a later start (the path waits in the frame).
constexpr UINT WM_KVX_HANDOVER = WM_USER + 0x100;
// A recent drawing chosen in the File menu (the path waits in the frame).
constexpr UINT WM_KVX_OPEN_RECENT = WM_USER + 0x101;
