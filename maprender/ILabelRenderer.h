#pragma once
// What the label layer needs of the renderer that draws its labels: the extent of a text
// in a font, unrotated, in pixels, and a notice that the label fonts changed (the
// renderer then flushes its font cache and makes its fonts again).

#include "platform/gdi/Gdi.h"
#include "platform/gdi/LogFont.h"

#include <string>

class ILabelRenderer {
public:
    virtual ~ILabelRenderer() = default;
    virtual SIZE MeasureText(const LOGFONTW& font, const std::wstring& text) = 0;
    virtual void FontsChanged() = 0;
};
