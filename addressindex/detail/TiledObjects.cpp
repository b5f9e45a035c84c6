#include "addressindex/detail/TiledObjects.h"

#include "mapdata/dataset/MapDataset.h"

#include <algorithm>
#include <climits>
#include <utility>

TiledObjects::TiledObjects(MapDataset& dataset, Keep keep)
    : dataset_(dataset), keep_(std::move(keep)) {}

std::int64_t TiledObjects::TileOf(std::int32_t v) {
    const std::int64_t x = v;
    return x >= 0 ? x / kTile : -((-x + kTile - 1) / kTile);
}

std::int32_t TiledObjects::Edge(std::int64_t tile) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(tile * kTile, INT32_MIN, INT32_MAX));
}

void TiledObjects::Around(const GeoRect& rect, const Done& done, std::vector<Object>& out) {
    out.clear();
    ++call_;
    std::vector<std::uint32_t> found;
    const std::int64_t tx0 = TileOf(rect.x0), tx1 = TileOf(rect.x1);
    const std::int64_t ty0 = TileOf(rect.y0), ty1 = TileOf(rect.y1);
    if ((tx1 - tx0 + 1) * (ty1 - ty0 + 1) > kMostTiles) {
        std::vector<std::uint32_t> read;
        Read(rect, read);
        Take(read, rect, done, found);
    } else {
        for (std::int64_t tx = tx0; tx <= tx1; ++tx) {
            for (std::int64_t ty = ty0; ty <= ty1; ++ty) {
                const std::uint64_t key =
                    (static_cast<std::uint64_t>(tx) << 32) ^ static_cast<std::uint32_t>(ty);
                auto [tile, fresh] = tiles_.try_emplace(key);
                if (fresh) {
                    Read(GeoRect{Edge(tx), Edge(ty), Edge(tx + 1), Edge(ty + 1)}, tile->second);
                }
                Take(tile->second, rect, done, found);
            }
        }
    }
    for (std::uint32_t i : found) {
        out.push_back(objects_[i]);
    }
    std::sort(out.begin(), out.end(), [](const Object& a, const Object& b) { return a.id < b.id; });
}

void TiledObjects::Read(const GeoRect& rect, std::vector<std::uint32_t>& out) {
    for (RectSelection s = dataset_.SelectRect(rect); s.IsValid(); s.Advance()) {
        const RidlObject* object = s.CurrentRecord();
        if (object == nullptr || object->entry == nullptr) {
            continue;
        }
        auto [at, fresh] = indexOf_.try_emplace(object->id, kNotKept);
        if (fresh && keep_(*object)) {
            at->second = static_cast<std::uint32_t>(objects_.size());
            objects_.push_back({object->id, object->bounds, object->entry->attributes});
            stamps_.push_back(0);
        }
        if (at->second != kNotKept) {
            out.push_back(at->second);
        }
    }
}

void TiledObjects::Take(std::vector<std::uint32_t>& list, const GeoRect& rect, const Done& done,
                        std::vector<std::uint32_t>& out) {
    for (std::size_t i = 0; i < list.size();) {
        const std::uint32_t index = list[i];
        if (done(objects_[index].id)) {
            list[i] = list.back();
            list.pop_back();
            continue;
        }
        if (stamps_[index] != call_ && objects_[index].bounds.Intersects(rect)) {
            stamps_[index] = call_;
            out.push_back(index);
        }
        ++i;
    }
}
