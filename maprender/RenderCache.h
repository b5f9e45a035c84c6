#pragma once
// The objects of the current view grouped by type byte, double-buffered: a fill builds
// the groups in the back buffer, a commit makes them the front buffer, which the map
// drawing then walks group by group (ascending type byte, cursor order within a group)
// while a later fill may already run on another thread.
//
// Each buffer keeps the object cursor its indexes point into and the filter of its fill,
// so a fill that makes a new cursor never changes what a walk of the front buffer reads.
// Lock 2 guards fills (and a whole walk under LockIteration), lock 1 the front buffer and
// the walk position; Commit takes lock 2 before lock 1, nothing takes them the other way.

#include "framework/core/CountedCriticalSection.h"
#include "framework/geo/GeoRect.h"
#include "mapdata/database/NameFile.h"
#include "mapdata/database/RidlFilePair.h"
#include "mapdata/dataset/IMapObject.h"
#include "mapdata/dataset/MapDataset.h"
#include "maprender/RenderFilter.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

class MapLevelList;
struct RidlObject;

class RenderCache {
public:
    static constexpr std::uint8_t AllTypes = 255;
    static constexpr std::size_t GroupReserve = 1000;

    RenderCache() = default;
    ~RenderCache();
    RenderCache(const RenderCache&) = delete;
    RenderCache& operator=(const RenderCache&) = delete;

    // The map set's levels (not owned).
    void SetLevels(MapLevelList* levels);
    // Groups the objects of the level for the scale that lie in the visible rectangle.
    // The object query is skipped while the last query rectangle still covers the view
    // and the level is the same. Without an open map nothing changes.
    void Fill(const RenderFilter& filter, float scale, std::uint32_t unused = 0);
    // Makes the back buffer the front, positions the walk on its first acceptable object
    // and answers the level's name file; the next fill queries again.
    NameFilePtr Commit();

    bool HasCurrent();
    // A copy of the current object, empty when there is none.
    IMapObjectPtr Current();
    void Next();
    void NextGroup();
    // The objects of the front buffer of one type byte; AllTypes gives them all.
    std::uint32_t CountOfType(std::uint8_t type);
    GeoRect GetQueryRect();
    // Holds lock 2 for a whole walk, so fills wait for it; positions at the start.
    void LockIteration();
    void UnlockIteration();
    // Forgets both buffers, the levels, the dataset and the name file. A walk lock this
    // thread holds is given up; one of another thread is left to its owner.
    void Clear();

    // How often a fill has queried the map data (for tests of the query reuse).
    std::uint32_t QueryCount() const { return queries_.load(); }

private:
    using Groups = std::map<std::uint8_t, std::vector<std::uint32_t>>;
    struct Buffer {
        Groups groups;
        std::uint32_t count = 0;
        RidlObjectCursorPtr cursor;
        RenderFilter filter;
    };

    void Begin();
    bool FindAcceptable();
    bool Accepts(const RidlObject& object) const;

    MapDatasetPtr dataset_;
    MapLevelList* levels_ = nullptr;
    IMapObjectPtr current_;
    Buffer back_;
    Buffer front_;
    NameFilePtr names_;
    Groups::const_iterator node_{};
    std::size_t index_ = 0;
    bool positioned_ = false;
    GeoRect resetRect_{0, 0, 0, 0};
    GeoRect queryRect_{0, 0, 0, 0};
    CountedCriticalSection lock1_;
    CountedCriticalSection lock2_;
    std::atomic<std::uint32_t> iterationOwner_{0}; // the thread holding the walk lock
    std::atomic<std::uint32_t> queries_{0};
};
