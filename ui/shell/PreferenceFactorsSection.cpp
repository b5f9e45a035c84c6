/*
 * Loads the two sets of routing factor tables, us and metric, and hands out the one that
 * selectedIndex and usFlag pick. Both sets share the same keys and built-in defaults and differ in
 * the section they are read from, so Load switches the section name between passes.
 * RoutingOptionsSection holds an instance, sets selectedIndex and stores it under its own key.
 */
#include "ui/shell/PreferenceFactorsSection.h"

#include <algorithm>

namespace {

constexpr wchar_t kOnes[] =
    L"1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0";
constexpr wchar_t kNonMotorised[] =
    L"0.0|0.1|1.0|1.0|1.0|1.0|1.0|1.0|0.0|0.1|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0";
constexpr wchar_t kBicycleRoad[] =
    L"0.0|0.1|1.0|1.0|1.0|1.0|1.0|1.0|0.0|0.1|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|10.0";

struct Profile {
    const wchar_t* key;
    const wchar_t* table;
};

// The position here is the index into us and metric, so the order must match the meaning of
// selectedIndex.
const Profile kProfiles[PreferenceFactorsSection::kProfileCount] = {
    {L"slow", kOnes},
    {L"standard", kOnes},
    {L"fast", kOnes},
    {L"motorcycle", kOnes},
    {L"truck", kOnes},
    {L"bicycle", kNonMotorised},
    {L"bicycleroad", kBicycleRoad},
    {L"walk", kNonMotorised},
};

constexpr int kStandardEntry = 1;

} // namespace

PreferenceFactorsSection::PreferenceFactorsSection() : PreferenceSection(L"preference") {}

void PreferenceFactorsSection::Load() {
    SetSectionName(L"preference_us");
    for (int i = 0; i < kProfileCount; ++i)
        us[i].fromText(ReadString(kProfiles[i].key, kProfiles[i].table));
    // Read last, so the object is left with its usual section name.
    SetSectionName(L"preference");
    for (int i = 0; i < kProfileCount; ++i)
        metric[i].fromText(ReadString(kProfiles[i].key, kProfiles[i].table));
}

void PreferenceFactorsSection::Save() {}

void PreferenceFactorsSection::Assign(const PreferenceFactorsSection& other) {
    CopyFrom(other);
    std::copy(std::begin(other.metric), std::end(other.metric), metric);
    std::copy(std::begin(other.us), std::end(other.us), us);
    selectedIndex = other.selectedIndex;
}

bool PreferenceFactorsSection::ApplyChanged(const PreferenceFactorsSection& edited) {
    return selectedIndex != edited.selectedIndex;
}

RoutingFactors PreferenceFactorsSection::GetFactorTable() const {
    // For example, 18 and -1 both give entry 1, while 12 gives entry 12, which Load does not fill.
    const int index =
        selectedIndex < 0 || selectedIndex >= kTableCount ? kStandardEntry : selectedIndex;
    return usFlag ? us[index] : metric[index];
}
