// The map view's traffic collision handshake: route notices fired on the TMC manager's own
// thread, the driver's answers scripted in fake dialogs, the questions and the summary on
// the user-interface thread; the TMC dialog's summary beside a waiting question; the
// view's close and the manager's shutdown during a question; and once the real TMC manager
// over the real message store, fed 8A groups for the traffic fixture's locations.

#include "ui/views/CMapView.h"

#include "navlib/TMCManagerImpl.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/StubOnboardServer.h"
#include "tests/support/traffic/TestTrafficClock.h"
#include "tests/support/traffic/TrafficFixture.h"
#include "tests/support/ui/views/ManagersCore.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tools/writers/traffic/RdsGroupWriter.h"
#include "ui/shell/ShellStatusServices.h"
#include "ui/views/ITrafficDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using test_support::CallLog;
using test_support::ManagersCore;
using test_support::ProgramBed;

// One ordered log of the TMC manager's and the dialogs' calls (any thread).
CallLog& Events() {
    static CallLog log;
    return log;
}

class FakeTmc : public TMCManagerImpl {
public:
    FakeTmc() : TMCManagerImpl(L"") {}
    std::int32_t acceptMessage(std::uint32_t id) override {
        Events().Add("accept(" + std::to_string(id) + ")");
        return 0;
    }
    std::int32_t removeMessage(std::uint32_t id) override {
        Events().Add("remove(" + std::to_string(id) + ")");
        return 0;
    }
    void checkRouteCollision(IProgressCallback* progress) override {
        Events().Add(std::string("check(") + (progress != nullptr ? "progress" : "none") + ")");
    }
};

class NullProgress : public IProgressCallback {
public:
    bool QueryCancel() override { return false; }
    void SetTotalProgress(std::int32_t) override {}
    void SetPartProgress(std::int32_t) override {}
    void SetTexts(const wchar_t*, const wchar_t*) override {}
};

// The progress dialog: stands until closed.
class FakeProgress : public IViewProgressDialog {
public:
    IProgressCallback* Callback() override { return &callback_; }
    void Close() override { Events().Add("progress closed"); }

private:
    NullProgress callback_;
};

// Answers the questions as scripted (2, a close from outside, when the script is empty);
// before an answer it may run a step of the test on the user-interface thread.
class ScriptedDialogs : public ITrafficDialogs {
public:
    INT_PTR AskTmcOnRoute(CWnd*, const TMCCollisionEntry& entry) override {
        Events().Add("ask(" + std::to_string(entry.message.m_id) + ")");
        if (whileAsking)
            std::exchange(whileAsking, nullptr)();
        if (answers.empty())
            return 2;
        const INT_PTR answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::unique_ptr<IViewProgressDialog> ShowTmcProgress(CWnd*, UINT templateId,
                                                         const TMCCollisionList& entries) override {
        std::string shown = "progress(" + std::to_string(templateId);
        for (const TMCCollisionEntry& entry : entries)
            shown += "," + std::to_string(entry.message.m_id);
        Events().Add(shown + ")");
        return std::make_unique<FakeProgress>();
    }

    std::deque<INT_PTR> answers;
    std::function<void()> whileAsking;
};

// The map view's facade with a TMC manager.
class TrafficCore : public ManagersCore {
public:
    vexo::IntfPtr<TMCManagerImpl> tmc;
    vexo::IntfPtr<TMCManagerImpl>& getTMCManager(vexo::IntfPtr<TMCManagerImpl>& out,
                                                 bool) override {
        out = tmc;
        return out;
    }
    static inline std::atomic<TrafficCore*> made = nullptr;
};

TMCCollisionEntry Entry(std::uint32_t id, std::uint32_t ended, std::int32_t detour = 0) {
    TMCCollisionEntry entry;
    entry.message.m_id = id;
    entry.message.m_detour = detour;
    entry.noticeFlag = ended;
    return entry;
}

class CMapViewTrafficTest : public ::testing::Test {
protected:
    void SetUp() override {
        Events().Take();
        ITrafficDialogs::Set(&dialogs_);
        Start(vexo::IntfPtr<TMCManagerImpl>(TMCManagerPtr(fake_ = new FakeTmc)));
    }
    void TearDown() override {
        bed_.reset();
        ITrafficDialogs::Set(nullptr);
        g_scrollMode = 0;
    }
    void Start(const vexo::IntfPtr<TMCManagerImpl>& tmc) {
        bed_.reset();
        tmc_ = tmc;
        bed_ = std::make_unique<ProgramBed>("", [this](NavLibCorePtr& out, const std::uint32_t*) {
            auto* core = new TrafficCore;
            core->tmc = tmc_;
            TrafficCore::made = core;
            out = NavLibCorePtr(core);
        });
        view_ = dynamic_cast<CMapView*>(bed_->Frame()->GetMapView());
        ASSERT_NE(view_, nullptr);
        test_support::PumpMessages();
        TrafficCore::made.load()->map->log.Take();
        SetManual(true);
    }
    void SetManual(bool manual) { bed_->Document()->tmc.tmcModeAuto = !manual; }

