#include "navlib/NavLibCoreImpl.h"

#include "framework/config/ProfileFunctions.h"
#include "mapdata/dataset/CoordinateSignMode.h"
#include "maprender/MapWindowHost.h"
#include "navlib/AdressSearchImpl.h"
#include "navlib/GNSDevice.h"
#include "navlib/GPSManagerImpl.h"
#include "navlib/LogFacilityImpl.h"
#include "navlib/MapControlImpl.h"
#include "navlib/TMCManagerImpl.h"
#include "onboardserver/OnboardServerImpl.h"
#include "platform/kernel/Kernel.h"
#include "platform/sound/Sound.h"
#include "platform/user/User.h"
#include "positioning/ReceiverDevice.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/maprender/FixtureOverlays.h"
#include "tests/support/navlib/CountingRetrievalEngine.h"
#include "tests/support/navlib/SchematicAdvice.h"
#include "tests/support/navlib/TestRouteManager.h"
#include "tests/support/navlib/VoicePackWriter.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/addressindex/FixtureAddressWriter.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr wchar_t kProgram[] = L"\\Prog\\";
constexpr wchar_t kTownMap[] = L"\\Maps\\Bramwick\\Bramwick.lvl";

FixtureTown Town() {
    FixtureTown town;
    std::string error;
    EXPECT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
    return town;
}

// Rewrites the text of every notification it gets and records the codes.
class NotificationListener {
public:
    explicit NotificationListener(NavLibCore& core) : core_(core) {
        core_.notificationEvent.connect(this, &NotificationListener::OnNotification);
    }
    ~NotificationListener() { core_.notificationEvent.disconnect(this); }
    NotificationListener(const NotificationListener&) = delete;
    NotificationListener& operator=(const NotificationListener&) = delete;
    void OnNotification(NavLibCore::Notification n) {
        codes.push_back(n.first);
        threads.insert(GetCurrentThreadId());
        *n.second = L"\\Storage Card\\Config";
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    std::vector<std::uint32_t> codes;
    std::set<DWORD> threads;

private:
    NavLibCore& core_;
    vexo::ConnectionList connections_;
};

// Holds the server's worker thread inside its new-route event until released.
class BlockingRouteListener {
public:
    explicit BlockingRouteListener(const OnboardServerPtr& server) : server_(server) {
        server_->newRouteEvent.connect(this, &BlockingRouteListener::OnRoute);
    }
    ~BlockingRouteListener() { server_->newRouteEvent.disconnect(this); }
    BlockingRouteListener(const BlockingRouteListener&) = delete;
    BlockingRouteListener& operator=(const BlockingRouteListener&) = delete;
    void OnRoute(const RouteResult*) {
        std::unique_lock<std::mutex> lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait_for(lock, 60s, [&] { return released_; });
    }
    bool WaitEntered() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 60s, [&] { return entered_; });
    }
    bool Released() {
        std::lock_guard<std::mutex> lock(mutex_);
        return released_;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    OnboardServerPtr server_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool released_ = false;
    vexo::ConnectionList connections_;
};

class NavLibCoreImplTest : public ::testing::Test {
protected:
    NavLibCoreImplTest() : town(Town()), map(town) {
        platform::TakeSoundEvents();
        map.WriteFolder(root, L"\\Maps\\Bramwick");
        WriteTownRouteData(town, root, L"\\Maps\\Bramwick");
        map.WriteFolder(root, L"\\Maps\\Aldham");
        for (const wchar_t* folder : {L"\\Maps\\Bramwick", L"\\Maps\\Aldham"}) {
            mpl_writer::WriteFixtureStyles(
                root, folder, {"Day.mpl", "Night.mpl", "DayOverview.mpl", "NightOverview.mpl"});
        }
        root.MakeHostFolder(L"\\Prog");
        Configure(kTownMap);
        // The server starts with guidance language 0: the German pack.
        for (const wchar_t* language : {L"german", L"english"}) {
            VoicePackWriter pack;
            for (const std::wstring& prompt : VoicePackWriter::PlayerPrompts()) {
                EXPECT_TRUE(pack.AddSpoken(prompt, VoicePackWriter::Kind::Ogg));
            }
            pack.WriteTo(root, std::wstring(L"\\Prog\\sound\\") + language + L"_sound.sfs");
        }
    }
    ~NavLibCoreImplTest() override {
        GNSDevice::releaseInstance();
        platform::TakeSoundEvents();
    }

