#pragma once
// The iso levels of an open map in the order of the level file: each a resolution (the
// largest scale the drawing picks it below) and its area layer.

#include "mapdata/cache/BlockCache.h"
#include "mapdata/mapset/IsoLevelLayer.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

struct IsoLevel {
    float resolution = 0.0f;
    std::unique_ptr<IsoLevelLayer> layer;
};

class IsoLevelList {
public:
    explicit IsoLevelList(const BlockCachePtr& cache) : cache_(cache) {}
    ~IsoLevelList() { Clear(); }

    // Loads the layer and appends it; false, the list unchanged, when it does not load.
    bool Add(const std::wstring& path, std::int32_t resolution);
    void Clear() { levels_.clear(); }

    // The last level whose resolution is below the scale; null when the first one's is not.
    const IsoLevel* ForScale(float scale) const;
    const std::list<IsoLevel>& Levels() const { return levels_; }

private:
    BlockCachePtr cache_;
    std::list<IsoLevel> levels_;
};
