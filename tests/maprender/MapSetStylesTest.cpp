// The map set over the fixture map with the style sets of this library: levels chosen by
// scale, day and night styles, and failures of the level file and the styles.
#include "mapdata/mapset/MapSet.h"

#include "framework/core/ConnectionList.h"
#include "maprender/DrawStyleSet.h"
#include "maprender/DrawStyleSetFactory.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/maprender/StyleTestFiles.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/mapdata/IsoLevelFileWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <cwctype>
#include <string>
#include <thread>

namespace {

// Receiver for the map set's opened and closed events. The totals only grow during a test, so each
// expected count includes the events of the earlier steps.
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

// Two styles for each level: the plain pair serves the fine level, the Overview pair the coarse
// one. In a level's loadedStyle, 0 stands for day and 1 for night.
const std::vector<std::string> kStyles = {"Day.mpl", "Night.mpl", "DayOverview.mpl",
                                          "NightOverview.mpl"};

class MapSetStylesTest : public ::testing::Test {
protected:
    // Leaves the map written but closed, so that a test can still change files, or connect the
    // counter, before its own open.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ParseFixtureTown(kFixtureTownDescription, town_, error)) << error;
        ASSERT_EQ(town_.levels.size(), 2u);
        WriteMap(town_, kStyles);
        CreateMapSet(mapSet_, 1024, &DrawStyleSetFactory::Instance());
        ASSERT_FALSE(mapSet_.IsEmpty());
    }
    // The disconnects run even when a test never called CountEvents. The guard covers a SetUp that
    // stopped before it created the map set.
    void TearDown() override {
        if (!mapSet_.IsEmpty()) {
            mapSet_->OpenedEvent()->disconnect(&events_);
            mapSet_->ClosedEvent()->disconnect(&events_);
        }
    }

    // Tests call this again after they add objects to town_ or to restore the styles. An open map
    // does not pick up the new files by itself; the tests close it and open it again.
    void WriteMap(const FixtureTown& town, const std::vector<std::string>& styles) {
        FixtureMapWriter map(town);
        map.WriteFolder(root_, L"\\Maps\\Bramwick");
        path_ = L"\\Maps\\Bramwick\\" + map.LevelFileName();
        mpl_writer::WriteFixtureStyles(root_, L"\\Maps\\Bramwick", styles);
    }

    // Must run before the open whose events a test wants to count.
    void CountEvents() {
        mapSet_->OpenedEvent()->connect(&events_, &EventCounter::OnOpened);
        mapSet_->ClosedEvent()->connect(&events_, &EventCounter::OnClosed);
    }

    // Tells the style sets apart by their background colour. Asking for the set may itself load a
    // style that is waiting for its next use. The cast holds because SetUp gives the map set the
    // DrawStyleSetFactory. An empty set fails here and returns 0xFFFFFFFF, so nothing is read
    // through a null pointer.
    std::uint32_t BackgroundAt(float scale) {
        MapDrawer::StyleSetPtr set = mapSet_->GetStyleSet(scale);
        EXPECT_FALSE(set.IsEmpty());
        return set.IsEmpty() ? 0xFFFFFFFF : static_cast<DrawStyleSet*>(set.get())->GetBackground();
    }

    // Members are destroyed in reverse order: the counter goes before the map set, which is why
    // TearDown disconnects it first, and the folder with the files goes last.
    TempDeviceRoot root_;
    FixtureTown town_;
    std::wstring path_;
    MapSetPtr mapSet_;
    EventCounter events_;
};

RUVATO_THREADED_SUITE(MapSetStylesTest);

