/*
 * Follows a time zone between the [TimeZone] section of a preferences file, the section object and
 * the device's own setting. The fixture starts with the device on Eastern time while stored and
 * chosen zones are Central European, so a device bias of 300 afterwards means nothing was applied
 * and -60 means the section was. Edits go the way a dialog would take them: Assign to a copy,
 * change the copy, hand it to ApplyChanged on the document, then Flush to write the file. The text
 * form of the dates is checked separately, without a device.
 */
#include "ui/shell/TimeZoneSection.h"

#include "tests/support/platform/TempDeviceRoot.h"
#include "ui/shell/TimeZoneEntry.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

const std::wstring kPrefs = L"\\Config\\prefs.ini";

// The keys are written without blanks around the equals sign, while the section writes them with
// blanks, so a rewritten file can be told from an untouched one. A date lists year, month,
// weekday, day, hour, minute, second and millisecond: 0|3|0|5|2|0|0|0 is the last Sunday of March
// at 2 o'clock.
constexpr char kCentralEurope[] = "[TimeZone]\r\n"
                                  "bias=-60\r\n"
                                  "daylightbias=-60\r\n"
                                  "standardbias=0\r\n"
                                  "daylightname=W. Europe Daylight Time\r\n"
                                  "standardname=\r\n"
                                  "display=(GMT+01:00) Amsterdam, Berlin, Rome\r\n"
                                  "daylightdate=0|3|0|5|2|0|0|0\r\n"
                                  "standarddate=0|10|0|5|3|0|0|0\r\n"
                                  "usedaylight=1\r\n";

// A zone the device had before the program started.
TIME_ZONE_INFORMATION Eastern() {
    // Zeroing first leaves the standard bias 0 and the daylight name empty, so no stray values
    // reach the device.
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = 300;
    zone.DaylightBias = -60;
    // The first Sunday of November at 2 o'clock; the daylight date below is the second Sunday of
    // March.
    zone.StandardDate = SYSTEMTIME{0, 11, 0, 1, 2, 0, 0, 0};
    zone.DaylightDate = SYSTEMTIME{0, 3, 0, 2, 2, 0, 0, 0};
    std::wcscpy(zone.StandardName, L"Eastern Standard Time");
    return zone;
}

// Asks the device anew at each call, so a result kept in a variable does not follow later changes.
TIME_ZONE_INFORMATION DeviceZone() {
    TIME_ZONE_INFORMATION zone{};
    GetTimeZoneInformation(&zone);
    return zone;
}

class TimeZoneSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const TIME_ZONE_INFORMATION eastern = Eastern();
        // The root member is constructed before SetUp runs, so the zone is set with the temporary
        // device root already in place. A failure here skips the test body, whose checks would
        // mean nothing without the known starting zone.
        ASSERT_TRUE(SetTimeZoneInformation(&eastern));
    }

    TempDeviceRoot root;
};

// A first start has no [TimeZone]; a reload finds the one already applied.
TEST_F(TimeZoneSectionTest, LoadingWithoutAStoredZoneKeepsTheDeviceZone) {
    // Only the folder is made: Load finds no file, yet Save has a place to write one.
    root.MakeHostFolder(L"\\Config");
    TimeZoneSection zone;
    zone.SetFile(kPrefs);
    zone.Load();
    EXPECT_EQ(DeviceZone().Bias, 300) << "the device was reset to UTC";
    EXPECT_EQ(std::wstring(DeviceZone().StandardName), L"Eastern Standard Time");
    // Saving must not apply the section either, since it holds no zone that was ever loaded or
    // chosen.
    zone.Save();
    EXPECT_EQ(DeviceZone().Bias, 300);
}

TEST_F(TimeZoneSectionTest, LoadingAStoredZoneAppliesIt) {
    root.WriteHostFile(kPrefs, std::string(kCentralEurope));
    TimeZoneSection zone;
    zone.SetFile(kPrefs);
    zone.Load();
    const TIME_ZONE_INFORMATION device = DeviceZone();
    EXPECT_EQ(device.Bias, -60);
    EXPECT_EQ(device.DaylightBias, -60);
    EXPECT_EQ(device.DaylightDate.wMonth, 3);
    EXPECT_EQ(device.StandardDate.wMonth, 10);
    EXPECT_EQ(std::wstring(device.DaylightName), L"W. Europe Daylight Time");
}

