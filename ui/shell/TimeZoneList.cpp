/*
 * Fills the list by walking the registry's subkeys under one open key, then orders it by offset.
 * Rebuild replaces the old zones, so a position returned by FindLast holds only until the next
 * Rebuild.
 */
#include "ui/shell/TimeZoneList.h"

#include "ui/shell/TimeZoneSection.h"

#include <algorithm>

void TimeZoneList::Rebuild() {
    zones_.clear();
    HKEY zones = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, TimeZoneEntry::kZonesKey, 0,
                      KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS, &zones) != ERROR_SUCCESS)
        return;
    for (DWORD index = 0;; ++index) {
        TimeZoneEntry entry;
        const int result = TimeZoneEntry::Read(entry, zones, index);
        if (result == TimeZoneEntry::kRead)
            zones_.push_back(entry);
        else if (result != TimeZoneEntry::kUnreadable)
            break;
    }
    RegCloseKey(zones);
    // The sort is stable: zones with equal offsets stay in registry order, which settles which of
    // them FindLast meets first.
    std::stable_sort(zones_.begin(), zones_.end(),
                     [](const TimeZoneEntry& a, const TimeZoneEntry& b) {
                         return a.GetGmtOffset() < b.GetGmtOffset();
                     });
}

int TimeZoneList::FindLast(const TimeZoneSection& section) const {
    for (size_t i = zones_.size(); i-- > 0;) {
        if (section.EqualsZone(zones_[i]))
            return static_cast<int>(i);
    }
    return -1;
}
