// The map set's drawing of the fixture town onto a real draw target: the callbacks in
// their order, groups and objects skipped by them, the second pass, a drawing that cannot
// succeed told apart from one stopped by input, the overlay lines and shapes drawn from a
// callback, and the overlay maps of the overmap engine drawn at the closing group.
#include "maprender/MapSetDrawer.h"

#include "framework/core/ConnectionList.h"
#include "mapdata/overmap/OverlayIds.h"
#include "maprender/DrawStyleSet.h"
#include "maprender/DrawStyleSetFactory.h"
#include "maprender/LinearProjection.h"
#include "maprender/MapDrawTarget.h"
#include "maprender/MapWindowHost.h"
#include "maprender/MplErrors.h"
#include "maprender/OvermapDrawer.h"
#include "maprender/PerspectiveProjection.h"
#include "platform/user/User.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/maprender/FixtureOverlays.h"
#include "tests/support/maprender/StyleTestFiles.h"
#include "tests/support/maprender/TestMapObject.h"
#include "tests/support/platform/DibSurface.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/mapdata/IsoLevelFileWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// At 8 metres a pixel the picture covers 320 * 8 = 2560 m by 240 * 8 = 1920 m.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr float kScale = 8.0f; // metres per pixel; level 0 serves it
// In millionths of a degree, so 13.415 east and 52.505 north; the fixture objects give their
// points in plain degrees.
const GeoPoint kTownCentre{13415000, 52505000};

// The fixture town's objects in groups of their own: roads, areas, points, railway.
constexpr std::uint8_t kRoadGroup = 1;
constexpr std::uint8_t kAreaGroup = 2;
constexpr std::uint8_t kPoiGroup = 3;
constexpr std::uint8_t kRailGroup = 4;
// Group words as BeginGroup gets them. The low half is the group number set in SetUp, so
// 0x00020003 is group 3; the high half is 1 for the roads and 2 for the other kinds here.
constexpr std::uint32_t kRoadWord = 0x00010001;
constexpr std::uint32_t kAreaWord = 0x00020002;
constexpr std::uint32_t kPoiWord = 0x00020003;
constexpr std::uint32_t kRailWord = 0x00020004;

// One callback call in a form that can be compared, so that a test can check a whole drawing as
// one sequence.
struct Event {
    enum Kind { BeginDraw, BeginGroup, FilterType, FilterObject, EndGroup, EndDraw };
    Kind kind;
    std::uint32_t value; // group word or type code

    bool operator==(const Event& other) const { return kind == other.kind && value == other.value; }
};

std::ostream& operator<<(std::ostream& out, const Event& e) {
    // Indexed by Kind, so the names must stay in the order of the enumerators.
    static const char* const names[] = {"BeginDraw",    "BeginGroup", "FilterType",
                                        "FilterObject", "EndGroup",   "EndDraw"};
    return out << names[e.kind] << "(0x" << std::hex << e.value << std::dec << ")";
}

// Records every call with its group word or type code and answers as told.
class RecordingCallback : public IMapDrawCallback {
public:
    // The returned flags decide which further calls the drawer makes; kStopDrawing among them ends
    // the drawing right here.
    std::uint32_t BeginDraw(MapDrawTarget&) override {
        events.push_back({Event::BeginDraw, 0});
        return drawFlags;
    }
    // Records the call first, then hands out the key word, runs the hook and works out the flags
    // last. A hook therefore finds this group already among the events. A keyWord of 0 leaves the
    // drawer's key as it was.
    std::uint32_t BeginGroup(MapDrawTarget&, std::uint32_t group, std::uint32_t* key) override {
        events.push_back({Event::BeginGroup, group});
        if (key != nullptr && keyWord != 0)
            *key = keyWord;
        if (onGroup)
            onGroup(group);
        return groupFlags(group);
    }
    // Asked when a group's flags hold kFilterObjectTypes. A type listed in skippedTypes is refused
    // here, and FilterObject is then not asked about its objects.
    std::uint32_t FilterObjectType(MapDrawTarget&, std::uint32_t typeCode) override {
        events.push_back({Event::FilterType, typeCode});
        return skippedTypes.count(typeCode) != 0 ? MapSetDrawer::kSkipObject : 0;
    }
    // Returns 0, so nothing is skipped at this point; the call serves to log types and to collect
    // ids for drawing overlay shapes. An empty object is logged as type 0 and adds no id, so
    // objectIds can be shorter than the list of events.
    std::uint32_t FilterObject(MapDrawTarget&, const MapObjectPtr& object) override {
        const std::uint32_t type = object.IsEmpty() ? 0 : object->GetTypeCode();
        events.push_back({Event::FilterObject, type});
        if (!object.IsEmpty())
            objectIds.push_back(object->GetId());
        return 0;
    }
    void EndGroup(MapDrawTarget&, std::uint32_t group) override {
        events.push_back({Event::EndGroup, group});
    }
    void EndDraw(MapDrawTarget&) override { events.push_back({Event::EndDraw, 0}); }

    std::vector<std::uint32_t> Values(Event::Kind kind) const {
        std::vector<std::uint32_t> values;
        for (const Event& e : events)
            if (e.kind == kind)
                values.push_back(e.value);
        return values;
    }

    // By default the drawer reports the groups and the end of the drawing, and for a group its
    // objects and its end.
    std::uint32_t drawFlags = MapSetDrawer::kCallBeginGroup | MapSetDrawer::kCallEndDraw;
    std::function<std::uint32_t(std::uint32_t)> groupFlags = [](std::uint32_t) {
        return MapSetDrawer::kCallEndGroup | MapSetDrawer::kFilterObjects;
    };
    // Runs in the middle of a drawing, which lets a test call the drawer or post input at a known
    // group.
    std::function<void(std::uint32_t)> onGroup;
    std::set<std::uint32_t> skippedTypes;
    std::uint32_t keyWord = 0;
    std::vector<Event> events;
    std::vector<std::uint32_t> objectIds;
};

