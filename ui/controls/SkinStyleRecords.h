#pragma once
// The records of a skin's style file, read by CSkinStyle and read directly by the controls.

#include "navlib/records/SchematicStyle.h"
#include "platform/WinTypes.h"

#include <string>

// Colours, translucency, border and shadow flags and font of one button kind.
struct ButtonStyle {
    COLORREF textNormal = 0;
    COLORREF textFocus = 0;
    COLORREF textPressed = 0;
    COLORREF textDisabled = 0;
    COLORREF textShadow = 0;
    COLORREF surfaceNormal = 0;
    COLORREF surfaceFocus = 0;
    COLORREF surfacePressed = 0;
    COLORREF surfaceDisabled = 0;
    COLORREF borderNormal = 0;
    COLORREF borderFocus = 0;
    COLORREF borderPressed = 0;
    COLORREF borderDisabled = 0;
    COLORREF borderShadow = 0;
    float alpha = 0.0f;
    bool drawBorder = false;
    bool drawShadow = false;
    std::wstring font;
};

// The centred list button adds the surfaces of its search states.
struct CenteredListStyle : ButtonStyle {
    COLORREF surfaceSearch = 0;
    COLORREF surfaceNoResult = 0;
};

// Windowless elements, pictures, popups, edit fields and texts.
struct ElementStyle {
    COLORREF text = 0;
    COLORREF surface = 0;
    COLORREF border = 0;
    float alpha = 0.0f;
    std::wstring font;
};

struct HighlightStyle {
    int size = 0;
    COLORREF color = 0;
};
