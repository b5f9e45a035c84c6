/*
 * Moves three integers and one flag between the settings file and the members. The fallbacks in
 * Load equal the members' initial values, so absent keys leave a new section as it was built.
 */
#include "ui/shell/SpeedrestrictionSection.h"

SpeedrestrictionSection::SpeedrestrictionSection() : PreferenceSection(L"speedrestriction") {}

void SpeedrestrictionSection::Load() {
    showSpeedRestriction = ReadInt(L"ShowSpeedRestriction", 0);
    warningCity = ReadInt(L"WarningCity", 5);
    warningOpen = ReadInt(L"WarningOpen", 5);
    warnOnSst = ReadBool(L"WarnOnSST", false);
}

void SpeedrestrictionSection::Save() {
    WriteInt(L"ShowSpeedRestriction", showSpeedRestriction);
    WriteInt(L"WarningCity", warningCity);
    WriteInt(L"WarningOpen", warningOpen);
    WriteBool(L"WarnOnSST", warnOnSst);
}

void SpeedrestrictionSection::Assign(const SpeedrestrictionSection& other) {
    CopyFrom(other);
    showSpeedRestriction = other.showSpeedRestriction;
    warningCity = other.warningCity;
    warningOpen = other.warningOpen;
    warnOnSst = other.warnOnSst;
}

bool SpeedrestrictionSection::ApplyChanged(const SpeedrestrictionSection& edited) {
    // The results are gathered with |=, which does not short-circuit: Apply runs for all four keys
    // even when an earlier one has already changed. With || the later keys would be skipped after
    // the first change.
    bool changed = false;
    changed |= Apply(L"ShowSpeedRestriction", showSpeedRestriction, edited.showSpeedRestriction);
    changed |= Apply(L"WarningCity", warningCity, edited.warningCity);
    changed |= Apply(L"WarningOpen", warningOpen, edited.warningOpen);
    changed |= Apply(L"WarnOnSST", warnOnSst, edited.warnOnSst);
    return AppliedResult(changed);
}
