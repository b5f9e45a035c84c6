#pragma once
// [TimeZone]: the device's time zone as the driver chose it, applied to the system clock's
// zone with SetTimeZoneInformation.

#include "platform/kernel/Kernel.h"
#include "ui/shell/PreferenceSection.h"

class TimeZoneEntry;

class TimeZoneSection : public PreferenceSection {
public:
    TimeZoneSection();

    // Load, Save and ApplyChanged end by applying the zone, but only a zone the section
    // holds (a non-empty display name) and only when it differs from the device's: a first
    // start or a reload never resets the device to UTC.
    void Load() override;
    void Save() override;
    // Takes a zone of the registry's list: the three biases, both names, the display text
    // and both dates; usedaylight stays as it is.
    virtual void AssignFromZone(const TimeZoneEntry& zone);
    virtual void Assign(const TimeZoneSection& other);
    // Whether the section holds that zone, field by field as AssignFromZone takes them.
    virtual bool EqualsZone(const TimeZoneEntry& zone) const;
    virtual bool IsEqual(const TimeZoneSection& other) const;
    virtual bool ApplyChanged(const TimeZoneSection& edited);

    // The zone as the system takes it: both biases 0 when daylight saving is not in use,
    // names cut to 31 characters.
    TIME_ZONE_INFORMATION ToZoneInformation() const;

    // A date is its eight SYSTEMTIME fields in decimal, joined by "|" (0|3|0|5|2|0|0|0).
    static std::wstring DateToText(const SYSTEMTIME& date);
    // False, with the date all zeros, unless the text holds eight fields in range.
    static bool DateFromText(const std::wstring& text, SYSTEMTIME& date);

    int bias = 0; // minutes, as in TIME_ZONE_INFORMATION
    int standardBias = 0;
    int daylightBias = 0;
    SYSTEMTIME standardDate{};
    SYSTEMTIME daylightDate{};
    std::wstring standardName;
    std::wstring daylightName;
    std::wstring displayName;
    bool useDaylight = false;

private:
    SYSTEMTIME ReadDate(const wchar_t* key);
    void ApplyZone() const;
};
