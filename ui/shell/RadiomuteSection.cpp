/*
 * Keeps the single radiomute switch: Load reads it as off when the key is missing, and
 * ApplyChanged writes it only when the edited copy differs.
 */
#include "ui/shell/RadiomuteSection.h"

RadiomuteSection::RadiomuteSection() : PreferenceSection(L"radiomute") {}

void RadiomuteSection::Load() {
    radioMute = ReadBool(L"radiomute", false);
}

void RadiomuteSection::Save() {
    WriteBool(L"radiomute", radioMute);
}

void RadiomuteSection::Assign(const RadiomuteSection& other) {
    CopyFrom(other);
    radioMute = other.radioMute;
}

bool RadiomuteSection::ApplyChanged(const RadiomuteSection& edited) {
    return AppliedResult(Apply(L"radiomute", radioMute, edited.radioMute));
}
