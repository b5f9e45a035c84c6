#include "mapdata/dataset/MapObjectRecord.h"

#include <algorithm>
#include <new>

IMapObjectPtr MapObjectRecord::Create(const RidlObject& record) {
    std::unique_ptr<MapObjectRecord> object(new (std::nothrow) MapObjectRecord());
    if (object == nullptr) {
        return {};
    }
    // An empty record keeps the empty entry {0xFFFFFFFF, 0, 0, 0, 0, 0}.
    object->entry_.reset(new (std::nothrow) MapObjectEntry());
    const std::int16_t count = std::max<std::int16_t>(record.pointCount, 0);
    object->points_.reset(new (std::nothrow) GeoPoint[count > 0 ? count : 1]);
    if (object->entry_ == nullptr || object->points_ == nullptr) {
        return {};
    }
    if (record.entry != nullptr) {
        *object->entry_ = *record.entry;
    }
    object->pointCount_ = count;
    if (record.points != nullptr) {
        std::copy(record.points, record.points + count, object->points_.get());
    }
    object->id_ = record.id;
    object->bounds_ = record.bounds;
    IMapObjectPtr result(object.get());
    if (result.IsEmpty()) {
        return {};
    }
    object.release();
    return result;
}
