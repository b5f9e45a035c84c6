/*
 * Adds a single row to the switch panel, toggling showSignPostInfo in the section's copy.
 */
#include "ui/views/CSignPostInfoPanel.h"

CSignPostInfoPanel::CSignPostInfoPanel(ISettingsPanelOwner* owner, SignpostinfoSection* document)
    : CSwitchPanel(L"signpostinfopanelt.ini", owner, document, 333,
                   {{L"show", 1200, 334, &SignpostinfoSection::showSignPostInfo, 48, 49}}) {}
