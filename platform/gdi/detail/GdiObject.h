#pragma once
// Base of every object that a GDI handle stands for.

namespace platform::gdi {

class GdiObject {
public:
    GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    virtual ~GdiObject() = default;

    // Stock objects live for the whole process and ignore DeleteObject.
    bool stock = false;
};

} // namespace platform::gdi
