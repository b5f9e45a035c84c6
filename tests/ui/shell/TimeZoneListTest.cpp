/*
 * Builds registry files in a temporary device root and checks what the time zone list and its
 * entries make of them. The zones are written from TimeZoneKey values and the results compared
 * with those same values, so a change to a constant moves both sides. Rebuild is checked for order
 * and for skipping broken subkeys, TimeZoneEntry::Read for its three answers, and FindLast for
 * matching a section to a listed zone. Several tests count the open registry keys before and
 * after, which shows an early return that forgets to close one. The offset parsing needs no
 * registry and works on display texts alone.
 */
#include "ui/shell/TimeZoneList.h"

#include "tests/support/platform/RegistryFileWriter.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/shell/TimeZoneKeyWriter.h"
#include "ui/shell/TimeZoneSection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// With year 0 a SYSTEMTIME is a yearly rule, not a date: month 10, weekday 0 for Sunday, day 5 for
// the last such weekday of the month, at 3 o'clock.
constexpr SYSTEMTIME kLastSundayOfOctober{0, 10, 0, 5, 3, 0, 0, 0};
constexpr SYSTEMTIME kLastSundayOfMarch{0, 3, 0, 5, 2, 0, 0, 0};

// The bias is in minutes and is what must be added to local time to get UTC, so zones east of
// Greenwich are negative: GMT+01:00 is -60. The standard name and standard bias are left alone,
// which is why they are later expected as empty and 0.
TimeZoneKey Zone(const wchar_t* subkey, const wchar_t* display, LONG bias) {
    TimeZoneKey zone;
    zone.subkey = subkey;
    zone.display = display;
    zone.daylightName = std::wstring(subkey) + L" Daylight Time";
    zone.bias = bias;
    // This is added to the bias in summer: for W. Europe -60 and -60 make -120, two hours ahead of
    // UTC.
    zone.daylightBias = -60;
    zone.standardDate = kLastSundayOfOctober;
    zone.daylightDate = kLastSundayOfMarch;
    return zone;
}

// The four zones stand in falling order of offset and are written to the registry that way, so a
// list that merely kept the registry's order would fail the sort check.
const TimeZoneKey kEurope = Zone(L"W. Europe", L"(GMT+01:00) Amsterdam, Berlin, Rome", -60);
const TimeZoneKey kGreenwich = Zone(L"GMT", L"(GMT) Greenwich Mean Time: Dublin, London", 0);
const TimeZoneKey kBrasilia = Zone(L"E. South America", L"(GMT-03:00) Brasilia", 180);
// The half hour matters: -3.5 sorts before Brasilia's -3.0 only when the minutes take part in the
// comparison.
const TimeZoneKey kNewfoundland = Zone(L"Newfoundland", L"(GMT-03:30) Newfoundland", 210);

// The zones in the registry's order, a broken subkey and a short TZI among them: what
// comes after those is still offered.
RegistryFileWriter ZonesWithBrokenOnes() {
    RegistryFileWriter writer;
    WriteTimeZoneKey(writer, kEurope);
    writer.Key(L"HKEY_LOCAL_MACHINE\\Time Zones\\Broken").String(L"Display", L"(GMT+04:00) x");
    WriteTimeZoneKey(writer, kGreenwich);
    TimeZoneKey shortTzi = Zone(L"Short", L"(GMT+02:00) Athens", -120);
    std::vector<std::uint8_t> bytes = TziBytes(shortTzi);
    // A full TZI has 44 bytes, three LONGs and two SYSTEMTIMEs (12 + 32), so 40 cuts off the end
    // of the second date while everything before it still looks valid.
    bytes.resize(40);
    writer.Key(L"HKEY_LOCAL_MACHINE\\Time Zones\\Short")
        .String(L"Display", shortTzi.display)
        .String(L"Dlt", shortTzi.daylightName)
        .Binary(L"TZI", bytes);
    WriteTimeZoneKey(writer, kBrasilia);
    WriteTimeZoneKey(writer, kNewfoundland);
    return writer;
}

std::vector<std::wstring> Displays(const TimeZoneList& list) {
    std::vector<std::wstring> texts;
    for (const TimeZoneEntry& zone : list.Zones())
        texts.push_back(zone.GetDisplayText());
    return texts;
}

