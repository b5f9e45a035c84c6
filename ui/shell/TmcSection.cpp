/*
 * Moves four settings between the stored [tmc] keys, this object and an edited copy of it. The
 * defaults given in Load match the initial values of the fields.
 */
#include "ui/shell/TmcSection.h"

TmcSection::TmcSection() : PreferenceSection(L"tmc") {}

void TmcSection::Load() {
    tmcModeAuto = ReadBool(L"TMCModeAuto", true);
    freqSearchMode = ReadInt(L"FreqSearchMode", 1);
    // A stored 0 or 4 falls back to 1; this check is made on loading only, Save writes the mode as
    // it stands.
    if (freqSearchMode < 1 || freqSearchMode > 3)
        freqSearchMode = 1;
    keptStationName = ReadString(L"KeptStationName", L"");
    keptStationPiCode = ReadInt(L"KeptStationPiCode", -1);
}

void TmcSection::Save() {
    WriteBool(L"TMCModeAuto", tmcModeAuto);
    WriteInt(L"FreqSearchMode", freqSearchMode);
    WriteString(L"KeptStationName", keptStationName);
    WriteInt(L"KeptStationPiCode", keptStationPiCode);
}

void TmcSection::Assign(const TmcSection& other) {
    CopyFrom(other);
    tmcModeAuto = other.tmcModeAuto;
    freqSearchMode = other.freqSearchMode;
    keptStationName = other.keptStationName;
    keptStationPiCode = other.keptStationPiCode;
}

bool TmcSection::ApplyChanged(const TmcSection& edited) {
    // |= lets the remaining fields be taken over after one has changed.
    bool changed = false;
    changed |= Apply(L"TMCModeAuto", tmcModeAuto, edited.tmcModeAuto);
    changed |= Apply(L"FreqSearchMode", freqSearchMode, edited.freqSearchMode);
    changed |= Apply(L"KeptStationName", keptStationName, edited.keptStationName);
    changed |= Apply(L"KeptStationPiCode", keptStationPiCode, edited.keptStationPiCode);
    return AppliedResult(changed);
}
