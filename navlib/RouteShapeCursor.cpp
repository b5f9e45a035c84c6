/*
 * Copies a route once into a shared, unchanging vector of elements and lets several cursors walk
 * it by index. Clones differ in their index alone, so moving one leaves the others where they are.
 * A position outside the vector is invalid, whether it lies past the end or has wrapped below
 * zero.
 */
#include "navlib/RouteShapeCursor.h"

namespace {

const RouteElement kEmpty{};

} // namespace

RouteShapeCursor::RouteShapeCursor(Route& source) {
    auto copy = std::make_shared<std::vector<RouteElement>>();
    // The source is used up: its own cursor stands at its end afterwards.
    for (; source.IsValid(); source.Next()) {
        RouteElement element = *source.GetCurrent();
        const TaggedGeoPointF at{element.startPoint.x, element.startPoint.y, element.linkId};
        std::vector<GeoPointF> points;
        if (source.GetShapeOf(at, points)) {
            element.shape = std::move(points);
        }
        copy->push_back(std::move(element));
    }
    shape_ = std::move(copy);
}

bool RouteShapeCursor::Next() {
    if (index_ < shape_->size()) {
        ++index_;
    }
    return IsValid();
}

const RouteElement* RouteShapeCursor::GetCurrent() {
    // The result is never null. An invalid position yields the shared empty element, so ask
    // IsValid before reading ids from it.
    return IsValid() ? &(*shape_)[index_] : &kEmpty;
}

bool RouteShapeCursor::IsValid() {
    return index_ < shape_->size();
}

void RouteShapeCursor::GetJunctionLinks(std::list<JunctionLink>& allowed,
                                        std::list<JunctionLink>& forbidden) {
    allowed.clear();
    forbidden.clear();
}

bool RouteShapeCursor::GetShapeOf(const TaggedGeoPointF& point, std::vector<GeoPointF>& out) {
    const std::vector<RouteElement>& shape = *shape_;
    const bool valid = IsValid();
    if (valid && Starts(shape[index_], point)) {
        out = shape[index_].shape;
        return true;
    }
    if (shape.empty()) {
        return false;
    }
    // With index 3 of 5 the search runs 2, 1, 0 and then 3, 4. A wrapped index starts at 0.
    const std::size_t start = (valid || index_ == shape.size()) ? index_ - (index_ > 0 ? 1 : 0) : 0;
    for (std::size_t i = start + 1; i-- > 0;) {
        if (Starts(shape[i], point)) {
            out = shape[i].shape;
            return true;
        }
    }
    for (std::size_t i = start + 1; i < shape.size(); ++i) {
        if (Starts(shape[i], point)) {
            out = shape[i].shape;
            return true;
        }
    }
    return false;
}

RoutePtr RouteShapeCursor::NewFromStart() const {
    return RoutePtr(new RouteShapeCursor(shape_, 0));
}

RoutePtr RouteShapeCursor::Clone() const {
    return RoutePtr(new RouteShapeCursor(shape_, index_));
}

bool RouteShapeCursor::Previous() {
    --index_; // from the first element it wraps to a position that is never valid
    return IsValid();
}
