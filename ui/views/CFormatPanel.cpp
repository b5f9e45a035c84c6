/*
 * Has no logic of its own: it hands CSwitchPanel two rows, each tied to a FormatSection field.
 */
#include "ui/views/CFormatPanel.h"

CFormatPanel::CFormatPanel(ISettingsPanelOwner* owner, FormatSection* document)
    : CSwitchPanel(L"formatpanelt.ini", owner, document, 82,
                   {{L"clock", 1200, 30, &FormatSection::hours24, 0, 0, L"24h", L"12h"},
                    {L"distance", 1201, 59, &FormatSection::meters, 0, 0, L"km", L"mls"}}) {}
