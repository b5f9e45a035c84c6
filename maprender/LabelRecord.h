#pragma once
// One placed or candidate label: its box (label units, 1/100 pixel), whether it is boxed,
// its priority (the smaller value wins), font id (0 normal, 1 bold, 2 and above
// registered fonts), colours, the icon of a boxed label and the text.

#include "maprender/LabelBox.h"

#include <cstdint>
#include <string>

class ILabelIcon;

struct LabelRecord : LabelBox {
    static constexpr std::uint32_t Boxed = 1;

    std::uint32_t flags = 0;
    std::uint32_t priority = 0;
    std::uint32_t fontId = 0;
    std::uint32_t textColour = 0;
    std::uint32_t haloColour = 0;
    std::uint32_t fillColour = 0;
    std::uint32_t frameColour = 0; // also the text colour of a boxed label
    const ILabelIcon* icon = nullptr;
    std::wstring text;
};
