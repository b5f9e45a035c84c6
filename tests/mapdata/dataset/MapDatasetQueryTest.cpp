/*
 * Runs a dataset against a generated town and compares its answers with the description the town
 * was written from. The fixture extends that description, writes it out as a folder or as one
 * packed container, and opens it before a test body starts. Expected ids and area references come
 * from the writer, so they do not depend on the lookups being tested. Spatial queries are read
 * back through both iterators and cursors, and objects are also fetched by id. Later tests close
 * the shared dataset, reopen it, or open a second one beside it.
 */
#include "tests/mapdata/dataset/FixtureMapFixture.h"

#include "framework/core/ConnectionList.h"
#include "framework/core/ErrorInfo.h"
#include "framework/geo/GeoMath.h"
#include "mapdata/database/AdasItems.h"
#include "mapdata/dataset/SortObjectIds.h"

#include <cmath>
#include <list>
#include <vector>

namespace {

// Counts the dataset's opened and closed events.
class EventCounter {
public:
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    void OnOpened(std::uint32_t) { ++opened; }
    void OnClosed(std::uint32_t) { ++closed; }
    int opened = 0;
    int closed = 0;

private:
    vexo::ConnectionList connections_;
};

// The bool parameter picks the storage form: false writes loose files, true a packed container.
// The expected answers are the same for both; only paths differ.
class MapDatasetQueryTest : public ::testing::TestWithParam<bool> {
protected:
    // Both changes to the description are made before the writer is built from it, so the files
    // and the ids include them. A failed assertion in here keeps the test body from running.
    void SetUp() override {
        town_ = ParsedFixtureTown();
        // A road longer than the 500 points a query decodes.
        FixtureObject ring;
        ring.kind = FixtureObject::Kind::Road;
        ring.name = "Ring Road";
        ring.type = 1001;
        // A zigzag: even points lie at latitude 52.5360, odd ones at 52.5358, and the longitude
        // runs from 13.3900 to 13.4599. It stays north of the rectangles in kQueries that admit
        // its type 1001, the highest of which ends at 52.53, so it adds nothing to their answers.
        for (int i = 0; i < 700; ++i) {
            ring.points.emplace_back(13.3900 + i * 0.0001, 52.5360 - (i % 2) * 0.0002);
        }
        // Its place at the end matters: one test finds it with objects.back(), and others expect
        // its id plus one to name no object.
        town_.objects.push_back(ring);
        // The pond is flagged as an area member: its class alone keeps it out of the
        // area's types.
        for (FixtureObject& o : town_.objects) {
            if (o.name == "Mill Pond") {
                o.attributes |= 0x4000;
            }
        }
        map_ = std::make_unique<FixtureMapWriter>(town_);
        path_ = WriteFixtureMap(root_, *map_, GetParam());
        dataset_ = NewDataset();
        ASSERT_TRUE(dataset_->Open(path_.c_str(), 0));
    }

    std::uint32_t Id(const char* name) const { return map_->IdOf(name); }
    // Each call starts from a fresh pointer, which stays empty if the dataset finds no such
    // object. Callers that dereference the result at once rely on the name being in the town.
    MapObjectPtr Object(const char* name) {
        MapObjectPtr object;
        dataset_->CreateMapObject(object, Id(name));
        return object;
    }

