#include "tests/mapdata/dataset/FixtureMapFixture.h"

#include <list>
#include <string>

namespace {

// Roads meeting at P (13.452 52.515) and Q (13.452 52.517). Attribute words: group 1 flags
// at bits 15-18, group 3 at bits 21-24 (f0, f1, f2, f3 in that order).
//   Fork Road   starts at P    group 1 f0 f2, group 3 f0 f2
//   Fork Lane   P to Q         group 1 f2, group 3 f2
//   Fork Close  ends at P      group 1 f1
//   Bend Road   starts at Q    group 3 f0 f1 f3
//   Bend Lane   ends at Q      group 3 f3
const char* const kJunctions = R"(
road "Fork Road" type 1010 attr 0xA28000 : 13.4520 52.5150, 13.4540 52.5150
road "Fork Lane" type 1010 attr 0x820000 : 13.4520 52.5150, 13.4520 52.5170
road "Fork Close" type 1010 attr 0x10000 : 13.4500 52.5150, 13.4520 52.5150
road "Bend Road" type 1010 attr 0x1600000 : 13.4520 52.5170, 13.4540 52.5190
road "Bend Lane" type 1010 attr 0x1000000 : 13.4500 52.5190, 13.4520 52.5170
poi "Market Cross\~Old Town/Marktkreuz" type 7040 : 13.4060 52.5060
road "Upper/Lower~Kings Road" type 1010 : 13.4300 52.5300, 13.4350 52.5300
)";

// Fork Spur also ends at P with a group 3 flag.
const char* const kSpur = R"(
road "Fork Spur" type 1010 attr 0x1000000 : 13.4520 52.5130, 13.4520 52.5150
)";

// Roads meeting at R (13.4560 52.5150) with group 2 flags at bits 26-29 (f0, f1, f2, f3):
//   Tri Road    starts at R    f0 f2
//   Tri Lane    starts at R    f2
//   Tri Close   ends at R      f1
const char* const kGroupTwo = R"(
road "Tri Road" type 1010 attr 0x14000000 : 13.4560 52.5150, 13.4580 52.5150
road "Tri Lane" type 1010 attr 0x10000000 : 13.4560 52.5150, 13.4560 52.5170
road "Tri Close" type 1010 attr 0x8000000 : 13.4540 52.5150, 13.4560 52.5150
)";

// A fourth road with a group 2 start flag at R.
const char* const kGroupTwoSpur = R"(
road "Tri Spur" type 1010 attr 0x4000000 : 13.4560 52.5150, 13.4560 52.5130
)";

class ObjectAnalysisMapTest : public ::testing::Test {
protected:
    void Open(const std::string& extra) {
        FixtureTown town;
        std::string error;
        ASSERT_TRUE(ParseFixtureTown(std::string(kFixtureTownDescription) + extra, town, error))
            << error;
        map_ = std::make_unique<FixtureMapWriter>(town);
        dataset_ = NewDataset();
        ASSERT_TRUE(dataset_->Open(WriteFixtureMap(root_, *map_, false).c_str(), 0));
    }

    MapObjectPtr Object(const std::string& name) {
        MapObjectPtr object;
        dataset_->CreateMapObject(object, map_->IdOf(name));
        EXPECT_TRUE(object) << name;
        return object;
    }

    std::uint32_t Id(const std::string& name) const { return map_->IdOf(name); }

    TempDeviceRoot root_;
    std::unique_ptr<FixtureMapWriter> map_;
    MapDatasetPtr dataset_;
};

