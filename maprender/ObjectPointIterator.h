#pragma once
// Walks the points of a map object.

#include "mapdata/dataset/IMapObject.h"
#include "maprender/IPointIterator.h"

class ObjectPointIterator : public IPointIterator {
public:
    explicit ObjectPointIterator(const IMapObject& object)
        : object_(object),
          count_(object.GetPointCount() > 0 ? static_cast<std::uint32_t>(object.GetPointCount())
                                            : 0) {}

    bool IsValid() const override { return index_ < count_; }
    GeoPoint Current() const override { return *object_.GetPointRef(index_); }
    GeoPoint Next() override { return *object_.GetPointRef(index_++); }
    std::uint32_t Count() const override { return count_; }

private:
    const IMapObject& object_;
    std::uint32_t count_;
    std::uint32_t index_ = 0;
};