    void Configure(const wchar_t* mapPath) {
        IniTextWriter config;
        config.Set(L"Map", L"Path", mapPath);
        config.WriteTo(root, OnboardServerImpl::kConfigurationFile);
    }

    // Collects the sound log until the predicate holds (30 s at most).
    std::vector<platform::SoundEvent>
    CollectUntil(const std::function<bool(const std::vector<platform::SoundEvent>&)>& done) {
        std::vector<platform::SoundEvent> events;
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (!done(events) && std::chrono::steady_clock::now() < end) {
            for (platform::SoundEvent& e : platform::TakeSoundEvents()) {
                events.push_back(std::move(e));
            }
            if (!done(events)) {
                Sleep(2);
            }
        }
        return events;
    }

    TempDeviceRoot root;
    FixtureTown town;
    FixtureMapWriter map;
};

RUVATO_THREADED_SUITE(NavLibCoreImplTest);

TEST_F(NavLibCoreImplTest, AFacadeWithoutBudgetNeverOpens) {
    NavLibCoreImpl core(0, kProgram, L"", L"");
    EXPECT_FALSE(core.Open());
    OnboardServerPtr server;
    core.getServer(server);
    EXPECT_FALSE(server);
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
    core.getRetrievalEngine(engine);
    EXPECT_FALSE(engine);
    StreetIndexPtr index;
    core.getStreetIndex(index);
    EXPECT_FALSE(index);
    vexo::IntfPtr<AdressSearchImpl> search;
    EXPECT_FALSE(core.getAdressSearch(search, true));
    vexo::IntfPtr<RoutingImpl> routing;
    EXPECT_FALSE(core.getRouting(routing, true));
    EXPECT_FALSE(core.isMapOpen());
    EXPECT_EQ(core.getVolume(), -1);
    EXPECT_EQ(core.setVolume(50), 0u);
    EXPECT_FALSE(core.announceLouder());
    EXPECT_FALSE(core.loadOverlayMaps(L""));
    EXPECT_EQ(core.getSoundLanguage(), -1);
    EXPECT_FALSE(core.hasStreetIndexFlag());
    std::list<std::wstring> names;
    core.getMapNames(names);
    EXPECT_TRUE(names.empty());
}

TEST_F(NavLibCoreImplTest, OpensTheConfiguredMapThroughTheServerOnce) {
    NavLibCorePtr made;
    const std::uint32_t budget = 1024;
    CreateNavLibCore(made, &budget);
    ASSERT_TRUE(made);
    made = NavLibCorePtr(); // the factory's facade works as the document's would

    NavLibCoreImpl core(1024, kProgram, L"", L"");
    EXPECT_EQ(core.iniPath(), L"\\Prog\\NavLib.ini");
    EXPECT_EQ(core.gpsSettingsPath(), L"\\Prog\\duzed.ini");
    ASSERT_TRUE(core.Open());
    EXPECT_TRUE(core.isMapOpen());
    std::wstring name;
    EXPECT_EQ(core.getOpenMapName(name), L"Bramwick");
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
    core.getRetrievalEngine(engine);
    EXPECT_TRUE(engine);
    StreetIndexPtr index;
    core.getStreetIndex(index);
    EXPECT_TRUE(index);
    std::list<std::wstring> names;
    core.getMapNames(names);
    EXPECT_EQ(names, (std::list<std::wstring>{L"Aldham", L"Bramwick"}));
    // The guidance language the server started with opened its pack.
    EXPECT_EQ(core.getSoundLanguage(), 0);
    ASSERT_TRUE(core.soundPlayer());
    EXPECT_TRUE(core.soundPlayer()->isOpen());
    EXPECT_TRUE(ReceiverDevice::getInstance());
    EXPECT_EQ(core.getInstanceValue(), GetCoordinateSignMode());

    OnboardServerPtr server;
    core.getServer(server);
    EXPECT_FALSE(core.Open()); // a second Open changes nothing
    OnboardServerPtr again;
    core.getServer(again);
    EXPECT_EQ(again.get(), server.get());
}

