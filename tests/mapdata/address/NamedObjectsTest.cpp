#include "mapdata/address/NamedObjects.h"

#include "framework/geo/GeoMath.h"
#include "mapdata/index/FieldTypes.h"
#include "mapdata/index/IndexFile.h"
#include "tests/mapdata/address/AddressMap.h"
#include "tools/writers/mapdata/IndexFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// Named places around the town hall (13.405 52.501), beside a route that runs east along
// latitude 52.5 from 13.4000 in steps of 0.0003 degrees: Old Well 167 m north of it,
// Corner Shop 111 m north of its 26th point, Corner Post 245 m from its start.
const std::string kPlaces = std::string(kAddressStreets) + R"(
poi "Old Well/Brunnen" type 500 : 13.4060 52.5015
poi "Corner Shop" type 510 : 13.4075 52.5010
poi "Corner Post" type 520 : 13.3975 52.5016
poi "Harbour Kiosk" type 530 postal "NW1" : 13.4810 52.5110
)";

std::vector<GeoPointF> Route(std::size_t points) {
    std::vector<GeoPointF> route;
    for (std::size_t i = 0; i < points; ++i) {
        route.push_back(GeoPointF{static_cast<float>(13.4000 + 0.0003 * i), 52.5f});
    }
    return route;
}

GeoRect MicroRect(double x0, double y0, double x1, double y1) {
    return DegreesToMicroDegreesRect(GeoRectF{static_cast<float>(x0), static_cast<float>(y0),
                                              static_cast<float>(x1), static_cast<float>(y1)});
}

// The names of the list, each with how often its object's part appears.
std::map<std::wstring, int> Names(const NamedObjectList& list) {
    std::map<std::wstring, int> names;
    for (const NameEntry& e : list.names) {
        ++names[e.name];
    }
    return names;
}

