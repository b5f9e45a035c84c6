/*
 * Keeps the chosen time zone in the preferences and brings the device's zone into line with it.
 * Values come in from the stored keys (Load), from a registry zone (AssignFromZone) or from an
 * edited copy (ApplyChanged), and they reach the device by one path: ToZoneInformation builds the
 * system's record and ApplyZone sets it. The assign methods change fields only, so a zone taken
 * with them has no effect until Save or ApplyChanged runs. Dates are stored as text, which
 * DateToText and DateFromText convert in both directions.
 */
#include "ui/shell/TimeZoneSection.h"

#include "platform/crt/WideText.h"
#include "ui/shell/TimeZoneEntry.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

constexpr int kDateFields = 8;
constexpr size_t kNameCharacters = 31; // the zone record's names hold 32 with the terminator

// SYSTEMTIME is eight 16-bit fields without padding, so comparing the bytes compares exactly the
// fields.
bool SameDate(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return std::memcmp(&a, &b, sizeof(SYSTEMTIME)) == 0;
}

// A name of 40 characters is cut to 31, which leaves target[31] for the terminator; an empty name
// writes the terminator alone.
void CopyName(WCHAR (&target)[32], const std::wstring& name) {
    const size_t length = std::min(name.size(), kNameCharacters);
    std::wmemcpy(target, name.data(), length);
    target[length] = 0;
}

// Names are compared up to their terminators, so characters left behind them in the arrays do not
// count as a difference.
bool SameZone(const TIME_ZONE_INFORMATION& a, const TIME_ZONE_INFORMATION& b) {
    return a.Bias == b.Bias && a.StandardBias == b.StandardBias &&
           a.DaylightBias == b.DaylightBias && SameDate(a.StandardDate, b.StandardDate) &&
           SameDate(a.DaylightDate, b.DaylightDate) &&
           std::wcscmp(a.StandardName, b.StandardName) == 0 &&
           std::wcscmp(a.DaylightName, b.DaylightName) == 0;
}

// The largest value of each SYSTEMTIME field, in their order. A day-in-month date (year 0)
// uses the day for the week 1 to 5, inside the same range.
constexpr long kFieldLimits[kDateFields] = {30827, 12, 6, 31, 23, 59, 59, 999};

} // namespace

TimeZoneSection::TimeZoneSection() : PreferenceSection(L"TimeZone") {}

std::wstring TimeZoneSection::DateToText(const SYSTEMTIME& date) {
    const WORD fields[kDateFields] = {date.wYear,   date.wMonth,       date.wDayOfWeek,
                                      date.wDay,    date.wHour,        date.wMinute,
                                      date.wSecond, date.wMilliseconds};
    std::wstring text;
    for (int i = 0; i < kDateFields; ++i) {
        if (i > 0)
            text += L'|';
        text += std::to_wstring(fields[i]);
    }
    return text;
}

bool TimeZoneSection::DateFromText(const std::wstring& text, SYSTEMTIME& date) {
    // The date is cleared first and filled only after all eight fields have passed, so a failure
    // at the last field leaves no half-read date.
    date = SYSTEMTIME{};
    long fields[kDateFields] = {};
    size_t start = 0;
    for (int i = 0; i < kDateFields; ++i) {
        // Each field is the text before the next "|"; the eighth may end the text. A text
        // that runs out first fails, "7" as well as "0|10|0|5|".
        if (start >= text.size())
            return false;
        // In "0|10|0|5|3|0|0|0" the first field ends at 1, so the next starts at 2 and ends at 4,
        // giving 10. A "|" after the eighth field is accepted and the text behind it is not read.
        size_t end = text.find(L'|', start);
        if (end == std::wstring::npos) {
            if (i != kDateFields - 1)
                return false;
            end = text.size();
        }
        // _wtol gives 0 for text without a number, so an empty field between two bars counts as 0.
        // The range check that follows also keeps the later casts to WORD from losing digits.
        fields[i] = _wtol(text.substr(start, end - start).c_str());
        if (fields[i] < 0 || fields[i] > kFieldLimits[i])
            return false;
        start = end + 1;
    }
    date = SYSTEMTIME{static_cast<WORD>(fields[0]), static_cast<WORD>(fields[1]),
                      static_cast<WORD>(fields[2]), static_cast<WORD>(fields[3]),
                      static_cast<WORD>(fields[4]), static_cast<WORD>(fields[5]),
                      static_cast<WORD>(fields[6]), static_cast<WORD>(fields[7])};
    return true;
}

SYSTEMTIME TimeZoneSection::ReadDate(const wchar_t* key) {
    SYSTEMTIME date{};
    // The result can be ignored: a missing or malformed value has already left the date all zeros.
    DateFromText(ReadString(key, L""), date);
    return date;
}

TIME_ZONE_INFORMATION TimeZoneSection::ToZoneInformation() const {
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = bias;
    CopyName(zone.StandardName, standardName);
    CopyName(zone.DaylightName, daylightName);
    zone.StandardDate = standardDate;
    zone.DaylightDate = daylightDate;
    // With a bias of -60 and a daylight bias of -60, daylight saving in use shifts the clock by a
    // further hour; not in use, the zone stays at -60 all year, although both dates are still
    // passed on.
    zone.StandardBias = useDaylight ? standardBias : 0;
    zone.DaylightBias = useDaylight ? daylightBias : 0;
    return zone;
}

