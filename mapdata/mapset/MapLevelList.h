#pragma once
// The levels of a map set in the order of the level file, on one block cache, with the
// day or night style the callers want. Style sets are replaced under a lock of the list
// and handed out as counted references, so a day or night switch on one thread and a
// draw on another never release one set twice.

#include "mapdata/cache/BlockCache.h"
#include "mapdata/mapset/MapLevel.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class MapLevelList {
public:
    // One base level on a new dataset of the cache, no style.
    MapLevelList(const BlockCachePtr& cache, MapDrawer::IStyleSetFactory* styles);

    // True when the list has a current level; else error 3.
    bool CheckOpen() const;
    // The first level whose resolution is not below the scale, else the last one.
    MapLevelPtr SelectLevelForScale(float scale) const;
    // The style set of the level chosen for the scale, with the style of the night flag
    // loaded first; empty when there is no level or the style does not load.
    MapDrawer::StyleSetPtr GetStyleSet(float scale);
    // Loads the day or night style of the level into a new set; on failure the level
    // keeps the new unloaded set and its old flag, so the next request tries again.
    bool LoadStyle(MapLevel& level, bool night);
    // Opens a level of the map (the base level first) and loads its day style.
    bool AddLevel(const std::wstring& levelFile, const std::wstring& dayStyle, float resolution,
                  const std::wstring& nightStyle, std::uint32_t ridCache, std::uint32_t datCache);
    // Back to the base level alone, its dataset closed.
    void Reset();

    std::size_t Count() const { return levels_.size(); }
    MapLevelPtr Level(std::size_t i) const { return levels_.at(i); }
    MapLevelPtr First() const { return levels_.empty() ? MapLevelPtr() : levels_.front(); }

    std::atomic<std::uint8_t> night{0};
    BlockCachePtr cache;
    std::wstring mapName;

private:
    bool LoadStyleLocked(MapLevel& level, bool night);

    MapDrawer::IStyleSetFactory* styles_;
    std::vector<MapLevelPtr> levels_;
    std::size_t current_ = 0;
    mutable std::mutex styleLock_;
};
