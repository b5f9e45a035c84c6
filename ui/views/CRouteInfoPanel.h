#pragma once
// The settings panel of the route information bar: rows that switch fields of [Mapview].

#include "ui/shell/MapviewSection.h"
#include "ui/views/CSwitchPanel.h"

class CRouteInfoPanel : public CSwitchPanel<MapviewSection> {
public:
    CRouteInfoPanel(ISettingsPanelOwner* owner, MapviewSection* document);
};