TEST(TimeZoneListTest, ZonesInOffsetOrderWithoutTheBrokenOnesAndNoKeyLeftOpen) {
    TempDeviceRoot root;
    ZonesWithBrokenOnes().WriteTo(root);
    // Counted after the root is written, so only keys opened by the list can change the number.
    const DWORD openBefore = platform::OpenRegistryKeyCount();

    TimeZoneList list;
    list.Rebuild();
    const std::vector<std::wstring> expected = {kNewfoundland.display, kBrasilia.display,
                                                kGreenwich.display, kEurope.display};
    EXPECT_EQ(Displays(list), expected);
    EXPECT_EQ(platform::OpenRegistryKeyCount(), openBefore);

    // Rebuilding starts again rather than appending.
    list.Rebuild();
    EXPECT_EQ(Displays(list), expected);
    EXPECT_EQ(platform::OpenRegistryKeyCount(), openBefore);

    // Taken after the second Rebuild because a rebuild may invalidate references into the list.
    // The largest offset sorts last, so back() is W. Europe.
    const TimeZoneEntry& europe = list.Zones().back();
    EXPECT_EQ(europe.GetBias(), -60);
    EXPECT_EQ(europe.GetStandardBias(), 0);
    EXPECT_EQ(europe.GetDaylightBias(), -60);
    // SYSTEMTIME is eight WORDs without padding, so comparing the bytes compares all the fields.
    EXPECT_EQ(std::memcmp(&europe.GetStandardDate(), &kLastSundayOfOctober, sizeof(SYSTEMTIME)), 0);
    EXPECT_EQ(std::memcmp(&europe.GetDaylightDate(), &kLastSundayOfMarch, sizeof(SYSTEMTIME)), 0);
    EXPECT_EQ(europe.GetDaylightName(), L"W. Europe Daylight Time");
    EXPECT_EQ(europe.GetStandardName(), L"");
    EXPECT_EQ(europe.GetOffsetText(), L"GMT+01:00");
}

TEST(TimeZoneListTest, WithoutTheKeyTheListIsEmpty) {
    TempDeviceRoot root;
    // The registry file does exist and has another key, so it is the absent Time Zones key that is
    // tried here and not an absent registry.
    RegistryFileWriter().Key(L"HKEY_LOCAL_MACHINE\\Software").WriteTo(root);
    const DWORD openBefore = platform::OpenRegistryKeyCount();
    TimeZoneList list;
    list.Rebuild();
    EXPECT_TRUE(list.Zones().empty());
    TimeZoneEntry entry;
    // The answer is kUnreadable even for index 0, not kNoMoreZones, so a loop that waited for
    // kNoMoreZones alone would not end here.
    EXPECT_EQ(TimeZoneEntry::Read(entry, 0), TimeZoneEntry::kUnreadable);
    EXPECT_EQ(platform::OpenRegistryKeyCount(), openBefore);
}

TEST(TimeZoneListTest, EveryKindOfBrokenSubkeyReadsAsUnreadable) {
    TempDeviceRoot root;
    RegistryFileWriter writer;
    WriteTimeZoneKey(writer, kEurope);
    TimeZoneKey longTzi = Zone(L"Long", L"(GMT+02:00) Athens", -120);
    std::vector<std::uint8_t> bytes = TziBytes(longTzi);
    // Four bytes too many, the counterpart of the short TZI: the size must match exactly, not just
    // be large enough.
    bytes.resize(48);
    auto broken = [&](const wchar_t* name) {
        return writer.Key(std::wstring(L"HKEY_LOCAL_MACHINE\\Time Zones\\") + name);
    };
    broken(L"LongTzi")
        .String(L"Display", L"(GMT+02:00) a")
        .String(L"Dlt", L"d")
        .Binary(L"TZI", bytes);
    broken(L"EmptyTzi")
        .String(L"Display", L"(GMT+02:00) a")
        .String(L"Dlt", L"d")
        .Binary(L"TZI", {});
    broken(L"TziAsText")
        .String(L"Display", L"(GMT+02:00) a")
        .String(L"Dlt", L"d")
        .String(L"TZI", L"x");
    // Back to the valid size, so that the subkeys below are each refused for their own fault and
    // not for the TZI.
    bytes.resize(44);
    broken(L"EmptyDisplay").String(L"Display", L"").String(L"Dlt", L"d").Binary(L"TZI", bytes);
    broken(L"DisplayAsNumber").Dword(L"Display", 1).String(L"Dlt", L"d").Binary(L"TZI", bytes);
    broken(L"NoDlt").String(L"Display", L"(GMT+02:00) a").Binary(L"TZI", bytes);
    broken(L"LongDisplay")
        .String(L"Display", std::wstring(600, L'x'))
        .String(L"Dlt", L"d")
        .Binary(L"TZI", bytes);
    writer.WriteTo(root);
    const DWORD openBefore = platform::OpenRegistryKeyCount();

    TimeZoneEntry entry;
    ASSERT_EQ(TimeZoneEntry::Read(entry, 0), TimeZoneEntry::kRead);
    EXPECT_EQ(entry.GetDisplayText(), kEurope.display);
    for (DWORD index = 1; index <= 7; ++index) {
        // Reading into a copy of a filled entry shows that a failed read leaves its target as it
        // was.
        TimeZoneEntry untouched = entry;
        EXPECT_EQ(TimeZoneEntry::Read(untouched, index), TimeZoneEntry::kUnreadable) << index;
        EXPECT_EQ(untouched.GetDisplayText(), kEurope.display) << index;
    }
    EXPECT_EQ(TimeZoneEntry::Read(entry, 8), TimeZoneEntry::kNoMoreZones);
    EXPECT_EQ(platform::OpenRegistryKeyCount(), openBefore);
}