TEST_F(NavLibCoreImplTest, TheAddressSearchIsMadeOnceOnTheServersStreetIndex) {
    // The town again, now with its address tables and street files.
    FixtureAddressWriter address(map);
    FixtureMapWriter::WriteFolder(root, L"\\Maps\\Bramwick", address.MapFiles());
    NavLibCoreImpl core(1024, kProgram, L"", L"");
    ASSERT_TRUE(core.Open());
    vexo::IntfPtr<AdressSearchImpl> search;
    EXPECT_FALSE(core.getAdressSearch(search, false));
    ASSERT_TRUE(core.getAdressSearch(search, true));
    vexo::IntfPtr<AdressSearchImpl> again;
    ASSERT_TRUE(core.getAdressSearch(again, false));
    EXPECT_EQ(again.get(), search.get());
    // The server hands out its street index open on its map: the manager's searches answer
    // without anybody opening it.
    StreetIndexPtr index;
    core.getStreetIndex(index);
    ASSERT_TRUE(index);
    EXPECT_TRUE(index->IsOpen());
    search->setCountry(49);
    EXPECT_TRUE(search->findCitiesByName(L"Bramwick"));
    AddressRecord city;
    EXPECT_TRUE(search->nextCity(city));
    EXPECT_EQ(city.m_name, L"Bramwick");

    // An area's categories come from the retrieval engine the server hands out, asked once
    // for the same area (counted by a wrapper over the server's engine).
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> serverEngine;
    core.getRetrievalEngine(serverEngine);
    ASSERT_TRUE(serverEngine);
    vexo::RefCntPtr<CountingRetrievalEngine, vexo::MTModel> counting(
        new CountingRetrievalEngine(*serverEngine.get()));
    search->setSources(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>(counting), index);
    IniTextWriter categories;
    categories.Set(L"General", L"NumCat", 2)
        .Set(L"General", L"Cat_1", L"7001")
        .Set(L"General", L"Cat_2", L"7020");
    categories.WriteTo(root, std::wstring(kProgram) + L"poi.cat");
    for (int ask = 0; ask < 2; ++ask) {
        std::vector<PoiCategoryGroup> area;
        ASSERT_TRUE(search->getPOICategories(area, 3)) << ask;
        ASSERT_EQ(area.size(), 1u) << ask;
        EXPECT_EQ(area[0].category.typeCodes, (std::set<std::int32_t>{7001})) << ask;
    }
    EXPECT_EQ(counting->areaQueries, 1);
}

TEST_F(NavLibCoreImplTest, AMapThatDoesNotOpenLeavesTheFacadeOpenWithoutAMap) {
    Configure(L"\\Maps\\Nowhere\\Nowhere.lvl");
    NavLibCoreImpl core(1024, kProgram, L"", L"");
    ASSERT_TRUE(core.Open());
    EXPECT_FALSE(core.isMapOpen());
    std::wstring name = L"stale";
    EXPECT_EQ(core.getOpenMapName(name), L"");
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
    core.getRetrievalEngine(engine);
    EXPECT_FALSE(engine);
    EXPECT_FALSE(core.hasStreetIndexFlag());
    core.clearCaches(); // nothing to clear, nothing breaks
    // A database chosen afterwards opens.
    EXPECT_TRUE(core.selectMap(L"bramwick"));
    EXPECT_TRUE(core.isOpenMap(L"Bramwick"));
}

TEST_F(NavLibCoreImplTest, MapSelectionIgnoresCaseWhileTheOpenMapTestDoesNot) {
    NavLibCoreImpl core(1024, kProgram, L"", L"");
    ASSERT_TRUE(core.Open());
    EXPECT_TRUE(core.isOpenMap(L"Bramwick"));
    EXPECT_FALSE(core.isOpenMap(L"BRAMWICK"));
    EXPECT_TRUE(core.selectMap(L"BRAMWICK")); // the open map: nothing re-binds
    std::wstring name;
    EXPECT_EQ(core.getOpenMapName(name), L"Bramwick");
    EXPECT_FALSE(core.selectMap(L"Nowhere"));
    EXPECT_EQ(core.getOpenMapName(name), L"Bramwick");
    ASSERT_TRUE(core.selectMap(L"aldham"));
    EXPECT_EQ(core.getOpenMapName(name), L"Aldham");
    EXPECT_TRUE(core.isOpenMap(L"Aldham"));
    EXPECT_FALSE(core.isOpenMap(L"aldham"));
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
    core.getRetrievalEngine(engine);
    EXPECT_TRUE(engine);
}

