/*
 * Packs a zone's biases and change dates into the TZI bytes and writes them beside its names
 * through the writer's chained calls.
 */
#include "tests/support/ui/shell/TimeZoneKeyWriter.h"

#include "tests/support/platform/RegistryFileWriter.h"
#include "ui/shell/TimeZoneEntry.h"

namespace {

// Low byte first, whatever the host's byte order: -60 becomes C4 FF FF FF.
void Put32(std::vector<std::uint8_t>& bytes, LONG value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutDate(std::vector<std::uint8_t>& bytes, const SYSTEMTIME& date) {
    // SYSTEMTIME's own field order, in which the day of the week comes before the day.
    for (WORD field : {date.wYear, date.wMonth, date.wDayOfWeek, date.wDay, date.wHour,
                       date.wMinute, date.wSecond, date.wMilliseconds}) {
        bytes.push_back(static_cast<std::uint8_t>(field));
        bytes.push_back(static_cast<std::uint8_t>(field >> 8));
    }
}

} // namespace

std::vector<std::uint8_t> TziBytes(const TimeZoneKey& zone) {
    std::vector<std::uint8_t> bytes;
    // Three 4-byte biases and two 16-byte dates make the 44 bytes; swapping two biases would keep
    // the size, so a length check would not notice.
    Put32(bytes, zone.bias);
    Put32(bytes, zone.standardBias);
    Put32(bytes, zone.daylightBias);
    PutDate(bytes, zone.standardDate);
    PutDate(bytes, zone.daylightDate);
    return bytes;
}

void WriteTimeZoneKey(RegistryFileWriter& writer, const TimeZoneKey& zone) {
    writer
        .Key(L"HKEY_LOCAL_MACHINE\\" + std::wstring(TimeZoneEntry::kZonesKey) + L"\\" + zone.subkey)
        .String(L"Display", zone.display)
        .String(L"Dlt", zone.daylightName)
        .Binary(L"TZI", TziBytes(zone));
}
