#include "ui/shell/DisplaySection.h"

DisplaySection::DisplaySection() : PreferenceSection(L"Display") {}

void DisplaySection::Load() {
    darkenAtNight = ReadBool(L"darkenatnight", false);
    darken = ReadBool(L"darken", false);
    lastSkin = ReadString(L"lastskin", L"Default");
    brightnessDay = ReadInt(L"brightnessday", 8);
    brightnessNight = ReadInt(L"brightnessnight", 1);
    sense = ReadInt(L"Sense", 2);
    changeBrightness = ReadInt(L"changebrightness", 0);
    changeMapStyle = ReadInt(L"changemapstyle", 0);
}

void DisplaySection::Save() {
    WriteBool(L"darkenatnight", darkenAtNight);
    WriteBool(L"darken", darken);
    WriteString(L"lastskin", lastSkin);
    WriteInt(L"brightnessday", brightnessDay);
    WriteInt(L"brightnessnight", brightnessNight);
    WriteInt(L"Sense", sense);
    WriteInt(L"changebrightness", changeBrightness);
    WriteInt(L"changemapstyle", changeMapStyle);
}

void DisplaySection::Assign(const DisplaySection& other) {
    CopyFrom(other);
    darkenAtNight = other.darkenAtNight;
    darken = other.darken;
    lastSkin = other.lastSkin;
    brightnessDay = other.brightnessDay;
    brightnessNight = other.brightnessNight;
    sense = other.sense;
    changeBrightness = other.changeBrightness;
    changeMapStyle = other.changeMapStyle;
    initialBacklight = other.initialBacklight;
}

bool DisplaySection::IsEqual(const DisplaySection& other) const {
    return darkenAtNight == other.darkenAtNight && darken == other.darken &&
           lastSkin == other.lastSkin && brightnessDay == other.brightnessDay &&
           brightnessNight == other.brightnessNight && sense == other.sense &&
           changeBrightness == other.changeBrightness && changeMapStyle == other.changeMapStyle;
}

bool DisplaySection::IsNotEqual(const DisplaySection& other) const {
    return !IsEqual(other);
}

bool DisplaySection::ApplyChanged(const DisplaySection& edited) {
    bool changed = false;
    changed |= Apply(L"darken", darken, edited.darken);
    changed |= Apply(L"darkenatnight", darkenAtNight, edited.darkenAtNight);
    changed |= Apply(L"lastskin", lastSkin, edited.lastSkin);
    changed |= Apply(L"brightnessday", brightnessDay, edited.brightnessDay);
    changed |= Apply(L"brightnessnight", brightnessNight, edited.brightnessNight);
    changed |= Apply(L"Sense", sense, edited.sense);
    changed |= Apply(L"changebrightness", changeBrightness, edited.changeBrightness);
    changed |= Apply(L"changemapstyle", changeMapStyle, edited.changeMapStyle);
    return AppliedResult(changed);
}
