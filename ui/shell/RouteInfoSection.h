#pragma once
// [RouteInfo]: which of distance, travel time and arrival time the route information shows
// for the whole route ("comp") and for the next destination ("next").

#include "ui/shell/PreferenceSection.h"

class RouteInfoSection : public PreferenceSection {
public:
    RouteInfoSection();

    void Load() override;
    void Save() override;
    virtual void Assign(const RouteInfoSection& other);
    virtual bool ApplyChanged(const RouteInfoSection& edited);

    bool showCompDistance = false;
    bool showCompDuration = false;
    bool showCompEta = true;
    bool showNextDistance = false;
    bool showNextDuration = false;
    bool showNextEta = true;
};
