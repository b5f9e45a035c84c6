/*
 * Hands CSwitchPanel two rows, each tied by a member pointer to one MapviewSection field.
 */
#include "ui/views/CMapPanel.h"

CMapPanel::CMapPanel(ISettingsPanelOwner* owner, MapviewSection* document)
    : CSwitchPanel(L"mappanelt.ini", owner, document, 90,
                   {{L"pois", 1201, 806, &MapviewSection::showPois, 48, 49},
                    {L"streetnames", 1200, 69, &MapviewSection::showStreetNames, 48, 49}}) {}
