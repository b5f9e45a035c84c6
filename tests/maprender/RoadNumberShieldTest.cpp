#include "maprender/RoadNumberShield.h"

#include "mapdata/database/NameFile.h"
#include "maprender/MapProjection.h"
#include "tests/support/maprender/FlatTestProjection.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

TEST(ShieldStyleTableTest, HoldsTwoEntriesForEachCountry) {
    EXPECT_EQ(ShieldStyleTable::Instance().Size(), 46u);
}

TEST(ShieldStyleTableTest, LooksUpPrefixAndColoursByCountryAndClass) {
    struct Case {
        std::uint32_t country;
        std::uint32_t roadClass;
        const wchar_t* prefix;
        ShieldColours colours;
    };
    const Case cases[] = {
        {17, 1010, L"A", {0xFF0000, 0xFFFFFF}},
        {17, 1020, L"B", {0x00C8FF, 0x000000}},
        {17, 1030, L"B", {0x00C8FF, 0x000000}},
        {24, 1020, L"SS", {0xFF0000, 0xFFFFFF}},
        {39, 1020, L"Ss", {0xFF0000, 0xFFFFFF}},
        {45, 1020, L"", {0xFF0000, 0xFFFFFF}},
        {48, 1020, L"A", {0x008000, 0x00C8FF}},
        {10, 1010, L"HWY", {0xFFFFFF, 0x000000}},
        {10, 1020, L"AUT", {0xFFFFFF, 0x000000}},
        {49, 1010, L"I", {0xFF0000, 0xFFFFFF}},
        {49, 1020, L"US", {0xFFFFFF, 0x000000}},
        {20, 1010, L"", {0, 0}},
        // A country without entries is styled as country 17; only the low 16 bits count.
        {99, 1010, L"A", {0xFF0000, 0xFFFFFF}},
        {99, 1020, L"B", {0x00C8FF, 0x000000}},
        {0x10000 + 49, 1020, L"US", {0xFFFFFF, 0x000000}},
        // Other classes have no entry.
        {17, 1000, L"", {0, 0}},
        {49, 1040, L"", {0, 0}},
    };
    const ShieldStyleTable& table = ShieldStyleTable::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.country << " / " << c.roadClass);
        EXPECT_EQ(table.GetPrefix(c.country, c.roadClass), c.prefix);
        EXPECT_EQ(table.GetColours(c.country, c.roadClass), c.colours);
    }
}

TEST(RoadNumberShieldTest, CutsTheNumberOutOfTheNumberText) {
    struct Case {
        const wchar_t* text;
        std::uint16_t country;
        std::uint32_t roadClass;
        const wchar_t* number; // null: no shield
        std::uint32_t foundClass;
    };
    const Case cases[] = {
        {L"A7/E45", 17, 1010, L"A7", 1010},
        // Occurrences are collected from the end.
        {L"B27/A8/A81", 17, 1010, L"A81/A8", 1010},
        {L"A7/B27", 17, 1020, L"B27", 1020},
        // A prefix followed by letters only ends the search.
        {L"A7/Alpha", 17, 1010, nullptr, 0},
        {L"A7/AX12", 17, 1010, L"AX12/A7", 1010},
        {L"B27", 17, 1010, nullptr, 0},
        // Unknown countries behave like country 17.
        {L"A7/E45", 77, 1010, L"A7", 1010},
        // Without a prefix only the European number is cut away.
        {L"E45", 12, 1010, nullptr, 0},
        {L"E45/12", 12, 1010, L"12", 1010},
        {L"12/E45", 12, 1010, L"12", 1010},
        {L"E45", 45, 1020, nullptr, 0},
        {L"EAST", 45, 1020, L"EAST", 1020},
        // Other classes get an empty prefix.
        {L"A7/E45", 17, 1000, L"A7", 1000},
        {L"E5/A7", 17, 1040, L"A7", 1040},
        // Countries 49 and 10: suffix dropped, two attempts, digits only.
        {L"I-95 N", 49, 1030, L"95", 1010},
        {L"I-95 SW", 49, 1010, L"95", 1010},
        {L"US 1", 49, 1010, L"1", 1020},
        {L"US-101 NW", 49, 1030, L"101", 1020},
        {L"HWY 401", 10, 1020, L"401", 1010},
        {L"AUT 20 E", 10, 1010, L"20", 1020},
        {L"Main", 49, 1010, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " country " << c.country);
        RoadNumberShield shield;
        const bool found = FindRoadNumber(c.text, c.country, c.roadClass, shield);
        ASSERT_EQ(found, c.number != nullptr);
        if (!found)
            continue;
        EXPECT_EQ(shield.number, c.number);
        EXPECT_EQ(shield.roadClass, c.foundClass);
        EXPECT_EQ(shield.colours, ShieldStyleTable::Instance().GetColours(c.country, c.foundClass));
    }
}

TEST(RoadNumberShieldTest, UsNumberFoundBySecondAttemptTakesSecondColours) {
    RoadNumberShield shield;
    ASSERT_TRUE(FindRoadNumber(L"US 66", 49, 1010, shield));
    EXPECT_EQ(shield.number, L"66");
    EXPECT_EQ(shield.colours, (ShieldColours{0xFFFFFF, 0x000000}));
}

