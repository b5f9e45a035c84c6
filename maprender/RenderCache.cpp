/*
 * Collects the map objects of a view into groups by type byte and lets a drawing pass walk them.
 * Fill picks the level, queries its dataset when needed and stores cursor indexes in the back
 * buffer; Commit copies that buffer to the front and starts the walk. Within a group Next moves
 * on, and once HasCurrent answers false NextGroup goes to the next group with something to draw.
 * The rectangle is tested while filling, scale and screen size only while walking.
 */
#include "maprender/RenderCache.h"

#include "framework/core/CriticalSectionGuard.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/database/RidlObject.h"
#include "mapdata/database/RidlObjectCursor.h"
#include "mapdata/dataset/MapObjectRecord.h"
#include "mapdata/dataset/RectSelection.h"
#include "mapdata/mapset/MapLevelList.h"
#include "maprender/MapProjection.h"
#include "maprender/MplErrors.h"
#include "platform/kernel/Kernel.h"

RenderCache::~RenderCache() {
    Clear();
}

void RenderCache::SetLevels(MapLevelList* levels) {
    CriticalSectionGuard lock(lock1_);
    levels_ = levels;
}

void RenderCache::Fill(const RenderFilter& filter, float scale, std::uint32_t) {
    CriticalSectionGuard fill(lock2_);
    back_.filter = filter;
    if (levels_ == nullptr || !levels_->CheckOpen())
        return;
    bool changed = false;
    const MapLevelPtr level = levels_->SelectLevelForScale(scale);
    // Datasets are compared by identity. When no level suits the scale, the dataset of the last
    // fill stays in use.
    if (!level.IsEmpty() && level->dataset.get() != dataset_.get()) {
        dataset_ = level->dataset;
        names_ = !dataset_.IsEmpty() && dataset_->HasDatabase() ? dataset_->GetNameFile()
                                                                : NameFilePtr();
        changed = true;
    }
    // The last query is reused while it contains the view: x 100 to 500 covers a view of 200 to
    // 400, but one of 200 to 600 makes a new query.
    const GeoRect& v = filter.visible;
    if (!(queryRect_.x0 <= v.x0 && queryRect_.x1 >= v.x1 && queryRect_.y0 <= v.y0 &&
          queryRect_.y1 >= v.y1)) {
        queryRect_ = v;
        changed = true;
    }
    if (changed) {
        back_.cursor =
            !dataset_.IsEmpty() ? dataset_->SelectRect(queryRect_).Cursor() : RidlObjectCursorPtr();
        ++queries_;
    }
    // The groups are rebuilt on each fill, even when the cursor is reused, and tested against the
    // query rectangle, which may be wider than the view.
    back_.groups.clear();
    back_.count = 0;
    RidlObjectCursor* cursor = back_.cursor.get();
    const std::uint32_t n = cursor != nullptr ? cursor->GetCount() : 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        // Taken for one object at a time, so other users of the map data can get in between. It is
        // the innermost lock, taken after lock 2 here and after lock 1 in FindAcceptable.
        CriticalSectionGuard data(GetMapDataLock());
        const RidlObject* object = cursor->GetObject(i);
        if (object == nullptr || object->entry == nullptr) {
            MplError::Report(MplError::MissingObject, ErrorSeverity::Error);
            continue;
        }
        const GeoRect& b = object->bounds;
        // Edges count: an object touching the query rectangle is kept.
        if (queryRect_.x0 <= b.x1 && queryRect_.x1 >= b.x0 && queryRect_.y0 <= b.y1 &&
            queryRect_.y1 >= b.y0) {
            auto [group, added] = back_.groups.try_emplace(object->entry->subType);
            if (added)
                group->second.reserve(GroupReserve);
            // The index refers to this buffer's cursor, so groups and cursor must stay together.
            group->second.push_back(i);
            ++back_.count;
        }
    }
}

NameFilePtr RenderCache::Commit() {
    CriticalSectionGuard fill(lock2_);
    CriticalSectionGuard walk(lock1_);
    front_ = back_;
    // Makes the next fill's coverage test fail for an ordinary view, which forces a new query.
    queryRect_ = resetRect_;
    // Assigning the front buffer invalidates node_, so the walk has to start again under the same
    // lock.
    Begin();
    return names_;
}

bool RenderCache::HasCurrent() {
    CriticalSectionGuard walk(lock1_);
    return positioned_ && node_ != front_.groups.end() && index_ < node_->second.size();
}

IMapObjectPtr RenderCache::Current() {
    CriticalSectionGuard walk(lock1_);
    if (!(positioned_ && node_ != front_.groups.end() && index_ < node_->second.size()))
        return {};
    return current_;
}

