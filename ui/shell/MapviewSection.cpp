/*
 * Moves the map display settings between members and the [Mapview] section of the settings file.
 * Load fills the members, with a default for each missing key; Assign makes a working copy to
 * edit, and ApplyChanged takes the edited copy back, writing just the keys that differ. The file
 * must be bound first, with SetFile or through Assign.
 */
#include "ui/shell/MapviewSection.h"

#include <cwchar>

MapviewSection::MapviewSection() : PreferenceSection(L"Mapview") {}

long MapviewSection::ReadColor(const wchar_t* key, const wchar_t* defaultText) {
    // Conversion stops at the first character that is no hexadecimal digit: "0000FF" gives 255,
    // and "FF00ZZ" gives 0xFF00, or 65280.
    return std::wcstol(ReadString(key, defaultText).c_str(), nullptr, 16);
}

void MapviewSection::Load() {
    showCompassCard = ReadBool(L"ShowCompassCard", true);
    distToNextDest = ReadBool(L"DistToNextDest", true);
    showStreetNames = ReadBool(L"ShowStreetNames", true);
    showPois = ReadBool(L"ShowPOIs", true);
    showToolbar = ReadBool(L"ShowToolbar", true);
    showRawGps = ReadBool(L"ShowRawGPS", false);
    showToFromStreet = ReadBool(L"ShowToFromStreet", true);
    arrowMovingMap = ReadColor(L"arrowMovingMap", L"0000FF");
    arrowNavigation = ReadColor(L"arrowNavigation", L"0000FF");
    rawGpsColor = ReadColor(L"rawGPS", L"00FF00");
}

void MapviewSection::Save() {
    WriteBool(L"ShowCompassCard", showCompassCard);
    WriteBool(L"DistToNextDest", distToNextDest);
    WriteBool(L"ShowStreetNames", showStreetNames);
    WriteBool(L"ShowPOIs", showPois);
    WriteBool(L"ShowToolbar", showToolbar);
    WriteBool(L"ShowToFromStreet", showToFromStreet);
}

void MapviewSection::Assign(const MapviewSection& other) {
    CopyFrom(other);
    showCompassCard = other.showCompassCard;
    distToNextDest = other.distToNextDest;
    showStreetNames = other.showStreetNames;
    showPois = other.showPois;
    showToolbar = other.showToolbar;
    showRawGps = other.showRawGps;
    showToFromStreet = other.showToFromStreet;
    arrowMovingMap = other.arrowMovingMap;
    arrowNavigation = other.arrowNavigation;
    rawGpsColor = other.rawGpsColor;
}

// showRawGps and the colours take no part, so an edit to them alone gives false and is not copied.
// Using |= rather than || makes every Apply run even after one has found a change.
bool MapviewSection::ApplyChanged(const MapviewSection& edited) {
    bool changed = false;
    changed |= Apply(L"DistToNextDest", distToNextDest, edited.distToNextDest);
    changed |= Apply(L"ShowCompassCard", showCompassCard, edited.showCompassCard);
    changed |= Apply(L"ShowStreetNames", showStreetNames, edited.showStreetNames);
    changed |= Apply(L"ShowPOIs", showPois, edited.showPois);
    changed |= Apply(L"ShowToolbar", showToolbar, edited.showToolbar);
    changed |= Apply(L"ShowToFromStreet", showToFromStreet, edited.showToFromStreet);
    return AppliedResult(changed);
}
