#include "ui/shell/FormatSection.h"

FormatSection::FormatSection() : PreferenceSection(L"format") {}

void FormatSection::Load() {
    hours24 = ReadBool(L"24hours", true);
    meters = ReadBool(L"meters", true);
}

void FormatSection::Save() {
    WriteBool(L"meters", meters);
    WriteBool(L"24hours", hours24);
}

void FormatSection::Assign(const FormatSection& other) {
    CopyFrom(other);
    hours24 = other.hours24;
    meters = other.meters;
}

bool FormatSection::ApplyChanged(const FormatSection& edited) {
    bool changed = false;
    changed |= Apply(L"meters", meters, edited.meters);
    changed |= Apply(L"24hours", hours24, edited.hours24);
    return AppliedResult(changed);
}
