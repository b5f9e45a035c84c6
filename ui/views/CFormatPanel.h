#pragma once
// The settings panel of the clock form and the unit system: rows that switch fields of [format].
// Its values are fixed texts; the imperial distance always reads "mls".

#include "ui/shell/FormatSection.h"
#include "ui/views/CSwitchPanel.h"

class CFormatPanel : public CSwitchPanel<FormatSection> {
public:
    CFormatPanel(ISettingsPanelOwner* owner, FormatSection* document);
};
