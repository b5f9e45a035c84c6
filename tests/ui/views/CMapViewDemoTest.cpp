// The map view's demonstration timer on a test clock, the start-up dialogs (first run, the
// close that came during start-up, the map offered when none is open) and the route
// simulation's length limit, over recording dialogs and a facade whose maps, route length
// and simulation the test sets.

#include "ui/views/CMapView.h"

#include "navlib/RouteManagerImpl.h"
#include "platform/resources/Resources.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/views/ManagersCore.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "ui/controls/CSkinButton.h"
#include "ui/controls/CUnitFormatter.h"
#include "ui/shell/ShellViewClasses.h"
#include "ui/views/CPreferencesView.h"
#include "ui/views/IDemoTimer.h"
#include "ui/views/IDevicePanelServices.h"
#include "ui/views/IRouteCalculationDialogs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using test_support::CallLog;
using test_support::ManagersCore;
using test_support::ProgramBed;

// The timer, dialogs, panels, routing and core all write to this one log, so a test can check the
// order of events across them. It outlives each test, which is why SetUp empties it.
CallLog& Events() {
    static CallLog log;
    return log;
}

// Each character is simply cut to a char, which keeps plain ASCII such as the map paths intact and
// nothing beyond it.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// The demo timer on the test's clock: Advance moves the clock, and a timer whose time is up
// calls back on a thread of its own, as DelayedCallTimer does.
class ClockTimer : public IDemoTimer {
public:
    // A timer that is running refuses a second start: its due time and callback stay as they were
    // and nothing is logged.
    bool Start(DWORD milliseconds, std::function<DWORD()> expired) override {
        std::lock_guard<std::mutex> guard(lock_);
        if (running_)
            return false;
        running_ = true;
        due_ = now_ + milliseconds;
        expired_ = std::move(expired);
        Events().Add("timer start(" + std::to_string(milliseconds) + ")");
        return true;
    }
    // The stop is logged only when the timer was running, so "timer stop" in the log means that an
    // armed timer was really disarmed.
    void Stop() override {
        std::lock_guard<std::mutex> guard(lock_);
        if (running_)
            Events().Add("timer stop");
        running_ = false;
    }
    void Advance(DWORD milliseconds) {
        std::function<DWORD()> expired;
        {
            std::lock_guard<std::mutex> guard(lock_);
            now_ += milliseconds;
            // The timer fires once the clock reaches the due time: started at 0 for 300000, it
            // stays quiet at 299999 and fires at 300000.
            if (!running_ || now_ < due_)
                return;
            // Cleared before the callback runs, so the timer fires once per start and the callback
            // may start it anew.
            running_ = false;
            expired = expired_;
        }
        // The callback runs after the lock is released; a Start or Stop from it would otherwise
        // block on the mutex for ever. The join means it has returned when Advance does, but
        // whatever it posted still waits for the test to pump.
        std::thread([expired] { expired(); }).join();
    }

private:
    std::mutex lock_;
    unsigned long long now_ = 0;
    unsigned long long due_ = 0;
    bool running_ = false;
    std::function<DWORD()> expired_;
};

// One object serves both dialog interfaces and is registered for each of them, so their boxes mix
// in the log in the order shown.
class RecordingDialogs : public IShellDialogs, public IRouteCalculationDialogs {
public:
    void CancelAllDialogs() override { Events().Add("close dialogs"); }
    INT_PTR MessageBox(CWnd*, UINT textId, UINT type) override {
        Events().Add("box(" + std::to_string(textId) + "," + std::to_string(type) + ")");
        // Answers are used up from the front, one per box; with none left the box returns IDOK.
        if (answers.empty())
            return IDOK;
        const INT_PTR answer = answers.front();
        answers.pop_front();
        return answer;
    }
    INT_PTR WaitForGps(CWnd*, UINT, GPSManagerImpl&) override { return IDOK; }
    // The progress dialog writes to the log when it is shown and again on Close, so a test can see
    // what happened while it was up.
    std::unique_ptr<IViewProgressDialog> ShowProgress(CWnd*, UINT templateId, bool) override {
        Events().Add("progress(" + std::to_string(templateId) + ")");
        return std::make_unique<Progress>();
    }
    INT_PTR MessageBoxText(CWnd*, const std::wstring& text, const std::wstring&,
                           UINT type) override {
        Events().Add("text(" + Narrow(text) + "," + std::to_string(type) + ")");
        return IDOK;
    }

