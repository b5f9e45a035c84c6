#pragma once
// A route over fixed elements, as a source for the shape cursor the routing manager's
// results hold (RouteShapeCursor copies it).

#include "navlib/records/Route.h"

#include <vector>

class ElementRoute : public Route {
public:
    explicit ElementRoute(std::vector<RouteElement> elements) : elements_(std::move(elements)) {}
    bool Next() override { return ++index_ < elements_.size(); }
    const RouteElement* GetCurrent() override {
        return index_ < elements_.size() ? &elements_[index_] : &empty_;
    }
    bool IsValid() override { return index_ < elements_.size(); }
    void GetJunctionLinks(std::list<JunctionLink>&, std::list<JunctionLink>&) override {}
    bool GetShapeOf(const TaggedGeoPointF&, std::vector<GeoPointF>&) override { return false; }
    RoutePtr NewFromStart() const override { return RoutePtr(); }
    RoutePtr Clone() const override { return RoutePtr(); }
    bool Previous() override { return false; }

private:
    std::vector<RouteElement> elements_;
    RouteElement empty_;
    std::size_t index_ = 0;
};
