#include "tests/mapdata/dataset/FixtureMapFixture.h"

#include "framework/core/ErrorInfo.h"
#include "framework/storage/SfsMountRegistry.h"

namespace {

TEST(FixtureMapDescriptionTest, ParsesTheTown) {
    const FixtureTown town = ParsedFixtureTown();
    EXPECT_EQ(town.name, "Bramwick");
    EXPECT_EQ(town.levels.size(), 2u);
    EXPECT_EQ(town.levels[1].ridCache, 20);
    EXPECT_EQ(town.areas.size(), 12u);
    // The second state carries a name in language 1; its postal code has a second part.
    const FixtureArea* riverside = town.FindArea("Riverside");
    ASSERT_NE(riverside, nullptr);
    EXPECT_EQ(riverside->code, 12546);
    EXPECT_EQ(riverside->names,
              (std::vector<std::pair<int, std::string>>{{1, "Riverside County"}}));
    const FixtureArea* ashby = town.FindArea("12360");
    ASSERT_NE(ashby, nullptr);
    ASSERT_EQ(ashby->parts.size(), 1u);
    EXPECT_EQ(ashby->parts[0], (std::vector<double>{13.315, 52.400, 13.330, 52.430}));
    EXPECT_EQ(town.objects.size(), 11u);
    const FixtureObject* main = town.FindObject("Main Street");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->type, 1004);
    EXPECT_EQ(main->levels, (std::vector<int>{0, 1}));
    EXPECT_EQ(main->attributes, 0x4000u);
    EXPECT_TRUE(main->hasHouses);
    EXPECT_EQ(main->houses[1][1], 20u);
    EXPECT_EQ(main->adas, (std::vector<int>{50, 3, 1, 2, -10}));
    EXPECT_EQ(main->signs, (std::vector<std::uint32_t>{274, 1052}));
    EXPECT_EQ(main->points.size(), 3u);
    EXPECT_EQ(town.FindObject("Mill Pond")->TypeLetter(), 'z');
    EXPECT_EQ(town.FindObject("Town Hall")->TypeLetter(), 't');
}

TEST(FixtureMapDescriptionTest, ParsesSignpostsAndEntryPoints) {
    FixtureTown town;
    std::string error;
    ASSERT_TRUE(ParseFixtureTown("signpostsegments 2\n"
                                 "poi \"P\" type 5 signpost 140 6 \"A9\" \"\" \"Kingsbridge\" "
                                 "entry 13.5 52.25 entry 13.75 52.5 : 13.5 52.5\n",
                                 town, error))
        << error;
    EXPECT_EQ(town.signpostSegments, 2);
    const FixtureObject& p = town.objects.front();
    ASSERT_EQ(p.signposts.size(), 1u);
    EXPECT_EQ(p.signposts[0].id, 140u);
    EXPECT_EQ(p.signposts[0].flags, 6u);
    EXPECT_EQ(p.signposts[0].textA, "A9");
    EXPECT_EQ(p.signposts[0].textB, "");
    EXPECT_EQ(p.signposts[0].textC, "Kingsbridge");
    EXPECT_EQ(p.entryPoints,
              (std::vector<std::pair<double, double>>{{13.5, 52.25}, {13.75, 52.5}}));
    ASSERT_TRUE(ParseFixtureTown("map \"M\"", town, error));
    EXPECT_EQ(town.signpostSegments, -1);
}