    // Fires the list on a thread of its own, as the manager's route timer does; done is
    // set once the handler has returned.
    std::thread Fire(TMCCollisionList list) {
        done_ = false;
        return std::thread([this, list = std::move(list)] {
            tmc_->routeMessagesEvent.emit(&list);
            done_ = true;
        });
    }
    // Waits, dispatching nothing, until the handler's request is in the view's queue.
    bool QuestionPosted() {
        for (int i = 0; i < 3000; ++i) {
            MSG msg{};
            if (PeekMessageW(&msg, view_->m_hWnd, CMapView::kCollisionDialog,
                             CMapView::kCollisionDialog, PM_NOREMOVE))
                return true;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return false;
    }
    // Pumps the user-interface thread until the handler on the manager's thread returned.
    void FinishOn(std::thread& thread) {
        EXPECT_TRUE(test_support::PumpUntil([this] { return done_.load(); }));
        thread.join();
        test_support::PumpMessages();
    }

    ScriptedDialogs dialogs_;
    FakeTmc* fake_ = nullptr;
    vexo::IntfPtr<TMCManagerImpl> tmc_;
    std::unique_ptr<ProgramBed> bed_;
    CMapView* view_ = nullptr;
    std::atomic<bool> done_{false};
};

RUVATO_THREADED_SUITE(CMapViewTrafficTest);

TEST_F(CMapViewTrafficTest, ManualModeAsksTheNewOneRemovesTheEndedOneAndShowsBothInTheSummary) {
    dialogs_.answers = {1};
    std::thread tmcThread = Fire({Entry(7, 0), Entry(9, 1)});
    FinishOn(tmcThread);
    EXPECT_EQ(Events().Take(),
              (std::vector<std::string>{"ask(7)", "accept(7)", "remove(9)", "progress(148,7,9)",
                                        "check(progress)", "progress closed"}));
    // The position overlays stop for the check; the view is usable again afterwards.
    const std::vector<std::string> map = TrafficCore::made.load()->map->log.Take();
    const auto suppressed = std::find(map.begin(), map.end(), "suppressMarker");
    EXPECT_NE(suppressed, map.end());
    EXPECT_NE(std::find(suppressed, map.end(), "releaseMarker"), map.end());
    EXPECT_TRUE(IsWindowEnabled(view_->m_hWnd));
    EXPECT_EQ(view_->m_answer.load(), 1);
    EXPECT_EQ(view_->m_currentCollision, nullptr);
    EXPECT_TRUE(view_->m_collisions.empty());
}

TEST_F(CMapViewTrafficTest, EachAnswerCountsForItsOwnQuestion) {
    struct Case {
        TMCCollisionList list;
        std::deque<INT_PTR> answers;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        // Ignoring the only new one: no summary and no check.
        {{Entry(7, 0)}, {5}, {"ask(7)"}},
        // A close from outside answers neither.
        {{Entry(7, 0)}, {2}, {"ask(7)"}},
        // Two questions: only the second one accepted.
        {{Entry(7, 0), Entry(8, 0)},
         {5, 1},
         {"ask(7)", "ask(8)", "accept(8)", "progress(148,8)", "check(progress)",
          "progress closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events.size());
        dialogs_.answers = c.answers;
        std::thread tmcThread = Fire(c.list);
        FinishOn(tmcThread);
        EXPECT_EQ(Events().Take(), c.events);
    }
}

TEST_F(CMapViewTrafficTest, AutomaticModeKeepsOnlyTheDetourMessagesWithoutAQuestion) {
    SetManual(false);
    // The detour flag is tested as a byte: 0x100 recommends none.
    std::thread tmcThread = Fire({Entry(1, 0), Entry(2, 0, 1), Entry(3, 1, 0x100)});
    FinishOn(tmcThread);
    EXPECT_EQ(Events().Take(),
              (std::vector<std::string>{"progress(148,2)", "check(progress)", "progress closed"}));
}

TEST_F(CMapViewTrafficTest, TheTmcDialogsSummaryWhileAQuestionWaitsDoesNotAnswerIt) {
    dialogs_.whileAsking = [this] {
        // The TMC dialog closes while the question stands (its summary is handled in the
        // question's own modal loop).
        view_->ShowTmcSummary({Entry(42, 0)});
        test_support::PumpMessages();
        Events().Add(done_ ? "handler returned" : "handler waits");
    };
    dialogs_.answers = {5};
    std::thread tmcThread = Fire({Entry(7, 0)});
    FinishOn(tmcThread);
    EXPECT_EQ(Events().Take(),
              (std::vector<std::string>{"ask(7)", "progress(148,42)", "check(progress)",
                                        "progress closed", "handler waits"}));
}

TEST_F(CMapViewTrafficTest, TheTmcDialogsCloseStartsTheSummaryOfWhatItCommitted) {
    view_->ShowTmcSummary({Entry(4, 0), Entry(5, 1)});
    view_->ShowTmcSummary({}); // nothing changed: nothing to check
    test_support::PumpMessages();
    EXPECT_EQ(Events().Take(), (std::vector<std::string>{"progress(148,4,5)", "check(progress)",
                                                         "progress closed"}));
}

TEST_F(CMapViewTrafficTest, TheViewsCloseDuringAQuestionEndsTheManagersWait) {
    std::thread tmcThread = Fire({Entry(7, 0), Entry(8, 0)});
    // The question is posted; the view goes away before it is asked.
    EXPECT_TRUE(QuestionPosted());
    bed_.reset();
    auto joined = std::async(std::launch::async, [&] { tmcThread.join(); });
    ASSERT_EQ(joined.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(done_);
    EXPECT_TRUE(Events().Take().empty()); // nothing asked, accepted or checked
}

TEST_F(CMapViewTrafficTest, TheManagersShutdownDuringAQuestionAnswersNotAccepted) {
    std::thread tmcThread = Fire({Entry(7, 0)});
    EXPECT_TRUE(QuestionPosted());
    tmc_->detach();
    auto joined = std::async(std::launch::async, [&] { tmcThread.join(); });
    ASSERT_EQ(joined.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // The question that came too late is not asked.
    test_support::PumpMessages();
    EXPECT_TRUE(Events().Take().empty());
}

// The real manager: its route timer fires the notices on the timer queue's thread.
class RdsServer : public StubOnboardServer {
public:
    explicit RdsServer(const ITrafficClock* clock) {
        store = TMCMessageStorePtr(new TMCMessageStore(clock));
        source = RDSDataSourcePtr(new RDSDataSource(*store));
    }
};

class NavigatingRouting : public RoutingImpl {
public:
    NavigatingRouting() : RoutingImpl(L"\\Prog\\") {}
    bool isNavigating() override { return true; }
};

AlertCMessage Alert(std::uint16_t event, std::uint16_t location) {
    AlertCMessage m;
    m.event = event;
    m.location = location;
    m.extent = 1;
    return m;
}

TEST_F(CMapViewTrafficTest, TheRealManagersModeTwoNoticesReachTheHandshakeAsNewAndEnded) {
    TMCManagerPtr real(new TMCManagerImpl(L""));
    Start(vexo::IntfPtr<TMCManagerImpl>(real));
    TrafficFixture fixture;
    TestTrafficClock clock{1798372800};
    fixture.Write(bed_->Root());
    auto* server = new RdsServer(&clock);
    OnboardServerPtr serverPtr(server);
    ASSERT_TRUE(server->store->Open(TrafficFixture::kTmcFolder, L"en"));
    DWORD ticks = 10000;
    platform::SetFakeTickCount(ticks);
    real->setServer(serverPtr);
    real->setRouting(RoutingImplPtr(new NavigatingRouting));
    real->setTMCMode(2);
    const RdsGroupWriter service(TrafficFixture::kPi);
    for (const RdsGroup& group :
         {service.Single(Alert(101, 5003)), service.Single(Alert(401, 5002))})
        server->source->queueData(RdsGroupWriter::FirstWord(group),
                                  RdsGroupWriter::SecondWord(group));
    const std::vector<TMCMessage> messages = *real->getMessageList();
    ASSERT_EQ(messages.size(), 2u);
    const std::uint32_t fresh = messages[0].m_id;
    const std::uint32_t ended = messages[1].m_id;
    real->acceptMessage(ended); // avoided so far; its collision now ends
    server->collisionRemovedEvent.emit(ended);
    server->routeCollisionEvent.emit(fresh);

    dialogs_.answers = {1};
    ticks += 60001;
    platform::SetFakeTickCount(ticks);
    real->timerQueue().reschedule(0xFFFFFFF0u, 0);
    // The handshake asks about the new one and keeps both for the summary.
    const std::string asked = "ask(" + std::to_string(fresh) + ")";
    const std::string summary =
        "progress(148," + std::to_string(fresh) + "," + std::to_string(ended) + ")";
    ASSERT_TRUE(test_support::PumpUntil([&] { return Events().Contains("progress closed"); }));
    EXPECT_EQ(Events().Take(), (std::vector<std::string>{asked, summary, "progress closed"}));
    std::int32_t freshState = -1, endedState = -1;
    for (const TMCMessage& message : *real->getMessageList()) {
        if (message.m_id == fresh)
            freshState = message.m_state;
        if (message.m_id == ended)
            endedState = message.m_state;
    }
    EXPECT_EQ(freshState, 0); // accepted: avoided
    EXPECT_EQ(endedState, 1); // removed
    bed_.reset();
    real->detach();
    platform::UseRealTickCount();
    GNSDevice::releaseInstance();
}

// The title-bar controls reach the current document's managers through the shell.
TEST_F(CMapViewTrafficTest, TheStatusServicesFollowTheDocumentsTmcAndGpsManagers) {
    ShellStatusServices services;
    ITmcStatusSource* tmc = services.GetTMCManager();
    ASSERT_NE(tmc, nullptr);
    EXPECT_EQ(services.GetTMCManager(), tmc); // one source per manager
    std::vector<std::uint32_t> seen;
    const int id = tmc->Subscribe([&](const TMCStatus& status) { seen.push_back(status.status); });
    fake_->FireStatus(2);
    EXPECT_EQ(tmc->getStatus().status, 2u);
    tmc->Unsubscribe(id);
    fake_->FireStatus(1);
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{2u}));

    IGpsStatusSource* gps = services.GetGPSManager();
    ASSERT_NE(gps, nullptr);
    std::vector<std::int32_t> fixes;
    const int gpsId = gps->Subscribe([&](const GPSInfo& info) { fixes.push_back(info.status); });
    GPSInfo info;
    info.status = 3;
    std::thread([&] { TrafficCore::made.load()->gps->statusEvent.emit(&info); }).join();
    gps->Unsubscribe(gpsId);
    EXPECT_EQ(fixes, (std::vector<std::int32_t>{3}));
    EXPECT_FALSE(gps->isPortOpen());

    // Without a document there is nothing to follow.
    bed_.reset();
    EXPECT_EQ(services.GetTMCManager(), nullptr);
    EXPECT_EQ(services.GetGPSManager(), nullptr);
}

} // namespace
