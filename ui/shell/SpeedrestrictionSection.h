#pragma once
// [speedrestriction]: the speed limit display mode and the warnings for towns and for open
// roads.

#include "ui/shell/PreferenceSection.h"

class SpeedrestrictionSection : public PreferenceSection {
public:
    SpeedrestrictionSection();

    void Load() override;
    void Save() override;
    virtual void Assign(const SpeedrestrictionSection& other);
    virtual bool ApplyChanged(const SpeedrestrictionSection& edited);

    int showSpeedRestriction = 0;
    int warningCity = 5;
    int warningOpen = 5;
    bool warnOnSst = false;
};
