#pragma once
// [speedprofile] and [speedprofile_us]: the speed tables of the travel profiles, one set for
// the metric world and one for the US. Entries 0 to 6 are slow, standard, fast, motorcycle,
// truck, bicycle and walk; 7 to 16 stay as built.

#include "navlib/records/RoutingOptions.h"
#include "platform/WinTypes.h"
#include "ui/shell/PreferenceSection.h"

class SpeedprofileSection : public PreferenceSection {
public:
    static constexpr int kTableCount = 17;
    static constexpr int kProfileCount = 7;
    // Loads a text of the language library by number; the document installs the one over
    // its string resources. Until then profiles without a stored name keep an empty one.
    using TextLoader = std::wstring (*)(HINSTANCE module, UINT id);
    static void SetTextLoader(TextLoader loader);

    SpeedprofileSection();

    // The US set, then the metric set; a metric profile without a stored name takes the
    // language library's name for both sets.
    void Load() override;
    void Save() override;
    virtual void Assign(const SpeedprofileSection& other);
    // True when the selected profiles differ; copies and writes nothing (the index is kept
    // in [RoutingOptions]).
    virtual bool ApplyChanged(const SpeedprofileSection& edited);

    // The selected table of the set the US flag chooses; an index outside 0 to 16 gives the
    // standard table.
    RoutingOptions GetProfileTable() const;
    RoutingOptions GetProfileTableAt(int index) const;

    int selectedIndex = 1;
    HINSTANCE resourceModule = nullptr; // the language library
    RoutingOptions metric[kTableCount];
    RoutingOptions us[kTableCount];
    bool usFlag = false;
};