const NameEntry* Entry(const NamedObjectList& list, const std::wstring& name) {
    for (const NameEntry& e : list.names) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

class NamedObjectsTest : public ::testing::Test {
protected:
    NamedObjectList Collect(const SearchRequest& request) {
        NamedObjectList list;
        list.names.resize(3); // replaced by the collection
        CollectNamedObjects(map_.Dataset(), list, request);
        return list;
    }

    SearchRequest Request(const GeoRect& rect) { return SearchRequest(rect, SearchScope(), 0); }

    // The town hall's surroundings.
    GeoRect around_ = MicroRect(13.395, 52.496, 13.415, 52.506);
    AddressMap map_{kPlaces};
};

TEST_F(NamedObjectsTest, LabelledObjectsAroundAPlaceWithTheirDistances) {
    SearchRequest request = Request(around_);
    request.aroundPoint = 1;
    request.radius = 500;
    const NamedObjectList list = Collect(request);

    // Mill Lane (558 m) and Corner Post (512 m) lie too far; Town Park and Church Walk
    // carry no label.
    const std::map<std::wstring, int> expected{{L"Main Street", 1},
                                               {L"Town Hall", 1},
                                               {L"Old Well", 1},
                                               {L"Brunnen", 1},
                                               {L"Corner Shop", 1}};
    EXPECT_EQ(Names(list), expected);
    EXPECT_EQ(list.withDistance, 1);
    EXPECT_EQ(list.fromIndex, 0);
    EXPECT_EQ(list.rectangle, around_);

    // Distances from the centre of the rectangle to the centre of each object's bounds,
    // kept for type codes below 1000 only.
    const GeoPointF hall{13.405f, 52.501f};
    const NameEntry* well = Entry(list, L"Old Well");
    ASSERT_NE(well, nullptr);
    EXPECT_NEAR(well->distance, SphericalDistance(hall.x, hall.y, 13.406, 52.5015), 0.5);
    EXPECT_NEAR(well->distance, 87.6, 1.0);
    EXPECT_EQ(Entry(list, L"Brunnen")->distance, well->distance);
    EXPECT_NEAR(Entry(list, L"Corner Shop")->distance, 169.0, 1.0);
    EXPECT_EQ(Entry(list, L"Town Hall")->distance, -1.0f);
    EXPECT_EQ(Entry(list, L"Main Street")->distance, -1.0f);

    // The second part of a name follows its slash.
    EXPECT_EQ(well->partIndex, 0);
    EXPECT_EQ(Entry(list, L"Brunnen")->partIndex, 1);
    EXPECT_EQ(Entry(list, L"Brunnen")->slash, 1);
    EXPECT_EQ(Entry(list, L"Brunnen")->objectId, well->objectId);
    EXPECT_EQ(well->typeCode, 500);

    const std::uint32_t ids[] = {map_.Id("Main Street"), map_.Id("Town Hall"),
                                 map_.Id("Old Well/Brunnen"), map_.Id("Corner Shop")};
    EXPECT_EQ(list.lowestObjectId, *std::min_element(std::begin(ids), std::end(ids)));
    EXPECT_EQ(list.highestObjectId, *std::max_element(std::begin(ids), std::end(ids)));
}

TEST_F(NamedObjectsTest, WithoutDistanceEveryLabelledObjectOfTheRectangleCounts) {
    const NamedObjectList list = Collect(Request(around_));
    const std::map<std::wstring, int> expected{
        {L"Main Street", 1}, {L"Mill Lane", 1},   {L"Town Hall", 1},  {L"Old Well", 1},
        {L"Brunnen", 1},     {L"Corner Shop", 1}, {L"Corner Post", 1}};
    EXPECT_EQ(Names(list), expected);
    for (const NameEntry& e : list.names) {
        EXPECT_EQ(e.distance, -1.0f);
    }
    EXPECT_EQ(list.withDistance, 0);
}

TEST_F(NamedObjectsTest, ObjectsAlongARouteComeOnceWithTheirDistance) {
    // A corridor of 200 m queries in batches of 25 points: the 60 points make the batches
    // 0-25 and 25-59, which share the point Corner Shop lies beside.
    SearchRequest request = Request(MicroRect(13.39, 52.49, 13.43, 52.51));
    request.route = Route(60);
    request.radius = 200;
    const NamedObjectList list = Collect(request);

    // Main Street's bounds centre lies 278 m off the route, Corner Post 245 m.
    const std::map<std::wstring, int> expected{
        {L"Town Hall", 1}, {L"Old Well", 1}, {L"Brunnen", 1}, {L"Corner Shop", 1}};
    EXPECT_EQ(Names(list), expected);
    EXPECT_NEAR(Entry(list, L"Corner Shop")->distance, 111.13, 0.5);
    EXPECT_NEAR(Entry(list, L"Old Well")->distance, 166.7, 0.5);
    EXPECT_EQ(Entry(list, L"Town Hall")->distance, -1.0f);

    // A narrower corridor leaves Old Well out.
    request.radius = 150;
    EXPECT_EQ(Names(Collect(request)).count(L"Old Well"), 0u);
}

TEST(NamedObjectsBatchTest, WiderCorridorsQueryMorePointsAtOnce) {
    const std::pair<std::int32_t, std::size_t> cases[] = {
        {0, 25},    {200, 25},   {201, 35},    {2000, 35},   {2001, 80},
        {5000, 80}, {5001, 100}, {20000, 100}, {20001, 120}, {-5, 25}};
    for (const auto& [width, points] : cases) {
        EXPECT_EQ(CorridorBatchSize(width), points) << width;
    }
}

TEST_F(NamedObjectsTest, AreaFilterKeepsTheObjectsOfTheListedAreas) {
    SearchRequest request = Request(MicroRect(13.30, 52.40, 13.60, 52.60));
    request.areaIds = {map_.Writer().AreaRefOf("Eastfield")};
    EXPECT_EQ(Names(Collect(request)),
              (std::map<std::wstring, int>{{L"Eastfield Church", 1}, {L"Harbour Kiosk", 1}}));

    request.areaIds.push_back(map_.Writer().AreaRefOf("Old Town"));
    std::sort(request.areaIds.begin(), request.areaIds.end());
    const std::map<std::wstring, int> names = Names(Collect(request));
    EXPECT_EQ(names.count(L"Eastfield Church"), 1u);
    EXPECT_EQ(names.count(L"Town Hall"), 1u);
    EXPECT_EQ(names.count(L"Kings Kiosk"), 0u);
}

TEST_F(NamedObjectsTest, PostalFilterComparesWithTheUpperCasedFilter) {
    SearchRequest request = Request(MicroRect(13.30, 52.40, 13.60, 52.60));
    request.postalCode = L"12346";
    const std::map<std::wstring, int> expected{{L"Upper", 1},
                                               {L"Lower", 1},
                                               {L"Kings Road", 1},
                                               {L"Kings Kiosk", 1},
                                               {L"Bramwick Station", 1}};
    EXPECT_EQ(Names(Collect(request)), expected);

    request.postalCode = L"nw1";
    EXPECT_EQ(Names(Collect(request)), (std::map<std::wstring, int>{{L"Harbour Kiosk", 1}}));

    // A filter longer than any postal code matches nothing and overruns nothing.
    request.postalCode = std::wstring(40, L'9') + L"nw1";
    EXPECT_TRUE(Collect(request).names.empty());

    // A kind whose low byte is not 0 switches the filter off.
    request.kind = 1;
    EXPECT_GT(Collect(request).names.size(), 10u);
}

TEST_F(NamedObjectsTest, ReservesRoomByTheDiagonalAndGivesSpareRoomBack) {
    // 100 m of diagonal reserve the least room, 100 names; a few names keep their room.
    // (Main Street's bounds cover the little rectangle.)
    SearchRequest small = Request(MicroRect(13.4059, 52.5010, 13.4069, 52.5016));
    NamedObjectList list = Collect(small);
    EXPECT_EQ(Names(list), (std::map<std::wstring, int>{
                               {L"Old Well", 1}, {L"Brunnen", 1}, {L"Main Street", 1}}));
    EXPECT_EQ(list.names.capacity(), 100u);

    // 100 km reserve 5000, of which more than 2000 stay free: the names get exact room.
    SearchRequest large = Request(MicroRect(13.0, 52.0, 14.2, 52.7));
    list = Collect(large);
    EXPECT_EQ(list.names.capacity(), list.names.size());
}

TEST_F(NamedObjectsTest, LabelledEntriesCarryTheLabelFlagOrAreNamedPoints) {
    struct Case {
        std::uint32_t attributes;
        char letter;
        std::uint32_t nameRef;
        bool labelled;
    };
    const Case cases[] = {
        {0x4000, 'l', 7, true},  {0x4000, 'l', 0xFFFFFFFF, true}, {0, 'l', 7, false},
        {0, 't', 7, true},       {0, 't', 0xFFFFFFFF, false},     {0x4000, 'y', 7, false},
        {0x4000, 'z', 7, false}, {0x80004000, 'l', 7, false},     {0x80000000, 't', 7, false},
    };
    for (const Case& c : cases) {
        MapObjectEntry entry;
        entry.attributes = c.attributes;
        entry.typeLetter = static_cast<std::uint8_t>(c.letter);
        entry.nameRef = c.nameRef;
        EXPECT_EQ(IsLabelledEntry(entry), c.labelled) << std::hex << c.attributes << c.letter;
    }
}

TEST_F(NamedObjectsTest, IndexRecordsBecomeEntriesOfTheirCountry) {
    // Records of a point-of-interest table: key, type, name, object id, rank.
    IndexFileWriter table({kFieldUInt16, kFieldInt16, kFieldString64, kFieldUInt32, kFieldInt16},
                          1);
    table.AddRecord({1, 7001, "Town Hall", map_.Id("Town Hall"), 50});
    table.AddRecord({1, 7020, "Eastfield Church", map_.Id("Eastfield Church"), 100});
    table.AddRecord({1, 7010, std::string(64, 'S'), map_.Id("Bramwick Station"), 120});
    table.WriteTo(map_.Root(), L"\\Pois.fsr");
    IndexFile file;
    ASSERT_TRUE(file.Open(L"\\Pois.fsr"));

    NamedObjectList list;
    list.names.resize(2);
    const GeoRect rect = MicroRect(13.3, 52.4, 13.6, 52.6);
    CollectNamedObjectsFromIndex(map_.Dataset(), list, file.IteratorAt(0), rect, 0);
    ASSERT_EQ(list.names.size(), 3u);
    EXPECT_EQ(list.names[0].name, L"Town Hall");
    EXPECT_EQ(list.names[0].objectId, map_.Id("Town Hall"));
    EXPECT_EQ(list.names[0].typeCode, 7001);
    EXPECT_EQ(list.names[0].backslash, 1); // rank below 100
    EXPECT_EQ(list.names[1].backslash, 0);
    EXPECT_EQ(list.names[1].distance, -1.0f);
    // A name that fills its 64 bytes ends there.
    EXPECT_EQ(list.names[2].name, std::wstring(64, L'S'));
    EXPECT_EQ(list.fromIndex, 1);
    EXPECT_EQ(list.rectangle, rect);
    EXPECT_EQ(list.lowestObjectId, 0xFFFFFFFFu);

    // Only the country's objects: all of the town lie in Testland (49).
    CollectNamedObjectsFromIndex(map_.Dataset(), list, file.IteratorAt(0), rect, 49);
    EXPECT_EQ(list.names.size(), 3u);
    EXPECT_EQ(list.countryCode, 49);
    CollectNamedObjectsFromIndex(map_.Dataset(), list, file.IteratorAt(0), rect, 44);
    EXPECT_TRUE(list.names.empty());
}

TEST_F(NamedObjectsTest, IndexRecordsTooShortForTheirFieldsGiveNoNames) {
    IndexFileWriter table({kFieldUInt16, kFieldInt16, kFieldString64}, 1);
    table.AddRecord({1, 7001, "Town Hall"});
    table.WriteTo(map_.Root(), L"\\Short.fsr");
    IndexFile file;
    ASSERT_TRUE(file.Open(L"\\Short.fsr"));
    NamedObjectList list;
    CollectNamedObjectsFromIndex(map_.Dataset(), list, file.IteratorAt(0), GeoRect{}, 0);
    EXPECT_TRUE(list.names.empty());
    EXPECT_EQ(list.fromIndex, 1);
}

} // namespace

