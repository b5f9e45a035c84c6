/*
 * Gathers the routing choices: route type, three road preferences, and the speed profile and
 * factor table chosen by index. The two indexes live in the nested sections speedProfiles and
 * factors, but are read and written here under [RoutingOptions]. Assign makes a working copy,
 * ApplyProfileDefaults can fill one from a profile's options, and ApplyChanged takes the edits
 * back. GetRoutingParameters combines the chosen factor table with the preferences.
 */
#include "ui/shell/RoutingOptionsSection.h"

#include <algorithm>

namespace {

struct Profile {
    const wchar_t* key;
    const wchar_t* options;
};

// Unlike the factor tables, this list has no bicycleroad: walk is entry 6 here but 7 there, so an
// index into one does not fit the other.
const Profile kProfiles[SpeedprofileSection::kProfileCount] = {
    {L"slow", L"0|1|1.000000|1.000000|1.000000"},
    {L"standard", L"1|1|1.000000|1.000000|1.000000"},
    {L"fast", L"2|1|1.000000|1.000000|1.000000"},
    {L"motorcycle", L"3|1|1.000000|1.000000|1.000000"},
    {L"truck", L"4|1|1.000000|1.000000|1.000000"},
    {L"bicycle", L"5|2|0.000000|1.000000|1.000000"},
    {L"walk", L"6|2|0.000000|1.000000|1.000000"},
};

constexpr wchar_t kSection[] = L"RoutingOptions";

} // namespace

RoutingOptionsSection::RoutingOptionsSection() : PreferenceSection(kSection) {}

void RoutingOptionsSection::SetFile(const std::wstring& path) {
    PreferenceSection::SetFile(path);
    speedProfiles.SetFile(path);
    factors.SetFile(path);
}

void RoutingOptionsSection::Load() {
    speedProfiles.Load();
    factors.Load();
    SetSectionName(L"RoutingOptionsPrefs");
    for (int i = 0; i < SpeedprofileSection::kProfileCount; ++i)
        profileOptions[i].fromText(ReadString(kProfiles[i].key, kProfiles[i].options));
    // The name must be back before the reads below, or they would look in RoutingOptionsPrefs. The
    // indexes are read after the nested Load calls, so the stored values are the ones that stand.
    SetSectionName(kSection);
    speedProfiles.selectedIndex = ReadInt(L"Speedprofile", 1);
    factors.selectedIndex = ReadInt(L"Preference", 1);
    routeType = ReadInt(L"RouteType", 1);
    highwayPref = ReadFloat(L"HighwayPref", 1.0f);
    tollroadPref = ReadFloat(L"TollroadPref", 1.0f);
    ferryPref = ReadFloat(L"FerryPref", 1.0f);
}

void RoutingOptionsSection::Save() {
    speedProfiles.Save();
    factors.Save();
    SetSectionName(kSection);
    WriteInt(L"Speedprofile", speedProfiles.selectedIndex);
    WriteInt(L"Preference", factors.selectedIndex);
    WriteInt(L"RouteType", routeType);
    WriteFloat(L"HighwayPref", highwayPref);
    WriteFloat(L"TollroadPref", tollroadPref);
    WriteFloat(L"FerryPref", ferryPref);
}

// Changes memory only; nothing is written to the file here. The speed profile index is left as it
// is.
void RoutingOptionsSection::ApplyProfileDefaults(const RoutingProfileOptions& options) {
    routeType = options.routeType;
    factors.selectedIndex = options.preferenceIndex;
    highwayPref = options.highwayPref;
    tollroadPref = options.tollroadPref;
    ferryPref = options.ferryPref;
}

void RoutingOptionsSection::Assign(const RoutingOptionsSection& other) {
    CopyFrom(other);
    speedProfiles.Assign(other.speedProfiles);
    factors.Assign(other.factors);
    routeType = other.routeType;
    highwayPref = other.highwayPref;
    tollroadPref = other.tollroadPref;
    ferryPref = other.ferryPref;
    std::copy(std::begin(other.profileOptions), std::end(other.profileOptions), profileOptions);
}

bool RoutingOptionsSection::ApplyChanged(const RoutingOptionsSection& edited) {
    SetSectionName(kSection);
    bool changed = false;
    changed |= Apply(L"RouteType", routeType, edited.routeType);
    changed |=
        Apply(L"Speedprofile", speedProfiles.selectedIndex, edited.speedProfiles.selectedIndex);
    changed |= Apply(L"Preference", factors.selectedIndex, edited.factors.selectedIndex);
    changed |= Apply(L"HighwayPref", highwayPref, edited.highwayPref);
    changed |= Apply(L"TollroadPref", tollroadPref, edited.tollroadPref);
    changed |= Apply(L"FerryPref", ferryPref, edited.ferryPref);
    return AppliedResult(changed);
}

// The table comes back by value, so the overrides do not reach the loaded one. A preference below
// 1.0 replaces the factor rather than scaling it: highwayPref 0.5 over a table value of 0.1 gives
// 0.5 in every highway entry, while 1.0 or more leaves the table as it is.
RoutingFactors RoutingOptionsSection::GetRoutingParameters() const {
    RoutingFactors parameters = factors.GetFactorTable();
    if (ferryPref < 1.0f)
        parameters.factors[kFerryParameter] = ferryPref;
    if (tollroadPref < 1.0f)
        parameters.factors[kTollroadParameter] = tollroadPref;
    if (highwayPref < 1.0f) {
        for (int parameter : kHighwayParameters)
            parameters.factors[parameter] = highwayPref;
    }
    return parameters;
}
