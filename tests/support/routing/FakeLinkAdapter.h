#pragma once
// A map link adapter over a table of roads, standing in for the map data in routing tests:
// link ids map to object ids (both directions of a road to the same object), objects to
// their points and, when given, their class codes.

#include "routing/MapLinkAdapter.h"

#include <cstdint>
#include <map>
#include <vector>

class FakeLinkAdapter : public MapLinkAdapter {
public:
    // The road's two link ids (linkId and linkId + 1) lead to the object.
    void AddRoad(std::uint32_t linkId, std::int32_t objectId, std::vector<GeoPointF> points) {
        links_[linkId] = objectId;
        links_[linkId + 1] = objectId;
        objects_[objectId] = std::move(points);
    }
    void SetAvailable(bool available) { available_ = available; }
    void SetClass(std::int32_t objectId, std::uint32_t objectClass) {
        classes_[objectId] = objectClass;
    }

    std::int32_t MapObjectIdForLink(std::uint32_t linkId) const override {
        auto it = links_.find(linkId);
        return it == links_.end() ? -1 : it->second;
    }
    bool IsAvailable() const override { return available_; }
    bool GetObjectGeometry(std::int32_t objectId, std::vector<GeoPointF>& points) const override {
        auto it = objects_.find(objectId);
        if (it == objects_.end()) {
            return false;
        }
        points = it->second;
        return true;
    }
    bool GetObjectClass(std::int32_t objectId, std::uint32_t& objectClass) const override {
        auto it = classes_.find(objectId);
        if (it == classes_.end()) {
            return false;
        }
        objectClass = it->second;
        return true;
    }

private:
    std::map<std::uint32_t, std::int32_t> links_;
    std::map<std::int32_t, std::vector<GeoPointF>> objects_;
    std::map<std::int32_t, std::uint32_t> classes_;
    bool available_ = true;
};