// Input left in the thread's queue would stop a later drawing, so the fixture empties the queue
// before and after a test.
void DropQueuedMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// Writes the fixture town and its styles to a temporary device folder, opens it as a map set and
// draws into a 16-bit surface in place of a window. parameters_ lives as long as the fixture, so a
// switch set there holds for the later drawings of the same test until it is set back.
class MapSetDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DropQueuedMessages();
        std::string error;
        ASSERT_TRUE(ParseFixtureTown(kFixtureTownDescription, town_, error)) << error;
        // Level 0 serves the scales of a street view.
        town_.levels[0].resolution = 100;
        // The group number goes into subType, from where it reaches the low half of the group
        // word. This has to happen before the town is written to the folder.
        for (FixtureObject& o : town_.objects) {
            switch (o.kind) {
            case FixtureObject::Kind::Road:
                o.subType = kRoadGroup;
                break;
            case FixtureObject::Kind::Area:
                o.subType = kAreaGroup;
                break;
            case FixtureObject::Kind::Poi:
                o.subType = kPoiGroup;
                break;
            case FixtureObject::Kind::Line:
                o.subType = kRailGroup;
                break;
            }
        }
        FixtureMapWriter map(town_);
        map.WriteFolder(root_, L"\\Maps\\Bramwick");
        mpl_writer::WriteFixtureStyles(
            root_, L"\\Maps\\Bramwick",
            {"Day.mpl", "Night.mpl", "DayOverview.mpl", "NightOverview.mpl"});
        path_ = L"\\Maps\\Bramwick\\" + map.LevelFileName();
        CreateMapSet(mapSet_, 1024, &DrawStyleSetFactory::Instance());
        ASSERT_FALSE(mapSet_.IsEmpty());
        ASSERT_TRUE(mapSet_->OpenMap(path_.c_str(), 0));
        drawer_ = std::make_unique<MapSetDrawer>(mapSet_);
        projection_.SetViewport(kWidth, kHeight);
        projection_.SetCenter(kTownCentre);
        projection_.SetScale(kScale);
    }
    void TearDown() override { DropQueuedMessages(); }

    bool Draw(IMapDrawer& drawer, IMapDrawCallback* callback, float scale = kScale) {
        return Draw(drawer, callback, projection_, scale);
    }
    // Runs one whole paint. Force is 1, so a second drawing of the same view is not taken for an
    // unchanged one. The target is destroyed on return, after which window_ holds the picture. A
    // target that cannot be created gives false as well.
    bool Draw(IMapDrawer& drawer, IMapDrawCallback* callback, MapProjection& projection,
              float scale) {
        std::unique_ptr<MapDrawTarget> target =
            CreateMapDrawTarget(parameters_, window_.Dc(), nullptr, RECT{0, 0, kWidth, kHeight},
                                projection, nullptr, 1);
        EXPECT_NE(target, nullptr);
        return target != nullptr && drawer.Draw(*target, scale, callback);
    }
    bool Draw(IMapDrawCallback* callback) { return Draw(*drawer_, callback); }

    // The group words in the order BeginGroup saw them.
    static std::vector<std::uint32_t> Groups(const RecordingCallback& callback) {
        return callback.Values(Event::BeginGroup);
    }

    TempDeviceRoot root_;
    FixtureTown town_;
    std::wstring path_;
    MapSetPtr mapSet_;
    std::unique_ptr<MapSetDrawer> drawer_;
    MapViewParametersPtr parameters_{new MapViewParameters()};
    test_support::DibSurface window_{kWidth, kHeight, test_support::DibSurface::Format::Rgb565};
    LinearProjection projection_{GeoRect{13300000, 52400000, 13600000, 52600000}};
};

// The roads, areas, points and railway of the view, by the group their entry names.
const std::vector<std::uint32_t> kRoadsInView{1004, 1005, 1003, 1006};
// These lists hold type codes, not object ids, in the order in which the drawer asks about them.
const std::vector<std::uint32_t> kAreasInView{3001, 3005};
const std::vector<std::uint32_t> kPoisInView{7001};
const std::vector<std::uint32_t> kRailInView{2001};

// Compares the full sequence: BeginDraw, then for each group its BeginGroup, objects and EndGroup,
// which makes 6 + 4 + 3 + 3 events, then the closing group and EndDraw, 19 in all. A road is asked
// about once though it is drawn in two passes, and the closing group gets no EndGroup even though
// its flags ask for one.
TEST_F(MapSetDrawerTest, CallsTheCallbackGroupByGroupAndOnceMoreAtTheEnd) {
    RecordingCallback callback;
    EXPECT_TRUE(Draw(&callback));
    EXPECT_FALSE(drawer_->WasDrawAborted());

    std::vector<Event> expected{{Event::BeginDraw, 0}};
    const std::pair<std::uint32_t, const std::vector<std::uint32_t>*> groups[] = {
        {kRoadWord, &kRoadsInView},
        {kAreaWord, &kAreasInView},
        {kPoiWord, &kPoisInView},
        {kRailWord, &kRailInView}};
    for (const auto& [word, types] : groups) {
        expected.push_back({Event::BeginGroup, word});
        for (std::uint32_t type : *types)
            expected.push_back({Event::FilterObject, type});
        expected.push_back({Event::EndGroup, word});
    }
    expected.push_back({Event::BeginGroup, MapSetDrawer::kClosingGroup});
    expected.push_back({Event::EndDraw, 0});
    EXPECT_EQ(callback.events, expected);

    // The map reached the window: the day style's background with dark road casings on it.
    const COLORREF background = window_.Pixel(1, 1);
    // Pixel (1, 1) gives the background; a dark pixel differs from it and has a red value under
    // 64. Asking for more than 100 of them keeps a few stray pixels from passing as a map.
    int dark = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (window_.Pixel(x, y) != background && GetRValue(window_.Pixel(x, y)) < 0x40)
                ++dark;
    EXPECT_GT(dark, 100);
}

