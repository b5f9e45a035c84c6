#pragma once
// A private in-memory copy of a calculated route's elements and shapes, walked through the
// same Route cursor as the engine's route: a target keeps the shape of a stored leg after
// the engine has moved on. Cursors made from one copy share it; the last one frees it.

#include "navlib/records/Route.h"
#include "navlib/records/RouteElement.h"

#include <cstdint>
#include <memory>
#include <vector>

class RouteShapeCursor : public Route {
public:
    // Copies the source from where it stands to its end (each element with its shape).
    explicit RouteShapeCursor(Route& source);

    bool Next() override;
    const RouteElement* GetCurrent() override;
    bool IsValid() override;
    // The copy holds no junctions: both lists come back empty.
    void GetJunctionLinks(std::list<JunctionLink>& allowed,
                          std::list<JunctionLink>& forbidden) override;
    // The current element's shape when the point is its start; else the nearest such element
    // behind the cursor, then ahead of it. False, out unchanged, when none.
    bool GetShapeOf(const TaggedGeoPointF& point, std::vector<GeoPointF>& out) override;
    RoutePtr NewFromStart() const override;
    RoutePtr Clone() const override;
    // Going back from the first element leaves the elements (and answers false).
    bool Previous() override;

private:
    using Shape = std::shared_ptr<const std::vector<RouteElement>>;
    RouteShapeCursor(Shape shape, std::uint32_t index) : shape_(std::move(shape)), index_(index) {}
    static bool Starts(const RouteElement& e, const TaggedGeoPointF& p) {
        return e.linkId == p.tag && e.startPoint.x == p.x && e.startPoint.y == p.y;
    }

    Shape shape_;
    std::uint32_t index_ = 0;
};
