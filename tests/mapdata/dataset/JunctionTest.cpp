// The junction tests of map objects: roads meeting at the first point of X, counted by
// their direction flags (group 3: decoded bits 20-23, stored bits 21-24).
#include "tests/mapdata/dataset/FixtureMapFixture.h"

namespace {

const char* const kRoads = R"(map "Crossing"
road "X" type 1000 attr 0xA00000 : 0.001 0.001, 0.002 0.001
road "Y" type 1000 attr 0x800000 : 0.001 0.001, 0.001 0.002
road "Pond" type 3005 letter z attr 0xA00000 : 0.001 0.001, 0.0015 0.0015, 0.001 0.0015
)";
const char* const kThird = "road \"Z\" type 1000 attr 0x400000 : 0 0, 0.001 0.001\n";

TEST(JunctionTest, CountsTheRoadsMeetingAtTheFirstPoint) {
    struct Case {
        const char* what;
        bool withThird;
        bool group3;
    };
    const Case cases[] = {
        {"two roads start there", false, true},
        {"a third road ends there", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureTown town;
        std::string error;
        ASSERT_TRUE(
            ParseFixtureTown(std::string(kRoads) + (c.withThird ? kThird : ""), town, error))
            << error;
        TempDeviceRoot root;
        const FixtureMapWriter map(town);
        map.WriteFolder(root, L"\\Crossing");
        MapDatasetPtr dataset = NewDataset();
        ASSERT_TRUE(dataset->Open(L"\\Crossing\\Crossing.lvl", 0));
        MapObjectPtr x;
        dataset->CreateMapObject(x, map.IdOf("X"));
        ASSERT_FALSE(x.IsEmpty());
        const std::uint32_t y = map.IdOf("Y");
        EXPECT_EQ(x->IsJunctionOfGroup3(y), c.group3);
        EXPECT_FALSE(x->IsJunctionOfGroup1(y)); // no flags in that group
        EXPECT_FALSE(x->IsJunctionOfGroup3(0));
        EXPECT_FALSE(x->IsJunctionOfGroup3(0xFFFFFFFF));
        MapObjectPtr yObject;
        dataset->CreateMapObject(yObject, y);
        // Y has no start flag of its own (f0 or f1).
        EXPECT_FALSE(yObject->IsJunctionOfGroup3(map.IdOf("X")));
    }
}

} // namespace