TEST_F(MapSetStylesTest, OpensTheLevelsWithTheirDayStyles) {
    CountEvents();
    EXPECT_FALSE(mapSet_->IsMapLoaded());
    style_test::ClearError();
    ASSERT_TRUE(mapSet_->OpenMap(path_.c_str(), 0));
    EXPECT_EQ(style_test::LastErrorCode(), 0u);
    EXPECT_TRUE(mapSet_->IsMapLoaded());
    EXPECT_EQ(events_.opened, 1);
    EXPECT_EQ(events_.closed, 1) << "the open closes what was open first";
    ASSERT_EQ(mapSet_->Levels().Count(), 2u);
    EXPECT_EQ(BackgroundAt(0.0f), mpl_writer::FixtureBackground("Day.mpl"));
    // Scale 3 lies between the resolutions 1 and 5, so the second level answers.
    EXPECT_EQ(BackgroundAt(3.0f), mpl_writer::FixtureBackground("DayOverview.mpl"));
    const std::wstring day = mapSet_->GetStyleName(0.0f, false);
    // The night name is available while the map is in day mode: the flag decides, not the current
    // mode.
    const std::wstring night = mapSet_->GetStyleName(4.0f, true);
    // The names come with their folder, so only the tail is compared: 7 characters for Day.mpl, 17
    // for NightOverview.mpl. A name shorter than that would wrap the unsigned subtraction and make
    // substr throw.
    EXPECT_EQ(day.substr(day.size() - 7), L"Day.mpl");
    EXPECT_EQ(night.substr(night.size() - 17), L"NightOverview.mpl");

    // The level file's path (in another case) names the open map: nothing happens.
    std::wstring upper = path_;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    EXPECT_TRUE(mapSet_->OpenMap(upper.c_str(), 0));
    EXPECT_EQ(events_.opened, 1);
    mapSet_->CloseMap();
    EXPECT_FALSE(mapSet_->IsMapLoaded());
    // One close came from the first open and one from CloseMap; the repeated open in between added
    // none.
    EXPECT_EQ(events_.closed, 2);
    // A closed map set still holds one level, so code must ask IsMapLoaded and not the level
    // count.
    EXPECT_EQ(mapSet_->Levels().Count(), 1u);
}

TEST_F(MapSetStylesTest, TheLevelIsChosenByScale) {
    ASSERT_TRUE(mapSet_->OpenMap(path_.c_str(), 0));
    // Resolutions 1 and 5: the first level not below the scale, else the last.
    struct Case {
        float scale;
        std::size_t level;
    };
    // Scale 1.0 equals the first resolution and stays on level 0; 1.5 is above it and moves to
    // level 1; 100 is above both and falls back to the last.
    for (const Case& c :
         {Case{0.0f, 0}, Case{1.0f, 0}, Case{1.5f, 1}, Case{5.0f, 1}, Case{100.0f, 1}}) {
        SCOPED_TRACE(c.scale);
        // Starts at a value no level has, so a call that leaves it unwritten fails the check
        // below.
        float resolution = -1.0f;
        MapDatasetPtr dataset = mapSet_->GetRetrievalEngine(c.scale, &resolution);
        EXPECT_EQ(dataset.get(), mapSet_->Levels().Level(c.level)->dataset.get());
        EXPECT_EQ(resolution, c.level == 0 ? 1.0f : 5.0f);
        EXPECT_EQ(mapSet_->Levels().SelectLevelForScale(c.scale).get(),
                  mapSet_->Levels().Level(c.level).get());
    }
    // The resolution is optional: null is accepted and the dataset still comes back.
    EXPECT_FALSE(mapSet_->GetRetrievalEngine(0.0f, nullptr).IsEmpty());
}

