#include "maprender/MapProjection.h"

MapProjection::~MapProjection() = default;

bool MapProjection::SetTilt(std::int32_t) {
    return false;
}

std::int32_t MapProjection::GetTilt() const {
    return 0;
}

float MapProjection::GetDepthScale() const {
    return 100.0f;
}

std::int32_t MapProjection::DepthToRow(float) const {
    return 0;
}

bool MapProjection::TiltUp() {
    return false;
}

bool MapProjection::TiltDown() {
    return false;
}

ScreenPoint MapProjection::FlatToPerspective(const ScreenPoint& point) const {
    return point;
}

ScreenPoint MapProjection::PerspectiveToFlat(const ScreenPoint& point) const {
    return point;
}

bool MapProjection::ClipSegment(const ScreenPoint& a, const ScreenPoint& b, ScreenPoint& outA,
                                ScreenPoint& outB) const {
    outA = a;
    outB = b;
    return true;
}

std::int32_t MapProjection::GetHorizonRow() const {
    return 0;
}