// With groups on, BeginGroup comes five times: for the four object groups and the closing group.
// EndDraw hangs on its own flag and comes without any groups too.
TEST_F(MapSetDrawerTest, TheDrawFlagsDecideWhichCallsCome) {
    struct Case {
        const char* what;
        std::uint32_t drawFlags;
        bool groups;
        bool endDraw;
    };
    const Case cases[] = {
        {"no flags", 0, false, false},
        {"end draw only", MapSetDrawer::kCallEndDraw, false, true},
        {"groups only", MapSetDrawer::kCallBeginGroup, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingCallback callback;
        callback.drawFlags = c.drawFlags;
        EXPECT_TRUE(Draw(&callback));
        EXPECT_EQ(Groups(callback).size(), c.groups ? 5u : 0u);
        EXPECT_EQ(callback.Values(Event::EndDraw).size(), c.endDraw ? 1u : 0u);
        // Without BeginGroup there are no group flags, so no object is asked about.
        if (!c.groups) {
            EXPECT_TRUE(callback.Values(Event::FilterObject).empty());
        }
    }
    // No callback at all draws the same map.
    EXPECT_TRUE(Draw(nullptr));
}

// Arrows need both a flat view and a close scale. A scale of 2 without tilt has them; tilting by
// 60 or going out to 8 metres a pixel turns them off.
TEST_F(MapSetDrawerTest, OneWayArrowsOnlyInAFlatViewAtCloseScales) {
    struct Case {
        const char* what;
        std::int32_t tilt;
        float scale;
        std::uint8_t arrows;
    };
    const Case cases[] = {
        {"flat, close", 0, 2.0f, 1},
        {"tilted, close", 60, 2.0f, 0},
        {"flat, beyond 4", 0, kScale, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flat projection is set up completely before it is moved into the perspective one,
        // since this pointer is empty afterwards.
        auto flat =
            std::make_unique<LinearProjection>(GeoRect{13300000, 52400000, 13600000, 52600000});
        flat->SetViewport(kWidth, kHeight);
        flat->SetCenter(kTownCentre);
        flat->SetScale(c.scale);
        PerspectiveProjection projection(std::move(flat));
        if (c.tilt != 0) {
            ASSERT_TRUE(projection.SetTilt(c.tilt));
            // Makes sure the tilt has put a horizon into the picture, or the tilted case would
            // tell nothing about a tilted view.
            ASSERT_GT(projection.GetHorizonRow(), 0);
        }
        RecordingCallback callback;
        EXPECT_TRUE(Draw(*drawer_, &callback, projection, c.scale));
        EXPECT_FALSE(Groups(callback).empty());
        // The drawing leaves its arrow setting in the map set's style set for this scale, so it
        // can still be read after the target is gone.
        const MapDrawer::StyleSetPtr styles = mapSet_->GetStyleSet(c.scale);
        ASSERT_NE(dynamic_cast<DrawStyleSet*>(styles.get()), nullptr);
        EXPECT_EQ(dynamic_cast<DrawStyleSet*>(styles.get())->GetArrows(), c.arrows);
    }
}

// kStopDrawing wins over the other flags: the second round also asks for groups and the end call,
// yet BeginDraw remains the sole event. The result is true and no abort, so a callback that stops
// on purpose is not mistaken for an interruption by input.
TEST_F(MapSetDrawerTest, StoppingAtBeginDrawDrawsNothingAndSucceeds) {
    for (std::uint32_t flags :
         {MapSetDrawer::kStopDrawing, MapSetDrawer::kStopDrawing | MapSetDrawer::kCallBeginGroup |
                                          MapSetDrawer::kCallEndDraw}) {
        RecordingCallback callback;
        callback.drawFlags = flags;
        EXPECT_TRUE(Draw(&callback));
        EXPECT_EQ(callback.events, (std::vector<Event>{{Event::BeginDraw, 0}}));
        EXPECT_FALSE(drawer_->WasDrawAborted());
    }
}

TEST_F(MapSetDrawerTest, AnEmptyViewStillGetsTheClosingGroup) {
    // The closing group comes even when no object group did, so work hung on it, such as the
    // drawing of overlay maps, is not lost in an empty view.
    projection_.SetCenter(GeoPoint{13700000, 52300000}); // inside the map's box, no object
    RecordingCallback callback;
    EXPECT_TRUE(Draw(&callback));
    EXPECT_EQ(callback.events, (std::vector<Event>{{Event::BeginDraw, 0},
                                                   {Event::BeginGroup, MapSetDrawer::kClosingGroup},
                                                   {Event::EndDraw, 0}}));
}

TEST_F(MapSetDrawerTest, SkippedGroupsAndObjectsAreLeftOut) {
    RecordingCallback callback;
    // Three kinds of answer in one drawing. Roads are skipped, and with them the EndGroup that the
    // same flags ask for. Areas are asked about by type and by object, so 3001, refused by type,
    // has no FilterObject event while 3005 has both. The other groups are asked about by object
    // and, without kCallEndGroup, end silently.
    callback.groupFlags = [](std::uint32_t group) -> std::uint32_t {
        if (group == kRoadWord)
            return MapSetDrawer::kSkipGroup | MapSetDrawer::kCallEndGroup;
        if (group == kAreaWord)
            return MapSetDrawer::kFilterObjectTypes | MapSetDrawer::kFilterObjects |
                   MapSetDrawer::kCallEndGroup;
        return MapSetDrawer::kFilterObjects; // no EndGroup
    };
    callback.skippedTypes = {3001};
    EXPECT_TRUE(Draw(&callback));
    EXPECT_EQ(callback.events, (std::vector<Event>{{Event::BeginDraw, 0},
                                                   {Event::BeginGroup, kRoadWord},
                                                   {Event::BeginGroup, kAreaWord},
                                                   {Event::FilterType, 3001},
                                                   {Event::FilterType, 3005},
                                                   {Event::FilterObject, 3005},
                                                   {Event::EndGroup, kAreaWord},
                                                   {Event::BeginGroup, kPoiWord},
                                                   {Event::FilterObject, 7001},
                                                   {Event::BeginGroup, kRailWord},
                                                   {Event::FilterObject, 2001},
                                                   {Event::BeginGroup, MapSetDrawer::kClosingGroup},
                                                   {Event::EndDraw, 0}}));
}

TEST_F(MapSetDrawerTest, AKeyWordAsksOnlyAboutObjectsOfThatKey) {
    RecordingCallback callback;
    // The callback hands out this key at every BeginGroup, but of the objects in view just types
    // 1004 and 1005 carry the attribute word. The others are passed over without a question, and
    // the drawing still succeeds.
    callback.keyWord = 0x4000; // the attribute word of Main Street and Mill Lane
    EXPECT_TRUE(Draw(&callback));
    EXPECT_EQ(callback.Values(Event::FilterObject), (std::vector<std::uint32_t>{1004, 1005}));
}

// Draw gives false both when there is no map and when input stops it, so WasDrawAborted has to
// tell the two apart. A host paints again after an abort, and a drawing without a map would be
// repeated in vain.
TEST_F(MapSetDrawerTest, ADrawingThatCannotSucceedIsNoAbort) {
    for (const char* what : {"map closed", "never opened"}) {
        SCOPED_TRACE(what);
        if (std::string(what) == "map closed") {
            // This round keeps the drawer and takes its map away; the other replaces the drawer by
            // one whose map set has not been opened at all.
            drawer_->CloseMap();
        } else {
            MapSetPtr empty;
            CreateMapSet(empty, 1024, &DrawStyleSetFactory::Instance());
            drawer_ = std::make_unique<MapSetDrawer>(empty);
        }
        RecordingCallback callback;
        EXPECT_FALSE(Draw(&callback));
        EXPECT_FALSE(drawer_->WasDrawAborted());
        EXPECT_TRUE(callback.events.empty()) << "nothing is asked of a drawing without a map";
    }
}

// A drawing gives way to the plus, minus, escape and arrow keys going down and to a tap, but not
// to a letter or to a key going up. The queue is looked at during the drawing, so the message is
// posted before Draw.
TEST_F(MapSetDrawerTest, QueuedInputStopsTheDrawingAtTheTenthObject) {
    struct Case {
        const char* what;
        UINT message;
        WPARAM key;
        bool noAbortOnInput;
        bool stops;
    };
    const Case cases[] = {
        {"plus key", WM_KEYDOWN, VK_ADD, false, true},
        {"minus key", WM_KEYDOWN, VK_SUBTRACT, false, true},
        {"escape", WM_KEYDOWN, VK_ESCAPE, false, true},
        {"arrow", WM_KEYDOWN, VK_LEFT, false, true},
        {"tap", WM_LBUTTONDOWN, 0, false, true},
        {"letter key", WM_KEYDOWN, 'A', false, false},
        {"key up of plus", WM_KEYUP, VK_ADD, false, false},
        {"plus key, off-screen paint", WM_KEYDOWN, VK_ADD, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DropQueuedMessages();
        // With this switch on, the same plus key that stops the first case lets the drawing run to
        // its end.
        parameters_->noAbortOnInput = c.noAbortOnInput ? 1 : 0;
        // A thread message belongs to no window, so the test needs none: the drawing finds it in
        // the thread's own queue.
        ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), c.message, c.key, 0));
        RecordingCallback callback;
        EXPECT_EQ(Draw(&callback), !c.stops);
        EXPECT_EQ(drawer_->WasDrawAborted(), c.stops);
        if (c.stops) {
            // The four roads and their second lines are eight objects; the second area is
            // the tenth. Its group gets no EndGroup and nothing after it is drawn.
            EXPECT_EQ(callback.Values(Event::FilterObject),
                      (std::vector<std::uint32_t>{1004, 1005, 1003, 1006, 3001, 3005}));
            EXPECT_EQ(callback.Values(Event::EndGroup), (std::vector<std::uint32_t>{kRoadWord}));
            EXPECT_TRUE(callback.Values(Event::EndDraw).empty());
        } else {
            EXPECT_EQ(callback.Values(Event::EndDraw).size(), 1u);
        }
        // The input stays queued for the window.
        MSG message;
        // The filter lets just this message number through, and PM_REMOVE takes the message away
        // so that it cannot stop the next case.
        EXPECT_TRUE(PeekMessageW(&message, nullptr, c.message, c.message, PM_REMOVE));
        EXPECT_EQ(message.wParam, c.key);
    }
    // A later drawing without input succeeds and is no abort.
    parameters_->noAbortOnInput = 0;
    // The switch and the queue both carry over from the cases, so both are reset. The drawer is
    // still the one that was stopped before, and its abort flag has to be cleared by the new
    // drawing itself.
    DropQueuedMessages();
    RecordingCallback callback;
    EXPECT_TRUE(Draw(&callback));
    EXPECT_FALSE(drawer_->WasDrawAborted());
}