TEST_F(TimeZoneSectionTest, OnlyAChangedZoneIsApplied) {
    root.WriteHostFile(kPrefs, std::string(kCentralEurope));
    TimeZoneSection document;
    document.SetFile(kPrefs);
    document.Load();
    // Something else sets the device zone meanwhile: an unchanged apply leaves it.
    const TIME_ZONE_INFORMATION eastern = Eastern();
    // Device and document now differ, so applying the unchanged section would show as a bias of
    // -60 instead of 300.
    SetTimeZoneInformation(&eastern);
    TimeZoneSection copy;
    copy.Assign(document);
    EXPECT_TRUE(copy.IsEqual(document));
    EXPECT_FALSE(document.ApplyChanged(copy));
    EXPECT_EQ(DeviceZone().Bias, 300);

    // Daylight saving switched off: applied with both biases 0, the dates as they were.
    copy.useDaylight = false;
    ASSERT_TRUE(document.ApplyChanged(copy));
    const TIME_ZONE_INFORMATION device = DeviceZone();
    EXPECT_EQ(device.Bias, -60);
    EXPECT_EQ(device.DaylightBias, 0);
    EXPECT_EQ(device.StandardBias, 0);
    EXPECT_EQ(device.DaylightDate.wMonth, 3);
    document.Flush();
    // The file had usedaylight=1; the new value and the blanks show that Flush wrote the section
    // out again.
    EXPECT_NE(root.ReadHostFile(kPrefs).find("usedaylight = 0\r\n"), std::string::npos);
}

// The zone of kCentralEurope as the registry lists it.
TimeZoneEntry CentralEuropeZone() {
    // The standard bias and standard name stay at their defaults, which equal the 0 and the empty
    // name in the text. All fields must agree with kCentralEurope, or the test that applies the
    // zone already set would see a change.
    TimeZoneEntry zone;
    zone.SetBias(-60);
    zone.SetDaylightBias(-60);
    zone.SetDaylightName(L"W. Europe Daylight Time");
    zone.SetDisplayText(L"(GMT+01:00) Amsterdam, Berlin, Rome");
    zone.SetDaylightDate(SYSTEMTIME{0, 3, 0, 5, 2, 0, 0, 0});
    zone.SetStandardDate(SYSTEMTIME{0, 10, 0, 5, 3, 0, 0, 0});
    return zone;
}

