// The demonstration drive: which map, route and recording it takes, how it waits for the
// first fix (on the test's clock), and what it puts back when it cannot run or ends.

#include "ui/shell/CStrVanDoc.h"

#include "navlib/AdressSearchImpl.h"
#include "navlib/GPSManagerImpl.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/RoutingImpl.h"
#include "platform/crt/Utf8.h"
#include "platform/kernel/Kernel.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/MessageBox.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/FixedTarget.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/ShellViewClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One list for all the fakes, so its order is the order of calls across search, receiver, routing,
// route and view. A test can therefore compare a whole vector and catch a swapped step as well as
// a missing one. It is static and outlives each test, which is why SetUp clears it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

std::string Utf8(const std::wstring& text) {
    return platform::WideToUtf8(text);
}

// What the demo is made of on the test's facade: whether a "Boston" is in country 49,
// how many looks at the fix it takes until one is valid (-1: never), whether the map view
// starts the route, how many targets the demo route has.
struct Scene {
    bool boston = false;
    int looksUntilFix = 2;
    bool routeStarts = true;
    std::size_t routeTargets = 3;
    // What isReplaying and isNavigating answer. The fakes' startReplay, stopNavigation and
    // reapplySettings do not change these two, so an answer set by a test holds through both
    // StartDemo and StopDemo.
    bool replaying = false;
    bool navigating = false;
};

// The fakes read the scene when they are called, not when they are built, so a test may change it
// between two starts on the same document. SetUp assigns a fresh Scene, because the static object
// would otherwise carry one test's answers into the next.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

class DemoSearch : public AdressSearchImpl {
public:
    DemoSearch() : AdressSearchImpl(nullptr) {}
    void setCountry(std::uint32_t country) override { country_ = country; }
    // Logs the country set beforehand along with the name, so "findCity(49,Boston)" also proves
    // that setCountry(49) came first; without it the entry would read "findCity(0,Boston)".
    bool findCity(const std::wstring& name) override {
        Log().push_back("findCity(" + std::to_string(country_) + "," + Utf8(name) + ")");
        return TheScene().boston && country_ == 49 && name == L"Boston";
    }

private:
    std::uint32_t country_ = 0;
};

class DemoGps : public GPSManagerImpl {
public:
    DemoGps() : GPSManagerImpl(L"") {}
    void startReplay(std::wstring path) override {
        Log().push_back("startReplay(" + Utf8(path) + ")");
    }
    // Writes the rate as a whole number of tenths, so 3.0 is logged as "30" and the expected texts
    // stay free of the six decimals std::to_string gives a float.
    std::int32_t setReplaySpeed(float rate) override {
        Log().push_back("setReplaySpeed(" + std::to_string(static_cast<int>(rate * 10)) + ")");
        return 0;
    }
    bool isReplaying() override { return TheScene().replaying; }
    void reapplySettings() override { Log().push_back("reapplySettings"); }
    // Counts the look before judging it. With looksUntilFix 2, looks 1 and 2 fail and look 3
    // succeeds, so the caller pauses twice; with 0 the first look succeeds. The counter is not
    // reset between starts on one document, which does no harm to a later case with 0, as any
    // higher count passes as well.
    bool hasValidFix() override {
        ++looks;
        return TheScene().looksUntilFix >= 0 && looks > TheScene().looksUntilFix;
    }
    int looks = 0;
};

class DemoRouting : public RoutingImpl {
public:
    DemoRouting() : RoutingImpl(L"") {}
    bool isNavigating() override { return TheScene().navigating; }
    // Only logs. isNavigating keeps answering from the scene, so a test with navigating set sees a
    // second stopNavigation when the demo ends.
    void stopNavigation() override { Log().push_back("stopNavigation"); }
};

class DemoRoute : public RouteManagerImpl {
public:
    DemoRoute() : RouteManagerImpl(nullptr) {}
    // Takes the number of targets from the scene at this moment and returns it. Before the call
    // count_ is 0, so a route that was never loaded has no targets.
    std::int32_t loadRoute(const std::wstring& folder, const std::wstring& name) override {
        Log().push_back("loadRoute(" + Utf8(folder) + "," + Utf8(name) + ")");
        count_ = TheScene().routeTargets;
        return static_cast<std::int32_t>(count_);
    }
    std::size_t getCount() override { return count_; }
    // An index inside the route gives a new target with the same ids each time, and an index past
    // the end gives an empty handle. The 7 is what the view's log shows as the city id, so that
    // entry proves a target arrived but not which index it had.
    TargetHandle& getTarget(TargetHandle& out, std::size_t index) override {
        out = index < count_ ? TargetHandle(TargetPtr(new FixedTarget(49, 7))) : TargetHandle();
        return out;
    }

private:
    std::size_t count_ = 0;
};

