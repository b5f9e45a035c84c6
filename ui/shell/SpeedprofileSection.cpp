/*
 * Reads and writes the same seven profile keys in two sections by switching the section name of
 * the base class, which every following read or write then uses. Load and Save both end on the
 * metric section. The table getters choose between the two sets by usFlag and return a copy, so
 * callers cannot alter the stored tables through it.
 */
#include "ui/shell/SpeedprofileSection.h"

#include <algorithm>
#include <atomic>

namespace {

struct Profile {
    const wchar_t* key;
    UINT nameText; // number of the profile's name in the language library
    const wchar_t* table;
};

// The position of a row is the index into metric and us, so the order must stay fixed; the table
// text is the default for both sets.
const Profile kProfiles[SpeedprofileSection::kProfileCount] = {
    {L"slow", 325, L"1|90|40|27|22|18|13|9|7|108|100|89|77|63|50|27|18"},
    {L"standard", 324, L"1|105|45|35|30|25|15|10|8|120|100|92|81|71|55|30|20"},
    {L"fast", 323, L"1|110|50|33|28|22|18|12|9|130|110|98|88|77|61|33|22"},
    {L"motorcycle", 326, L"1|80|60|40|25|20|15|10|10|20|50|80|100|80|70|40|30"},
    {L"truck", 327, L"1|80|30|25|20|15|10|10|5|80|75|60|30|25|20|15|10"},
    {L"bicycle", 328, L"9|15|15|15|15|15|15|15|15|15|15|15|15|15|15|15|15"},
    {L"walk", 329, L"12|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5|5"},
};

// The position of "standard" in kProfiles.
constexpr int kStandardEntry = 1;

std::wstring NoText(HINSTANCE, UINT) {
    return {};
}

// Never null, since SetTextLoader puts NoText in place of null; Load can call it without a check.
std::atomic<SpeedprofileSection::TextLoader> textLoader{NoText};

} // namespace

void SpeedprofileSection::SetTextLoader(TextLoader loader) {
    textLoader = loader != nullptr ? loader : NoText;
}

SpeedprofileSection::SpeedprofileSection() : PreferenceSection(L"speedprofile") {}

// The metric set comes last so that the section name is left at the metric section.
void SpeedprofileSection::Load() {
    SetSectionName(L"speedprofile_us");
    for (int i = 0; i < kProfileCount; ++i)
        us[i].fromText(ReadString(kProfiles[i].key, kProfiles[i].table));
    SetSectionName(L"speedprofile");
    for (int i = 0; i < kProfileCount; ++i)
        metric[i].fromText(ReadString(kProfiles[i].key, kProfiles[i].table));
    for (int i = 0; i < kProfileCount; ++i) {
        // Only the metric name decides: if it is empty, the loaded text also replaces a name the
        // US table may already have.
        if (!metric[i].name.empty())
            continue;
        const std::wstring name = textLoader.load()(resourceModule, kProfiles[i].nameText);
        metric[i].name = name;
        us[i].name = name;
    }
}

void SpeedprofileSection::Save() {
    SetSectionName(L"speedprofile");
    for (int i = 0; i < kProfileCount; ++i)
        WriteString(kProfiles[i].key, metric[i].toText());
    SetSectionName(L"speedprofile_us");
    for (int i = 0; i < kProfileCount; ++i)
        WriteString(kProfiles[i].key, us[i].toText());
    // Puts the section name back, as the US set was written last.
    SetSectionName(L"speedprofile");
}

void SpeedprofileSection::Assign(const SpeedprofileSection& other) {
    CopyFrom(other);
    // All 17 tables are copied, including those that Load and Save do not touch.
    std::copy(std::begin(other.metric), std::end(other.metric), metric);
    std::copy(std::begin(other.us), std::end(other.us), us);
    selectedIndex = other.selectedIndex;
    usFlag = other.usFlag;
}

bool SpeedprofileSection::ApplyChanged(const SpeedprofileSection& edited) {
    if (selectedIndex == edited.selectedIndex)
        return false;
    SetSectionName(usFlag ? L"speedprofile_us" : L"speedprofile");
    return true;
}

RoutingOptions SpeedprofileSection::GetProfileTable() const {
    return GetProfileTableAt(selectedIndex);
}

RoutingOptions SpeedprofileSection::GetProfileTableAt(int index) const {
    // Indexes 7 to 16 pass this check although they have no stored profile; -1 or 17 gives entry
    // 1.
    if (index < 0 || index >= kTableCount)
        index = kStandardEntry;
    return usFlag ? us[index] : metric[index];
}
