#pragma once
// The settings panel of the signpost information: rows that switch fields of [signpostinfo].

#include "ui/shell/SignpostinfoSection.h"
#include "ui/views/CSwitchPanel.h"

class CSignPostInfoPanel : public CSwitchPanel<SignpostinfoSection> {
public:
    CSignPostInfoPanel(ISettingsPanelOwner* owner, SignpostinfoSection* document);
};