// The overlay calls need a current target, which the drawer has while Draw runs. They return 0
// before the drawing, 1 from a callback inside it and 0 again afterwards.
TEST_F(MapSetDrawerTest, OverlayLinesAndShapesDrawOnlyDuringADrawing) {
    const std::vector<GeoPoint> line{{13400000, 52500000}, {13420000, 52505000}};
    const std::uint32_t anyId = 0;
    EXPECT_EQ(drawer_->SetOverlayPolyline(line, 1004), 0);
    EXPECT_EQ(drawer_->DrawOverlayObjects(&anyId, 1, 4, 0xFF0000), 0);

    RecordingCallback callback;
    std::int32_t polyline = -1;
    std::int32_t shapes = -1;
    std::int32_t noShapes = -1;
    // Waits for the closing group because callback.objectIds is complete by then: the objects of
    // all four groups have been asked about.
    callback.onGroup = [&](std::uint32_t group) {
        if (group != MapSetDrawer::kClosingGroup)
            return;
        polyline = drawer_->SetOverlayPolyline(line, 1004);
        shapes = drawer_->DrawOverlayObjects(callback.objectIds.data(),
                                             static_cast<std::uint32_t>(callback.objectIds.size()),
                                             4, 0xFF0000);
        noShapes = drawer_->DrawOverlayObjects(callback.objectIds.data(), 0, 4, 0xFF0000);
    };
    ASSERT_TRUE(Draw(&callback));
    ASSERT_FALSE(callback.objectIds.empty());
    EXPECT_EQ(polyline, 1);
    EXPECT_EQ(shapes, 1);
    EXPECT_EQ(noShapes, 0) << "a count of 0 draws nothing";
    // The drawing is over: its target is gone.
    EXPECT_EQ(drawer_->SetOverlayPolyline(line, 1004), 0);
    EXPECT_EQ(drawer_->CurrentTarget(), nullptr);
}

