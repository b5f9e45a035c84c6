#pragma once
// The map view's popup (IMapViewDialogs): the address action popup of the place under the
// crosshair.

#include "ui/views/IMapViewDialogs.h"

class MapViewDialogs : public IMapViewDialogs {
public:
    INT_PTR ShowPlaceActions(CWnd* parent, const TargetHandle& target,
                             std::int32_t& action) override;
};
