#pragma once
// One level of an open map: its dataset, the style set of its day or night style, and the
// largest scale for which it is chosen.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "mapdata/dataset/MapDataset.h"
#include "mapdata/mapset/IStyleSet.h"

#include <cstdint>
#include <string>

struct MapLevel {
    MapDatasetPtr dataset;
    MapDrawer::StyleSetPtr styleSet; // empty until a style is loaded; replaced under the
                                     // level list's style lock
    std::wstring dayStyle;
    std::wstring nightStyle;
    float resolution = 0.0f;
    std::uint8_t loadedStyle = 0; // 1: the set holds the night style
};

using MapLevelPtr = vexo::RefCntPtr<MapLevel, vexo::MTModel>;