// The program's demo map lies beside the program, outside the maps folder: it opens by the
// path of its container, with its routing network beside it, and is in no database list.
TEST_F(NavLibCoreImplTest, AMapOutsideTheListOpensByThePathOfItsFile) {
    const std::wstring demo = L"\\Prog\\Demo\\Demo.map";
    map.WritePacked(root, demo);
    WriteTownRouteData(town, root, L"\\Prog\\Demo");
    mpl_writer::WriteFixtureStyles(
        root, L"\\Prog\\Demo", {"Day.mpl", "Night.mpl", "DayOverview.mpl", "NightOverview.mpl"});
    NavLibCoreImpl core(1024, kProgram, L"", L"");
    ASSERT_TRUE(core.Open());
    std::wstring name;
    // Neither a name of no database nor a path of no file opens anything.
    EXPECT_FALSE(core.selectMap(L"Demo.map"));
    EXPECT_FALSE(core.selectMap(L"\\Prog\\Demo\\Missing.map"));
    EXPECT_FALSE(core.selectMap(L"\\Prog\\Demo"));
    EXPECT_EQ(core.getOpenMapName(name), L"Bramwick");

    ASSERT_TRUE(core.selectMap(demo));
    EXPECT_TRUE(core.isMapOpen());
    EXPECT_TRUE(core.isOpenMap(demo));
    EXPECT_EQ(core.getOpenMapName(name), demo);
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
    core.getRetrievalEngine(engine);
    EXPECT_TRUE(engine);
    std::list<std::wstring> names;
    core.getMapNames(names);
    EXPECT_EQ(names, (std::list<std::wstring>{L"Aldham", L"Bramwick"}));
    // The server's configured map stays the one of the list, and the list's map opens again.
    std::wstring configured;
    GetIniString(configured, L"Map", L"Path", OnboardServerImpl::kConfigurationFile, L"");
    EXPECT_EQ(configured, kTownMap);
    ASSERT_TRUE(core.selectMap(L"Bramwick"));
    EXPECT_TRUE(core.isOpenMap(L"Bramwick"));
}

TEST_F(NavLibCoreImplTest, AFacadeListenerRewritesTheServersNotificationText) {
    NavLibCoreImpl core(1024, kProgram, L"", L"");
    ASSERT_TRUE(core.Open());
    NotificationListener listener(core);
    OnboardServerPtr server;
    core.getServer(server);
    std::wstring text = L"folder?";
    // Fired on a thread of its own, as the server's worker fires its events.
    std::thread worker([&] { server->notificationEvent.emit({4, &text}); });
    worker.join();
    EXPECT_EQ(text, L"\\Storage Card\\Config");
    EXPECT_EQ(listener.codes, std::vector<std::uint32_t>{4});
    EXPECT_EQ(listener.threads.count(GetCurrentThreadId()), 0u);
}

TEST_F(NavLibCoreImplTest, TheFacadeGoesWhileTheServersWorkerIsBusy) {
    OnboardServerPtr server;
    auto core = std::make_unique<NavLibCoreImpl>(1024, kProgram, L"", L"");
    ASSERT_TRUE(core->Open());
    core->getServer(server);
    BlockingRouteListener blocker(server);
    // A calculated route is fired on the worker: the facade's handler first, then the
    // blocker, which holds the worker inside the event.
    RoutePointCandidate c;
    c.placedPoint = c.referencePoint = GeoPointF{13.42f, 52.505f};
    RoutePointPtr destination(new RoutePoint(RoutePoint::kNearestRoad, {c}));
    GPSPosition start;
    start.fix.longitude = 13.40f;
    start.fix.latitude = 52.50f;
    RouteResult result(RouteResult::kNoRoute);
    server->CalculateRouteFromPoints(result, start, destination, 0, nullptr, -1);
    ASSERT_EQ(result.code, RouteResult::kCalculated);
    ASSERT_TRUE(blocker.WaitEntered());
    EXPECT_TRUE(core->isRouteReady()); // the facade kept the route state
    core.reset();
    EXPECT_FALSE(blocker.Released()); // gone while the worker still fired
    blocker.Release();
}