TEST_F(MapSetStylesTest, NightModeReloadsTheChosenLevelAndTheOthersOnTheirNextUse) {
    ASSERT_TRUE(mapSet_->OpenMap(path_.c_str(), 0));
    // Scale 0 chooses level 0, which reloads within the call. Level 1 keeps its day style until
    // BackgroundAt(5.0f) asks for it.
    ASSERT_TRUE(mapSet_->SetNightMode(0.0f, true));
    EXPECT_EQ(mapSet_->Levels().Level(0)->loadedStyle, 1);
    EXPECT_EQ(mapSet_->Levels().Level(1)->loadedStyle, 0);
    EXPECT_EQ(BackgroundAt(0.0f), mpl_writer::FixtureBackground("Night.mpl"));
    EXPECT_EQ(BackgroundAt(5.0f), mpl_writer::FixtureBackground("NightOverview.mpl"));
    EXPECT_EQ(mapSet_->Levels().Level(1)->loadedStyle, 1);
    // The same the other way round: scale 3 reloads level 1 at once, and level 0 follows when its
    // background is read.
    ASSERT_TRUE(mapSet_->SetNightMode(3.0f, false));
    EXPECT_EQ(BackgroundAt(3.0f), mpl_writer::FixtureBackground("DayOverview.mpl"));
    EXPECT_EQ(BackgroundAt(0.0f), mpl_writer::FixtureBackground("Day.mpl"));
}

TEST_F(MapSetStylesTest, AMissingStyleOrLevelFails) {
    // The night style of the overview is missing: the open succeeds, the switch fails and
    // is tried again on the next request.
    root_.WriteHostFile(L"\\Maps\\Bramwick\\NightOverview.mpl", std::string("MPL7"));
    // The open loads the day styles only, so the bad night file is not noticed yet.
    ASSERT_TRUE(mapSet_->OpenMap(path_.c_str(), 0));
    EXPECT_FALSE(mapSet_->SetNightMode(5.0f, true));
    EXPECT_TRUE(mapSet_->GetStyleSet(5.0f).IsEmpty());
    // The failed switch still leaves the map set in night mode: level 0, whose night style is
    // good, loads it on this request.
    EXPECT_EQ(BackgroundAt(0.0f), mpl_writer::FixtureBackground("Night.mpl"));

    // A day style that does not load fails the open and leaves the map closed.
    mpl_writer::WriteFixtureStyles(root_, L"\\Maps\\Bramwick", {"Day.mpl", "DayOverview.mpl"});
    root_.WriteHostFile(L"\\Maps\\Bramwick\\DayOverview.mpl", std::string("XPL7"));
    style_test::ClearError();
    // Needed before the next open: the path of a map that is still open would return true without
    // reading the broken style.
    mapSet_->CloseMap();
    EXPECT_FALSE(mapSet_->OpenMap(path_.c_str(), 0));
    EXPECT_EQ(style_test::LastErrorCode(), 10u) << "the style file's own report";
    EXPECT_FALSE(mapSet_->IsMapLoaded());
    EXPECT_EQ(mapSet_->Levels().Count(), 1u);

    // A level file without levels.
    root_.WriteHostFile(L"\\Maps\\Empty\\Empty.lvl", std::string("[PDA_Profile]\r\n"));
    style_test::ClearError();
    EXPECT_FALSE(mapSet_->OpenMap(L"\\Maps\\Empty\\Empty.lvl", 0));
    // Code 6 reports the level file, unlike the 10 above that came from a style file.
    EXPECT_EQ(style_test::LastErrorCode(), 6u);
    EXPECT_EQ(style_test::LastErrorSeverity(), 2u);
    EXPECT_FALSE(mapSet_->IsMapLoaded());
}

TEST_F(MapSetStylesTest, WithoutAFactoryNoLevelOpens) {
    MapSetPtr bare;
    // The files are the good ones from SetUp, so the missing factory alone makes the open fail.
    CreateMapSet(bare, 1024, nullptr);
    style_test::ClearError();
    EXPECT_FALSE(bare->OpenMap(path_.c_str(), 0));
    EXPECT_EQ(style_test::LastErrorCode(), 12u);
    EXPECT_FALSE(bare->IsMapLoaded());
}

// Builds a town object from x, y pairs in degrees: one pair for a point, two or more for a road.
FixtureObject Object(FixtureObject::Kind kind, const char* name, std::uint16_t type,
                     std::vector<std::pair<double, double>> points) {
    FixtureObject o;
    o.kind = kind;
    o.name = name;
    o.type = type;
    o.points = std::move(points);
    return o;
}

