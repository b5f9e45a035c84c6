#pragma once
// What the window procedure hands every handler of one message. wParam, lParam and the
// result are pointer-sized, as the window layer's messages are.

#include "platform/WinTypes.h"

struct MessageParameters {
    WPARAM wParam;
    LPARAM lParam;
    LRESULT* result; // returned by the window procedure when the message is handled
    BYTE* handled;   // non-zero when a handler handled the message
};