// Keeps the view state as plain text instead of computing it from a window, so a test can alter it
// during the demo and see whether the earlier text is put back.
class DemoMap : public MapControlImpl {
public:
    std::wstring getViewStateText() override { return area; }
    bool setViewStateText(const std::wstring& text) override {
        area = text;
        return true;
    }
    std::wstring area = L"7.1|50.2|7.3|50.1|";
};

class DemoCore : public RecordingNavLibCore {
public:
    // The document calls this as its library factory. The open map and the map control are set
    // before the core is handed out, so the document finds both from its first call on. The
    // counted pointer owns the core, while last is a plain pointer through which the fixture
    // reaches it.
    static void Make(NavLibCorePtr& out, const std::uint32_t*) {
        auto* core = new DemoCore;
        core->openMap = L"\\Maps\\Old.lvl";
        core->mapControl = vexo::RefCntPtr<MapControlImpl, vexo::MTModel>(new DemoMap);
        last = core;
        out = NavLibCorePtr(core);
    }
    static DemoCore* last;

    std::wstring& getOpenMapName(std::wstring& out) override { return out = openMap; }
    bool isMapOpen() override { return !openMap.empty(); }
    // Hands out the same search object on each call, so a country set through one pointer is still
    // there when findCity comes through another. The flag is ignored.
    vexo::IntfPtr<AdressSearchImpl>& getAdressSearch(vexo::IntfPtr<AdressSearchImpl>& out,
                                                     bool) override {
        return out = vexo::IntfPtr<AdressSearchImpl>(search);
    }
    vexo::IntfPtr<GPSManagerImpl>& getGPSManager(vexo::IntfPtr<GPSManagerImpl>& out,
                                                 bool) override {
        return out = vexo::IntfPtr<GPSManagerImpl>(gps);
    }
    vexo::IntfPtr<RoutingImpl>& getRouting(vexo::IntfPtr<RoutingImpl>& out, bool) override {
        return out = vexo::IntfPtr<RoutingImpl>(routing);
    }
    vexo::IntfPtr<RouteManagerImpl>&
    RouteManagerFactory(vexo::IntfPtr<RouteManagerImpl>& out) override {
        // Makes a new route for each call, unlike the getters above that share one object, so
        // targets loaded by one start of the demo cannot show up in the next.
        return out = vexo::IntfPtr<RouteManagerImpl>(
                   vexo::RefCntPtr<RouteManagerImpl, vexo::MTModel>(new DemoRoute));
    }

    vexo::RefCntPtr<AdressSearchImpl, vexo::MTModel> search{new DemoSearch};
    vexo::RefCntPtr<DemoGps, vexo::MTModel> gps{new DemoGps};
    vexo::RefCntPtr<RoutingImpl, vexo::MTModel> routing{new DemoRouting};
};
DemoCore* DemoCore::last = nullptr;

// The map view as the demo sees it: the scroll mode it is given and the route it starts.
class DemoMapView : public CView, public IShellView {
    // The document template creates the view from its runtime class, which needs this macro and
    // its IMPLEMENT_DYNCREATE partner below the class.
    DECLARE_DYNCREATE(DemoMapView)

public:
    void Activate(bool) override {}
    void AttachStatusControls() override {}
    void OnDraw(CDC*) override {}
    void SetScrollMode(std::uint8_t mode) override {
        Log().push_back("SetScrollMode(" + std::to_string(mode) + ")");
    }
    // Logs "none" for an empty target instead of dereferencing it. The returned flag comes from
    // the scene and decides whether StartDemo succeeds or has to put things back.
    bool CalculateRouteToSelectedTarget(const vexo::IntfPtr<TargetImpl>& target) override {
        Log().push_back(std::string("CalculateRouteToSelectedTarget(") +
                        (target ? std::to_string(target->getCityId()) : "none") + ")");
        return TheScene().routeStarts;
    }
};
IMPLEMENT_DYNCREATE(DemoMapView, CView)

class CStrVanDocDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        TheScene() = Scene();
        Log().clear();
        // Answers any message box with OK at once, as nobody is there to close one.
        platform::SetMessageBoxHandler([](LPCWSTR, LPCWSTR, UINT) { return IDOK; });
        // The factory and the view class have to be in place before OpenDocumentFile, which
        // creates the document, the frame and the view in one go.
        CStrVanDoc::SetNavLibFactory(&DemoCore::Make);
        ShellViewClasses::Register(ShellView::Map, RUNTIME_CLASS(DemoMapView));
        // The clock stands still but for the demo's pauses.
        platform::SetFakeTickCount(clock_);
        // Stands in for sleeping: each pause moves the fake clock on by exactly the time asked
        // for. A wait bounded by the clock therefore ends without real time passing, and the
        // number of pauses tells how long it lasted.
        CStrVanDoc::SetDemoPause([this](DWORD ms) {
            ++pauses_;
            clock_ += ms;
            platform::SetFakeTickCount(clock_);
        });
        templ_ = std::make_unique<CSingleDocTemplate>(
            128, RUNTIME_CLASS(CStrVanDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(DemoMapView));
        document_ = dynamic_cast<CStrVanDoc*>(templ_->OpenDocumentFile(nullptr, false));
        ASSERT_NE(document_, nullptr);
        core_ = DemoCore::last;
        ASSERT_NE(core_, nullptr);
    }
    void TearDown() override {
        // The main window is missing when SetUp stopped early, and then there is nothing to close.
        // The frame is closed while the pause, the clock and the factory of the test are still
        // installed, so whatever closing sets off still runs against the fakes.
        if (CWnd* frame = app_.m_pMainWnd) {
            dynamic_cast<CMainFrame*>(frame)->SetStartupComplete();
            SendMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
        }
        // The pause function captures this fixture, so it must not stay registered once the
        // fixture is gone.
        CStrVanDoc::SetDemoPause(nullptr);
        platform::UseRealTickCount();
        CStrVanDoc::SetNavLibFactory(nullptr);
        ShellViewClasses::Register(ShellView::Map, nullptr);
        platform::SetMessageBoxHandler(nullptr);
        MSG message;
        // Empties the thread's message queue, so that messages posted during this test are not
        // delivered to windows of the next one.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            ;
    }

    // The content is only a sentence header, because DemoGps logs the path and does not read the
    // file; what counts for the demo is that the file exists.
    void WriteDemoFile(const std::wstring& name) {
        root_.WriteHostFile(GetExecutableFolder() + L"Demo\\" + name, "$GPRMC\r\n");
    }
    // The calls of the demo from the given one on (the recording facade's "select" too).
    static std::vector<std::string> From(const std::string& first) {
        std::vector<std::string> out;
        bool on = false;
        for (const std::string& call : Log()) {
            // Compares the beginning of the entry only, so "loadRoute" matches whatever the
            // arguments are. Once set, the flag stays on; when nothing matches the result is
            // empty, which shows that the demo never got that far.
            on = on || call.rfind(first, 0) == 0;
            if (on)
                out.push_back(call);
        }
        return out;
    }
    std::string Exe() const { return Utf8(GetExecutableFolder()); }

    // The device root is declared first and so is destroyed last, after the application and the
    // template that work on its files.
    TempDeviceRoot root_;
    CWinApp app_;
    std::unique_ptr<CSingleDocTemplate> templ_;
    CStrVanDoc* document_ = nullptr;
    DemoCore* core_ = nullptr;
    DWORD clock_ = 50000;
    int pauses_ = 0;
};
RUVATO_THREADED_SUITE(CStrVanDocDemoTest);

TEST_F(CStrVanDocDemoTest, TheDemoDrivesTheDemoRouteOnTheDemoMapOnceAFixComes) {
    WriteDemoFile(L"Demo.gps");
    // With guidance and a replay already going, the start has to stop the one and reapply the
    // receiver's settings before it loads anything; the order in the log below pins that.
    TheScene().navigating = true;
    TheScene().replaying = true;
    document_->StartDemo();
    EXPECT_TRUE(document_->demoRunning);
    EXPECT_EQ(core_->openMap, GetExecutableFolder() + L"Demo\\Demo.map");
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "findCity(49,Boston)", "stopNavigation", "reapplySettings",
                         "loadRoute(" + Exe() + "Demo,Demo.rte)",
                         "startReplay(" + Exe() + "Demo\\Demo.gps)", "setReplaySpeed(30)",
                         "SetScrollMode(0)", "CalculateRouteToSelectedTarget(7)"}));
    EXPECT_EQ(pauses_, 2) << "two looks without a fix, 100 ms apart";
    EXPECT_EQ(document_->demoSavedMap, L"\\Maps\\Old.lvl");
    // Back at zero means that each wait cursor begun during the start was also ended.
    EXPECT_EQ(app_.m_nWaitCursorCount, 0);

    // The end puts the receiver, the map and its area back.
    auto* map = dynamic_cast<DemoMap*>(core_->mapControl.get());
    // Moves the area after the start, so the text expected at the end can only come from what
    // StartDemo saved.
    map->area = L"moved";
    Log().clear();
    document_->StopDemo();
    EXPECT_FALSE(document_->demoRunning);
    EXPECT_EQ(Log(), (std::vector<std::string>{"stopNavigation", "reapplySettings"}));
    EXPECT_EQ(core_->openMap, L"\\Maps\\Old.lvl");
    EXPECT_EQ(map->area, L"7.1|50.2|7.3|50.1|");
}