TEST(FixtureMapDescriptionTest, RefusesMalformedDescriptionsWithTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"road \"A\" : 1 2", "line 1: expected type before ':'"},
        {"\n\nroad \"A\" type 5 : 1", "line 3: expected a number at the end"},
        {"poi \"P\" type 5 : 1 2, 3 4", "line 1: expected one point at the end"},
        {"city \"C\" in \"Nowhere\" box 0 0 1 1", "line 1: expected an area defined above"},
        {"city \"C\" box 1 1 0 0", "line 1: expected a box west south east north at the end"},
        {"country \"L\" box 0 0 1 1", "line 1: expected code at the end"},
        {"road \"A\" type 5 levels 3 : 1 2", "line 1: level 3 is not declared"},
        {"level 1", "the levels must start with level 0"},
        {"map \"A", "line 1: unterminated quote"},
        {"bridge \"B\"", "line 1: expected a statement"},
        {"road \"A\" type 5 signpost 1 0 \"a\" : 1 2", "line 1: expected a quoted name before ':'"},
        {"road \"A\" type 5 entry 1 : 1 2", "line 1: expected a number before ':'"},
        {"city \"C\" name 1 \"X\" box 0 0 1 1", "line 1: expected code, in, box, name or part"},
        {"country \"L\" code 1 name \"X\" box 0 0 1 1", "line 1: expected an integer"},
        {"postal \"1\" box 0 0 1 1 part 1 1 0 0", "line 1: expected a box west south east"},
        // Style names are written into the output folder: plain file names only.
        {"level 0 day \"../escaped.mpl\"", "line 1: expected a plain file name before '../"},
        {"\nlevel 0 night \"sub/Night.mpl\"", "line 2: expected a plain file name"},
        {"level 0 day \"..\"", "line 1: expected a plain file name"},
        {"level 0 day \"\"", "line 1: expected a plain file name"},
        {"level 0 day \"C:\\Day.mpl\"", "line 1: expected a plain file name"},
        // Positions are checked as they are read, before any is stored in micro-degrees.
        {"road \"A\" type 5 : 13.4 525060", "line 1: expected a latitude from -90 to 90 before"},
        {"road \"A\" type 5 : 13.4 52.5, 181 52.5", "line 1: expected a longitude from -180"},
        {"road \"A\" type 5 : nan 52.5", "line 1: expected a longitude from -180"},
        {"poi \"P\" type 5 entry 13.4 -1e300 : 1 2", "line 1: expected a latitude from -90"},
        {"city \"C\" box 0 0 1 91", "line 1: expected a latitude from -90 to 90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FixtureTown town;
        std::string error;
        EXPECT_FALSE(ParseFixtureTown(c.text, town, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// A description that parses but holds what the map formats cannot store fails with the
// description line of the object at fault, instead of ending the program.
TEST(FixtureMapDescriptionTest, RefusesObjectsTheMapCannotHoldWithTheLine) {
    struct Case {
        const char* what;
        const char* extra; // one more statement after the fixture town
        const char* error;
    };
    const Case cases[] = {
        {"a road far outside the town", "road \"Far Road\" type 1004 : 13.4 52.5, 170.0 -80.0",
         "road \"Far Road\" on level 0: cannot be written (delta too large for 3 bytes)"},
        {"a point south of the sign mode's range", "poi \"South\" type 7001 : 13.4 -52.5",
         "poi \"South\" on level 0: cannot be written (first point not representable in the "
         "sign mode)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = std::string(kFixtureTownDescription) + "\n" + c.extra + "\n";
        const auto line = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        FixtureTown town;
        std::string error;
        ASSERT_TRUE(ParseFixtureTown(text, town, error)) << error;
        const FixtureMapWriter map(town);
        try {
            map.MapFiles();
            ADD_FAILURE() << "the map was written";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "line " + std::to_string(line) + ": " + c.error);
        }
    }
}

class FixtureMapOpenTest : public ::testing::TestWithParam<bool> {
protected:
    TempDeviceRoot root_;
};

TEST_P(FixtureMapOpenTest, OpensAsADataset) {
    const FixtureMapWriter map(ParsedFixtureTown());
    const std::wstring path = WriteFixtureMap(root_, map, GetParam());
    MapDatasetPtr dataset = NewDataset();
    ASSERT_FALSE(dataset.IsEmpty());
    ASSERT_TRUE(dataset->Open(path.c_str(), 0)) << GetThreadErrorInfo()->GetErrorCode();
    EXPECT_TRUE(dataset->IsOpen());
    EXPECT_TRUE(dataset->HasDatabase());
    EXPECT_STREQ(dataset->GetVersion(), L"5.2.11");

    GeoRectF bounds;
    dataset->GetBounds(bounds);
    EXPECT_FLOAT_EQ(bounds.x0, 13.39f);
    EXPECT_FLOAT_EQ(bounds.y0, 52.5f);
    EXPECT_FLOAT_EQ(bounds.x1, 13.5f);
    EXPECT_FLOAT_EQ(bounds.y1, 52.52f);

    MapInfo info;
    dataset->GetMapInfo(info, nullptr);
    EXPECT_EQ(info.mapName, L"Bramwick");
    EXPECT_EQ(info.mapId, L"TST-BRW-1");
    EXPECT_EQ(info.coordinateSystem, 0);

    std::uint32_t flags = 0;
    dataset->GetTableFlags(flags);
    // ADAS, descriptions, countries, federal states, house numbers.
    EXPECT_EQ(flags & (1u | 4u | 8u | 16u | 32u), 1u | 4u | 8u | 16u | 32u);

    std::wstring typeName;
    dataset->GetTypeName(typeName, 1004);
    EXPECT_EQ(typeName, L"Local Road"); // type names are title-cased
    // The type-name table holds every type code of the map, in ascending order.
    TypeCodeIteratorPtr types;
    dataset->EnumerateTypeNames(types);
    ASSERT_FALSE(types.IsEmpty());
    std::vector<int> codes;
    for (; types->IsValid(); types->Next()) {
        codes.push_back(types->Current());
    }
    EXPECT_EQ(codes,
              (std::vector<int>{1002, 1003, 1004, 1005, 1006, 2001, 3001, 3005, 7001, 7010, 7020}));

    dataset->Close();
    EXPECT_FALSE(dataset->IsOpen());
    dataset->GetBounds(bounds);
    EXPECT_EQ(bounds.x1, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(PlainAndPacked, FixtureMapOpenTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Packed" : "Folder"; });

} // namespace
