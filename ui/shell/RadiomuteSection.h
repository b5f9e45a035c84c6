#pragma once
// [radiomute]: radio muting, the navigation library's guidance flag.

#include "ui/shell/PreferenceSection.h"

class RadiomuteSection : public PreferenceSection {
public:
    RadiomuteSection();

    void Load() override;
    void Save() override;
    virtual void Assign(const RadiomuteSection& other);
    virtual bool ApplyChanged(const RadiomuteSection& edited);

    bool radioMute = false;
};
