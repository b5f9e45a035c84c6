#include "traffic/TMCDatabase.h"

#include "traffic/TrafficErrors.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/traffic/TrafficFixture.h"

#include <gtest/gtest.h>

namespace {

void ExpectError(TrafficError::Code code, std::uint32_t number = 0) {
    IErrorInfo* info = GetThreadErrorInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetModuleId(), ModuleIds::TrafficMessages);
    EXPECT_EQ(info->GetErrorCode(), static_cast<std::uint32_t>(code));
    if (number != 0) {
        EXPECT_EQ(info->GetNumber(), number);
    }
}

TEST(TMCDatabaseTest, ReadsTheTablesOfTheFolder) {
    TempDeviceRoot root;
    const TrafficFixture fixture;
    fixture.Write(root);
    TMCDatabase database;
    ASSERT_TRUE(database.Open(TrafficFixture::kTmcFolder, L"en"));

    const TMCLocation* centre = database.FindLocation(5002);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->name, L"Kingsbridge Centre");
    EXPECT_EQ(centre->roadText, L"B7");
    EXPECT_EQ(centre->negative, 5001);
    EXPECT_EQ(centre->positive, 5003);
    ASSERT_EQ(centre->elements.size(), 1u);
    EXPECT_EQ(centre->elements[0], 1u << 30 | fixture.IdOf("Bridge Street"));
    EXPECT_EQ(database.FindLocation(4999), nullptr);

    const TMCEvent* closed = database.FindEvent(401);
    ASSERT_NE(closed, nullptr);
    EXPECT_TRUE(closed->bothDirections);
    EXPECT_EQ(closed->updateClass, 5);
    EXPECT_EQ(closed->signs, (std::set<std::wstring>{L"closed.bmp", L"detour.bmp"}));
    EXPECT_TRUE(database.FindEvent(402)->cancels);

    EXPECT_EQ(database.EventText(102), L"slow traffic[ for %Q km]");
    EXPECT_EQ(database.EventText(999), L"traffic problem 999");
    ASSERT_TRUE(database.SetLanguage(L"de"));
    EXPECT_EQ(database.EventText(401), L"Straße gesperrt");
    EXPECT_EQ(database.Phrase(L"diversion"), L"Umleitung folgen");
    EXPECT_FALSE(database.SetLanguage(L"fr")); // no such file: the German texts stay
    ExpectError(TrafficError::kNoEventTexts);
    EXPECT_EQ(database.Language(), L"de");
    EXPECT_EQ(database.EventText(701), L"Baustelle");
}

TEST(TMCDatabaseTest, MissingFilesAndBadLanguagesFail) {
    TempDeviceRoot root;
    const TrafficFixture fixture;
    TMCDatabase database;
    EXPECT_FALSE(database.Open(TrafficFixture::kTmcFolder, L"en"));
    ExpectError(TrafficError::kNoStaticTables);

    fixture.Write(root);
    for (const wchar_t* language : {L"", L"..\\en", L"en/x", L"averylonglanguage"}) {
        EXPECT_FALSE(database.Open(TrafficFixture::kTmcFolder, language)) << language;
        ExpectError(TrafficError::kBadLanguage);
        EXPECT_FALSE(database.IsOpen());
    }
    root.WriteHostFile(std::wstring(TrafficFixture::kTmcFolder) + L"\\tmcstatic.SFS",
                       std::string("not a container"));
    EXPECT_FALSE(database.Open(TrafficFixture::kTmcFolder, L"en"));
    ExpectError(TrafficError::kNoStaticTables);
}

TEST(TMCDatabaseTest, MalformedLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* what;
        std::string location; // an extra location line, or empty
        std::string event;    // an extra event line, or empty
    };
    const Case cases[] = {
        {"sign with a folder", "", "900\t1\t1\t0\t../../evil.bmp"},
        {"sign with a backslash", "", "900\t1\t1\t0\tsigns\\evil.bmp"},
        {"sign with a drive", "", "900\t1\t1\t0\tC:evil.bmp"},
        {"empty sign name", "", "900\t1\t1\t0\ta.bmp,,b.bmp"},
        {"event code too large", "", "2048\t1\t1\t0\t-"},
        {"directions 3", "", "900\t1\t3\t0\t-"},
        {"missing field", "", "900\t1\t1\t0"},
        {"event twice", "", "101\t1\t1\t0\t-"},
        {"element without direction", "7001\tX\tB7\t17\t0\t0\t0\t123", ""},
        {"element direction 4", "7001\tX\tB7\t17\t0\t0\t0\t123:4", ""},
        {"element id above 28 bits", "7001\tX\tB7\t17\t0\t0\t0\t268435456:1", ""},
        {"plate kind 3", "7001\tX\tB7\t17\t3\t0\t0\t-", ""},
        {"negative neighbour", "7001\tX\tB7\t17\t0\t-1\t0\t-", ""},
        {"location code 0", "0\tX\tB7\t17\t0\t0\t0\t-", ""},
        {"too many fields", "7001\tX\tB7\t17\t0\t0\t0\t-\textra", ""},
    };
    for (const Case& c : cases) {
        TempDeviceRoot root;
        TrafficFixture fixture;
        if (!c.location.empty()) {
            fixture.tables.AddRawLocationLine(c.location);
        }
        if (!c.event.empty()) {
            fixture.tables.AddRawEventLine(c.event);
        }
        fixture.Write(root);
        TMCDatabase database;
        EXPECT_FALSE(database.Open(TrafficFixture::kTmcFolder, L"en")) << c.what;
        // Line 1 is the header comment, 2 to 7 the fixture's six records of either table.
        ExpectError(TrafficError::kBadTableLine, 8);
        EXPECT_EQ(database.FindLocation(5001), nullptr) << c.what;
    }
}

TEST(TMCDatabaseTest, BareFileNames) {
    struct Case {
        const wchar_t* name;
        bool bare;
    };
    const Case cases[] = {
        {L"jam.bmp", true}, {L"Jam Sign 2.BMP", true}, {L"", false},    {L"..", false},
        {L".", false},      {L"a..b", false},          {L"a/b", false}, {L"a\\b", false},
        {L"c:x", false},    {L"a\nb", false},          {L"a*b", false}, {L"a\x7F", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TMCTables::IsBareFileName(c.name), c.bare) << c.name;
    }
    EXPECT_FALSE(TMCTables::IsBareFileName(std::wstring(65, L'a')));
}

} // namespace