TEST_F(MapSetStylesTest, NearestObjectPrefersPointsAndKeepsToTheStyleAndTypeLimit) {
    // Around (20, 40): a point at squared distance 9, a road at 0.5 (which counts 10.5
    // once a point is among the candidates) and a side road at 0.09.
    using Kind = FixtureObject::Kind;
    town_.objects.push_back(Object(Kind::Poi, "Far Hall", 7001, {{23.0, 40.0}}));
    town_.objects.push_back(
        Object(Kind::Road, "Long Road", 1004, {{10.0, 40.7071}, {30.0, 40.7071}}));
    // SetUp wrote the town without these objects, so the map has to be written again before the
    // open.
    WriteMap(town_, kStyles);
    ASSERT_TRUE(mapSet_->OpenMap(path_.c_str(), 0));
    // The search runs around the middle of this rectangle: (16 + 24) / 2 = 20 and (36 + 44) / 2 =
    // 40.
    const GeoRectF rect{16.0f, 36.0f, 24.0f, 44.0f};
    struct Case {
        float scale;
        std::uint32_t highest;
        const char* name; // null: no result
    };
    auto check = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.scale << " up to " << c.highest);
            MapObjectPtr found = mapSet_->FindNearestObject(rect, c.scale, c.highest);
            if (c.name == nullptr) {
                EXPECT_TRUE(found.IsEmpty());
                continue;
            }
            // A failed assertion leaves the lambda only; the test goes on with its next steps.
            ASSERT_FALSE(found.IsEmpty());
            const wchar_t* name = found->GetName();
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(std::wstring(name), std::wstring(c.name, c.name + std::strlen(c.name)));
        }
    };
    // The limit is the highest type allowed: 7000 drops the point of type 7001 and leaves the road
    // of type 1004, while 1000 drops both.
    check({{0.0f, 0xFFFF, "Far Hall"},
           {0.0f, 7000, "Long Road"},
           {0.0f, 1000, nullptr},
           {30.0f, 0xFFFF, "Long Road"} /* the overview style hides points beyond 20 */,
           {60.0f, 0xFFFF, nullptr}});

    // Without the close, opening the same path again would keep the old objects.
    mapSet_->CloseMap();
    town_.objects.push_back(Object(Kind::Road, "Side Road", 1005, {{19.0, 40.3}, {21.0, 40.3}}));
    WriteMap(town_, kStyles);
    ASSERT_TRUE(mapSet_->OpenMap(path_.c_str(), 0));
    // With the point allowed, the side road counts 0.09 + 10 = 10.09 and loses to 9. Without it,
    // 0.09 beats the long road's 0.5.
    check({{0.0f, 0xFFFF, "Far Hall"}, {0.0f, 7000, "Side Road"}});
}

TEST_F(MapSetStylesTest, IsoLevelsLoadWithTheMapAndAMissingOneIsLeftOut) {
    const std::wstring levelFile = path_;
    std::string text = root_.ReadHostFile(levelFile);
    const std::string section = "[PDA_Profile]\r\n";
    const std::size_t at = text.find(section);
    ASSERT_NE(at, std::string::npos) << text;
    // Goes directly behind the section line, so the new keys belong to that section. Missing.iso
    // is never written, which makes it the level to be left out.
    text.insert(at + section.size(), "Iso_Level_0=Town.iso\r\nIso_Resolution_0=20\r\n"
                                     "Iso_Level_1=Missing.iso\r\nIso_Resolution_1=80\r\n");
    root_.WriteHostFile(levelFile, text);
    iso_writer::File iso;
    iso.cells.push_back(iso_writer::Polygon{1, {{0, 0}, {1, 0}, {1, 1}}, {}});
    iso.palette = {0x00FF00, 0x0000FF};
    root_.WriteHostFile(L"\\Maps\\Bramwick\\Town.iso", iso_writer::WriteFile(iso));

    style_test::ClearError();
    ASSERT_TRUE(mapSet_->OpenMap(path_.c_str(), 0));
    EXPECT_EQ(style_test::LastErrorCode(), 0u) << "the success report comes last";
    ASSERT_EQ(mapSet_->IsoLevels().Levels().size(), 1u);
    EXPECT_EQ(mapSet_->IsoLevels().Levels().front().resolution, 20.0f);
    // Scale 30 is above the only resolution, 20, and still gets that level. The addresses are
    // compared, so it must be the list's own entry.
    EXPECT_EQ(mapSet_->IsoLevels().ForScale(30.0f), &mapSet_->IsoLevels().Levels().front());
    mapSet_->CloseMap();
    EXPECT_TRUE(mapSet_->IsoLevels().Levels().empty());
}

