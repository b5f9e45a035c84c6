#pragma once
// [routing]: whether reaching an intermediate stop recalculates the route to the remaining
// stops.

#include "ui/shell/PreferenceSection.h"

class RoutingSection : public PreferenceSection {
public:
    RoutingSection();

    void Load() override;
    void Save() override;
    virtual void Assign(const RoutingSection& other);
    virtual bool ApplyChanged(const RoutingSection& edited);

    bool driveOver = true;
};
