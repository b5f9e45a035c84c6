/*
 * Sets up a switch panel with one row bound to driveOver.
 */
#include "ui/views/CRoutingPanel.h"

CRoutingPanel::CRoutingPanel(ISettingsPanelOwner* owner, RoutingSection* document)
    : CSwitchPanel(L"routingpanelt.ini", owner, document, 85,
                   {{L"driveover", 1200, 76, &RoutingSection::driveOver, 46, 47}}) {}