class NumberTexts : public NameFile {
public:
    NumberTexts() : NameFile(BlockCachePtr()) {}
    bool GetAlternativeName(std::uint32_t ref, std::wstring& out) override {
        auto it = texts.find(ref);
        if (it == texts.end())
            return false;
        out = it->second;
        return true;
    }
    std::map<std::uint32_t, std::wstring> texts;
};

// A tilted test projection whose clipping drops segments that start left of x = 0 and
// moves every kept point 1000 units down.
class ClippingProjection : public FlatTestProjection {
public:
    ClippingProjection() : FlatTestProjection(100, 100) { tilt = 30; }
    bool ClipSegment(const ScreenPoint& a, const ScreenPoint& b, ScreenPoint& outA,
                     ScreenPoint& outB) const override {
        if (a.x < 0)
            return false;
        outA = {a.x, a.y + 1000};
        outB = {b.x, b.y + 1000};
        return true;
    }
};

class ShieldTarget : public IRoadNumberTarget {
public:
    struct Shield {
        std::vector<ScreenPoint> points;
        std::wstring number;
        ShieldColours colours;
        std::uint32_t roadClass;
        std::int32_t styleValue;
    };

    bool ShowsNames() override { return showNames; }
    NameFile* GetNameFile() override { return names; }
    const MapProjection& GetProjection() override { return *projection; }
    std::int32_t GetRoadClassValue(std::uint32_t roadClass) override {
        return static_cast<std::int32_t>(roadClass) - 1000;
    }
    std::int32_t AddShield(const ScreenPoint* points, std::uint32_t count,
                           const std::wstring& number, ShieldColours colours,
                           std::uint32_t roadClass, std::int32_t styleValue) override {
        shields.push_back({{points, points + count}, number, colours, roadClass, styleValue});
        return 7;
    }

    bool showNames = true;
    NameFile* names = nullptr;
    const MapProjection* projection = nullptr;
    std::vector<Shield> shields;
};

class DrawRoadNumberTest : public testing::Test {
protected:
    void SetUp() override {
        names.texts = {{1, L"A7/E45"}, {2, L"I-95 N"}, {3, L"Main"}};
        target.names = &names;
        target.projection = &flat;
    }

    NumberTexts names;
    FlatTestProjection flat{100, 100};
    ShieldTarget target;
    const std::vector<ScreenPoint> line{{100, 100}, {2000, 100}, {4000, 900}};
};

TEST_F(DrawRoadNumberTest, FlatViewHandsTheLineAndNumberToTheLabelLayer) {
    EXPECT_EQ(DrawRoadNumber(target, 1, line.data(), 3, 17, 1010), 7);
    ASSERT_EQ(target.shields.size(), 1u);
    const auto& s = target.shields[0];
    EXPECT_EQ(s.points, line);
    EXPECT_EQ(s.number, L"A7");
    EXPECT_EQ(s.colours, (ShieldColours{0xFF0000, 0xFFFFFF}));
    EXPECT_EQ(s.roadClass, 1010u);
    EXPECT_EQ(s.styleValue, 0); // only country 49 asks the style set
}

TEST_F(DrawRoadNumberTest, UsShieldCarriesTheStyleValueOfItsClass) {
    EXPECT_EQ(DrawRoadNumber(target, 2, line.data(), 3, 49, 1030), 7);
    ASSERT_EQ(target.shields.size(), 1u);
    EXPECT_EQ(target.shields[0].number, L"95");
    EXPECT_EQ(target.shields[0].roadClass, 1010u);
    EXPECT_EQ(target.shields[0].styleValue, 10);
}

TEST_F(DrawRoadNumberTest, DrawsNothingWithoutNamesTextOrNumber) {
    NumberTexts* none = nullptr;
    struct Case {
        bool showNames;
        NameFile* names;
        std::uint32_t id;
    };
    const Case cases[] = {
        {false, &names, 1}, {true, none, 1}, {true, &names, 9}, {true, &names, 3}};
    for (const Case& c : cases) {
        target.showNames = c.showNames;
        target.names = c.names;
        EXPECT_EQ(DrawRoadNumber(target, c.id, line.data(), 3, 17, 1010), 0);
    }
    EXPECT_TRUE(target.shields.empty());
}

TEST_F(DrawRoadNumberTest, TiltedViewHandsTheClippedLine) {
    ClippingProjection tilted;
    target.projection = &tilted;
    const std::vector<ScreenPoint> crossing{{-100, 0}, {100, 0}, {300, 0}, {500, 0}};
    EXPECT_EQ(DrawRoadNumber(target, 1, crossing.data(), 4, 17, 1010), 7);
    ASSERT_EQ(target.shields.size(), 1u);
    EXPECT_EQ(target.shields[0].points,
              (std::vector<ScreenPoint>{{100, 1000}, {300, 1000}, {500, 1000}}));
}

TEST_F(DrawRoadNumberTest, TiltedViewWithNothingLeftDrawsNothing) {
    ClippingProjection tilted;
    target.projection = &tilted;
    const std::vector<ScreenPoint> behind{{-300, 0}, {-100, 0}, {-50, 0}};
    EXPECT_EQ(DrawRoadNumber(target, 1, behind.data(), 3, 17, 1010), 0);
    EXPECT_TRUE(target.shields.empty());
}

} // namespace
