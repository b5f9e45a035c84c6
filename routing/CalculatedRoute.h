#pragma once
// The route object the routing engine hands out after a calculation: a cursor over the
// calculation's elements that completes each element on its first visit (attribute word and
// shape from the map data), and builds the junction link lists of the current element from
// the routing graph on demand.
//
// Routes made from one calculation share its element block, and with it the completed
// elements; a later calculation makes a block of its own, so a route keeps walking the route
// it was made for. The block is not locked: routes on one block are walked from one thread
// at a time.

#include "framework/geo/GeoPointF.h"
#include "navlib/records/JunctionLink.h"
#include "navlib/records/Route.h"
#include "routing/RouteElement.h"
#include "routing/RouteMapAccess.h"
#include "routing/RoutingGraph.h"

#include <cstdint>
#include <list>
#include <vector>

class CalculatedRoute : public Route {
public:
    // Shapes closer than this to a point (metres) count as starting there.
    static constexpr double kNearPoint = 5.0;

    // A route on the first element of the block. With turnAround, the start lies on a link
    // that the route leaves backwards: the first element is split so that the route drives on
    // to the far end of the link and back along all of it.
    CalculatedRoute(const RouteElementsPtr& elements, const RoutingGraphPtr& graph,
                    const RouteMapAccessPtr& map, std::int32_t vehicleProfile, bool turnAround);
    CalculatedRoute(const CalculatedRoute& other) = default;
    CalculatedRoute& operator=(const CalculatedRoute&) = delete;
    ~CalculatedRoute() override = default;

    bool Next() override;
    const RouteElement* GetCurrent() override;
    bool IsValid() override;
    void GetJunctionLinks(std::list<JunctionLink>& allowed,
                          std::list<JunctionLink>& forbidden) override;
    bool GetShapeOf(const TaggedGeoPointF& point, std::vector<GeoPointF>& out) override;
    RoutePtr NewFromStart() const override;
    RoutePtr Clone() const override;
    bool Previous() override;

    std::int32_t Index() const { return index_; }

    // The attribute word of a shape walked against the link's digitised direction: the
    // direction pairs of bits 12-23 swapped, bit 27 inverted, the one-way code reversed.
    static std::uint32_t MirrorAttributes(std::uint32_t attributes);
    // The attribute word of an element: the map object's word with bits 0-10 taken from the
    // element's flag bytes.
    static std::uint32_t ElementAttributes(std::uint32_t objectWord, const std::uint8_t flags[2]);

private:
    bool Refresh(bool forward);
    void Complete(RouteElement& element);
    // The link's shape from p in travel direction, cut at the route's start and target where
    // the link holds them; attributes mirrored when the shape is reversed. True when the shape
    // starts at p.
    bool MakeShape(const GeoPointF& p, std::uint32_t linkId, std::uint32_t& attributes,
                   std::vector<GeoPointF>& shape);
    void BuildJunctionLists();
    void SplitTurnAroundStart();
    std::vector<RouteElement>& Elements() const { return elements_->elements; }
    std::int32_t Count() const;
    void ResetStep();

    RouteElementsPtr elements_;
    RoutingGraphPtr graph_;
    RouteMapAccessPtr map_;
    std::int32_t index_ = 0;
    RoutingGraph::JunctionRecord step_;
    std::uint8_t listsValid_ = 0;
    std::vector<std::vector<GeoPointF>> shapesAllowed_;   // parallel to step_.allowed
    std::vector<std::vector<GeoPointF>> shapesForbidden_; // parallel to step_.forbidden
    std::int32_t vehicleProfile_;
};