// The letter selects the shape and the code the style. A result of 1 comes from the first pass
// over a road, which has a second line to follow. The second pass gives 0, as do the railway with
// its single line, the letters 't' and 'y' with the codes used here, and 'q' and 'z' even with a
// road's code.
TEST_F(MapSetDrawerTest, ObjectsAreDrawnByTheirTypeLetter) {
    std::unique_ptr<MapDrawTarget> target = CreateMapDrawTarget(
        parameters_, window_.Dc(), nullptr, RECT{0, 0, kWidth, kHeight}, projection_, nullptr, 1);
    ASSERT_NE(target, nullptr);
    const MapDrawer::StyleSetPtr styles = mapSet_->GetStyleSet(kScale);
    // No drawer is at work here, so the target has to be given its style set by hand before
    // objects can be drawn on it.
    target->SetStyleSet(dynamic_cast<DrawStyleSet*>(styles.get()));
    ASSERT_NE(target->GetStyleSet(), nullptr);
    const std::vector<GeoPoint> two{{13400000, 52500000}, {13410000, 52500000}};
    const std::vector<GeoPoint> three{
        {13400000, 52500000}, {13410000, 52500000}, {13410000, 52510000}};
    struct Case {
        std::uint16_t code;
        char letter;
        const std::vector<GeoPoint>* points;
        std::uint32_t pass;
        std::uint32_t expected;
    };
    // Roads have a second line at this scale; the railway has none.
    const Case cases[] = {
        {1004, 'l', &two, 0, 1},   {1004, 'l', &two, 1, 0},   {1004, 'm', &two, 0, 1},
        {1004, 'n', &two, 0, 1},   {1004, 'o', &two, 0, 1},   {1004, 'l', &three, 0, 1},
        {1004, 'p', &three, 0, 1}, {1004, 'p', &three, 1, 0}, {2001, 'l', &two, 0, 0},
        {7001, 't', &two, 0, 0},   {3001, 'y', &three, 0, 0}, {1004, 'q', &two, 0, 0},
        {1004, 'z', &three, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + " " + std::to_string(c.code));
        TestMapObject object(c.code, c.letter, *c.points);
        EXPECT_EQ(MapSetDrawer::DrawObjectByType(object, *target, c.pass, 0), c.expected);
    }
    TestMapObject noId(1004, 'l', two);
    // All bits set in the attributes mean that the entry has no id. Code, letter, points and pass
    // are those of the first case above, which gives 1, so the 0 is owed to this word alone.
    const_cast<MapObjectEntry*>(noId.GetEntryRef())->attributes = 0xFFFFFFFF;
    EXPECT_EQ(MapSetDrawer::DrawObjectByType(noId, *target, 0, 0), 0u)
        << "an entry without an id draws nothing";
}

// The overmap drawer draws its overlays from within the base map's closing group and passes the
// caller's callback on to them. The events of an overlay therefore lie nested between that
// BeginGroup and the base map's EndDraw, and the caller sees BeginDraw, the closing group and
// EndDraw twice.
TEST_F(MapSetDrawerTest, TheOvermapDrawsItsOverlaysAtTheClosingGroup) {
    FixtureMapWriter cameras(fixture_overlays::Parse(fixture_overlays::kCameras));
    fixture_overlays::WriteOverlay(root_, L"\\poi\\Cameras\\Cameras.ovm", cameras);
    BlockCachePtr cache;
    CreateBlockCache(cache, 2048);
    OvermapEnginePtr engine;
    CreateOvermapEngine(engine, cache, &DrawStyleSetFactory::Instance());
    ASSERT_FALSE(engine.IsEmpty());
    OvermapDrawer overmap(engine);
    ASSERT_TRUE(overmap.OpenMap(path_.c_str(), 0));

    // Without overlays the base map alone, with the groups asked for by the wrapper even
    // when the caller asks for none.
    RecordingCallback plain;
    // The caller asks for EndDraw alone, yet BeginGroup comes for all five groups, because the
    // wrapper needs the closing group to draw overlays at.
    plain.drawFlags = MapSetDrawer::kCallEndDraw;
    EXPECT_TRUE(Draw(overmap, &plain));
    EXPECT_EQ(Groups(plain), (std::vector<std::uint32_t>{kRoadWord, kAreaWord, kPoiWord, kRailWord,
                                                         MapSetDrawer::kClosingGroup}));

    ASSERT_TRUE(engine->AddOverlayMap(L"\\poi\\Cameras\\Cameras.ovm"));
    RecordingCallback callback;
    // At the overlay's own closing group, its objects' ids (as the overlay knows them)
    // tagged with its index draw onto the base map's target.
    std::int32_t overlayShapes = -1;
    int closingGroups = 0;
    // The increment stands behind the first test, so it counts closing groups alone. The first is
    // the base map's and the second the overlay's, nested in it; by then the overlay's objects
    // have been collected.
    callback.onGroup = [&](std::uint32_t group) {
        if (group != MapSetDrawer::kClosingGroup || ++closingGroups != 2)
            return;
        const std::uint32_t index = engine->OverlayIndices().front();
        // The overlay has three objects in view and was drawn last, so the last three ids are its
        // own. Tagging them with the overlay's index tells DrawOverlayObjects which map they
        // belong to.
        std::vector<std::uint32_t> ids(callback.objectIds.end() - 3, callback.objectIds.end());
        for (std::uint32_t& id : ids)
            id = OverlayIds::Tag(id, index);
        overlayShapes = overmap.DrawOverlayObjects(ids.data(), 3, 4, 0xFF0000);
    };
    EXPECT_TRUE(Draw(overmap, &callback));
    // The base map's closing group draws the overlay with the caller's callback: its own
    // BeginDraw, its group of points and its own closing group, then the base map ends.
    auto closing = std::find(callback.events.begin(), callback.events.end(),
                             Event{Event::BeginGroup, MapSetDrawer::kClosingGroup});
    const std::vector<Event> tail(closing, callback.events.end());
    // Of the two EndDraw events at the end, the first closes the overlay's drawing and the second
    // the base map's.
    EXPECT_EQ(tail, (std::vector<Event>{{Event::BeginGroup, MapSetDrawer::kClosingGroup},
                                        {Event::BeginDraw, 0},
                                        {Event::BeginGroup, 0x00020000},
                                        {Event::FilterObject, 7010},
                                        {Event::FilterObject, 7010},
                                        {Event::FilterObject, 7020},
                                        {Event::EndGroup, 0x00020000},
                                        {Event::BeginGroup, MapSetDrawer::kClosingGroup},
                                        {Event::EndDraw, 0},
                                        {Event::EndDraw, 0}}));
    EXPECT_EQ(overlayShapes, 1) << "an overlay's object is drawn onto the base map's target";
    // The drawing is over and there is no target any more, so even the id of an object just drawn
    // gives 0.
    EXPECT_EQ(overmap.DrawOverlayObjects(&callback.objectIds.front(), 1, 4, 0xFF0000), 0);
}

