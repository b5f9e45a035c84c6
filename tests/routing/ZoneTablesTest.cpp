#include "routing/ZoneTables.h"

#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/routing/ZoneTableWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::wstring kFolder = L"\\Maps\\Town";
const std::wstring kMapPath = L"\\Maps\\Town\\town.map";

// Collects the debug texts written while it lives.
class DebugTexts {
public:
    DebugTexts() {
        platform::SetDebugOutputSink([this](const wchar_t* text) { texts_ += text; });
    }
    ~DebugTexts() { platform::SetDebugOutputSink({}); }
    bool Has(const std::wstring& text) const { return texts_.find(text) != std::wstring::npos; }

private:
    std::wstring texts_;
};

GeoRectF Rect(float x0, float y0, float x1, float y1) {
    return GeoRectF{x0, y0, x1, y1};
}

// Four zones in a row along x, one degree wide each; zone k owns pages 10k .. 10k + 3.
ZoneTableWriter FourZones() {
    ZoneTableWriter writer;
    for (int k = 0; k < 4; ++k) {
        const auto first = static_cast<std::uint16_t>(10 * k);
        writer.AddZone(
            Rect(10.0f + k, 50.0f, 11.0f + k, 51.0f),
            {first, std::uint16_t(first + 1), std::uint16_t(first + 2), std::uint16_t(first + 3)});
    }
    return writer;
}

std::vector<std::uint32_t> AllowedPages(const ZoneTables& tables, std::uint32_t upTo) {
    std::vector<std::uint32_t> pages;
    for (std::uint32_t p = 0; p < upTo; ++p) {
        if (tables.IsPageAllowed(p)) {
            pages.push_back(p);
        }
    }
    return pages;
}

} // namespace

TEST(ZoneTablesTest, SwitchLineAllowsItsZonesInBothDirections) {
    TempDeviceRoot root;
    ZoneTableWriter writer = FourZones();
    writer.AddSwitch(0, 2, "1,3");
    writer.Write(root, kFolder);

    ZoneTables tables;
    DebugTexts texts;
    ASSERT_TRUE(tables.LoadZones(kMapPath.c_str()));
    EXPECT_TRUE(texts.Has(L"From 0 to 2 uses rect 1 \n"));
    EXPECT_TRUE(texts.Has(L"From 0 to 2 uses rect 3 \n"));
    EXPECT_TRUE(texts.Has(L"Inner Rect 2 is 12.000000, 50.000000, 13.000000, 51.000000 \n"));

    const std::vector<std::uint32_t> corridor = {10, 11, 12, 13, 30, 31, 32, 33};
    // Zone 0 to zone 2, and back.
    tables.SelectCorridor(10.5f, 50.5f, 12.5f, 50.5f);
    EXPECT_TRUE(tables.IsEnabled());
    EXPECT_EQ(AllowedPages(tables, 64), corridor);
    tables.SelectCorridor(12.5f, 50.5f, 10.5f, 50.5f);
    EXPECT_EQ(AllowedPages(tables, 64), corridor);
    // Zone 0 to zone 1 has no switch line: nothing is restricted.
    tables.SelectCorridor(10.5f, 50.5f, 11.5f, 50.5f);
    EXPECT_FALSE(tables.IsEnabled());
    EXPECT_TRUE(tables.IsPageAllowed(0));
    EXPECT_TRUE(tables.IsPageAllowed(60000));
}

