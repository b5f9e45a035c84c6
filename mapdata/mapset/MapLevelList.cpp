#include "mapdata/mapset/MapLevelList.h"

#include "mapdata/mapset/MapSetErrors.h"

namespace {

MapLevelPtr NewLevel(const BlockCachePtr& cache) {
    MapLevelPtr level(new MapLevel());
    if (!level.IsEmpty())
        CreateDatasets(level->dataset, cache);
    return level;
}

} // namespace

MapLevelList::MapLevelList(const BlockCachePtr& blockCache, MapDrawer::IStyleSetFactory* styles)
    : cache(blockCache), styles_(styles) {
    levels_.push_back(NewLevel(cache));
}

bool MapLevelList::CheckOpen() const {
    if (current_ < levels_.size() && !levels_[current_].IsEmpty())
        return true;
    MapSetError::Report(MapSetError::NoLevel, ErrorSeverity::Warning);
    return false;
}

MapLevelPtr MapLevelList::SelectLevelForScale(float scale) const {
    for (const MapLevelPtr& level : levels_)
        if (!(level->resolution < scale))
            return level;
    return levels_.empty() ? MapLevelPtr() : levels_.back();
}

MapDrawer::StyleSetPtr MapLevelList::GetStyleSet(float scale) {
    if (!CheckOpen())
        return {};
    MapLevelPtr level = SelectLevelForScale(scale);
    std::lock_guard<std::mutex> guard(styleLock_);
    if ((level->loadedStyle != night || level->styleSet.IsEmpty()) &&
        !LoadStyleLocked(*level, night != 0))
        return {};
    return level->styleSet;
}

bool MapLevelList::LoadStyle(MapLevel& level, bool nightStyle) {
    std::lock_guard<std::mutex> guard(styleLock_);
    return LoadStyleLocked(level, nightStyle);
}

bool MapLevelList::LoadStyleLocked(MapLevel& level, bool nightStyle) {
    if (styles_ == nullptr) {
        MapSetError::Report(MapSetError::NoStyles, ErrorSeverity::Error);
        return false;
    }
    MapDrawer::StyleSetPtr fresh = styles_->CreateStyleSet();
    level.styleSet = fresh;
    if (fresh.IsEmpty())
        return false;
    const std::wstring& name = nightStyle ? level.nightStyle : level.dayStyle;
    if (!fresh->Load(name.c_str()))
        return false;
    level.loadedStyle = nightStyle ? 1 : 0;
    return true;
}

bool MapLevelList::AddLevel(const std::wstring& levelFile, const std::wstring& dayStyle,
                            float resolution, const std::wstring& nightStyle,
                            std::uint32_t ridCache, std::uint32_t datCache) {
    MapLevelPtr first = First();
    MapLevelPtr level = first;
    if (first.IsEmpty() || first->dataset.IsEmpty() || first->dataset->IsOpen())
        level = NewLevel(cache);
    if (level.IsEmpty() || level->dataset.IsEmpty())
        return false;
    if (!level->dataset->OpenLevel(levelFile.c_str(), ridCache, datCache))
        return false;
    level->dayStyle = dayStyle;
    level->nightStyle = nightStyle;
    if (!LoadStyle(*level, false))
        return false;
    level->resolution = resolution;
    const bool isCurrent =
        current_ < levels_.size() && levels_[current_]->dataset.get() == level->dataset.get();
    if (!isCurrent) {
        levels_.push_back(level);
        current_ = levels_.size() - 1;
    }
    return true;
}

void MapLevelList::Reset() {
    MapLevelPtr first = First();
    if (!first.IsEmpty() && !first->dataset.IsEmpty())
        first->dataset->Close();
    levels_.clear();
    if (first.IsEmpty())
        first = NewLevel(cache);
    levels_.push_back(first);
    current_ = 0;
}
