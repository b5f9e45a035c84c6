#pragma once
// The settings panel of what the map shows: rows that switch fields of [Mapview].

#include "ui/shell/MapviewSection.h"
#include "ui/views/CSwitchPanel.h"

class CMapPanel : public CSwitchPanel<MapviewSection> {
public:
    CMapPanel(ISettingsPanelOwner* owner, MapviewSection* document);
};