TEST_F(ObjectAnalysisMapTest, NamesSplitIntoComponentsAlternativesAndMarkedTokens) {
    Open(kJunctions);
    struct Case {
        const char* object;
        std::list<std::wstring> components;
        std::list<std::wstring> alternatives;
        std::list<std::wstring> marked;
    };
    const Case cases[] = {
        {"Market Cross\\~Old Town/Marktkreuz",
         {L"Market Cross", L"Old Town"},
         {L"Marktkreuz"},
         {L"Old Town"}},
        {"Upper/Lower~Kings Road", {L"Upper"}, {L"Lower"}, {L"Kings Road"}},
        {"Main Street", {L"Main Street"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        MapObjectPtr object = Object(c.object);
        ASSERT_TRUE(object);
        std::list<std::wstring> components, alternatives, marked;
        EXPECT_EQ(object->GetNameComponents(components), !c.components.empty());
        EXPECT_EQ(object->GetAlternativeNames(alternatives), !c.alternatives.empty());
        EXPECT_EQ(object->GetMarkedNameTokens(marked), !c.marked.empty());
        EXPECT_EQ(components, c.components);
        EXPECT_EQ(alternatives, c.alternatives);
        EXPECT_EQ(marked, c.marked);
    }
}

TEST_F(ObjectAnalysisMapTest, JunctionTestsCountTheFlaggedRoadsAtTheSharedPoint) {
    Open(kJunctions);
    MapObjectPtr forkRoad = Object("Fork Road");
    MapObjectPtr forkLane = Object("Fork Lane");
    MapObjectPtr forkClose = Object("Fork Close");
    MapObjectPtr bendRoad = Object("Bend Road");
    ASSERT_TRUE(forkRoad && forkLane && forkClose && bendRoad);
    const std::uint32_t lane = Id("Fork Lane");
    const std::uint32_t close = Id("Fork Close");
    const std::uint32_t road = Id("Fork Road");

    // At P three roads carry group 1 flags (Fork Road and Fork Lane start there, Fork Close
    // ends there) and two carry group 3 flags.
    EXPECT_TRUE(forkRoad->IsJunctionOfGroup1(lane));
    EXPECT_TRUE(forkRoad->IsJunctionOfGroup3(lane));
    // No group 2 flags on Fork Road.
    EXPECT_FALSE(forkRoad->IsJunctionOfGroup2(lane));
    // The other road needs its second flag pair: Fork Close has only f1.
    EXPECT_FALSE(forkRoad->IsJunctionOfGroup1(close));
    // The tested road needs a first flag pair: Fork Lane has only f2.
    EXPECT_FALSE(forkLane->IsJunctionOfGroup1(road));
    // Fork Close starts away from Fork Road's ends.
    EXPECT_FALSE(forkClose->IsJunctionOfGroup1(road));
    const std::uint32_t noObject = 0;
    const std::uint32_t none = 0xFFFFFFFF;
    EXPECT_FALSE(forkRoad->IsJunctionOfGroup1(noObject));
    EXPECT_FALSE(forkRoad->IsJunctionOfGroup3(none));

    // At Q Bend Road starts where Fork Lane ends: its end flags f1 and f3 must be set; Bend
    // Road (f0) and Bend Lane (f3, ending there) make the two of group 3.
    EXPECT_TRUE(bendRoad->IsJunctionOfGroup3(lane));
    EXPECT_TRUE(bendRoad->IsJunctionOfGroup3(Id("Bend Lane")));
    EXPECT_FALSE(bendRoad->IsJunctionOfGroup1(lane));
}

TEST_F(ObjectAnalysisMapTest, AThirdFlaggedRoadEndsTheGroupThreeJunction) {
    Open(std::string(kJunctions) + kSpur);
    MapObjectPtr forkRoad = Object("Fork Road");
    ASSERT_TRUE(forkRoad);
    const std::uint32_t lane = Id("Fork Lane");
    EXPECT_FALSE(forkRoad->IsJunctionOfGroup3(lane));
    EXPECT_TRUE(forkRoad->IsJunctionOfGroup1(lane));
}

TEST_F(ObjectAnalysisMapTest, GroupTwoJunctionsNeedThreeFlaggedRoads) {
    for (bool withSpur : {false, true}) {
        SCOPED_TRACE(withSpur ? "four roads" : "three roads");
        Open(std::string(kGroupTwo) + (withSpur ? kGroupTwoSpur : ""));
        MapObjectPtr triRoad = Object("Tri Road");
        ASSERT_TRUE(triRoad);
        const std::uint32_t lane = Id("Tri Lane");
        EXPECT_EQ(triRoad->IsJunctionOfGroup2(lane), !withSpur);
        // The other groups carry no flags here.
        EXPECT_FALSE(triRoad->IsJunctionOfGroup1(lane));
        EXPECT_FALSE(triRoad->IsJunctionOfGroup3(lane));
        // Tri Close has no second flag pair to be the other road.
        EXPECT_FALSE(triRoad->IsJunctionOfGroup2(Id("Tri Close")));
    }
}

} // namespace