TEST_F(CStrVanDocDemoTest, OnTheUsMapTheDemoKeepsItAndTakesTheUsRouteAndRecording) {
    WriteDemoFile(L"DemoUSA.gps");
    // The search now finds the city, and that alone selects the other branch: no map switch, and
    // the DemoUSA pair of files in place of the Demo pair.
    TheScene().boston = true;
    document_->StartDemo();
    EXPECT_TRUE(document_->demoRunning);
    EXPECT_EQ(core_->openMap, L"\\Maps\\Old.lvl");
    EXPECT_EQ(From("loadRoute"),
              (std::vector<std::string>{"loadRoute(" + Exe() + "Demo,DemoUSA.rte)",
                                        "startReplay(" + Exe() + "Demo\\DemoUSA.gps)",
                                        "setReplaySpeed(30)", "SetScrollMode(0)",
                                        "CalculateRouteToSelectedTarget(7)"}));
}

TEST_F(CStrVanDocDemoTest, WithoutWhatItNeedsNoDemoRunsAndTheMapOpenBeforeIsBack) {
    struct Case {
        const char* name;
        bool recording;
        std::size_t routeTargets;
        int looksUntilFix;
        bool routeStarts;
        std::vector<std::string> tail; // the calls from the route's loading on
    };
    const std::string route = "loadRoute(" + Exe() + "Demo,Demo.rte)";
    const std::string replay = "startReplay(" + Exe() + "Demo\\Demo.gps)";
    // The order matters: a written recording stays on disk for the cases after it, so the one
    // without a recording has to come first. All cases use the same document, which also shows
    // that a failed start does not block a later one.
    const Case cases[] = {
        {"no recording", false, 3, 0, true, {route}},
        {"an empty route", true, 0, 0, true, {route}},
        {"no fix within the bound",
         true,
         3,
         -1,
         true,
         {route, replay, "setReplaySpeed(30)", "SetScrollMode(0)", "reapplySettings"}},
        {"a route that cannot be calculated",
         true,
         3,
         0,
         false,
         {route, replay, "setReplaySpeed(30)", "SetScrollMode(0)",
          "CalculateRouteToSelectedTarget(7)", "reapplySettings"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.recording)
            WriteDemoFile(L"Demo.gps");
        TheScene().routeTargets = c.routeTargets;
        TheScene().looksUntilFix = c.looksUntilFix;
        TheScene().routeStarts = c.routeStarts;
        Log().clear();
        pauses_ = 0;
        // Gives each case the same starting map, so the comparison after the start does not depend
        // on how the case before it ended.
        core_->openMap = L"\\Maps\\Old.lvl";
        document_->StartDemo();
        EXPECT_FALSE(document_->demoRunning);
        EXPECT_EQ(core_->openMap, L"\\Maps\\Old.lvl");
        EXPECT_EQ(From("loadRoute"), c.tail);
        EXPECT_EQ(app_.m_nWaitCursorCount, 0);
        // Each pause advances the clock by one poll interval, so the bound is reached after
        // exactly wait time divided by interval pauses.
        if (c.looksUntilFix < 0) {
            EXPECT_EQ(pauses_,
                      static_cast<int>(CStrVanDoc::kDemoFixWaitMs / CStrVanDoc::kDemoPollMs));
        }
    }
}

TEST_F(CStrVanDocDemoTest, ADemoMapThatDoesNotOpenLeavesTheMapAsItWas) {
    WriteDemoFile(L"Demo.gps");
    // The recording exists here, so the refused map switch is the only thing that can stop the
    // demo, and it does so before the route is loaded.
    core_->selectResult = false;
    document_->StartDemo();
    EXPECT_FALSE(document_->demoRunning);
    EXPECT_EQ(core_->openMap, L"\\Maps\\Old.lvl");
    EXPECT_TRUE(From("loadRoute").empty());
}

} // namespace
