#pragma once
// Walks a vector of integer map points.

#include "maprender/IPointIterator.h"

#include <vector>

class VectorPointIterator : public IPointIterator {
public:
    explicit VectorPointIterator(const std::vector<GeoPoint>& points) : points_(points) {}

    bool IsValid() const override { return index_ < points_.size(); }
    GeoPoint Current() const override { return points_[index_]; }
    GeoPoint Next() override { return points_[index_++]; }
    std::uint32_t Count() const override { return static_cast<std::uint32_t>(points_.size()); }

private:
    const std::vector<GeoPoint>& points_;
    std::size_t index_ = 0;
};
