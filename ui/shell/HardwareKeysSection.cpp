#include "ui/shell/HardwareKeysSection.h"

HardwareKeysSection::HardwareKeysSection()
    : PreferenceSection(L"HardwareKeys"), codes{{L"Up", 0x26},       {L"Down", 0x28},
                                                {L"Left", 0x25},     {L"Right", 0x27},
                                                {L"Return", 0x0D},   {L"Back", 0xC3},
                                                {L"ZoomIn", 0xC1},   {L"ZoomOut", 0xC2},
                                                {L"Settings", 0xC5}, {L"Destination", 0xC4},
                                                {L"Quieter", 0x76},  {L"Louder", 0x75},
                                                {L"Info", 0xC6},     {L"Mute", 0x79}} {}

void HardwareKeysSection::Load() {
    for (auto& [name, code] : codes) {
        const int read = ReadInt(name, -1);
        if (read != -1)
            code = read;
    }
}

void HardwareKeysSection::Save() {
    for (const auto& [name, code] : codes)
        WriteInt(name, code);
}

void HardwareKeysSection::Assign(const HardwareKeysSection& other) {
    CopyFrom(other);
    codes = other.codes;
}

bool HardwareKeysSection::ApplyChanged(const HardwareKeysSection& edited) {
    bool changed = false;
    auto mine = codes.begin();
    auto theirs = edited.codes.begin();
    for (; mine != codes.end() && theirs != edited.codes.end(); ++mine, ++theirs) {
        if (mine->second != theirs->second) {
            WriteInt(mine->first, theirs->second);
            mine->second = theirs->second;
            changed = true;
        }
    }
    return AppliedResult(changed);
}