// The facade keeps the route state and the last advice until the schematic drawer exists and
// hands them over when it is made; from then on the server's events reach the drawer alone.
TEST_F(NavLibCoreImplTest, AnAdviceAndARouteBeforeTheDrawerReachItWhenItIsMade) {
    using namespace test_support;
    NavLibCoreImpl core(1024, kProgram, L"", L"");
    ASSERT_TRUE(core.Open());
    OnboardServerPtr server;
    core.getServer(server);
    vexo::IntfPtr<SchematicViewDrawerImpl> drawer;
    EXPECT_TRUE(core.getSchematicViewDrawer(drawer, false).IsEmpty());

    const RouteResult calculated(RouteResult::kCalculated);
    server->newRouteEvent.emit(&calculated);
    server->newAdviceEvent.emit(MakeAdvice(
        {SchematicSentence({SchematicItem(AdviceItem::kNoArms)}, RouteOnLink(6), 2, false)}));
    ASSERT_TRUE(core.isRouteReady());
    ASSERT_TRUE(core.pendingAdvice());

    ASSERT_FALSE(core.getSchematicViewDrawer(drawer, true).IsEmpty());
    EXPECT_TRUE(drawer->hasMain());
    EXPECT_FALSE(core.pendingAdvice());
    std::vector<std::uint16_t> changes;
    struct Listener {
        std::vector<std::uint16_t>& out;
        void OnChanged(std::uint16_t v) { out.push_back(v); }
        vexo::ConnectionList& GetConnectionList() { return connections; }
        vexo::ConnectionList connections;
    } listener{changes, {}};
    drawer->schematicChangedEvent.connect(&listener, &Listener::OnChanged);

    // Later advices and routes no longer pass the facade.
    server->newAdviceEvent.emit(MakeAdvice(
        {SchematicSentence({SchematicItem(AdviceItem::kJunction)}, RouteOnLink(8), 3, true),
         SchematicSentence({SchematicItem(AdviceItem::kNoArms)}, RouteOnLink(8), 4, false)}));
    EXPECT_FALSE(core.pendingAdvice());
    EXPECT_EQ(changes, (std::vector<std::uint16_t>{1}));
    EXPECT_TRUE(drawer->hasSecond());
    const RouteResult failed(RouteResult::kNoRoute);
    server->newRouteEvent.emit(&failed);
    EXPECT_TRUE(core.isRouteReady());
    server->newAdviceEvent.emit(
        MakeAdvice({SchematicSentence({SchematicItem(0)}, RouteOnLink(10), 5, false)}));
    EXPECT_EQ(changes.size(), 1u); // the drawer heard the failed route
    vexo::IntfPtr<SchematicViewDrawerImpl> again;
    EXPECT_EQ(core.getSchematicViewDrawer(again, true).get(), drawer.get());

    core.resetMapState();
    EXPECT_FALSE(drawer->hasMain());
    drawer->schematicChangedEvent.disconnect(&listener);
}

TEST_F(NavLibCoreImplTest, ClearingTheCachesShrinksTheBlockCacheAndRestoresItsBudget) {
    NavLibCoreImpl core(1024, kProgram, L"", L"");
    ASSERT_TRUE(core.Open());
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
    core.getRetrievalEngine(engine);
    ASSERT_TRUE(engine);
    BlockCachePtr cache;
    engine->GetBlockCache(cache);
    ASSERT_TRUE(cache);
    const std::uint32_t budget = cache->Pool().getBudget();
    EXPECT_EQ(budget, 1024u * 1024u); // the facade's budget, shared by the map's datasets
    core.clearCaches();
    EXPECT_EQ(cache->Pool().getBudget(), budget);
    EXPECT_LE(cache->Pool().getUsed(), NavLibCoreImpl::kClearedBudgetKB * 1024u);
    StreetIndexPtr index;
    core.getStreetIndex(index);
    EXPECT_TRUE(index); // its street lists were dropped, the module stays
}

