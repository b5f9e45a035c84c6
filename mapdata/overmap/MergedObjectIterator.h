#pragma once
// The objects of a base map query followed by those of each overlay's query, in the order
// the overlays were added, the overlay objects wrapped and tagged with their overlay's
// index. An empty base counts as one that has ended.

#include "mapdata/dataset/IMapObjectIterator.h"

#include <cstdint>
#include <vector>

class OvermapEngine;

class MergedObjectIterator : public IMapObjectIterator {
public:
    explicit MergedObjectIterator(const IMapObjectIteratorPtr& base);

    void AddOverlay(const IMapObjectIteratorPtr& iterator, OvermapEngine* engine,
                    std::uint32_t index);
    // Positions on the first object.
    void Start();

    bool Next() override;
    void Current(MapObjectPtr& out) override;
    bool IsValid() override;

private:
    struct Overlay {
        IMapObjectIteratorPtr iterator;
        OvermapEngine* engine;
        std::uint32_t index;
    };
    bool BaseValid();
    // current = the first valid overlay's current object from position from on.
    void TakeOverlayFrom(std::size_t from);

    IMapObjectIteratorPtr base_;
    std::vector<Overlay> overlays_;
    std::size_t position_ = 0;
    MapObjectPtr current_;
};