    std::deque<INT_PTR> answers;

private:
    class NullCallback : public IProgressCallback {
    public:
        // Never cancels, so a simulation ends only with the result the test has set.
        bool QueryCancel() override { return false; }
        void SetTotalProgress(std::int32_t) override {}
        void SetPartProgress(std::int32_t) override {}
        void SetTexts(const wchar_t*, const wchar_t*) override {}
    };
    class Progress : public IViewProgressDialog {
    public:
        // The callback is part of the dialog object, so the pointer holds only as long as the
        // dialog does.
        IProgressCallback* Callback() override { return &callback_; }
        void Close() override { Events().Add("progress closed"); }

    private:
        NullCallback callback_;
    };
};

class RecordingPanels : public IDevicePanelServices {
public:
    void StartDemo() override {}
    void SetDemoTimer(bool) override {}
    void RunFirstRunAssistant(const NavLibCorePtr& core, HINSTANCE) override {
        // The log tells whether the assistant was handed a core, not just that it ran.
        Events().Add(std::string("assistant(") + (core.IsEmpty() ? "none" : "core") + ")");
    }
};

class LengthRoute : public RouteManagerImpl {
public:
    LengthRoute() : RouteManagerImpl(nullptr) {}
    std::int32_t getTotalLength() override { return length; }
    // Static, because the routes are made by the core's factory and the test holds none of them.
    // The value also outlasts a test, so whichever test depends on a length has to set it.
    static inline std::atomic<std::int32_t> length = 0;
};

class SimulatingRouting : public test_support::FakeRouting {
public:
    bool startSimulation(const RouteManagerPtr& route, std::int32_t maximumLength,
                         IProgressCallback* progress, bool stopWithNavigation) override {
        // The pointers are logged only as present or "none", the limit as its number and the last
        // flag as 1 or 0.
        Events().Add("simulate(" + std::string(route ? "route" : "none") + "," +
                     std::to_string(maximumLength) + "," + (progress ? "progress" : "none") + "," +
                     (stopWithNavigation ? "1" : "0") + ")");
        return result;
    }
    std::atomic<bool> result{true};
};

// The facade's maps, what opening one does, the route's length and the simulation.
class DemoCore : public ManagersCore {
public:
    // The routing is made once and handed out on each request, so what a test sets on it is seen
    // by the program at once.
    DemoCore() : simulating(new SimulatingRouting) {}
    void getMapNames(std::list<std::wstring>& names) override { names = maps; }
    bool selectMap(const std::wstring& name) override {
        Events().Add("open(" + Narrow(name) + ")");
        // A failed opening leaves no map open, even if one was open before.
        mapOpen = opens;
        return opens;
    }
    vexo::IntfPtr<RouteManagerImpl>&
    RouteManagerFactory(vexo::IntfPtr<RouteManagerImpl>& out) override {
        // Each call makes a new route, and all of them report the shared length.
        out = vexo::IntfPtr<RouteManagerImpl>(
            vexo::RefCntPtr<LengthRoute, vexo::MTModel>(new LengthRoute));
        return out;
    }
    vexo::IntfPtr<RoutingImpl>& getRouting(vexo::IntfPtr<RoutingImpl>& out, bool) override {
        out = vexo::IntfPtr<RoutingImpl>(simulating);
        return out;
    }

    std::list<std::wstring> maps;
    bool opens = true;
    vexo::RefCntPtr<SimulatingRouting, vexo::MTModel> simulating;
    // Points to the core made last. The program's NavLibCorePtr owns it, so the pointer must not
    // be used once that program is gone.
    static inline std::atomic<DemoCore*> made = nullptr;
};

class CMapViewDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Events().Take();
        IDemoTimer::Set(&timer_);
        IShellDialogs::Set(&dialogs_);
        IRouteCalculationDialogs::Set(&dialogs_);
        IDevicePanelServices::Set(&panels_);
        Start();
    }
    void TearDown() override {
        bed_.reset();
        IDemoTimer::Set(nullptr);
        IShellDialogs::Set(nullptr);
        IRouteCalculationDialogs::Set(nullptr);
        IDevicePanelServices::Set(nullptr);
        // The units and the scroll mode are global and would otherwise carry over into the next
        // test.
        CUnitFormatter::SetUnits(false, false);
        g_scrollMode = 0;
    }
    // The program with its maps open (the start-up offers none); the start-up's events
    // are left in the log.
    void Start(bool mapOpen = true, std::list<std::wstring> maps = {}) {
        // The old program ends before the new one begins. From here until the new core is made,
        // core_ and view_ point to objects that are gone.
        bed_.reset();
        // The arguments are captured by value, and the core gets its maps before the program
        // receives it, so the start-up already sees them.
        bed_ = std::make_unique<ProgramBed>("", [=](NavLibCorePtr& out, const std::uint32_t*) {
            auto* core = new DemoCore;
            core->mapOpen = mapOpen;
            core->maps = maps;
            DemoCore::made = core;
            out = NavLibCorePtr(core);
        });
        core_ = DemoCore::made;
        view_ = dynamic_cast<CMapView*>(bed_->Frame()->GetMapView());
        // A failure here leaves only this helper; a test that calls Start itself carries on after
        // it.
        ASSERT_NE(view_, nullptr);
        test_support::PumpMessages();
    }
    CStrVanDoc& Document() { return *bed_->Document(); }

    ClockTimer timer_;
    RecordingDialogs dialogs_;
    RecordingPanels panels_;
    std::unique_ptr<ProgramBed> bed_;
    DemoCore* core_ = nullptr;
    CMapView* view_ = nullptr;
};

RUVATO_THREADED_SUITE(CMapViewDemoTest);

TEST_F(CMapViewDemoTest, FiveMinutesWithoutInputCloseTheDialogsAndStartTheDemo) {
    Events().Take();
    view_->StartDemoTimer();
    view_->StartDemoTimer(); // armed already: nothing
    timer_.Advance(299999);
    test_support::PumpMessages();
    EXPECT_EQ(Events().Take(), (std::vector<std::string>{"timer start(300000)"}));
    timer_.Advance(1);
    // The callback has already marked the timer as not running, before any message has been
    // pumped.
    EXPECT_EQ(view_->m_demoTimerRunning.load(), 0);
    test_support::PumpMessages();
    // The document's demo tries the demo map.
    EXPECT_EQ(Events().Take(),
              (std::vector<std::string>{"close dialogs",
                                        "open(\\Storage Card\\Ruvato\\Demo\\Demo.map)"}));
}

