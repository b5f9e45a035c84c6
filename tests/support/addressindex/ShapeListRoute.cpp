#include "tests/support/addressindex/ShapeListRoute.h"

#include <cstddef>
#include <new>
#include <utility>

namespace {

class ShapeListIterator : public IRouteSegmentIterator {
public:
    explicit ShapeListIterator(const std::vector<std::vector<GeoPointF>>& shapes)
        : shapes_(shapes) {}
    bool IsValid() override { return at_ < shapes_.size(); }
    void Next() override {
        if (at_ < shapes_.size())
            ++at_;
    }
    void GetShapePoints(std::vector<GeoPointF>& out) override {
        out.clear();
        if (at_ < shapes_.size())
            out = shapes_[at_];
    }

private:
    const std::vector<std::vector<GeoPointF>>& shapes_;
    std::size_t at_ = 0;
};

} // namespace

ShapeListRoute::ShapeListRoute(std::vector<std::vector<GeoPointF>> shapes)
    : shapes_(std::move(shapes)) {}

void ShapeListRoute::GetSegmentIterator(RouteSegmentIteratorPtr& out) {
    ++iteratorsMade_;
    out = RouteSegmentIteratorPtr(new (std::nothrow) ShapeListIterator(shapes_));
}