TEST_F(TimeZoneSectionTest, AZoneIsTakenAndComparedFieldByField) {
    const TimeZoneEntry zone = CentralEuropeZone();
    TimeZoneSection section;
    // Set before the zone is taken, so that the check below can tell whether AssignFromZone leaves
    // it alone.
    section.useDaylight = true;
    EXPECT_FALSE(section.EqualsZone(zone));
    section.AssignFromZone(zone);
    EXPECT_TRUE(section.EqualsZone(zone));
    EXPECT_EQ(section.bias, -60);
    EXPECT_EQ(section.daylightBias, -60);
    EXPECT_EQ(section.displayName, zone.GetDisplayText());
    EXPECT_EQ(section.daylightDate.wMonth, 3);
    EXPECT_EQ(section.standardDate.wMonth, 10);
    EXPECT_TRUE(section.useDaylight) << "daylight saving is the driver's, not the zone's";

    struct Case {
        const char* field;
        void (*change)(TimeZoneEntry&);
    };
    // Each change touches one field, some by the smallest step: one millisecond in the daylight
    // date, or only the case of the daylight name, so names are compared with regard to case.
    const Case cases[] = {
        {"bias", [](TimeZoneEntry& z) { z.SetBias(-120); }},
        {"standard bias", [](TimeZoneEntry& z) { z.SetStandardBias(1); }},
        {"daylight bias", [](TimeZoneEntry& z) { z.SetDaylightBias(-30); }},
        {"standard date",
         [](TimeZoneEntry& z) {
             z.SetStandardDate(SYSTEMTIME{0, 10, 0, 4, 3, 0, 0, 0});
         }},
        {"daylight date",
         [](TimeZoneEntry& z) {
             z.SetDaylightDate(SYSTEMTIME{0, 3, 0, 5, 2, 0, 0, 1});
         }},
        {"standard name", [](TimeZoneEntry& z) { z.SetStandardName(L"W. Europe"); }},
        {"daylight name", [](TimeZoneEntry& z) { z.SetDaylightName(L"w. europe daylight time"); }},
        {"display text", [](TimeZoneEntry& z) { z.SetDisplayText(L"(GMT+01:00) Paris"); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps an earlier change from hiding a field that is not
        // compared.
        TimeZoneEntry other = zone;
        c.change(other);
        EXPECT_FALSE(section.EqualsZone(other)) << c.field;
    }
}

TEST_F(TimeZoneSectionTest, ApplyingTheZoneAlreadySetTouchesNothing) {
    root.WriteHostFile(kPrefs, std::string(kCentralEurope));
    TimeZoneSection document;
    document.SetFile(kPrefs);
    document.Load();
    const TIME_ZONE_INFORMATION eastern = Eastern();
    SetTimeZoneInformation(&eastern);

    TimeZoneSection copy;
    copy.Assign(document);
    // The same zone arrives from a list entry instead of the file. The daylight switch keeps the
    // value copied by Assign, so nothing differs and ApplyChanged answers false.
    copy.AssignFromZone(CentralEuropeZone());
    EXPECT_FALSE(document.ApplyChanged(copy));
    document.Flush();
    // Compared byte for byte: even writing equal values again would add blanks around the equals
    // signs.
    EXPECT_EQ(root.ReadHostFile(kPrefs), kCentralEurope);
    EXPECT_EQ(DeviceZone().Bias, 300);
}

TEST_F(TimeZoneSectionTest, AChosenZoneWithoutDaylightSavingHasBothBiasesZero) {
    root.MakeHostFolder(L"\\Config");
    TimeZoneSection document;
    document.SetFile(kPrefs);
    document.Load();
    TimeZoneSection copy;
    copy.Assign(document);
    TimeZoneEntry zone = CentralEuropeZone();
    // Without a standard bias other than 0, the check for 0 on the device would pass even if the
    // bias were handed through.
    zone.SetStandardBias(5);
    copy.AssignFromZone(zone);
    copy.useDaylight = false;
    ASSERT_TRUE(document.ApplyChanged(copy));
    const TIME_ZONE_INFORMATION device = DeviceZone();
    EXPECT_EQ(device.Bias, -60);
    EXPECT_EQ(device.StandardBias, 0);
    EXPECT_EQ(device.DaylightBias, 0);
    EXPECT_EQ(device.DaylightDate.wMonth, 3);
    EXPECT_EQ(device.StandardDate.wMonth, 10);
    EXPECT_EQ(std::wstring(device.DaylightName), L"W. Europe Daylight Time");
    EXPECT_EQ(document.standardBias, 5) << "the section keeps the zone's biases";
}

TEST(TimeZoneDateTest, ADateNeedsEightFieldsInRange) {
    struct Case {
        const wchar_t* text;
        bool ok;
        const wchar_t* date;
    };
    // Fewer than eight fields or a value out of range fails and clears the whole date, including
    // the fields already read: 0|10|0|5| gives eight zeros, not a half-filled date. Hours end at
    // 23 and weekdays at 6.
    const Case cases[] = {
        {L"0|3|0|5|2|0|0|0", true, L"0|3|0|5|2|0|0|0"},
        {L"2026|10|0|25|3|30|59|999", true, L"2026|10|0|25|3|30|59|999"},
        {L"0|10|0|5|3|0|0|0|9", true, L"0|10|0|5|3|0|0|0"}, // what follows the eighth is left
        {L"7", false, L"0|0|0|0|0|0|0|0"},
        {L"0|10|0|5|", false, L"0|0|0|0|0|0|0|0"},
        {L"0|10|0|5|3|0|0|", false, L"0|0|0|0|0|0|0|0"},
        {L"", false, L"0|0|0|0|0|0|0|0"},
        {L"0|13|0|5|3|0|0|0", false, L"0|0|0|0|0|0|0|0"}, // month 13
        {L"0|10|7|5|3|0|0|0", false, L"0|0|0|0|0|0|0|0"}, // day of the week 7
        {L"0|10|0|5|24|0|0|0", false, L"0|0|0|0|0|0|0|0"},
        {L"0|10|0|5|-1|0|0|0", false, L"0|0|0|0|0|0|0|0"},
    };
    for (const Case& c : cases) {
        // Filled with ones so that the zeros expected after a failure must have been written by
        // DateFromText.
        SYSTEMTIME date{1, 1, 1, 1, 1, 1, 1, 1};
        EXPECT_EQ(TimeZoneSection::DateFromText(c.text, date), c.ok) << c.text;
        EXPECT_EQ(TimeZoneSection::DateToText(date), c.date) << c.text;
    }
}

} // namespace