TEST_F(CMapViewDemoTest, InputRestartsTheTimeAndNavigationStopsAndRearmsIt) {
    view_->StartDemoTimer();
    timer_.Advance(299000);
    // A tap on a skinned button reaches the map view's timer through the document.
    CSkinButton button(L"tap");
    // The button covers 40 by 20 pixels, so the press and release at (5, 5) land inside it. The
    // low word of the parameter is x and the high word y.
    ASSERT_TRUE(button.Create(L"Go", WS_CHILD | WS_VISIBLE, RECT{0, 0, 40, 20}, view_, 4711));
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, static_cast<LPARAM>(5 | (5 << 16)));
    button.SendMessage(WM_LBUTTONUP, 0, static_cast<LPARAM>(5 | (5 << 16)));
    test_support::PumpMessages();
    // A restart shows up as a stop followed by a start. The tap came at 299000, so the new due
    // time is 599000.
    EXPECT_EQ(Events().Take(), (std::vector<std::string>{"timer start(300000)", "timer stop",
                                                         "timer start(300000)"}));
    // The clock is now at 598000, long past the first due time but still 1000 short of the new
    // one.
    timer_.Advance(299000);
    test_support::PumpMessages();
    EXPECT_FALSE(Events().Contains("close dialogs"));
    timer_.Advance(1000);
    test_support::PumpMessages();
    EXPECT_TRUE(Events().Contains("close dialogs"));
    Events().Take();

    // Navigation starts: stopped; it ends with demomode set: armed again.
    Document().demoMode.demoMode = true;
    // The timer has fired, so it can be armed again, and now there is something for the navigation
    // message to stop.
    view_->StartDemoTimer();
    // A first parameter of 0 reports that navigation has begun, 1 that it has ended.
    view_->SendMessage(CMapView::kNavigationState, 0, 0);
    EXPECT_EQ(view_->m_demoTimerRunning.load(), 0);
    core_->simulating->navigating = true;
    view_->StartDemoTimer(); // while navigating: nothing
    EXPECT_EQ(view_->m_demoTimerRunning.load(), 0);
    core_->simulating->navigating = false;
    view_->SendMessage(CMapView::kNavigationState, 1, 0);
    EXPECT_EQ(view_->m_demoTimerRunning.load(), 1);
    // The start tried during navigation left no trace; these are the start before it, the stop and
    // the new start after its end.
    EXPECT_EQ(Events().Take(), (std::vector<std::string>{"timer start(300000)", "timer stop",
                                                         "timer start(300000)"}));
    // A restart of a timer that does not run starts nothing.
    view_->StopDemoTimer();
    // A tap may restart the timer but must not arm one that has been stopped, so the log holds
    // only the stop.
    Document().RestartDemoTimer();
    EXPECT_EQ(Events().Take(), (std::vector<std::string>{"timer stop"}));
}

TEST_F(CMapViewDemoTest, TheFirstStartRunsTheAssistantOnceAndStoresThatItRan) {
    EXPECT_FALSE(Events().Contains("assistant(core)")); // the bed's start is not the first
    Document().strVan.firstRun = true;
    Document().strVan.Save();
    Document().strVan.Flush();
    // The file has to hold 1 first, or the 0 found later would prove nothing.
    ASSERT_NE(bed_->Root().ReadHostFile(L"\\Config\\prefs.ini").find("firstrun = 1"),
              std::string::npos);
    Events().Take();
    // Sending the message by hand repeats the start-up's dialog pass in the running program.
    view_->SendMessage(CMapView::kStartupDialogs, 0, 0);
    EXPECT_EQ(Events().Take(), (std::vector<std::string>{"assistant(core)"}));
    EXPECT_FALSE(Document().strVan.firstRun);
    // The test does not flush here, so the pass itself must have written the setting to the file.
    EXPECT_NE(bed_->Root().ReadHostFile(L"\\Config\\prefs.ini").find("firstrun = 0"),
              std::string::npos);
    // The flag is off by now, and as a map is open the pass offers none either, so nothing at all
    // is logged.
    view_->SendMessage(CMapView::kStartupDialogs, 0, 0);
    EXPECT_TRUE(Events().Take().empty());
    EXPECT_TRUE(bed_->Frame()->IsStartupComplete());
}

