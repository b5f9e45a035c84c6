/*
 * Turns metres and km/h into short texts, mostly by cutting down to a step instead of rounding to
 * the nearest. The public distance functions choose a mode and meet in FormatDistanceCore, which
 * picks the metric or imperial rules. The stored unit settings are separate: no formatting
 * function reads them, so callers fetch them and pass them in.
 */
#include "ui/controls/CUnitFormatter.h"

#include "platform/crt/WideText.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr float kMilesPerMetre = 0.0006214f;
constexpr float kYardsPerMetre = 1.0936f;
constexpr float kMphPerKmh = 0.6214f;
constexpr float kYardCap = 900.0f;

// The value's type picks the overload, so %d goes with an int and %.1f with a double.
std::wstring Format(const wchar_t* format, int value) {
    wchar_t text[32];
    WideFormat(text, 32, format, value);
    return text;
}

std::wstring Format(const wchar_t* format, double value) {
    wchar_t text[32];
    WideFormat(text, 32, format, value);
    return text;
}

std::wstring Metric(int d, CUnitFormatter::Mode mode) {
    const bool number = mode == CUnitFormatter::kNumber;
    // Integer division cuts to the step: 187 reads 180, 999 reads 900, and anything below 10 reads
    // 0.
    if (d < 200)
        return Format(number ? L"%d" : L"%dm", d / 10 * 10);
    if (d < 1000)
        return Format(number ? L"%d" : L"%dm", d / 100 * 100);
    if (d < 10000) {
        if (number)
            return Format(L"%d", d / 1000);
        // Here the format rounds to the nearest tenth: 9960 reads "10.0km", while 10000 takes the
        // branch below and reads "10km".
        return Format(L"%.1fkm", static_cast<double>(d) * 0.001);
    }
    return Format(number ? L"%d" : L"%dkm", d / 1000);
}

std::wstring Imperial(int d, CUnitFormatter::Mode mode, bool feet) {
    const float miles = static_cast<float>(d) * kMilesPerMetre;
    // Precise mode changes to miles at half a mile, about 805 m; the other modes change at one
    // mile, about 1610 m.
    const double limit = mode == CUnitFormatter::kPrecise ? 0.5 : 1.0;
    const bool number = mode == CUnitFormatter::kNumber;
    if (static_cast<double>(miles) < limit) {
        float yards = static_cast<float>(d) * kYardsPerMetre;
        const wchar_t* unit = number ? L"%d" : feet ? L"%dft" : L"%dyd";
        if (mode != CUnitFormatter::kPrecise) {
            // The cap keeps distances just under a mile at no more than 900 yards or 2700 feet;
            // 1500 m would otherwise be about 1640 yards.
            yards = std::min(yards, kYardCap);
            // The step is 10 up to 200 yards and 100 beyond. The test is in yards even when feet
            // are shown: 100 m is 109.36 yards and reads "100yd", or 109.36 * 3 = 328 cut to
            // "320ft".
            if (static_cast<int>(yards * 0.1f) * 10 < 201) {
                const int value = feet ? static_cast<int>(yards * 3 * 0.1f) * 10
                                       : static_cast<int>(yards * 0.1f) * 10;
                return Format(unit, value);
            }
        }
        const int value = feet ? static_cast<int>(yards * 3 * 0.01f) * 100
                               : static_cast<int>(yards * 0.01f) * 100;
        return Format(unit, value);
    }
    const int whole = static_cast<int>(miles);
    if (number)
        return Format(L"%d", whole);
    if (miles < 5.0f) {
        // The conditional makes whole a double, as %.1f needs. With feet set, 4400 m is about 2.73
        // miles and reads "2.7mi" in precise mode but "2.0mi" with the unit only.
        const double shown = mode == CUnitFormatter::kPrecise ? static_cast<double>(miles) : whole;
        return Format(feet ? L"%.1fmi" : L"%.1fmls", shown);
    }
    return Format(feet ? L"%dmi" : L"%dmls", whole);
}

int CutToKilometres(int metres, bool imperial) {
    // Removes the tenths that Metric would show: 3750 becomes 3000 and reads "3.0km". Imperial
    // distances pass unchanged, since their steps are in yards and miles.
    return !imperial && metres >= 1000 && metres <= 10000 ? metres / 1000 * 1000 : metres;
}

} // namespace

std::wstring CUnitFormatter::FormatDistanceCore(int metres, Mode mode, bool imperial, bool feet) {
    return imperial ? Imperial(metres, mode, feet) : Metric(metres, mode);
}

std::wstring CUnitFormatter::FormatDistance(int metres, bool imperial, bool feet) {
    return FormatDistanceCore(metres, kPrecise, imperial, feet);
}

std::wstring CUnitFormatter::FormatDistanceRounded(int metres, bool imperial, bool feet) {
    return FormatDistanceCore(CutToKilometres(metres, imperial), kWithUnit, imperial, feet);
}

std::wstring CUnitFormatter::FormatDistanceNumber(int metres, bool imperial, bool feet) {
    return FormatDistanceCore(CutToKilometres(metres, imperial), kNumber, imperial, feet);
}

std::wstring CUnitFormatter::FormatSpeed(int kmh, bool imperial) {
    const wchar_t* unit = imperial ? L"mph" : L"km/h";
    wchar_t text[32];
    if (kmh < 0) {
        WideFormat(text, 32, L"- %s", unit);
        return text;
    }
    // The conversion cuts the fraction: 100 km/h is 62.14 and reads "62 mph".
    const int value = imperial ? static_cast<int>(static_cast<float>(kmh) * kMphPerKmh) : kmh;
    WideFormat(text, 32, L"%d %s", value, unit);
    return text;
}

namespace {
// Each flag is atomic on its own; SetUnits stores them one after the other, not as a pair.
std::atomic<bool> imperialUnits{false};
std::atomic<bool> secondUnit{false};
} // namespace

void CUnitFormatter::SetUnits(bool imperial, bool second) {
    imperialUnits = imperial;
    secondUnit = second;
}

bool CUnitFormatter::ImperialUnits() {
    return imperialUnits.load();
}

bool CUnitFormatter::SecondUnit() {
    return secondUnit.load();
}