    // Members are destroyed in reverse order, so the dataset goes first, while the writer and the
    // device root holding its files still exist. Keep root_ first and dataset_ last.
    TempDeviceRoot root_;
    FixtureTown town_;
    std::unique_ptr<FixtureMapWriter> map_;
    std::wstring path_;
    MapDatasetPtr dataset_;
};

// The rectangle lists west, south, east, north. The type range includes minType and excludes
// maxType, so [7001, 7002) means type 7001 alone; equal values, such as 5 and 5 or 0 and 0, switch
// the type filter off.
struct QueryCase {
    const char* what;
    GeoRectF rect;
    std::int32_t minType;
    std::int32_t maxType;
    std::vector<const char*> names; // the answer, spelled out
};

// Queries whose answers are spelled out and checked against an exact search over the
// description as well.
const QueryCase kQueries[] = {
    {"roads of the east half; Main Street touches its west edge",
     {13.42f, 52.49f, 13.46f, 52.53f},
     1000,
     1100,
     {"Main Street", "Station Road"}},
    {"a type range [7001, 7002) gives the town hall alone",
     {13.38f, 52.49f, 13.52f, 52.54f},
     7001,
     7002,
     {"Town Hall"}},
    {"a rectangle whose north-east corner is the station",
     {13.43f, 52.50f, 13.44f, 52.505f},
     7000,
     8000,
     {"Bramwick Station"}},
    {"min equal to max: every type",
     {13.404f, 52.4995f, 13.4065f, 52.5045f},
     5,
     5,
     {"Main Street", "Town Park", "Town Hall", "Railway"}},
    {"nothing in the north", {13.40f, 52.60f, 13.41f, 52.61f}, 0, 0, {}},
};

TEST_P(MapDatasetQueryTest, QueriesReturnExactlyTheObjectsOfTheRectangleAndTypes) {
    for (const QueryCase& c : kQueries) {
        SCOPED_TRACE(c.what);
        std::set<std::uint32_t> expected;
        for (const char* name : c.names) {
            expected.insert(Id(name));
        }
        // Checks the case itself before the dataset is asked: if this fails, the spelled-out names
        // and the exact search disagree, whatever the query returns.
        EXPECT_EQ(ExpectedIds(*map_, c.rect, c.minType, c.maxType), expected);

        IMapObjectIteratorPtr it;
        dataset_->QueryObjects(it, c.rect, c.minType, c.maxType);
        ASSERT_FALSE(it.IsEmpty());
        std::set<std::uint32_t> iterated;
        // Counted apart from the set, which would swallow duplicates: Main Street delivered twice
        // beside Station Road still makes a set of two, but three iterations.
        std::size_t iterations = 0;
        for (; it->IsValid(); it->Next()) {
            MapObjectPtr object;
            it->Current(object);
            ASSERT_FALSE(object.IsEmpty());
            iterated.insert(object->GetId());
            ++iterations;
            // The name is narrowed one character at a time, which is enough for plain ASCII names.
            // Looking it up in the description ties the object's name to its type code.
            const FixtureObject* o = town_.FindObject(
                std::string(object->GetName(), object->GetName() + std::wcslen(object->GetName()))
                    .c_str());
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(object->GetTypeCode(), o->type);
        }
        // The iterator now stands past its last object, where Current must hand out nothing
        // instead of repeating the last one.
        MapObjectPtr past;
        it->Current(past);
        EXPECT_TRUE(past.IsEmpty());
        EXPECT_EQ(iterated, expected);
        EXPECT_EQ(iterations, expected.size());

        IMapObjectCursorPtr cursor;
        dataset_->QueryObjectCursor(cursor, c.rect, c.minType, c.maxType);
        ASSERT_FALSE(cursor.IsEmpty());
        std::set<std::uint32_t> visited;
        std::size_t steps = 0;
        for (; cursor->IsValid(); cursor->Advance()) {
            visited.insert(cursor->GetId());
            EXPECT_EQ(cursor->GetCurrentId(), cursor->GetId());
            ++steps;
        }
        // An exhausted cursor reports the reserved id, and a further step fails without making it
        // valid again.
        EXPECT_EQ(cursor->GetId(), IMapObjectCursor::kNoId);
        EXPECT_FALSE(cursor->Next());
        EXPECT_EQ(visited, expected);
        EXPECT_EQ(steps, expected.size());
    }
}

TEST_P(MapDatasetQueryTest, CursorShowsItsCurrentObject) {
    IMapObjectCursorPtr cursor;
    // The range [1004, 1005) over the whole town leaves Main Street as the only hit, which is why
    // the Next at the end of the test must fail.
    dataset_->QueryObjectCursor(cursor, GeoRectF{13.3f, 52.4f, 13.6f, 52.6f}, 1004, 1005);
    ASSERT_TRUE(cursor->IsValid());
    EXPECT_EQ(cursor->GetId(), Id("Main Street"));
    EXPECT_EQ(cursor->GetTypeCode(), 1004);
    EXPECT_EQ(cursor->GetTypeClass(), 1u);
    EXPECT_EQ(cursor->GetPointCount(), 3);
    GeoPointF p;
    // Point indexes start at zero, so 2 is the last of the three points. Its latitude is also the
    // north edge of the bounds checked below.
    cursor->GetPoint(p, 2);
    EXPECT_FLOAT_EQ(p.x, 13.42f);
    EXPECT_FLOAT_EQ(p.y, 52.505f);
    GeoRectF b;
    cursor->GetBounds(b);
    EXPECT_FLOAT_EQ(b.x0, 13.40f);
    EXPECT_FLOAT_EQ(b.y1, 52.505f);
    ObjectAttributes attributes = 0;
    cursor->GetAttributes(attributes);
    EXPECT_EQ(attributes, DecodeObjectAttributes(0x4000));
    EXPECT_FALSE(cursor->Next());
}

TEST_P(MapDatasetQueryTest, PolylinesLongerThanTheQueryBufferGiveTheirFirst500Points) {
    const GeoRectF all{13.3f, 52.4f, 13.6f, 52.6f};
    const FixtureObject& ring = town_.objects.back();
    // Index 499 is odd, so the expected last point is 13.4399, 52.5358. Keeping the last 500
    // points instead would end at 13.4599. The description holds doubles, hence the casts to
    // float.
    auto expectFirst500 = [&](std::int16_t count, GeoPointF last) {
        EXPECT_EQ(count, 500);
        EXPECT_FLOAT_EQ(last.x, static_cast<float>(ring.points[499].first));
        EXPECT_FLOAT_EQ(last.y, static_cast<float>(ring.points[499].second));
    };

    IMapObjectIteratorPtr it;
    dataset_->QueryObjects(it, all, 1001, 1002);
    ASSERT_TRUE(it->IsValid());
    MapObjectPtr object;
    it->Current(object);
    std::vector<GeoPointF> points;
    EXPECT_TRUE(object->GetPoints(points));
    expectFirst500(object->GetPointCount(), points.back());
    EXPECT_EQ(points.size(), 500u);

    IMapObjectCursorPtr cursor;
    dataset_->QueryObjectCursor(cursor, all, 1001, 1002);
    ASSERT_TRUE(cursor->IsValid());
    GeoPointF last;
    cursor->GetPoint(last, 499);
    expectFirst500(cursor->GetPointCount(), last);

    // Fetching by id bypasses the query, yet the same limit of 500 points applies.
    MapObjectPtr byId = Object("Ring Road");
    byId->GetPoint(last, 499);
    expectFirst500(byId->GetPointCount(), last);
}

TEST_P(MapDatasetQueryTest, ObjectsByIdCarryTheirNamesAreasAndTables) {
    MapObjectPtr main = Object("Main Street");
    ASSERT_FALSE(main.IsEmpty());
    EXPECT_EQ(main->GetId(), Id("Main Street"));
    EXPECT_STREQ(main->GetName(), L"Main Street");
    EXPECT_STREQ(main->GetPostalCode(), L"12345");
    EXPECT_EQ(main->GetTypeClass(), 1u);
    EXPECT_EQ(main->GetCountryCode(), 49);
    EXPECT_EQ(main->GetAreaNumber(), 3); // the state "Northshire" is stored under code 3
    EXPECT_EQ(main->GetAreaReference(), map_->AreaRefOf("Old Town"));
    std::list<std::uint32_t> areas;
    main->GetAreas(areas, 0xFFFFFFFF);
    EXPECT_EQ(areas, std::list<std::uint32_t>{map_->AreaRefOf("Old Town")});
    std::list<std::wstring> names;
    // Main Street's own area is the district Old Town; asking for kind 3 yields the town above it,
    // so the answer has to come from walking up the areas.
    EXPECT_TRUE(main->GetAreaNames(3, names));
    EXPECT_EQ(names, std::list<std::wstring>{L"Bramwick"});
    // The flat distances of its two legs: about 676 m and 875 m.
    EXPECT_DOUBLE_EQ(main->GetLength(),
                     FlatDistance(GeoPointF{13.40f, 52.50f}, 13.41f, 52.50f) +
                         FlatDistance(GeoPointF{13.41f, 52.50f}, 13.42f, 52.505f));
    // A check in plain metres, 676 + 875 = 1551, that does not lean on FlatDistance: an error in
    // that helper could slip through the comparison above.
    EXPECT_NEAR(main->GetLength(), 1551.0, 5.0);

    HouseNumberInfo houses;
    ASSERT_TRUE(main->GetHouseNumberInfo(houses));
    EXPECT_EQ(houses.firstScheme, 13u);
    ASSERT_EQ(houses.firstNumbers.size(), 2u);
    // House numbers are packed: their values are copied out before they are compared.
    const std::uint32_t lastOdd = houses.firstNumbers[1].value;
    const std::uint32_t firstEven = houses.secondNumbers[0].value;
    EXPECT_EQ(lastOdd, 19u);
    EXPECT_EQ(firstEven, 2u);

    DescriptionTextPtr description;
    Object("Town Hall")->GetDescription(description);
    ASSERT_FALSE(description.IsEmpty());
    std::wstring text;
    description->GetText(text);
    EXPECT_EQ(text, L"Open Monday to Friday, 9 to 17");
    // The pointer still holds the town hall's text here, so the call must clear it for an object
    // that has no description.
    Object("Mill Lane")->GetDescription(description);
    EXPECT_TRUE(description.IsEmpty());

    MapObjectPtr station = Object("Bramwick Station");
    EXPECT_EQ(station->GetTypeClass(), 0u);
    EXPECT_STREQ(station->GetPostalCode(), L"12346");
    EXPECT_EQ(Object("Mill Pond")->GetTypeClass(), 2u);
    EXPECT_EQ(Object("Harbour Road")->GetAreaReference(), map_->AreaRefOf("Eastfield"));

    ObjectAttributes attributes = 0;
    EXPECT_TRUE(dataset_->GetObjectAttributes(Id("Main Street"), attributes));
    EXPECT_EQ(attributes, DecodeObjectAttributes(0x4000));
    EXPECT_FALSE(dataset_->GetObjectAttributes(0, attributes));
    EXPECT_FALSE(dataset_->GetObjectAttributes(Id("Ring Road") + 1, attributes));

    MapObjectPtr none;
    // Ring Road was added last, so its id plus one probes just past the final object, where an
    // upper bound that is off by one would show.
    for (std::uint32_t id : {0u, 0xFFFFFFFFu, 5u, Id("Ring Road") + 1}) {
        dataset_->CreateMapObject(none, id);
        EXPECT_TRUE(none.IsEmpty()) << id;
    }
}

TEST_P(MapDatasetQueryTest, AMapObjectReadsItsAdasRecord) {
    AdasRecordPtr adas;
    Object("Main Street")->GetAdasRecord(adas);
    ASSERT_FALSE(adas.IsEmpty());
    EXPECT_EQ(adas->GetValueA(), 50u);
    EXPECT_EQ(adas->GetValueB(), 3u);
    EXPECT_EQ(adas->GetValueC(), 1u);
    EXPECT_EQ(adas->GetValueD(), 2u);
    EXPECT_TRUE(adas->HasValueE());
    // A negative value shows that the sign survives storage; read as unsigned, it would come back
    // as a large positive number.
    EXPECT_EQ(adas->GetValueE(), -10);
    std::list<AdasSignItem> items;
    adas->GetSignItems(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.front().enumValue, 12u);
    EXPECT_EQ(items.front().flag, 1);
    EXPECT_EQ(items.back().enumValue, 40u);
    std::list<AdasRecordSign> recordSigns;
    adas->GetRecordSigns(recordSigns);
    ASSERT_EQ(recordSigns.size(), 1u);
    EXPECT_EQ(recordSigns.front().signNumber, 274u);

    // Reuses the filled pointer on purpose: a road without a record must empty it, not leave Main
    // Street's record behind.
    Object("Mill Lane")->GetAdasRecord(adas);
    EXPECT_TRUE(adas.IsEmpty());
}

TEST_P(MapDatasetQueryTest, AreasOfTheMap) {
    const std::uint32_t bramwick = map_->AreaRefOf("Bramwick");
    std::wstring name;
    dataset_->GetAreaName(name, bramwick);
    EXPECT_EQ(name, L"Bramwick");
    dataset_->GetAreaName(name, map_->AreaRefOf("Testland"));
    EXPECT_EQ(name, L"Testland"); // stored under its code 49
    EXPECT_EQ(dataset_->GetAreaKind(bramwick), 3);
    EXPECT_EQ(dataset_->GetAreaKind(0xFFFFFFFF), -1);
    std::vector<std::uint32_t> chain;
    EXPECT_FALSE(dataset_->GetAreaChain(0xFFFFFFFE, chain));
    EXPECT_TRUE(dataset_->GetAreaChain(bramwick, chain));
    // The chain of a town also reaches down to its district. Counting, rather than just finding,
    // catches a district listed twice.
    EXPECT_TRUE(std::count(chain.begin(), chain.end(), map_->AreaRefOf("Old Town")) == 1);
    GeoRectF bounds;
    dataset_->GetAreaBounds(bounds, bramwick);
    EXPECT_FLOAT_EQ(bounds.x0, 13.38f);
    EXPECT_FLOAT_EQ(bounds.y1, 52.54f);

    // Named points and objects flagged as area members, of Bramwick and its district;
    // the pond (flagged, but of class 2), the park (not flagged) and Eastfield's objects
    // stay out.
    std::set<std::uint32_t> types;
    dataset_->CollectTypesOfArea(types, bramwick);
    EXPECT_EQ(types, (std::set<std::uint32_t>{1004, 1005, 7001, 7010}));
    // The set still holds the four types from the call before, so an unknown area must clear it
    // and not merely add nothing.
    dataset_->CollectTypesOfArea(types, 0xFFFFFFFF);
    EXPECT_TRUE(types.empty());
}

TEST_P(MapDatasetQueryTest, EventsMapInfoAndReopen) {
    // SetUp opened the dataset before this counter was connected, so the single opened event
    // expected below belongs to the reopen alone.
    EventCounter counter;
    dataset_->OpenedEvent()->connect(&counter, &EventCounter::OnOpened);
    dataset_->ClosedEvent()->connect(&counter, &EventCounter::OnClosed);
    // The close also matters for the next step: only a closed dataset reads the map that the path
    // names.
    dataset_->Close();
    EXPECT_EQ(counter.closed, 1);

    MapInfo info;
    dataset_->GetMapInfo(info, path_.c_str());
    EXPECT_EQ(info.mapName, L"Bramwick");
    EXPECT_EQ(info.produced, L"Fixture map of Bramwick");

    ASSERT_TRUE(dataset_->Open(path_.c_str(), 2));
    EXPECT_EQ(counter.opened, 1);
    // With the dataset open the path is ignored.
    dataset_->GetMapInfo(info, L"\\Nowhere\\Else.map");
    EXPECT_EQ(info.mapId, L"TST-BRW-1");
    // The counter is a local and dies before dataset_, so it is taken off both events while the
    // two still exist.
    dataset_->OpenedEvent()->disconnect(&counter);
    dataset_->ClosedEvent()->disconnect(&counter);
}

TEST_P(MapDatasetQueryTest, UpperLevelsOpenWithoutTheDatabase) {
    MapDatasetPtr overview = NewDataset();
    // A packed map's files appear in the directory of its container, a folder map's in a directory
    // of their own. The level path does not name the container, so the packed run relies on
    // dataset_ keeping it mounted.
    const std::wstring folder = GetParam() ? L"\\Maps\\" : L"\\Maps\\Bramwick\\";
    ASSERT_TRUE(overview->OpenLevel((folder + L"Level1.rid").c_str(), 20, 4));
    EXPECT_FALSE(overview->HasDatabase());
    IMapObjectIteratorPtr it;
    overview->QueryObjects(it, GeoRectF{13.3f, 52.4f, 13.6f, 52.6f}, 0, 0);
    std::set<std::wstring> names;
    for (; it->IsValid(); it->Next()) {
        MapObjectPtr o;
        it->Current(o);
        names.insert(o->GetName());
        // Postal codes come from the database, so without one they read as an empty string, while
        // names are still available.
        EXPECT_STREQ(o->GetPostalCode(), L"");
    }
    EXPECT_EQ(names, (std::set<std::wstring>{L"Main Street", L"Station Road", L"Railway"}));
    std::list<std::uint32_t> areas;
    overview->ListAreas(areas, 1, 3);
    // Without a database the list is not empty: it holds the single entry 0xFFFFFFFF, which
    // callers must not take for a real area.
    EXPECT_EQ(areas, std::list<std::uint32_t>{0xFFFFFFFF});
    ObjectAttributes attributes = 0;
    EXPECT_FALSE(overview->GetObjectAttributes(128, attributes));
}

// Bool() supplies false and true, so each test of the suite runs twice, with the storage form as
// its name's suffix.
INSTANTIATE_TEST_SUITE_P(PlainAndPacked, MapDatasetQueryTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Packed" : "Folder"; });

} // namespace