TEST_F(CMapViewDemoTest, StartUpOffersAMapWhenNoneIsOpen) {
    struct Case {
        std::list<std::wstring> maps;
        bool opens;
        std::deque<INT_PTR> answers;
        std::vector<std::string> events;
        bool preferences; // the settings shown (they take the map-choice request)
    };
    // Type 4 is MB_YESNO, and the answers 7 and 6 are IDNO and IDYES. A single map is opened
    // without a question; if that fails, box 105 comes first and then the same box 811 as with no
    // map at all.
    const Case cases[] = {
        {{}, true, {}, {"box(811,0)"}, false},
        // The demo map alone is no map to drive on.
        {{L"\\SD\\Maps\\Demo.map"}, true, {}, {"box(811,0)"}, false},
        {{L"\\SD\\Maps\\Europe.map"}, true, {}, {"open(\\SD\\Maps\\Europe.map)"}, false},
        {{L"\\SD\\Maps\\Europe.map"},
         false,
         {},
         {"open(\\SD\\Maps\\Europe.map)", "box(105,0)", "box(811,0)"},
         false},
        // Several, No: the first, the demo map too.
        {{L"\\SD\\Demo.map", L"\\SD\\Europe.map"},
         true,
         {7},
         {"box(322,4)", "open(\\SD\\Demo.map)"},
         false},
        // Several, Yes: the settings' map choice.
        {{L"\\SD\\Demo.map", L"\\SD\\Europe.map"}, true, {6}, {"box(322,4)"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events.front());
        // Each case has a program of its own, so a settings view opened by one case cannot be
        // taken for that of another.
        Start(false, c.maps);
        // The start-up's own pass ran with the maps; again, with no map open.
        dialogs_.answers = c.answers;
        // The answers and the outcome are set only after Start, whose own pass would have used the
        // answers up. That pass may also have opened a map, so the map is closed again before the
        // pass under test.
        core_->opens = c.opens;
        core_->mapOpen = false;
        Document().mapDisplayRequest = 0;
        Events().Take();
        view_->SendMessage(CMapView::kStartupDialogs, 0, 0);
        std::vector<std::string> events = Events().Take();
        // The whole list is compared, so an extra box or a second opening fails as well.
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(dynamic_cast<CPreferencesView*>(bed_->Frame()->GetActiveView()) != nullptr,
                  c.preferences);
    }
}

TEST_F(CMapViewDemoTest, TheSimulationRefusesRoutesOverItsLimitAndDrivesUpToIt) {
    platform::SetStringTable(nullptr, "65008 \\\\Config\\\\\n291 Simulation up to %s only");
    const std::string limit = Narrow(CUnitFormatter::FormatDistance(100000, false, false));
    // One over the limit of 100000, the smallest length that must be refused.
    LengthRoute::length = 100001;
    Events().Take();
    view_->SimulateRoute();
    EXPECT_EQ(Events().Take(),
              (std::vector<std::string>{"text(Simulation up to " + limit + " only,0)"}));
    // The view must accept input again after a refusal, just as after a simulation that ran.
    EXPECT_TRUE(IsWindowEnabled(view_->m_hWnd));

    // Exactly the limit is still allowed.
    LengthRoute::length = 100000;
    // Values other than 0, so that the check after the run can see the display request being
    // reset.
    Document().mapDisplayRequest = 5;
    Document().automode.mode = 1;
    // The map keeps a log of its own, apart from Events, so it is emptied separately.
    core_->map->log.Take();
    view_->SimulateRoute();
    // The limit is passed on to the routing as well, and the progress dialog is open for the whole
    // of the call.
    EXPECT_EQ(Events().Take(),
              (std::vector<std::string>{"progress(148)", "simulate(route,100000,progress,1)",
                                        "progress closed"}));
    const std::vector<std::string> map = core_->map->log.Take();
    // This looks only for the presence of each call; their order and any further calls are not
    // checked.
    for (const char* call : {"resetRouteDisplay", "suppressMarker", "setFollowPosition(true)",
                             "setRoute(route)", "releaseMarker"})
        EXPECT_NE(std::find(map.begin(), map.end(), call), map.end()) << call;
    EXPECT_EQ(Document().mapDisplayRequest, 0);
    EXPECT_EQ(Document().routePlanning, 0);
    EXPECT_TRUE(IsWindowEnabled(view_->m_hWnd));

    // A simulation that does not start: message 106.
    core_->simulating->result = false;
    view_->SimulateRoute();
    // The message appears while the progress dialog is still open, and the dialog is closed even
    // though the simulation failed.
    EXPECT_EQ(Events().Take(),
              (std::vector<std::string>{"progress(148)", "simulate(route,100000,progress,1)",
                                        "box(106,0)", "progress closed"}));

    // Imperial units: 60 miles.
    CUnitFormatter::SetUnits(true, false);
    // 60 miles are 96560.64 metres, cut to 96560, so 96561 is the first length refused. With
    // metric units the same route would have been allowed.
    LengthRoute::length = 96561;
    view_->SimulateRoute();
    EXPECT_EQ(Events().Take(),
              (std::vector<std::string>{"text(Simulation up to " +
                                        Narrow(CUnitFormatter::FormatDistance(96560, true, false)) +
                                        " only,0)"}));
}

} // namespace