// perObjectStyles decides whether the missing style is reported. With 0 the thread's error stays
// clear; with 1 it becomes NoObjectStyle with severity 1 from the map set's module. Draw returns
// true in both rounds, so the report is no failure.
TEST_F(MapSetDrawerTest, ARoadWithoutAStyleOfItsOwnIsReportedAndStillDrawn) {
    // A road of a code that takes a style of its own at this scale.
    FixtureObject road;
    road.kind = FixtureObject::Kind::Road;
    road.type = 1010;
    road.subType = kRoadGroup;
    // Runs from the west up to the longitude of the view's centre, 0.002 degrees south of it, so
    // the road is certain to lie in the picture.
    road.points = {{13.4050, 52.5030}, {13.4150, 52.5030}};
    town_.objects.push_back(road);
    FixtureMapWriter map(town_);
    map.WriteFolder(root_, L"\\Maps\\Styled");
    mpl_writer::WriteFixtureStyles(root_, L"\\Maps\\Styled", {"Day.mpl", "DayOverview.mpl"});
    const std::wstring path = L"\\Maps\\Styled\\" + map.LevelFileName();
    MapSetPtr styled;
    CreateMapSet(styled, 1024, &DrawStyleSetFactory::Instance());
    ASSERT_TRUE(styled->OpenMap(path.c_str(), 0));
    MapSetDrawer drawer(styled);

    struct Case {
        std::uint8_t perObjectStyles;
        std::uint32_t error;
    };
    for (const Case& c : {Case{0, 0}, Case{1, MplError::NoObjectStyle}}) {
        SCOPED_TRACE(c.perObjectStyles);
        parameters_->perObjectStyles = c.perObjectStyles;
        // The error stays with the thread until it is cleared, so one from an earlier step could
        // be taken for this drawing's.
        style_test::ClearError();
        RecordingCallback callback;
        EXPECT_TRUE(Draw(drawer, &callback));
        EXPECT_EQ(style_test::LastErrorCode(), c.error);
        if (c.error != 0) {
            EXPECT_EQ(style_test::LastErrorSeverity(), 1u);
            EXPECT_EQ(GetThreadErrorInfo()->GetModuleId(), ModuleIds::MapSet);
        }
        // The road is drawn either way: it is among the objects asked about.
        const std::vector<std::uint32_t> types = callback.Values(Event::FilterObject);
        EXPECT_NE(std::find(types.begin(), types.end(), 1010u), types.end());
    }
}

TEST_F(MapSetDrawerTest, InputDuringAnOverlayStopsTheWholeDrawing) {
    // An overlay of twelve points, so that its own drawing reaches a tenth object.
    FixtureTown many = fixture_overlays::Parse(fixture_overlays::kCameras);
    // Nine copies of the first camera, from 13.401 to 13.409 east, join the three of the fixture.
    // They keep its type code, which the count at the end relies on.
    for (int i = 0; i < 9; ++i) {
        FixtureObject poi = many.objects.front();
        poi.name = "Camera " + std::to_string(i);
        poi.points = {{13.401 + 0.001 * i, 52.503}};
        many.objects.push_back(poi);
    }
    FixtureMapWriter overlay(many);
    fixture_overlays::WriteOverlay(root_, L"\\poi\\Many\\Many.ovm", overlay);
    BlockCachePtr cache;
    CreateBlockCache(cache, 2048);
    OvermapEnginePtr engine;
    CreateOvermapEngine(engine, cache, &DrawStyleSetFactory::Instance());
    ASSERT_FALSE(engine.IsEmpty());
    OvermapDrawer overmap(engine);
    ASSERT_TRUE(overmap.OpenMap(path_.c_str(), 0));
    ASSERT_TRUE(engine->AddOverlayMap(L"\\poi\\Many\\Many.ovm"));

    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "a key at the overlays" : "no input");
        DropQueuedMessages();
        RecordingCallback callback;
        // The base map's drawing has passed its last object when the key comes.
        callback.onGroup = [&](std::uint32_t group) {
            // BeginDraw has been recorded once at the base map's closing group and twice at the
            // overlay's, so this condition picks the first and the key is posted once.
            if (key && group == MapSetDrawer::kClosingGroup &&
                callback.Values(Event::BeginDraw).size() == 1)
                PostThreadMessageW(GetCurrentThreadId(), WM_KEYDOWN, VK_ADD, 0);
        };
        // A stop inside the overlay has to reach the outside: the whole Draw returns false and the
        // overmap drawer reports the abort as its own. Otherwise a picture with missing points
        // would pass for a finished one.
        EXPECT_EQ(Draw(overmap, &callback), !key);
        EXPECT_EQ(overmap.WasDrawAborted(), key);
        // The overlay's own drawing ran in both cases; stopped, it drew ten of its points.
        EXPECT_EQ(callback.Values(Event::BeginDraw).size(), 2u);
        // The overlay counts its objects afresh. The base map has already drawn 12, with the
        // roads' second lines counted, and the stop still comes at the overlay's own tenth.
        std::size_t overlayObjects = 0;
        for (std::uint32_t type : callback.Values(Event::FilterObject))
            overlayObjects += type == 7010 || type == 7020 ? 1 : 0;
        EXPECT_EQ(overlayObjects, key ? 10u : 12u);
    }
}