TEST_F(NavLibCoreImplTest, LanguageTableGivesEveryIndexAPackAndAnAdviceCode) {
    const std::pair<std::int32_t, std::pair<const wchar_t*, std::int32_t>> known[] = {
        {1, {L"english", 1}},     {3, {L"french", 3}},      {4, {L"spanish", 2}},
        {5, {L"italian", 4}},     {6, {L"dutch", 5}},       {7, {L"portuguese", 15}},
        {8, {L"swedish", 7}},     {9, {L"danish", 6}},      {10, {L"finnish", 13}},
        {11, {L"norwegian", 14}}, {12, {L"czech", 12}},     {20, {L"greek", 9}},
        {21, {L"usenglish", 8}},  {22, {L"usspanish", 10}}, {23, {L"turkish", 11}},
        {24, {L"polish", 17}},    {25, {L"arabic", 18}},    {26, {L"flemish", 16}}};
    for (std::int32_t language = -1; language <= 27; ++language) {
        const wchar_t* pack = L"german";
        std::int32_t code = 0;
        for (const auto& [index, entry] : known) {
            if (index == language) {
                pack = entry.first;
                code = entry.second;
            }
        }
        std::wstring name;
        EXPECT_EQ(NavLibCoreImpl::getSoundPackName(language, name), code) << language;
        EXPECT_EQ(name, pack) << language;
    }
}

TEST_F(NavLibCoreImplTest, GuidanceSettingsReachTheServerOnlyWhenTheyChange) {
    NavLibCoreImpl core(1024, kProgram, L"", L"");
    ASSERT_TRUE(core.Open());
    OnboardServerPtr server;
    core.getServer(server);
    core.setSoundLanguage(5);
    EXPECT_EQ(core.getSoundLanguage(), 5);
    EXPECT_EQ(server->GetGuidanceStatus(), 4u); // Italian's advice code
    EXPECT_FALSE(core.soundPlayer()->isOpen()); // no Italian pack: the player stays closed
    server->SetAdviceSettings(AdviceSettings{0, 9, 0, 0, 0});
    core.setSoundLanguage(5); // unchanged: neither server nor player are asked
    EXPECT_EQ(server->GetGuidanceStatus(), 9u);
    core.setSoundLanguage(1);
    EXPECT_EQ(server->GetGuidanceStatus(), 1u);
    EXPECT_TRUE(core.soundPlayer()->isOpen());
    EXPECT_EQ(core.setAdviceFlag(1), 0); // no routing manager to hand it to
    EXPECT_EQ(core.getAdviceFlag(), 1);
}

TEST_F(NavLibCoreImplTest, ConfirmationsPlayThroughThePlayerAndAChangedLanguageKeepsTheVolume) {
    NavLibCoreImpl core(1024, kProgram, L"", L"");
    ASSERT_TRUE(core.Open());
    EXPECT_EQ(core.getVolume(), 0); // a new player is silent until the volume is set
    EXPECT_EQ(core.setVolume(50), MMSYSERR_NOERROR);
    EXPECT_EQ(core.getVolume(), 49);
    DWORD wave = 0;
    ASSERT_EQ(waveOutGetVolume(nullptr, &wave), MMSYSERR_NOERROR);
    EXPECT_EQ(wave, 32112u | (32112u << 16)); // 49 × 65535 / 100 in both channels

    core.setAdviceFlag(1);
    const std::string sink = root.Root() + "/sink.wav";
    ASSERT_TRUE(platform::SetSoundFile(sink));
    ASSERT_TRUE(core.announceLouder());
    std::vector<platform::SoundEvent> events = CollectUntil([](const auto& e) {
        return e.size() >= 3 && e.back().kind == platform::SoundEvent::DeviceCode;
    });
    platform::SetSoundFile("");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, platform::SoundEvent::DeviceCode);
    EXPECT_EQ(events[0].value, 1u);
    EXPECT_EQ(events[1].kind, platform::SoundEvent::Played);
    EXPECT_EQ(events[2].value, 0u);
    const std::string file = root.ReadHostFile(L"\\sink.wav");
    EXPECT_EQ(file.size(), 44 + events[1].pcm.size());

    // The English pack replaces the German one at the same volume.
    core.setSoundLanguage(1);
    EXPECT_EQ(core.getVolume(), 49);
    core.setAdviceFlag(0);
    ASSERT_TRUE(core.playAttention());
    events = CollectUntil([](const auto& e) { return !e.empty(); });
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, platform::SoundEvent::Played);
    waveOutSetVolume(nullptr, 0xFFFFFFFF);
}

