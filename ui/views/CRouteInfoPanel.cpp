/*
 * Hands CSwitchPanel three rows with control ids 1200 to 1202, each bound by member pointer to its
 * own MapviewSection field, and adds no behaviour.
 */
#include "ui/views/CRouteInfoPanel.h"

CRouteInfoPanel::CRouteInfoPanel(ISettingsPanelOwner* owner, MapviewSection* document)
    : CSwitchPanel(L"routeinfopanelt.ini", owner, document, 89,
                   {{L"gpstoolbar", 1200, 66, &MapviewSection::showToolbar, 48, 49},
                    {L"disttodest", 1201, 734, &MapviewSection::distToNextDest, 48, 49},
                    {L"tofromstreet", 1202, 740, &MapviewSection::showToFromStreet, 48, 49}}) {}
