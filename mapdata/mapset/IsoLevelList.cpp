#include "mapdata/mapset/IsoLevelList.h"

bool IsoLevelList::Add(const std::wstring& path, std::int32_t resolution) {
    auto layer = std::make_unique<IsoLevelLayer>(cache_);
    if (!layer->Load(path))
        return false;
    levels_.push_back(IsoLevel{static_cast<float>(resolution), std::move(layer)});
    return true;
}

const IsoLevel* IsoLevelList::ForScale(float scale) const {
    const IsoLevel* chosen = nullptr;
    for (const IsoLevel& level : levels_) {
        if (!(level.resolution < scale))
            break;
        chosen = &level;
    }
    return chosen;
}
