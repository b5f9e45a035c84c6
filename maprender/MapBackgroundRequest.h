#pragma once
// An animation stage's request for the picture it animates: the client rectangle it sees
// (in), the DC holding a copy of the current map image and the map's background colour
// (out). The compositor answers it at once, on the window's thread.

#include "platform/gdi/Gdi.h"

struct MapBackgroundRequest {
    const RECT* clientRect;
    HDC* dc;
    COLORREF* colour;
};
