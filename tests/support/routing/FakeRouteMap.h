#pragma once
// The map objects behind route links in route tests: an attribute word and shape points
// per object id, and a count of the lookups the route made.

#include "routing/RouteMapAccess.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class FakeRouteMap : public RouteMapAccess {
public:
    void AddObject(std::uint32_t id, std::uint32_t attributes, std::vector<GeoPointF> points) {
        objects_[id] = Object{attributes, std::move(points)};
    }
    void RemoveObject(std::uint32_t id) { objects_.erase(id); }

    bool GetAttributeWord(std::uint32_t objectId, std::uint32_t& out) override {
        auto it = objects_.find(objectId);
        if (it == objects_.end()) {
            return false;
        }
        out = it->second.attributes;
        return true;
    }
    bool GetShapePoints(std::uint32_t objectId, std::vector<GeoPointF>& out) override {
        ++shapeLookups;
        out.clear();
        auto it = objects_.find(objectId);
        if (it == objects_.end()) {
            return false;
        }
        out = it->second.points;
        return !out.empty();
    }

    int shapeLookups = 0;

private:
    struct Object {
        std::uint32_t attributes;
        std::vector<GeoPointF> points;
    };
    std::map<std::uint32_t, Object> objects_;
};
