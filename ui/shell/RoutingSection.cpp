/*
 * Keeps the single key driveover, which is read as true when absent and passes through the
 * inherited helpers for loading, saving, copying and applying.
 */
#include "ui/shell/RoutingSection.h"

RoutingSection::RoutingSection() : PreferenceSection(L"routing") {}

void RoutingSection::Load() {
    driveOver = ReadBool(L"driveover", true);
}

void RoutingSection::Save() {
    WriteBool(L"driveover", driveOver);
}

void RoutingSection::Assign(const RoutingSection& other) {
    CopyFrom(other);
    driveOver = other.driveOver;
}

bool RoutingSection::ApplyChanged(const RoutingSection& edited) {
    return AppliedResult(Apply(L"driveover", driveOver, edited.driveOver));
}
