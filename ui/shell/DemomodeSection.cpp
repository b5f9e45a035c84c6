#include "ui/shell/DemomodeSection.h"

DemomodeSection::DemomodeSection() : PreferenceSection(L"demomode") {}

void DemomodeSection::Load() {
    demoMode = ReadBool(L"demomode", false);
}

void DemomodeSection::Save() {
    WriteBool(L"demomode", demoMode);
}

void DemomodeSection::Assign(const DemomodeSection& other) {
    CopyFrom(other);
    demoMode = other.demoMode;
}

bool DemomodeSection::ApplyChanged(const DemomodeSection& edited) {
    return AppliedResult(Apply(L"demomode", demoMode, edited.demoMode));
}
