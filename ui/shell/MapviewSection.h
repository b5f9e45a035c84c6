#pragma once
// [Mapview]: what the map shows. The raw GPS switch and the three colours are only read:
// writing the section never adds them to the file.

#include "ui/shell/PreferenceSection.h"

class MapviewSection : public PreferenceSection {
public:
    MapviewSection();

    void Load() override;
    void Save() override;
    virtual void Assign(const MapviewSection& other);
    virtual bool ApplyChanged(const MapviewSection& edited);

    bool showCompassCard = true;
    bool distToNextDest = true;
    bool showStreetNames = true;
    bool showPois = true;
    bool showToolbar = true;
    bool showRawGps = false;
    bool showToFromStreet = true;
    // Colours 0xRRGGBB, stored as hexadecimal text; text that is not hexadecimal gives 0.
    long arrowMovingMap = 0x0000FF;
    long arrowNavigation = 0x0000FF;
    long rawGpsColor = 0x00FF00;

private:
    long ReadColor(const wchar_t* key, const wchar_t* defaultText);
};
