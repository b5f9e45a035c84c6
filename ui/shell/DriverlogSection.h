#pragma once
// [driverlog]: whether the driving log starts by itself when the settings are applied.

#include "ui/shell/PreferenceSection.h"

class DriverlogSection : public PreferenceSection {
public:
    DriverlogSection();

    void Load() override;
    void Save() override;
    virtual void Assign(const DriverlogSection& other);
    virtual bool ApplyChanged(const DriverlogSection& edited);

    bool autoStart = false;
};