// Counts the host's paints that reach the drawer; the first one posts a plus key to the
// thread's queue, as a user zooming while the map is drawn would.
class KeyDuringFirstPaint {
public:
    void OnBeginDraw(std::pair<HDC, DWORD*>) {
        // The increment comes first, so paints are counted with postKey off as well.
        if (++paints == 1 && postKey)
            PostThreadMessageW(GetCurrentThreadId(), WM_KEYDOWN, VK_ADD, 0);
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    bool postKey = false;
    int paints = 0;

private:
    vexo::ConnectionList connections_;
};

TEST_F(MapSetDrawerTest, TheHostPaintsAgainOnlyAfterAnAbortedDrawing) {
    // The screen size is a global setting that other tests share, so it is kept here and put back
    // at the end.
    const SIZE screen = platform::GetScreenSize();
    platform::SetScreenSize(kWidth, kHeight);
    MapWindowHost host;
    const RECT rect{0, 0, kWidth, kHeight};
    ASSERT_TRUE(host.Create(nullptr, &rect, WS_POPUP | WS_VISIBLE, 0));
    // Dispatches until nothing is waiting. WM_PAINT is handed out after posted messages, so a key
    // posted during one paint has left the queue before the next paint begins.
    auto pump = [] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    };
    pump();
    ASSERT_TRUE(host.SetMapDrawer(std::make_shared<MapSetDrawer>(mapSet_)));
    host.SetCenterDirect(GeoPointF{13.415f, 52.505f});
    host.SetScale(kScale);
    // Lets the paints caused by the new drawer, centre and scale pass, so that a subscriber counts
    // just those that follow its own Invalidate.
    pump();
    for (bool postKey : {false, true}) {
        SCOPED_TRACE(postKey ? "a key during the paint" : "no input");
        KeyDuringFirstPaint subscriber;
        subscriber.postKey = postKey;
        host.GetBeginDrawList().connect(&subscriber, &KeyDuringFirstPaint::OnBeginDraw);
        host.Invalidate();
        pump();
        // The subscriber is destroyed at the end of this round while the host lives on, so it is
        // taken off the list first.
        host.GetBeginDrawList().disconnect(&subscriber);
        // The stopped paint is followed by one that draws the whole map.
        EXPECT_EQ(subscriber.paints, postKey ? 2 : 1);
        EXPECT_FALSE(host.GetMapDrawer()->WasDrawAborted());
        RECT update{};
        // No area is left to paint, so the repeating has come to an end.
        EXPECT_FALSE(GetUpdateRect(host.GetHwnd(), &update, FALSE));
    }
    host.SetMapDrawer(nullptr);
    pump();
    platform::SetScreenSize(screen.cx, screen.cy);
}

} // namespace

namespace {

// Gives the first label with exactly this text, or null. The pointer leads into the layer, so the
// target that owns the layer must still be alive when it is used.
const LabelRecord* FindLabel(const LabelLayer& labels, const std::wstring& text) {
    for (const LabelRecord& label : labels.Labels())
        if (label.text == text)
            return &label;
    return nullptr;
}

} // namespace

TEST_F(MapSetDrawerTest, StreetNamesStandOnTheSeenPartOfTheirLines) {
    // Views at 1 and 2 m a pixel in which Main Street or Mill Lane cross the picture while
    // their lines run far beyond it.
    struct Case {
        GeoPoint centre;
        float scale;
        const wchar_t* street;
    };
    const Case cases[] = {
        {{13405500, 52500700}, 1.0f, L"Main Street"},
        {{13409000, 52503000}, 1.0f, L"Mill Lane"},
        {{13412000, 52500400}, 2.0f, L"Main Street"},
    };
    for (const Case& c : cases) {
        LinearProjection projection{GeoRect{13300000, 52400000, 13600000, 52600000}};
        projection.SetViewport(kWidth, kHeight);
        projection.SetCenter(c.centre);
        projection.SetScale(c.scale);
        // Made here and not through the fixture's Draw, because the labels belong to the target
        // and would be gone with it.
        std::unique_ptr<MapDrawTarget> target =
            CreateMapDrawTarget(parameters_, window_.Dc(), nullptr, RECT{0, 0, kWidth, kHeight},
                                projection, nullptr, 1);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(drawer_->Draw(*target, c.scale, nullptr));
        const LabelRecord* name = FindLabel(target->GetLabels(), c.street);
        ASSERT_NE(name, nullptr) << c.centre.x << " " << c.street;
        // Checks every label and not just the street's. Anchors are in hundredths of a pixel, so
        // they must lie between 0 and 32000 across and between 0 and 24000 down, with the edges
        // themselves excluded.
        for (const LabelRecord& label : target->GetLabels().Labels()) {
            EXPECT_GT(label.anchor.x, 0) << c.centre.x;
            EXPECT_LT(label.anchor.x, kWidth * 100) << c.centre.x;
            EXPECT_GT(label.anchor.y, 0) << c.centre.x;
            EXPECT_LT(label.anchor.y, kHeight * 100) << c.centre.x;
        }
    }
}

