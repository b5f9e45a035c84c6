#pragma once
// [format]: the clock form and the unit system.

#include "ui/shell/PreferenceSection.h"

class FormatSection : public PreferenceSection {
public:
    FormatSection();

    void Load() override;
    void Save() override;
    virtual void Assign(const FormatSection& other);
    virtual bool ApplyChanged(const FormatSection& edited);

    bool hours24 = true; // 24hours
    bool meters = true;  // false: imperial units and announcements
};
