/*
 * Walks a route through a cursor of its own and copies out each element's shape; a missing cursor
 * reads as an ended walk.
 */
#include "routing/RouteSegmentCursor.h"

RouteSegmentCursor::RouteSegmentCursor(const Route& route) : cursor_(route.NewFromStart()) {}

bool RouteSegmentCursor::IsValid() {
    return cursor_ && cursor_->IsValid();
}

void RouteSegmentCursor::Next() {
    if (cursor_) {
        cursor_->Next();
    }
}

void RouteSegmentCursor::GetShapePoints(std::vector<GeoPointF>& out) {
    out.clear();
    if (IsValid()) {
        out = cursor_->GetCurrent()->shape;
    }
}