namespace {

// A postal code of the full 16 characters: the named-object filter, the dataset and the map
// object all keep its last character.
TEST(NamedObjectsPostalCode, SixteenCharacterCodesAreKeptWhole) {
    const std::string code = "ABCDEFGHIJKLMNOP";
    AddressMap map(std::string(kAddressStreets) + "poi \"Long Code Kiosk\" type 530 postal \"" +
                   code + "\" : 13.4810 52.5120\n");
    const std::wstring wide(code.begin(), code.end());
    const std::uint32_t id = map.Writer().IdOf("Long Code Kiosk");

    MapDataset::PostalCodeBuffer text = {};
    ASSERT_TRUE(map.Dataset().GetPostalCode(id, text));
    EXPECT_EQ(std::wstring(text), wide);
    MapObjectPtr object;
    map.Dataset().CreateMapObject(object, id);
    ASSERT_TRUE(object);
    EXPECT_EQ(std::wstring(object->GetPostalCode()), wide);

    SearchRequest request(MicroRect(13.30, 52.40, 13.60, 52.60), SearchScope(), 0);
    request.postalCode = L"abcdefghijklmnop";
    NamedObjectList list;
    CollectNamedObjects(map.Dataset(), list, request);
    EXPECT_EQ(Names(list), (std::map<std::wstring, int>{{L"Long Code Kiosk", 1}}));
    request.postalCode = L"abcdefghijklmno"; // one character short matches nothing
    CollectNamedObjects(map.Dataset(), list, request);
    EXPECT_TRUE(list.names.empty());
}

} // namespace