TEST(ZoneTablesTest, ItemsOutsideTheZonesAreReportedAndNotStored) {
    struct Case {
        const char* list;
        std::vector<std::wstring> reported;
        bool enabled;
    };
    const Case cases[] = {
        {"4", {L"to large item 4 on switchline 0 2 \n"}, false},
        {"4,1", {L"to large item 4 on switchline 0 2 \n", L"From 0 to 2 uses rect 1 \n"}, true},
        {"-1", {L"to large item -1 on switchline 0 2 \n"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        TempDeviceRoot root;
        ZoneTableWriter writer = FourZones();
        writer.AddSwitch(0, 2, c.list);
        writer.AddSwitch(7, 0, "1"); // zone 7 does not exist: the line stores nothing
        writer.Write(root, kFolder);
        ZoneTables tables;
        DebugTexts texts;
        ASSERT_TRUE(tables.LoadZones(kMapPath.c_str()));
        for (const std::wstring& text : c.reported) {
            EXPECT_TRUE(texts.Has(text)) << std::string(text.begin(), text.end());
        }
        EXPECT_FALSE(texts.Has(L"From 7 to 0"));
        tables.SelectCorridor(10.5f, 50.5f, 12.5f, 50.5f);
        EXPECT_EQ(tables.IsEnabled(), c.enabled);
        EXPECT_EQ(tables.IsPageAllowed(0), !c.enabled);
    }
}

TEST(ZoneTablesTest, PointsOnTheHighEdgesLieOutsideTheZone) {
    TempDeviceRoot root;
    ZoneTableWriter writer;
    writer.AddZone(Rect(10, 50, 11, 51), {0});
    writer.AddZone(Rect(20, 60, 21, 61), {1});
    writer.AddSwitch(0, 1, "0,1");
    writer.Write(root, kFolder);
    ZoneTables tables;
    ASSERT_TRUE(tables.LoadZones(kMapPath.c_str()));

    struct Case {
        float x, y;
        int zones;
    };
    const Case cases[] = {
        {10.0f, 50.0f, 1}, // low edges belong to the zone
        {11.0f, 50.5f, 0}, // x = x1
        {10.5f, 51.0f, 0}, // y = y1
        {9.99f, 50.5f, 0}, {10.99f, 50.99f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        tables.SelectCorridor(c.x, c.y, 20.5f, 60.5f);
        EXPECT_EQ(tables.StartZoneCount(), c.zones);
        EXPECT_EQ(tables.TargetZoneCount(), 1);
        EXPECT_EQ(tables.IsEnabled(), c.zones == 1);
    }
}

TEST(ZoneTablesTest, SmallestPairValueChoosesTheZonesAndTiesKeepTheFirst) {
    TempDeviceRoot root;
    ZoneTableWriter writer;
    // Zone 0 holds the start; zones 1, 2 and 3 overlap at the target.
    writer.AddZone(Rect(10, 50, 11, 51), {0});
    writer.AddZone(Rect(20, 60, 22, 62), {1});
    writer.AddZone(Rect(20, 60, 23, 63), {2});
    writer.AddZone(Rect(20, 60, 24, 64), {3});
    writer.SetPairValue(0, 1, 9);
    writer.SetPairValue(0, 2, 7);
    writer.SetPairValue(0, 3, 7);
    writer.AddSwitch(0, 1, "1");
    writer.AddSwitch(0, 2, "2");
    writer.AddSwitch(0, 3, "3");
    writer.Write(root, kFolder);
    ZoneTables tables;
    ASSERT_TRUE(tables.LoadZones(kMapPath.c_str()));

    tables.SelectCorridor(10.5f, 50.5f, 20.5f, 60.5f);
    ASSERT_EQ(tables.TargetZoneCount(), 3);
    EXPECT_EQ(tables.TargetZone(0), 1);
    EXPECT_EQ(tables.ChosenStart(), 0);
    EXPECT_EQ(tables.ChosenTarget(), 2);
    EXPECT_EQ(AllowedPages(tables, 16), std::vector<std::uint32_t>{2});
}

TEST(ZoneTablesTest, EndZonesAreCappedAtFive) {
    TempDeviceRoot root;
    ZoneTableWriter writer;
    for (int k = 0; k < 7; ++k) {
        writer.AddZone(Rect(10, 50, 11.0f + k, 51), {std::uint16_t(k)});
    }
    writer.AddSwitch(6, 6, "6");
    writer.Write(root, kFolder);
    ZoneTables tables;
    ASSERT_TRUE(tables.LoadZones(kMapPath.c_str()));
    tables.SelectCorridor(10.5f, 50.5f, 16.5f, 50.5f);
    EXPECT_EQ(tables.StartZoneCount(), 5);
    ASSERT_EQ(tables.TargetZoneCount(), 1);
    EXPECT_EQ(tables.TargetZone(0), 6);
    EXPECT_EQ(tables.StartZone(4), 4);
    // Zone 6 is not among the start zones held, so its switch line does not apply.
    EXPECT_FALSE(tables.IsEnabled());
}

TEST(ZoneTablesTest, RowBitsRunFromTheHighBitAndPagesBeyondTheRowAreRefused) {
    TempDeviceRoot root;
    ZoneTableWriter writer;
    writer.rowBytes = 2;
    writer.AddZone(Rect(10, 50, 11, 51), {9});
    writer.AddZone(Rect(20, 60, 21, 61), {0, 15});
    writer.AddSwitch(0, 1, "0");
    writer.Write(root, kFolder);
    const std::vector<std::uint8_t> bytes = writer.ZoneRowsBytes();
    ASSERT_EQ(bytes.size(), 8u + 16u + 4u);
    EXPECT_EQ(bytes[24], 0x00);
    EXPECT_EQ(bytes[25], 0x40); // page 9: bit 6 of byte 1

    ZoneTables tables;
    ASSERT_TRUE(tables.LoadZones(kMapPath.c_str()));
    tables.SelectCorridor(10.5f, 50.5f, 20.5f, 60.5f);
    ASSERT_TRUE(tables.IsEnabled());
    EXPECT_EQ(AllowedPages(tables, 70000), std::vector<std::uint32_t>{9});
    EXPECT_FALSE(tables.IsPageAllowed(16));
}

TEST(ZoneTablesTest, BadFilesLeaveEveryPageAllowed) {
    struct Case {
        const char* name;
        void (*damage)(ZoneTableWriter&, std::string& zdf, std::vector<std::uint8_t>& ars);
        const wchar_t* reported;
    };
    const Case cases[] = {
        {"header without colon",
         [](ZoneTableWriter& w, std::string& zdf, std::vector<std::uint8_t>&) {
             w.switchHeader = "S";
             zdf = w.ZoneDefinitionText();
         },
         L"Switch Matrix Header not found\n"},
        {"zone counts differ",
         [](ZoneTableWriter& w, std::string&, std::vector<std::uint8_t>& ars) {
             w.rowsZoneCount = 3;
             ars = w.ZoneRowsBytes();
         },
         nullptr},
        {"rows cut short",
         [](ZoneTableWriter&, std::string&, std::vector<std::uint8_t>& ars) {
             ars.resize(ars.size() - 1);
         },
         nullptr},
        {"pair values cut short",
         [](ZoneTableWriter&, std::string&, std::vector<std::uint8_t>& ars) { ars.resize(20); },
         nullptr},
        {"row size beyond any page",
         [](ZoneTableWriter& w, std::string&, std::vector<std::uint8_t>& ars) {
             w.rowBytes = 0x7FFFFFFF;
             ars.assign(8, 0);
             ars[0] = 0xFF, ars[1] = 0xFF, ars[2] = 0xFF, ars[3] = 0x7F, ars[4] = 4;
         },
         nullptr},
        {"zone count beyond the limit",
         [](ZoneTableWriter&, std::string& zdf, std::vector<std::uint8_t>&) {
             zdf = "100000\n" + zdf.substr(2);
         },
         nullptr},
        {"negative zone count",
         [](ZoneTableWriter&, std::string& zdf, std::vector<std::uint8_t>&) {
             zdf = "-4\n" + zdf.substr(2);
         },
         nullptr},
        {"zones cut short",
         [](ZoneTableWriter&, std::string& zdf, std::vector<std::uint8_t>&) {
             zdf.resize(zdf.size() / 3);
         },
         nullptr},
        {"not a number",
         [](ZoneTableWriter&, std::string& zdf, std::vector<std::uint8_t>&) { zdf = "four\n"; },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDeviceRoot root;
        ZoneTableWriter writer = FourZones();
        writer.AddSwitch(0, 2, "1");
        std::string zdf = writer.ZoneDefinitionText();
        std::vector<std::uint8_t> ars = writer.ZoneRowsBytes();
        c.damage(writer, zdf, ars);
        root.WriteHostFile(kFolder + L"\\zonedef.zdf", zdf);
        root.WriteHostFile(kFolder + L"\\2.ars", ars);

        ZoneTables tables;
        DebugTexts texts;
        EXPECT_FALSE(tables.LoadZones(kMapPath.c_str()));
        EXPECT_FALSE(tables.IsLoaded());
        if (c.reported) {
            EXPECT_TRUE(texts.Has(c.reported));
        }
        tables.SelectCorridor(10.5f, 50.5f, 12.5f, 50.5f);
        EXPECT_FALSE(tables.IsEnabled());
        EXPECT_TRUE(tables.IsPageAllowed(0));
        EXPECT_TRUE(tables.IsPageAllowed(11));
    }
}

TEST(ZoneTablesTest, MissingFilesAreReportedAndLeaveTheTablesUnloaded) {
    TempDeviceRoot root;
    ZoneTableWriter writer = FourZones();
    {
        ZoneTables tables;
        DebugTexts texts;
        EXPECT_FALSE(tables.LoadZones(kMapPath.c_str()));
        EXPECT_TRUE(texts.Has(L"File open failed\n"));
    }
    // Only the definition: "2.ars" is missing.
    root.WriteHostFile(kFolder + L"\\zonedef.zdf", writer.ZoneDefinitionText());
    ZoneTables tables;
    EXPECT_FALSE(tables.LoadZones(kMapPath.c_str()));
    EXPECT_FALSE(tables.IsLoaded());
    // Then both, in the folder of a path with forward slashes.
    root.WriteHostFile(kFolder + L"\\2.ars", writer.ZoneRowsBytes());
    EXPECT_TRUE(tables.LoadZones(L"\\Maps/Town/town.map"));
    EXPECT_TRUE(tables.IsLoaded());
}

TEST(ZoneTablesTest, LongSwitchListsAreReadWhole) {
    // A list far longer than any fixed buffer: every item is still read.
    std::string list;
    for (int i = 0; i < 3000; ++i) {
        list += (i ? "," : "") + std::to_string(i % 2 == 0 ? 3 : 1);
    }
    TempDeviceRoot root;
    ZoneTableWriter writer = FourZones();
    writer.AddSwitch(0, 2, list);
    writer.Write(root, kFolder);
    ZoneTables tables;
    ASSERT_TRUE(tables.LoadZones(kMapPath.c_str()));
    tables.SelectCorridor(10.5f, 50.5f, 12.5f, 50.5f);
    EXPECT_EQ(AllowedPages(tables, 64),
              (std::vector<std::uint32_t>{10, 11, 12, 13, 30, 31, 32, 33}));
}