TEST(TimeZoneEntryTest, GmtOffsetOfTheDisplayText) {
    struct Case {
        const wchar_t* display;
        float offset;
        const wchar_t* offsetText;
    };
    // The sign covers the minutes too: -03:30 is -(3 + 30/60) = -3.5, and -00:30 must give -0.5
    // although its hour is 0. Parentheses without GMT still give the offset text but offset 0;
    // without a closed pair the whole display text is returned.
    const Case cases[] = {
        {L"(GMT) Greenwich Mean Time", 0.0f, L"GMT"},
        {L"(GMT+00:00) Casablanca", 0.0f, L"GMT+00:00"},
        {L"(GMT+01:00) Amsterdam", 1.0f, L"GMT+01:00"},
        {L"(GMT-03:00) Brasilia", -3.0f, L"GMT-03:00"},
        {L"(GMT-03:30) Newfoundland", -3.5f, L"GMT-03:30"},
        {L"(GMT+05:45) Kathmandu", 5.75f, L"GMT+05:45"},
        {L"(GMT-00:30) made up", -0.5f, L"GMT-00:30"},
        {L"(GMT+10) no minutes", 10.0f, L"GMT+10"},
        {L"Amsterdam (no offset)", 0.0f, L"no offset"},
        {L"no parentheses", 0.0f, L"no parentheses"},
        {L"(GMT+01:00", 0.0f, L"(GMT+01:00"},
    };
    for (const Case& c : cases) {
        TimeZoneEntry entry;
        entry.SetDisplayText(c.display);
        EXPECT_FLOAT_EQ(entry.GetGmtOffset(), c.offset) << c.display;
        EXPECT_EQ(entry.GetOffsetText(), c.offsetText) << c.display;
    }
}

TEST(TimeZoneListTest, TheLastEqualZoneIsFound) {
    TempDeviceRoot root;
    RegistryFileWriter writer;
    WriteTimeZoneKey(writer, kEurope);
    TimeZoneKey twin = kEurope;
    // Only the subkey differs, and it takes no part in the comparison, so both zones equal the
    // same section.
    twin.subkey = L"W. Europe again";
    WriteTimeZoneKey(writer, kBrasilia);
    WriteTimeZoneKey(writer, twin);
    writer.WriteTo(root);
    TimeZoneList list;
    list.Rebuild();
    ASSERT_EQ(list.Zones().size(), 3u);

    TimeZoneSection section;
    // A section that has not been filled matches no zone, which is reported as -1.
    EXPECT_EQ(list.FindLast(section), -1);
    // Sorted, the list is Brasilia, W. Europe and its twin. Taking the zone at 1 must therefore
    // find 2, the last equal one.
    section.AssignFromZone(list.Zones()[1]);
    EXPECT_EQ(list.FindLast(section), 2);
    section.AssignFromZone(list.Zones()[0]);
    EXPECT_EQ(list.FindLast(section), 0);
}

TEST(TimeZoneListTest, TheDemoCardOffersItsZones) {
    TempDeviceRoot root;
    std::ifstream in(test_support::SourceTreePath("tools/democard/Registry.reg"));
    ASSERT_TRUE(in);
    root.WriteHostFile(L"\\Registry.reg", std::string(std::istreambuf_iterator<char>(in),
                                                      std::istreambuf_iterator<char>()));
    TimeZoneList list;
    list.Rebuild();
    std::vector<std::wstring> offsets;
    for (const TimeZoneEntry& zone : list.Zones())
        offsets.push_back(zone.GetOffsetText());
    // The registry of the demo card is read from the source tree, so adding or removing a zone
    // there means changing this list as well.
    const std::vector<std::wstring> expected = {L"GMT-05:00", L"GMT-03:30", L"GMT-03:00", L"GMT",
                                                L"GMT+01:00", L"GMT+02:00", L"GMT+05:30"};
    EXPECT_EQ(offsets, expected);
}

} // namespace