TEST_F(NavLibCoreImplTest, OverlayMapsLoadFromEverySubFolderOfThePoiTree) {
    fixture_overlays::WriteOverlay(
        root, L"\\Prog\\poi\\Cameras\\Cameras.ovm",
        FixtureMapWriter(fixture_overlays::Parse(fixture_overlays::kCameras)));
    fixture_overlays::WriteOverlay(
        root, L"\\Prog\\poi\\Shops\\Shops.ovm",
        FixtureMapWriter(fixture_overlays::Parse(fixture_overlays::kShops)));
    root.WriteHostFile(L"\\Prog\\poi\\readme.txt", "plain files are skipped");
    root.MakeHostFolder(L"\\Other\\poi\\Empty");
    NavLibCoreImpl core(1024, kProgram, L"", L"");
    ASSERT_TRUE(core.Open());
    const std::uint32_t capability = core.getInstanceValue();
    ASSERT_TRUE(core.loadOverlayMaps(L""));
    const std::set<std::wstring> catalogues(core.overlayCatalogues().begin(),
                                            core.overlayCatalogues().end());
    EXPECT_EQ(catalogues, (std::set<std::wstring>{L"\\Prog\\poi\\Cameras\\Cameras.cat",
                                                  L"\\Prog\\poi\\Shops\\Shops.cat"}));
    EXPECT_EQ(core.getInstanceValue(), capability);
    core.removeOverlayMaps();
    EXPECT_TRUE(core.overlayCatalogues().empty());
    // A given folder loses one trailing separator.
    ASSERT_TRUE(core.loadOverlayMaps(L"\\Prog\\poi\\"));
    EXPECT_EQ(core.overlayCatalogues().size(), 2u);
    core.removeOverlayMaps();
    EXPECT_FALSE(core.loadOverlayMaps(L"\\Other\\poi")); // a folder without its map
    EXPECT_TRUE(core.overlayCatalogues().empty());
    EXPECT_TRUE(core.loadOverlayMaps(L"\\Prog\\sound")); // no sub-folder at all
}

// An arrival advice: the routing manager stops navigation and fires the arrival, each on a
// thread of its own.
class ArrivalAdvice : public IAdvice {
public:
    ArrivalAdvice() {
        AdviceSentence::Fields f;
        f.tokenText = L"[DestinationReached]@";
        sentence_ = AdviceSentencePtr(new AdviceSentence(f));
    }
    bool getFlag() const override { return true; }
    AdviceSentencePtr buildOutput() const override { return sentence_; }
    void nextIndex() override {}
    AdvicePtr clone() const override { return AdvicePtr(new ArrivalAdvice(*this)); }

private:
    AdviceSentencePtr sentence_;
};

TEST_F(NavLibCoreImplTest, TheRoutingManagerIsMadeOnceAndGoesWithTheFacadeAfterItsThreads) {
    {
        NavLibCoreImpl core(1024, kProgram, L"", L"");
        vexo::IntfPtr<RoutingImpl> none;
        EXPECT_FALSE(core.getRouting(none, true).get()); // not open: no server
        ASSERT_TRUE(core.Open());
        vexo::IntfPtr<RoutingImpl> routing;
        EXPECT_FALSE(core.getRouting(routing, false).get());
        ASSERT_TRUE(core.getRouting(routing, true).get());
        vexo::IntfPtr<RoutingImpl> again;
        EXPECT_EQ(core.getRouting(again, true).get(), routing.get());
        EXPECT_FALSE(routing.get()->isSpeakerMute()); // the facade's player
        // The GPS and traffic managers came with it.
        vexo::IntfPtr<GPSManagerImpl> gps;
        EXPECT_TRUE(core.getGPSManager(gps, false).get());
        vexo::IntfPtr<TMCManagerImpl> tmc;
        EXPECT_TRUE(core.getTMCManager(tmc, false).get());
    }
    // Destroyed while the stop and arrival threads run: they are joined first.
    for (int round = 0; round < 5; ++round) {
        NavLibCoreImpl core(1024, kProgram, L"", L"");
        ASSERT_TRUE(core.Open());
        vexo::IntfPtr<RoutingImpl> routing;
        ASSERT_TRUE(core.getRouting(routing, true).get());
        routing.get()->OnNewAdvice(AdvicePtr(new ArrivalAdvice()));
        routing.get()->stopNavigation();
    }
}

