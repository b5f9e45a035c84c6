#pragma once
// [demomode]: whether the demonstration starts by itself after the map view has been idle.

#include "ui/shell/PreferenceSection.h"

class DemomodeSection : public PreferenceSection {
public:
    DemomodeSection();

    void Load() override;
    void Save() override;
    virtual void Assign(const DemomodeSection& other);
    virtual bool ApplyChanged(const DemomodeSection& edited);

    bool demoMode = false;
};
