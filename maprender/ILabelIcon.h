#pragma once
// An icon drawn at the anchor of a boxed label.

#include "platform/gdi/Gdi.h"

class ILabelIcon {
public:
    virtual ~ILabelIcon() = default;
    virtual void Draw(HDC dc, POINT at) const = 0;
};
