#pragma once
// The settings panel of muting the radio during voice output: rows that switch fields of
// [radiomute].

#include "ui/shell/RadiomuteSection.h"
#include "ui/views/CSwitchPanel.h"

class CRadioMutePanel : public CSwitchPanel<RadiomuteSection> {
public:
    CRadioMutePanel(ISettingsPanelOwner* owner, RadiomuteSection* document);
};
