#include "maprender/MapViewParameters.h"

MapViewParameters::MapViewParameters() : record_(std::make_unique<MapRenderRecord>()) {}

MapViewParameters::~MapViewParameters() = default;

HDC MapViewParameters::GetRenderSurfaceDC() const {
    return record_->surface.get() != nullptr ? record_->surface->GetMemoryDC() : nullptr;
}
