#pragma once
// Distances in metres and speeds in km/h as the short texts the screens show and guidance
// speaks: metric or imperial, yards or feet for short imperial distances, rounded to steps
// that suit a moving driver. The caller passes the unit settings with every call.

#include <string>

class CUnitFormatter {
public:
    // Precise: tenths of kilometres and of miles.
    static std::wstring FormatDistance(int metres, bool imperial, bool feet);
    // Metric distances from 1000 to 10000 m cut to whole kilometres first; with the unit.
    static std::wstring FormatDistanceRounded(int metres, bool imperial, bool feet);
    // As FormatDistanceRounded, the number alone.
    static std::wstring FormatDistanceNumber(int metres, bool imperial, bool feet);
    // "50 km/h", "31 mph"; a negative speed is unknown: "- km/h".
    static std::wstring FormatSpeed(int kmh, bool imperial);

    // The program's unit settings, set by the document: imperial units, and feet with "mi"
    // in place of yards with "mls". Both cleared at start; read from any thread.
    static void SetUnits(bool imperial, bool secondUnit);
    static bool ImperialUnits();
    static bool SecondUnit();

    // Modes of the core: the number only, with its unit, precise with its unit.
    enum Mode { kNumber = 0, kWithUnit = 1, kPrecise = 2 };
    static std::wstring FormatDistanceCore(int metres, Mode mode, bool imperial, bool feet);
};