TEST_F(MapSetDrawerTest, PlaceNamesTakeTheirStyleAndTheAdmissionOfEveryLabel) {
    LinearProjection projection{GeoRect{13300000, 52400000, 13600000, 52600000}};
    projection.SetViewport(kWidth, kHeight);
    projection.SetCenter(GeoPoint{13405500, 52500700});
    projection.SetScale(1.0);
    const mpl_writer::File style = mpl_writer::FixtureStyle("Day.mpl");
    // The expected colours come from the style's own entry for code 7001, so the test follows the
    // fixture style when its colours change.
    const auto townHall = std::find_if(style.fonts.begin(), style.fonts.end(),
                                       [](const auto& f) { return f.common.code == 7001; });
    ASSERT_NE(townHall, style.fonts.end());
    // prefill: labels already in the layer before the drawing (far from the view); the
    // cases run in this order, so the last one knows the style font's id.
    std::uint32_t fontId = 0;
    struct Case {
        const char* what;
        std::uint32_t prefill;
        bool named;
    };
    const Case cases[] = {{"an empty layer", 0, true},
                          {"a full layer", LabelLayer::MaxLabels, false},
                          {"the same name placed already", 1, false}};
    for (const Case& c : cases) {
        std::unique_ptr<MapDrawTarget> target =
            CreateMapDrawTarget(parameters_, window_.Dc(), nullptr, RECT{0, 0, kWidth, kHeight},
                                projection, nullptr, 1);
        ASSERT_NE(target, nullptr);
        LabelLayer& labels = target->GetLabels();
        // A y of -900000 is 9000 pixels above the picture, out of the way of what is drawn, and
        // steps of 6000 keep the filling labels 60 pixels apart. The single label repeats the
        // name, the code and the font id found in the first case, which makes the town hall's own
        // name a second one of its kind.
        if (c.prefill == 1)
            labels.AddLineLabel(LabelPoint{0, -900000}, LabelPoint{2000, -900000}, L"Town Hall",
                                7001, fontId, 0, 0);
        else
            for (std::uint32_t i = 0; i < c.prefill; ++i)
                labels.AddLineLabel(LabelPoint{static_cast<std::int32_t>(i) * 6000, -900000},
                                    LabelPoint{static_cast<std::int32_t>(i) * 6000 + 100, -900000},
                                    L"x" + std::to_wstring(i), 5000, 0, 0, 0);
        // Confirms that the layer took every prefilled label; with some refused, the full layer
        // would still have room for the name.
        ASSERT_EQ(labels.Labels().size(), c.prefill) << c.what;
        ASSERT_TRUE(drawer_->Draw(*target, 1.0f, nullptr)) << c.what;
        const LabelRecord* name = FindLabel(labels, L"Town Hall");
        if (!c.named) {
            // Finding the text is not enough: in the last case it is the prefilled label, known by
            // its anchor above the picture.
            EXPECT_TRUE(name == nullptr || name->anchor.y < 0) << c.what;
            continue;
        }
        ASSERT_NE(name, nullptr) << c.what;
        fontId = name->fontId;
        EXPECT_GE(fontId, 2u) << c.what << ": the style's font, registered";
        EXPECT_EQ(name->textColour, townHall->colour1) << c.what;
        EXPECT_EQ(name->haloColour, townHall->colour2) << c.what;
    }
}

TEST_F(MapSetDrawerTest, ATiltedViewDrawsTheFarBackgroundCellsToo) {
    // A background layer of cells 0.005 degrees high (the grid has two columns, the
    // second past the east edge), each filled red, named by the level file: the rows of a
    // tilted view that the map's objects are drawn in (from 20 below the horizon) are red
    // before the town's objects are drawn over them, the far ones too.
    iso_writer::File layer;
    layer.x0 = 13.30f;
    layer.y0 = 52.40f;
    layer.x1 = 13.60f;
    layer.y1 = 52.60f;
    layer.cellWidth = 0.30f;
    layer.cellHeight = 0.005f;
    // The layer is 52.60 - 52.40 = 0.20 degrees high, which makes 40 rows of 0.005. Counting from
    // 0 to 40 adds one more row past the north edge, just as there is a second column past the
    // east one.
    for (int row = 0; row <= 40; ++row) {
        const float south = 52.40f + 0.005f * static_cast<float>(row);
        iso_writer::Polygon cell;
        cell.points = {
            {13.30f, south}, {13.60f, south}, {13.60f, south + 0.005f}, {13.30f, south + 0.005f}};
        // Added twice, once for each of the two columns, so the list runs row by row with two
        // cells to a row.
        layer.cells.push_back(cell);
        layer.cells.push_back(cell);
    }
    // Red is in the low byte, as in a COLORREF, so this is full red; the 16-bit window gives it
    // back as RGB(248, 0, 0).
    layer.palette = {0x0000FF};
    root_.WriteHostFile(L"\\Maps\\Bramwick\\town.iso", iso_writer::WriteFile(layer));
    root_.WriteHostFile(L"\\Maps\\Bramwick\\town2.iso", iso_writer::WriteFile(layer));
    // The level file is edited as text. The new keys go directly behind the section's header, so
    // they belong to that section wherever the next one starts.
    std::string levels = root_.ReadHostFile(path_);
    const std::string section = "[PDA_Profile]\r\n";
    const std::size_t at = levels.find(section);
    ASSERT_NE(at, std::string::npos);
    levels.insert(at + section.size(), "Iso_Level_0=town.iso\r\nIso_Resolution_0=1\r\n"
                                       "Iso_Level_1=town2.iso\r\nIso_Resolution_1=2\r\n");
    root_.WriteHostFile(path_, levels);
    // The map was opened before the layers were named, so it has to be closed and opened again.
    // The drawer goes first, as it works on the same map set, and a new one is made once the map
    // is open.
    drawer_.reset();
    mapSet_->CloseMap();
    ASSERT_TRUE(mapSet_->OpenMap(path_.c_str(), 0));
    ASSERT_EQ(mapSet_->IsoLevels().Levels().size(), 2u);
    drawer_ = std::make_unique<MapSetDrawer>(mapSet_);

    auto flat = std::make_unique<LinearProjection>(GeoRect{13300000, 52400000, 13600000, 52600000});
    flat->SetViewport(kWidth, kHeight);
    flat->SetCenter(kTownCentre);
    flat->SetScale(kScale);
    PerspectiveProjection tilted(std::move(flat));
    ASSERT_TRUE(tilted.SetTilt(60));
    ASSERT_TRUE(Draw(*drawer_, nullptr, tilted, kScale));
    // A horizon above the picture counts as row 0. The check after it keeps the horizon in the
    // upper half: at row 119 the count would still start at row 140 and cover 100 rows.
    const int horizon = std::max(tilted.GetHorizonRow(), 0);
    ASSERT_LT(horizon, kHeight / 2);
    int red = 0, rows = 0;
    // Looks down one column near the left edge. A tenth of the rows may have another colour, since
    // the town's objects are drawn over the background. With the horizon at row 40, rows 61 to 239
    // are looked at, 179 in all, and 161 of them must be red.
    for (int y = horizon + 21; y < kHeight; ++y, ++rows)
        red += GetPixel(window_.Dc(), 2, y) == RGB(248, 0, 0) ? 1 : 0;
    EXPECT_GE(red, rows * 9 / 10) << red << " of " << rows << " rows";
}
