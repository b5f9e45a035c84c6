#pragma once
// The background layer of small scales: the coarse land and water polygons of the map's
// iso levels, drawn before any map object. The layer is chosen by the scale from the map
// set's list (ascending resolutions); its cells in view are read from the layer's data
// file, every record with its nested holes and islands after it.

#include "mapdata/mapset/IsoLevelList.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>

class MapProjection;

// Nesting of the records below a cell's first record: deeper records are not read, so a
// damaged file cannot exhaust the stack.
inline constexpr std::uint32_t kMaxBackgroundNesting = 32;

// True when a layer suits the scale and was painted (also when nothing of it lies in
// view), false when the scale does not exceed the first layer's resolution. Above every
// resolution the last layer is painted. Records that the file cannot hold (a cell index,
// offset, point or brush index outside its table or file) are skipped.
bool DrawBackgroundLayer(const IsoLevelList& layers, HDC dc, const RECT& screenRect, float scale,
                         const MapProjection& projection);
