#pragma once
// [Display]: the skin and the backlight levels and modes. The light-sensor thread reads the
// brightness members of the document's object directly: single words written on the main
// thread.

#include "ui/shell/PreferenceSection.h"

class DisplaySection : public PreferenceSection {
public:
    DisplaySection();

    void Load() override;
    void Save() override;
    virtual void Assign(const DisplaySection& other);
    // The eight stored values; lastskin compared exactly.
    virtual bool IsEqual(const DisplaySection& other) const;
    virtual bool IsNotEqual(const DisplaySection& other) const;
    virtual bool ApplyChanged(const DisplaySection& edited);

    bool darkenAtNight = false;
    bool darken = false;
    std::wstring lastSkin = L"Default";
    int brightnessDay = 8;    // backlight level 1..8
    int brightnessNight = 1;  // backlight level 1..8
    int sense = 2;            // 1, 2 or 3: dark below an ambient light of 3, 5 or 7
    int changeBrightness = 0; // 0 day level, 1 night level, 2 follow the light sensor
    int changeMapStyle = 0;   // 0 day style, 1 night style, 2 follow the light sensor
    // Not stored: the backlight level found when the document was created, restored when it
    // closes.
    int initialBacklight = 0;
};