void TimeZoneSection::ApplyZone() const {
    if (displayName.empty())
        return; // no zone chosen: the device keeps the zone it has
    const TIME_ZONE_INFORMATION zone = ToZoneInformation();
    TIME_ZONE_INFORMATION current{};
    // When the current zone cannot be read there is nothing to compare with, and the zone is set
    // anyway.
    if (GetTimeZoneInformation(&current) != TIME_ZONE_ID_INVALID && SameZone(zone, current))
        return;
    SetTimeZoneInformation(&zone); // a failure changes nothing the driver could mend
}

void TimeZoneSection::Load() {
    bias = ReadInt(L"bias", 0);
    daylightBias = ReadInt(L"daylightbias", 0);
    standardBias = ReadInt(L"standardbias", 0);
    daylightName = ReadString(L"daylightname", L"");
    standardName = ReadString(L"standardname", L"");
    displayName = ReadString(L"display", L"");
    daylightDate = ReadDate(L"daylightdate");
    standardDate = ReadDate(L"standarddate");
    useDaylight = ReadBool(L"usedaylight", false);
    // Comes last because the zone is built from nearly all the fields read above; applied earlier
    // it would mix new values with old ones.
    ApplyZone();
}

void TimeZoneSection::Save() {
    WriteInt(L"bias", bias);
    WriteInt(L"daylightbias", daylightBias);
    WriteInt(L"standardbias", standardBias);
    WriteString(L"daylightname", daylightName);
    WriteString(L"standardname", standardName);
    WriteString(L"display", displayName);
    WriteString(L"daylightdate", DateToText(daylightDate));
    WriteString(L"standarddate", DateToText(standardDate));
    WriteBool(L"usedaylight", useDaylight);
    ApplyZone();
}

void TimeZoneSection::AssignFromZone(const TimeZoneEntry& zone) {
    bias = zone.GetBias();
    standardBias = zone.GetStandardBias();
    daylightBias = zone.GetDaylightBias();
    daylightName = zone.GetDaylightName();
    standardName = zone.GetStandardName();
    displayName = zone.GetDisplayText();
    daylightDate = zone.GetDaylightDate();
    standardDate = zone.GetStandardDate();
}

void TimeZoneSection::Assign(const TimeZoneSection& other) {
    CopyFrom(other);
    bias = other.bias;
    standardBias = other.standardBias;
    daylightBias = other.daylightBias;
    standardDate = other.standardDate;
    daylightDate = other.daylightDate;
    standardName = other.standardName;
    daylightName = other.daylightName;
    displayName = other.displayName;
    useDaylight = other.useDaylight;
}

// usedaylight is left out because a registry zone has no such setting. The names are compared in
// full here, not cut to 31 characters as in the system's record.
bool TimeZoneSection::EqualsZone(const TimeZoneEntry& zone) const {
    return bias == zone.GetBias() && standardBias == zone.GetStandardBias() &&
           daylightBias == zone.GetDaylightBias() &&
           SameDate(standardDate, zone.GetStandardDate()) &&
           SameDate(daylightDate, zone.GetDaylightDate()) &&
           standardName == zone.GetStandardName() && daylightName == zone.GetDaylightName() &&
           displayName == zone.GetDisplayText();
}

bool TimeZoneSection::IsEqual(const TimeZoneSection& other) const {
    return bias == other.bias && standardBias == other.standardBias &&
           daylightBias == other.daylightBias && SameDate(standardDate, other.standardDate) &&
           SameDate(daylightDate, other.daylightDate) && standardName == other.standardName &&
           daylightName == other.daylightName && displayName == other.displayName &&
           useDaylight == other.useDaylight;
}

bool TimeZoneSection::ApplyChanged(const TimeZoneSection& edited) {
    bool changed = false;
    // The results are joined with |=, not ||, so that each field is still taken over after an
    // earlier one has changed.
    changed |= Apply(L"bias", bias, edited.bias);
    changed |= Apply(L"daylightbias", daylightBias, edited.daylightBias);
    changed |= Apply(L"standardbias", standardBias, edited.standardBias);
    changed |= Apply(L"daylightname", daylightName, edited.daylightName);
    changed |= Apply(L"standardname", standardName, edited.standardName);
    changed |= Apply(L"display", displayName, edited.displayName);
    // The dates are compared, copied and written by hand, since they are stored as text and not in
    // their own type.
    if (!SameDate(daylightDate, edited.daylightDate)) {
        daylightDate = edited.daylightDate;
        WriteString(L"daylightdate", DateToText(daylightDate));
        changed = true;
    }
    if (!SameDate(standardDate, edited.standardDate)) {
        standardDate = edited.standardDate;
        WriteString(L"standarddate", DateToText(standardDate));
        changed = true;
    }
    changed |= Apply(L"usedaylight", useDaylight, edited.useDaylight);
    // The zone is applied once, after the last field, so the device does not pass through a
    // mixture of the old and the new zone.
    if (changed)
        ApplyZone();
    return AppliedResult(changed);
}