// Stays within the group: at its end the current object is empty and index_ equals the group's
// size, until NextGroup is called.
void RenderCache::Next() {
    CriticalSectionGuard walk(lock1_);
    if (!positioned_ || node_ == front_.groups.end())
        return;
    ++index_;
    FindAcceptable();
}

void RenderCache::NextGroup() {
    CriticalSectionGuard walk(lock1_);
    if (!positioned_ || node_ == front_.groups.end())
        return;
    ++node_;
    index_ = 0;
    // Groups in which no object passes the filter are skipped whole.
    while (node_ != front_.groups.end() && !FindAcceptable()) {
        ++node_;
        index_ = 0;
    }
    if (node_ == front_.groups.end())
        current_ = {};
}

// Counts what the fill kept, including objects the walk leaves out for their scale or size.
std::uint32_t RenderCache::CountOfType(std::uint8_t type) {
    CriticalSectionGuard walk(lock1_);
    if (type == AllTypes)
        return front_.count;
    const auto group = front_.groups.find(type);
    return group != front_.groups.end() ? static_cast<std::uint32_t>(group->second.size()) : 0;
}

GeoRect RenderCache::GetQueryRect() {
    CriticalSectionGuard walk(lock1_);
    return queryRect_;
}

void RenderCache::LockIteration() {
    // Stays entered after the return, until UnlockIteration or Clear on the same thread.
    lock2_.Enter();
    iterationOwner_ = GetCurrentThreadId();
    CriticalSectionGuard walk(lock1_);
    Begin();
}

void RenderCache::UnlockIteration() {
    if (iterationOwner_ != GetCurrentThreadId() || lock2_.Count() == 0)
        return;
    // Reset before leaving: afterwards another thread may already have entered and stored its own
    // id, which this would wipe out.
    iterationOwner_ = 0;
    lock2_.Leave();
}

void RenderCache::Clear() {
    {
        CriticalSectionGuard fill(lock2_);
        CriticalSectionGuard walk(lock1_);
        back_ = Buffer{};
        front_ = Buffer{};
        // node_ points into the groups just replaced; with this flag off, no walk method looks at
        // it.
        positioned_ = false;
        index_ = 0;
        levels_ = nullptr;
        current_ = {};
        dataset_ = {};
        names_ = {};
        queryRect_ = resetRect_;
    }
    // Only the thread that took the walk lock may give it up.
    UnlockIteration();
}

// The caller must hold lock 1, as Commit and LockIteration do.
void RenderCache::Begin() {
    positioned_ = true;
    node_ = front_.groups.begin();
    index_ = 0;
    while (node_ != front_.groups.end() && !FindAcceptable()) {
        ++node_;
        index_ = 0;
    }
    if (node_ == front_.groups.end())
        current_ = {};
}

// Searches from index_ on, the object at index_ included, and leaves index_ on the one it accepts.
// Next therefore has to step past it first.
bool RenderCache::FindAcceptable() {
    RidlObjectCursor* cursor = front_.cursor.get();
    if (node_ != front_.groups.end() && cursor != nullptr) {
        const std::vector<std::uint32_t>& indexes = node_->second;
        for (; index_ < indexes.size(); ++index_) {
            CriticalSectionGuard data(GetMapDataLock());
            const RidlObject* object = cursor->GetObject(indexes[index_]);
            if (object == nullptr || object->entry == nullptr) {
                MplError::Report(MplError::MissingObject, ErrorSeverity::Error);
                continue;
            }
            if (Accepts(*object)) {
                current_ = MapObjectRecord::Create(*object);
                return true;
            }
        }
    }
    current_ = {};
    return false;
}

bool RenderCache::Accepts(const RidlObject& object) const {
    const RenderFilter& filter = front_.filter;
    const std::uint16_t code = object.entry->typeCode;
    ScaleLimits limits{};
    // Type codes beyond the table use its defaults: with 300 entries, code 299 is the last looked
    // up.
    if (filter.types != nullptr)
        limits = code < filter.types->count ? filter.types->entries[code] : filter.types->defaults;
    // The limit itself is excluded: a MaxScale of 5000 drops the object at scale 5000 and keeps it
    // at 4999.
    if (!(limits.MaxScale > filter.scale))
        return false;
    if (object.entry->GetTypeClass() == 0 || filter.projection == nullptr)
        return true;
    // Lines and areas that shrink to one screen point are left out.
    const GeoRect& b = object.bounds;
    // Only two opposite corners of the bounds are projected; equal screen points mean there is
    // nothing to see.
    return !(filter.projection->GeoToScreen(GeoPoint{b.x0, b.y0}) ==
             filter.projection->GeoToScreen(GeoPoint{b.x1, b.y1}));
}
