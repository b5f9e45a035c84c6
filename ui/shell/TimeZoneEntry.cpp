/*
 * Reads one time zone from the registry by its enumeration index and derives the GMT offset from
 * its display text. Read opens the zones key, takes the subkey at the index, and checks its binary
 * TZI value and two texts before it hands anything over. Its result codes tell the end of the list
 * from a zone that cannot be read, so a caller can skip one and go on. The two text getters work
 * on the stored display text alone and need no registry access.
 */
#include "ui/shell/TimeZoneEntry.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <cwctype>

namespace {

constexpr DWORD kNameChars = 256; // a subkey name with its terminator
constexpr DWORD kTextChars = 512; // "Display" and "Dlt" with their terminators
constexpr float kMinutesPerHour = 60.0f;
// Keeps the digit loop from overflowing: at most 100000 * 10 + 9 is computed, which fits a 32-bit
// long.
constexpr long kMagnitudeLimit = 100000;

// Closes the key when it goes out of scope.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey() {
        if (key_ != nullptr)
            RegCloseKey(key_);
    }
    // A copy would close the same handle twice.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    bool Open(HKEY parent, const wchar_t* name, REGSAM access) {
        return RegOpenKeyExW(parent, name, 0, access, &key_) == ERROR_SUCCESS;
    }
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// Assembles the value from little-endian bytes, so the buffer needs no alignment. The work is done
// unsigned because shifting a set top bit is awkward in signed arithmetic; the bytes C4 FF FF FF
// give -60.
std::int32_t Int32At(const BYTE* bytes) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

// Eight little-endian words in the order of the SYSTEMTIME members, 16 bytes in all.
SYSTEMTIME DateAt(const BYTE* bytes) {
    WORD fields[8];
    for (int i = 0; i < 8; ++i)
        fields[i] = static_cast<WORD>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return SYSTEMTIME{fields[0], fields[1], fields[2], fields[3],
                      fields[4], fields[5], fields[6], fields[7]};
}

// A non-empty REG_SZ value, taken up to its terminator within the bytes returned.
bool ReadText(HKEY key, const wchar_t* name, std::wstring& text) {
    WCHAR buffer[kTextChars];
    DWORD type = 0;
    DWORD bytes = sizeof(buffer);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    // The registry does not guarantee a terminator, so the search stays within the bytes returned;
    // an odd last byte is dropped by the division.
    const size_t chars = bytes / sizeof(WCHAR);
    const WCHAR* end = std::wmemchr(buffer, 0, chars);
    text.assign(buffer, end != nullptr ? static_cast<size_t>(end - buffer) : chars);
    return !text.empty();
}

// The digits after the blanks and the sign: hours and minutes are small, anything beyond
// the limit is not an offset of a zone.
long Magnitude(const std::wstring& text, size_t from) {
    while (from < text.size() && (std::iswspace(static_cast<wint_t>(text[from])) ||
                                  text[from] == L'+' || text[from] == L'-'))
        ++from;
    long value = 0;
    for (; from < text.size() && text[from] >= L'0' && text[from] <= L'9'; ++from)
        value = std::min(value * 10 + (text[from] - L'0'), kMagnitudeLimit);
    return value;
}

} // namespace

int TimeZoneEntry::Read(TimeZoneEntry& entry, DWORD index) {
    OpenKey zones;
    if (!zones.Open(HKEY_LOCAL_MACHINE, kZonesKey, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS))
        return kUnreadable;
    return Read(entry, zones.Get(), index);
}

int TimeZoneEntry::Read(TimeZoneEntry& entry, HKEY zones, DWORD index) {
    WCHAR name[kNameChars];
    DWORD nameChars = kNameChars;
    const LONG result =
        RegEnumKeyExW(zones, index, name, &nameChars, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS)
        return kNoMoreZones;
    if (result == ERROR_MORE_DATA)
        return kUnreadable; // a subkey, but no zone's name is that long
    // An empty name is refused because opening it would give the zones key itself.
    if (result != ERROR_SUCCESS || nameChars == 0)
        return kEnumerationFailed;

    OpenKey zone;
    if (!zone.Open(zones, name, KEY_QUERY_VALUE))
        return kUnreadable;
    // Exactly the 44 bytes: a longer value does not fit the buffer, a shorter one is cut.
    BYTE tzi[kTziBytes];
    DWORD type = 0;
    DWORD bytes = sizeof(tzi);
    if (RegQueryValueExW(zone.Get(), L"TZI", nullptr, &type, tzi, &bytes) != ERROR_SUCCESS ||
        type != REG_BINARY || bytes != kTziBytes)
        return kUnreadable;
    // Filled apart from the caller's entry, so every failure leaves that entry unchanged.
    TimeZoneEntry read;
    if (!ReadText(zone.Get(), L"Display", read.displayText_) ||
        !ReadText(zone.Get(), L"Dlt", read.daylightName_))
        return kUnreadable;
    // Three 4-byte biases and two 16-byte dates: offsets 0, 4, 8, 12 and 28, ending at 44.
    read.bias_ = Int32At(tzi);
    read.standardBias_ = Int32At(tzi + 4);
    read.daylightBias_ = Int32At(tzi + 8);
    read.standardDate_ = DateAt(tzi + 12);
    read.daylightDate_ = DateAt(tzi + 28);
    entry = read;
    return kRead;
}

// "(GMT+05:30) X" gives hours "+05" and minutes "30", so 5 + 30 / 60 = 5.5. A text without "(GMT"
// or its closing bracket gives 0, and so does a plain "(GMT)".
float TimeZoneEntry::GetGmtOffset() const {
    const size_t gmt = displayText_.find(L"(GMT");
    if (gmt == std::wstring::npos)
        return 0.0f;
    const size_t start = gmt + 4;
    const size_t end = displayText_.find(L')', start);
    if (end == std::wstring::npos)
        return 0.0f;
    const std::wstring offset = displayText_.substr(start, end - start);
    const size_t colon = offset.find(L':');
    // Without a colon, npos as the length takes the whole text as hours.
    const std::wstring hours = offset.substr(0, colon);
    const std::wstring minutes = colon == std::wstring::npos ? L"" : offset.substr(colon + 1);
    // "-00:30" is negative too: the sign is the text's, not the hours' value.
    size_t first = 0;
    while (first < hours.size() && std::iswspace(static_cast<wint_t>(hours[first])))
        ++first;
    // The sign is applied after hours and minutes are added: "-03:30" gives -3.5, not -2.5.
    const float sign = first < hours.size() && hours[first] == L'-' ? -1.0f : 1.0f;
    const long h = Magnitude(hours, first);
    const long m = Magnitude(minutes, 0);
    return sign * (static_cast<float>(h) + static_cast<float>(m) / kMinutesPerHour);
}

// Takes what stands in the first pair of brackets, whether or not it begins with GMT: "(GMT+01:00)
// X" gives "GMT+01:00". Without a complete pair the whole display text is returned.
std::wstring TimeZoneEntry::GetOffsetText() const {
    const size_t open = displayText_.find(L'(');
    if (open == std::wstring::npos)
        return displayText_;
    const size_t close = displayText_.find(L')', open + 1);
    if (close == std::wstring::npos)
        return displayText_;
    return displayText_.substr(open + 1, close - open - 1);
}