TEST_F(NavLibCoreImplTest, TheLogBookIsMadeOnceAndHearsTheGpsAndRoutingManagers) {
    // Made while the facade is closed (before the managers) or after the managers.
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "log book first" : "managers first");
        NavLibCoreImpl core(1024, kProgram, L"", L"");
        vexo::IntfPtr<LogFacilityImpl> log;
        EXPECT_FALSE(core.getLogFacility(log, false).get());
        if (before) {
            ASSERT_TRUE(core.getLogFacility(log, true).get());
        }
        ASSERT_TRUE(core.Open());
        vexo::IntfPtr<RoutingImpl> routing;
        ASSERT_TRUE(core.getRouting(routing, true).get());
        vexo::IntfPtr<GPSManagerImpl> gps;
        ASSERT_TRUE(core.getGPSManager(gps, false).get());
        if (!before) {
            ASSERT_TRUE(core.getLogFacility(log, true).get());
        }
        vexo::IntfPtr<LogFacilityImpl> again;
        EXPECT_EQ(core.getLogFacility(again, true).get(), log.get());

        EXPECT_FALSE(log->hasValidFix());
        GPSInfo fix;
        fix.status = GPSInfo::kValidFix;
        fix.longitude = 13.405f;
        fix.latitude = 52.5001f;
        gps->statusEvent.emit(&fix);
        EXPECT_TRUE(log->hasValidFix()) << "the GPS manager's status reaches it";

        ASSERT_TRUE(log->startLog(L"Trip", L"", L"", L"", 0, true));
        const std::wstring textLog = log->TextLogPath(L"Trip");
        auto lines = [&] {
            const std::string text = root.ReadHostFile(textLog);
            return std::count(text.begin(), text.end(), '\n');
        };
        const auto started = lines();
        ASSERT_GT(started, 0);
        routing->targetReached.emit();
        EXPECT_EQ(lines(), started + 1) << "a reached target is an intermediate point";
        routing->destinationReached.emit();
        EXPECT_EQ(lines(), started + 2);
        log->exportLog(L"", L"", L"");
    }
}

// The map control comes with the opened facade, the routing manager later: the control
// still learns when a guidance begins and ends (with one target left, a route only counts
// as one while it is navigated).
TEST_F(NavLibCoreImplTest, TheMapControlFollowsTheRoutingManagerMadeAfterIt) {
    NavLibCoreImpl core(1024, kProgram, L"", L"");
    ASSERT_TRUE(core.Open());
    vexo::IntfPtr<MapControlImpl> control;
    ASSERT_TRUE(core.getMapControl(control, false));
    auto* route = new TestRouteManager;
    route->add(GeoPointF{13.42f, 52.505f});
    control->setRoute(RouteManagerPtr(route));
    EXPECT_FALSE(control->hasRoute());
    vexo::IntfPtr<RoutingImpl> routing;
    ASSERT_TRUE(core.getRouting(routing, true).get());
    routing->navigationStateChanged.emit(true);
    EXPECT_TRUE(control->hasRoute());
    routing->navigationStateChanged.emit(false);
    EXPECT_FALSE(control->hasRoute());
}

TEST_F(NavLibCoreImplTest, TheMapControlIsMadeOnceAndDrawsTheFacadesMap) {
    NavLibCoreImpl core(1024, kProgram, L"", L"");
    vexo::IntfPtr<MapControlImpl> none;
    EXPECT_FALSE(core.getMapControl(none, false));
    ASSERT_TRUE(core.Open()); // Open makes it
    vexo::IntfPtr<MapControlImpl> control;
    vexo::IntfPtr<MapControlImpl> again;
    ASSERT_TRUE(core.getMapControl(control, false));
    ASSERT_TRUE(core.getMapControl(again, true));
    EXPECT_EQ(control.get(), again.get());
    WNDCLASSW parentClass{};
    parentClass.lpfnWndProc = DefWindowProcW;
    parentClass.lpszClassName = L"NavLibCoreMapParent";
    RegisterClassW(&parentClass); // a second registration in a repeated run fails harmlessly
    platform::SetScreenSize(240, 320);
    HWND parent = CreateWindowExW(0, L"NavLibCoreMapParent", L"", WS_POPUP | WS_VISIBLE, 0, 0, 240,
                                  320, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    ASSERT_TRUE(control->createMapWindow(parent, 0, 0, 240, 320));
    ASSERT_NE(control->GetWindowHost(), nullptr);
    EXPECT_TRUE(control->GetWindowHost()->HasMap());
    control->invalidate();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    EXPECT_GT(control->getScale(), 0.0);
    EXPECT_TRUE(control->destroyMapWindow());
    DestroyWindow(parent);
}

} // namespace
