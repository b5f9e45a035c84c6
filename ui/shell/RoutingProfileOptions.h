#pragma once
// The routing options that belong to one travel profile ([RoutingOptionsPrefs]), taken over
// when the driver picks the profile.

#include <string>

struct RoutingProfileOptions {
    int routeType = 2;
    int preferenceIndex = 18;
    float highwayPref = 1.0f;
    float tollroadPref = 1.0f;
    float ferryPref = 1.0f;

    // "preference index|route type|highway|ferry|toll road"; empty fields are skipped. True
    // only with all five present; the fields read before a missing one stay set.
    bool fromText(const std::wstring& text);
};
