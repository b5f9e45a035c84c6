#pragma once
// The vehicle's position marker: an arrow turned to the heading inside a ring, drawn with
// the graphics library onto a surface of the window's size that takes a copy of the painted
// map first and goes back into the window afterwards. In a tilted view the marker lies on
// the ground: its depth axis is shortened by the tilt.

#include "extcomp/egml/comps/egml/code/egml.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <vector>

class PositionMarker {
public:
    // Positions beyond this many pixels from the window's origin are not drawn.
    static constexpr std::int32_t kLimit = 16384;

    // The marker's size in window pixels per marker unit; the geometry is written again when
    // it changes.
    void SetScale(float scale);
    // Draws the marker centred at (x, y) of the window's device context of that size, turned
    // to the heading (degrees clockwise from north up the screen) and laid down by the tilt
    // (degrees, 0 flat). False when nothing was drawn.
    bool Draw(HDC dc, std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y,
              double heading, std::int32_t tilt);
    // How many times the vertex tables were written.
    std::uint32_t GeometryWrites() const { return geometryWrites_; }

private:
    using Shape = std::vector<eGML_Vector2>;
    void WriteGeometry();

    DibSurfacePtr surface_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    eGML_Fixed scale_ = eGML_FixedOne;
    bool dirty_ = true;
    std::uint32_t geometryWrites_ = 0;
    Shape leftHalf_;
    Shape leftShade_;
    Shape outline_;
    Shape shadowOutline_;
    Shape ring_;
};
