#pragma once

#include "msg/MsgTypes.h"

#include <span>

// Modifier flags of an accelerator entry.
enum : unsigned char { FVIRTKEY = 0x01, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };

struct ACCEL {
    unsigned char fVirt;
    WORD key; // a virtual key, upper-case letters as their character
    WORD cmd;
};

// A key-down matching an entry (modifiers exactly) becomes WM_COMMAND to wnd,
// with high word 1 as accelerators send it. True when it did.
bool TranslateAccelerator(CMsgWnd* wnd, std::span<const ACCEL> table, const MSG& msg);
// The entry's command for the key, or 0.
UINT FindAccelerator(std::span<const ACCEL> table, UINT key, UINT keyState);
