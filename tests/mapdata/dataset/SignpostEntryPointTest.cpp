// Signposts and entry points of map objects, read through the objects from the map's
// tables; signpost records in either layout that the map's "SignpostNumSegm" selects.
#include "tests/mapdata/dataset/FixtureMapFixture.h"

#include <bit>
#include <list>

namespace {

class SignpostEntryPointTest : public ::testing::TestWithParam<bool> {
protected:
    FixtureObject& Find(FixtureTown& town, const char* name) {
        for (FixtureObject& o : town.objects) {
            if (o.name == name) {
                return o;
            }
        }
        ADD_FAILURE() << name;
        return town.objects.front();
    }

    MapObjectPtr Open(const FixtureTown& town, const char* object, const std::wstring& name) {
        map_ = std::make_unique<FixtureMapWriter>(town);
        dataset_ = NewDataset();
        const std::wstring path = WriteFixtureMap(root_, *map_, GetParam(), name);
        MapObjectPtr result;
        if (dataset_->Open(path.c_str(), 0)) {
            dataset_->CreateMapObject(result, map_->IdOf(object));
        }
        return result;
    }

    TempDeviceRoot root_;
    std::unique_ptr<FixtureMapWriter> map_;
    MapDatasetPtr dataset_;
};

TEST_P(SignpostEntryPointTest, SignpostsAreReadInTheLayoutOfTheMap) {
    struct Case {
        const char* what;
        int segments; // -1: the setting is left out
        std::uint32_t flags;
    };
    const Case cases[] = {
        {"no setting: no flags", -1, 0},
        {"setting 0: no flags", 0, 0},
        {"setting 2: flags before the texts", 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureTown town = ParsedFixtureTown();
        town.signpostSegments = c.segments;
        Find(town, "Main Street").signposts = {{140, 6, "Kingsbridge", "A9", "Harbour"},
                                               {141, 6, "Eastfield", "", "Station Road"}};
        MapObjectPtr main = Open(town, "Main Street", L"Layout" + std::to_wstring(c.segments + 1));
        ASSERT_FALSE(main.IsEmpty());

        std::list<SignpostEntry> signposts;
        ASSERT_TRUE(main->GetSignposts(signposts));
        ASSERT_EQ(signposts.size(), 2u);
        const SignpostEntry& first = signposts.front();
        EXPECT_EQ(first.id, 140u);
        EXPECT_EQ(first.flags, c.flags);
        // Ten characters fill text A without a terminator; shorter texts end with zeros.
        EXPECT_EQ(std::wstring(first.textA, 10), L"Kingsbridg");
        EXPECT_EQ(std::wstring(first.textB, 10), std::wstring(L"A9\0\0\0\0\0\0\0\0", 10));
        EXPECT_EQ(first.textC, L"Harbour");
        const SignpostEntry& second = signposts.back();
        EXPECT_EQ(second.id, 141u);
        EXPECT_EQ(std::wstring(second.textA), L"Eastfield");
        EXPECT_EQ(second.textB[0], L'\0');
        EXPECT_EQ(second.textC, L"Station Road");

        // An object without records has none; the table is there, so that is no error.
        MapObjectPtr lane;
        dataset_->CreateMapObject(lane, map_->IdOf("Mill Lane"));
        signposts.push_back(SignpostEntry());
        EXPECT_FALSE(lane->GetSignposts(signposts));
        EXPECT_TRUE(signposts.empty());
    }
}

TEST_P(SignpostEntryPointTest, EntryPointsOfAnObject) {
    FixtureTown town = ParsedFixtureTown();
    Find(town, "Town Hall").entryPoints = {{13.4052, 52.5012}, {13.4048, 52.5008}};
    MapObjectPtr hall = Open(town, "Town Hall", L"Entries");
    ASSERT_FALSE(hall.IsEmpty());
    std::uint32_t flags = 0;
    dataset_->GetTableFlags(flags);
    EXPECT_NE(flags & 64u, 0u);

    std::list<MapObject::EntryPoint> points;
    ASSERT_TRUE(hall->GetEntryPoints(points));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(std::bit_cast<float>(points.front().first), 13.4052f);
    EXPECT_EQ(std::bit_cast<float>(points.front().second), 52.5012f);
    EXPECT_EQ(std::bit_cast<float>(points.back().first), 13.4048f);

    MapObjectPtr station;
    dataset_->CreateMapObject(station, map_->IdOf("Bramwick Station"));
    EXPECT_FALSE(station->GetEntryPoints(points));
}

INSTANTIATE_TEST_SUITE_P(PlainAndPacked, SignpostEntryPointTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Packed" : "Folder"; });

} // namespace
