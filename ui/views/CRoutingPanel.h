#pragma once
// The settings panel of driving over the destination: rows that switch fields of [routing].

#include "ui/shell/RoutingSection.h"
#include "ui/views/CSwitchPanel.h"

class CRoutingPanel : public CSwitchPanel<RoutingSection> {
public:
    CRoutingPanel(ISettingsPanelOwner* owner, RoutingSection* document);
};
