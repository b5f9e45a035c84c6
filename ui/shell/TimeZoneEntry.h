#pragma once
// One time zone as the system lists it in the registry under HKEY_LOCAL_MACHINE "Time Zones":
// a subkey per zone with its display text ("Display", "(GMT+01:00) Amsterdam, Berlin"),
// daylight name ("Dlt") and the 44 bytes of its rules ("TZI").

#include "platform/WinTypes.h"
#include "platform/registry/Registry.h"

#include <string>

class TimeZoneEntry {
public:
    // Results of Read.
    static constexpr int kRead = 0;
    static constexpr int kUnreadable = 1; // the subkey is there but is not a whole zone
    static constexpr int kNoMoreZones = 2;
    static constexpr int kEnumerationFailed = 3;

    // "TZI": bias, standard bias and daylight bias (32-bit), then the standard and the
    // daylight date (SYSTEMTIME, eight 16-bit fields each), all little-endian.
    static constexpr DWORD kTziBytes = 44;
    static constexpr wchar_t kZonesKey[] = L"Time Zones";

    virtual ~TimeZoneEntry() = default;

    // Fills the entry from the index-th subkey of "Time Zones" (the entry is left as it was
    // unless the result is kRead). Every key opened is closed again on every path.
    static int Read(TimeZoneEntry& entry, DWORD index);
    // The same below the open "Time Zones" key.
    static int Read(TimeZoneEntry& entry, HKEY zones, DWORD index);

    // Hours from UTC, from the display text between "(GMT" and ")": "+01:00" 1, "-03:30"
    // -3.5 (the minutes take the sign of the hours), empty ("(GMT)") 0.
    float GetGmtOffset() const;
    // The display text between its first "(" and the ")" after it ("GMT+01:00"); the whole
    // text when it has no such part.
    std::wstring GetOffsetText() const;

    const std::wstring& GetDaylightName() const { return daylightName_; }
    void SetDaylightName(const std::wstring& name) { daylightName_ = name; }
    // No zone of the registry has a standard name: it stays empty.
    const std::wstring& GetStandardName() const { return standardName_; }
    void SetStandardName(const std::wstring& name) { standardName_ = name; }
    const std::wstring& GetDisplayText() const { return displayText_; }
    void SetDisplayText(const std::wstring& text) { displayText_ = text; }
    LONG GetBias() const { return bias_; }
    void SetBias(LONG minutes) { bias_ = minutes; }
    LONG GetStandardBias() const { return standardBias_; }
    void SetStandardBias(LONG minutes) { standardBias_ = minutes; }
    LONG GetDaylightBias() const { return daylightBias_; }
    void SetDaylightBias(LONG minutes) { daylightBias_ = minutes; }
    const SYSTEMTIME& GetStandardDate() const { return standardDate_; }
    void SetStandardDate(const SYSTEMTIME& date) { standardDate_ = date; }
    const SYSTEMTIME& GetDaylightDate() const { return daylightDate_; }
    void SetDaylightDate(const SYSTEMTIME& date) { daylightDate_ = date; }

private:
    std::wstring daylightName_;
    std::wstring standardName_;
    std::wstring displayText_;
    LONG bias_ = 0;
    LONG standardBias_ = 0;
    LONG daylightBias_ = 0;
    SYSTEMTIME standardDate_{};
    SYSTEMTIME daylightDate_{};
};
