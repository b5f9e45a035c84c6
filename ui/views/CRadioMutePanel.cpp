/*
 * Hands CSwitchPanel one row, bound by member pointer to radioMute, and adds no behaviour.
 */
#include "ui/views/CRadioMutePanel.h"

CRadioMutePanel::CRadioMutePanel(ISettingsPanelOwner* owner, RadiomuteSection* document)
    : CSwitchPanel(L"radiomutepanelt.ini", owner, document, 776,
                   {{L"radiomute_button", 1200, 808, &RadiomuteSection::radioMute, 46, 47}}) {}