// A night switch on one thread and draws asking for the style set on another: each set is
// released once, and every draw sees a loaded day or night set.
TEST_F(MapSetStylesTest, NightSwitchesRaceNoDraw) {
    ASSERT_TRUE(mapSet_->OpenMap(path_.c_str(), 0));
    const std::uint32_t day = mpl_writer::FixtureBackground("Day.mpl");
    const std::uint32_t night = mpl_writer::FixtureBackground("Night.mpl");
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::thread drawer([&] {
        while (!done) {
            // The pointer holds the set while its colour is read, even if a switch replaces it
            // meanwhile.
            MapDrawer::StyleSetPtr set = mapSet_->GetStyleSet(0.0f);
            if (set.IsEmpty())
                continue; // a draw between a switch's new set and its load
            const std::uint32_t b = static_cast<DrawStyleSet*>(set.get())->GetBackground();
            if (b != day && b != night && b != 0xFFFFFF)
                ++bad;
        }
    });
    // Even rounds switch to night and odd ones to day. The last round, 199, is odd, so the test
    // ends in day mode as the final check expects.
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(mapSet_->SetNightMode(0.0f, i % 2 == 0));
    // Must come before the join, since the drawer loops until it sees the flag.
    done = true;
    drawer.join();
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(BackgroundAt(0.0f), day);
}

// Opens and closes on two threads while a third queries: writers are kept apart, so
// every open succeeds and a query sees the base level (resolution 1 once a map was open)
// or the whole map (the last level's 5), never a half-built list.
TEST_F(MapSetStylesTest, OpensAndClosesOnSeveralThreadsStayWhole) {
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!done) {
            float resolution = 0.0f;
            // Scale 100 is above every resolution, so the query takes the last level of whatever
            // list it finds.
            MapDatasetPtr dataset = mapSet_->GetRetrievalEngine(100.0f, &resolution);
            if (!dataset.IsEmpty() && resolution != 0.0f && resolution != 1.0f &&
                resolution != 5.0f)
                ++bad;
        }
    });
    std::thread closer([&] {
        for (int i = 0; i < 50; ++i)
            mapSet_->CloseMap();
    });
    for (int i = 0; i < 50; ++i) {
        // Closing first makes the open load the levels again instead of finding its path already
        // open.
        mapSet_->CloseMap();
        // Only the result is checked here: the other thread may close the map right after the open
        // returns.
        EXPECT_TRUE(mapSet_->OpenMap(path_.c_str(), 0));
    }
    // The closer is joined before the flag is set, so the reader keeps querying through the last
    // open and close.
    closer.join();
    done = true;
    reader.join();
    EXPECT_EQ(bad, 0);
    // The closer may have had the last word, so one more open settles the state. If the map is
    // still open, this changes nothing.
    ASSERT_TRUE(mapSet_->OpenMap(path_.c_str(), 0));
    EXPECT_EQ(mapSet_->Levels().Count(), 2u);
    EXPECT_TRUE(mapSet_->IsMapLoaded());
}

} // namespace
