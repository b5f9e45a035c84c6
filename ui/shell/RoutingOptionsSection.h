#pragma once
// [RoutingOptions] with its speed and factor tables and the per-profile options of
// [RoutingOptionsPrefs]: what steers a route calculation.

#include "ui/shell/PreferenceFactorsSection.h"
#include "ui/shell/RoutingProfileOptions.h"
#include "ui/shell/SpeedprofileSection.h"

class RoutingOptionsSection : public PreferenceSection {
public:
    static constexpr int kProfileOptionsCount = 17;
    // Routing parameters that a preference below 1.0 replaces.
    static constexpr int kFerryParameter = 16;
    static constexpr int kTollroadParameter = 17;
    static constexpr int kHighwayParameters[2] = {8, 0};

    RoutingOptionsSection();

    // Binds the embedded sections to the same file.
    void SetFile(const std::wstring& path) override;
    void Load() override;
    // The tables, then the [RoutingOptions] keys; [RoutingOptionsPrefs] is never written.
    void Save() override;
    // Route type, factor table and preferences of a profile the driver picks.
    virtual void ApplyProfileDefaults(const RoutingProfileOptions& options);
    virtual void Assign(const RoutingOptionsSection& other);
    virtual bool ApplyChanged(const RoutingOptionsSection& edited);

    // The factor table of the selected index with the preferences below 1.0 in place of
    // their parameters: the routing parameters of a route calculation.
    RoutingFactors GetRoutingParameters() const;

    SpeedprofileSection speedProfiles; // its selected index is the key Speedprofile
    PreferenceFactorsSection factors;  // its selected index is the key Preference
    int routeType = 2;                 // the routing mode 1, 2 or 3
    float highwayPref = 1.0f;
    float tollroadPref = 1.0f;
    float ferryPref = 1.0f;
    RoutingProfileOptions profileOptions[kProfileOptionsCount];
};
