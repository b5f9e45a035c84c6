#pragma once
// What a zoom or pan preview asks of the map view compositor before it starts: given the
// window's client rectangle, the device context of the current map image and the
// background colour. The compositor answers through the handler it gives the stage.

#include "platform/gdi/Gdi.h"

#include <functional>

struct StageRequest {
    RECT client{};
    HDC image = nullptr;
    COLORREF background = 0;
};

using StageRequestHandler = std::function<void(StageRequest&)>;

// A drawing the window's parent lays over every frame of a preview.
using StageOverlay = void (*)(HDC dc);

// Sent to the parent before a preview starts, with the address of the stage's overlay
// slot in wParam; the parent may store its overlay there.
constexpr UINT StageOverlayRequest = 0x0400 + 25; // WM_USER + 25
