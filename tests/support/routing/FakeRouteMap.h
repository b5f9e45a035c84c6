#pragma once
// The map objects behind route links in route tests: an attribute word and shape points
// per object id, the roads of an area, and counts of the lookups made.

#include "routing/RouteMapAccess.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class FakeRouteMap : public RouteMapAccess {
public:
    // A road unless told otherwise: only roads answer area queries.
    void AddObject(std::uint32_t id, std::uint32_t attributes, std::vector<GeoPointF> points,
                   bool road = true) {
        objects_[id] = Object{attributes, std::move(points), road};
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

    // The map's bounds, and whether the map answers area queries at all.
    void SetBounds(const GeoRectF& bounds) {
        bounds_ = bounds;
        hasBounds_ = true;
    }
    bool GetMapBounds(GeoRectF& out) override {
        out = bounds_;
        return hasBounds_;
    }
    // Every road with a shape point inside the area, in id order.
    void GetRoadsInRect(const GeoRectF& area, std::vector<std::uint32_t>& out) override {
        ++areaQueries;
        for (const auto& [id, object] : objects_) {
            if (!object.road) {
                continue;
            }
            for (const GeoPointF& p : object.points) {
                if (p.x >= area.x0 && p.x <= area.x1 && p.y >= area.y0 && p.y <= area.y1) {
                    out.push_back(id);
                    break;
                }
            }
        }
    }

    int shapeLookups = 0;
    int areaQueries = 0;

private:
    struct Object {
        std::uint32_t attributes;
        std::vector<GeoPointF> points;
        bool road;
    };
    std::map<std::uint32_t, Object> objects_;
    GeoRectF bounds_{0.0f, 0.0f, 0.0f, 0.0f};
    bool hasBounds_ = false;
};
