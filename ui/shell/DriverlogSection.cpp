#include "ui/shell/DriverlogSection.h"

DriverlogSection::DriverlogSection() : PreferenceSection(L"driverlog") {}

void DriverlogSection::Load() {
    autoStart = ReadBool(L"autostart", false);
}

void DriverlogSection::Save() {
    WriteBool(L"autostart", autoStart);
}

void DriverlogSection::Assign(const DriverlogSection& other) {
    CopyFrom(other);
    autoStart = other.autoStart;
}

bool DriverlogSection::ApplyChanged(const DriverlogSection& edited) {
    return AppliedResult(Apply(L"autostart", autoStart, edited.autoStart));
}
