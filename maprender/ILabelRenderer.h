#pragma once
// What the label layer needs of the renderer that draws its labels: the extent of a text
// in one of the layer's fonts, unrotated, in pixels; the font a label is drawn with, for a
// font id and an escapement; and a notice that the label fonts changed (the renderer then
// flushes its font cache and makes its fonts again).

#include "maprender/GdiObjectHolder.h"
#include "maprender/LabelFontSet.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <string>

class ILabelRenderer {
public:
    virtual ~ILabelRenderer() = default;
    virtual SIZE MeasureText(std::uint32_t fontId, const LabelFontSet& fonts,
                             const std::wstring& text) = 0;
    virtual void FontsChanged(const LabelFontSet& fonts) = 0;
    // Empty when the id names no font or the font cannot be made.
    virtual GdiObjectRef LabelFont(std::uint32_t fontId, std::int32_t escapement,
                                   const LabelFontSet& fonts) = 0;
};
