#pragma once
// [preference] and [preference_us]: the routing factor tables of the travel profiles, only
// read. Entries 0 to 7 are slow, standard, fast, motorcycle, truck, bicycle, bicycleroad and
// walk; 8 to 17 stay as built.

#include "navlib/records/RoutingFactors.h"
#include "ui/shell/PreferenceSection.h"

class PreferenceFactorsSection : public PreferenceSection {
public:
    static constexpr int kTableCount = 18;
    static constexpr int kProfileCount = 8;

    PreferenceFactorsSection();

    void Load() override; // the US set, then the metric set
    void Save() override; // the tables are never written
    // Both sets and the selected index; the US flag stays this object's own.
    virtual void Assign(const PreferenceFactorsSection& other);
    // True when the selected indexes differ; copies and writes nothing.
    virtual bool ApplyChanged(const PreferenceFactorsSection& edited);

    // The selected table of the set the US flag chooses; an index outside 0 to 17 (the
    // built-in 18 among them) gives the standard table.
    RoutingFactors GetFactorTable() const;

    int selectedIndex = 18;
    RoutingFactors metric[kTableCount];
    RoutingFactors us[kTableCount];
    bool usFlag = false;
};
