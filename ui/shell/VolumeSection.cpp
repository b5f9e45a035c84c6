/*
 * Stores one number, with 50 as the default when the key is missing.
 */
#include "ui/shell/VolumeSection.h"

VolumeSection::VolumeSection() : PreferenceSection(L"volume") {}

VolumeSection::VolumeSection(const VolumeSection& other)
    : PreferenceSection(other.GetSectionName()) {
    // In a constructor this call runs VolumeSection's own Assign, even when a derived class
    // overrides it.
    Assign(other);
}

void VolumeSection::Load() {
    volume = ReadInt(L"volume", 50);
}

void VolumeSection::Save() {
    WriteInt(L"volume", volume);
}

void VolumeSection::Assign(const VolumeSection& other) {
    CopyFrom(other);
    volume = other.volume;
}

bool VolumeSection::ApplyChanged(const VolumeSection& edited) {
    return AppliedResult(Apply(L"volume", volume, edited.volume));
}
