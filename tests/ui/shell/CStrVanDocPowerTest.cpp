// The document's power-status and ambient-light threads, paced round by round by the test,
// over the layer's simulated power status and backlight driver "PWM1:".

#include "ui/shell/CStrVanDoc.h"

#include "platform/power/Power.h"
#include "platform/user/MessageBox.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "ui/shell/ShellStatusServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Holds each thread after every round until the test lets it do the next; the threads
// are told apart by their round time.
class Lockstep {
public:
    // Runs on the document's thread at the end of a round and returns true when the thread is to
    // end. The round is counted before the wait, and nothing is allowed at first, so a new thread
    // does one round on its own and then stands still.
    bool Pause(DWORD milliseconds) {
        std::unique_lock<std::mutex> lock(mutex_);
        ++done_[milliseconds];
        changed_.notify_all();
        changed_.wait(lock, [&] { return stopping_ || allowed_[milliseconds] > 0; });
        // Stopping goes before any allowance that is left, so a thread does not begin another
        // round once Stop was called.
        if (stopping_)
            return true;
        --allowed_[milliseconds];
        return false;
    }
    // Waits (bounded, generously) until the thread has finished that many rounds.
    bool WaitRounds(DWORD milliseconds, int rounds) {
        // The count is cumulative, so a round that finished before this call is seen as well and
        // no wake-up can be missed. False means the time ran out.
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60),
                                 [&] { return done_[milliseconds] >= rounds; });
    }
    // Lets the thread do one more round and waits until it has.
    bool Step(DWORD milliseconds) {
        // Counts from the rounds done so far, so the thread must already be standing in Pause. If
        // its first round were still running, that one would satisfy the wait; the tests therefore
        // call WaitRounds with 1 before their first Step.
        int next = 0;
        {
            // The inner block ends the lock before WaitRounds takes the same mutex, which is not
            // recursive and would otherwise block this thread for good.
            std::lock_guard<std::mutex> lock(mutex_);
            ++allowed_[milliseconds];
            next = done_[milliseconds] + 1;
            changed_.notify_all();
        }
        return WaitRounds(milliseconds, next);
    }
    // Wakes all waiting threads, and stays in force until Reset: threads started before that would
    // end after their first round.
    void Stop() {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    // For the next document, once the threads of the last have ended.
    void Reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        done_.clear();
        allowed_.clear();
        stopping_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Both maps are keyed by the round time, and a key not seen yet reads as 0. The light and
    // power threads need different round times, or they would share one count.
    std::map<DWORD, int> done_;
    std::map<DWORD, int> allowed_;
    bool stopping_ = false;
};

class NightMapControl : public MapControlImpl {
public:
    // Without a window the real control keeps its colours; this one keeps what it was told.
    void setNightMode(bool night) override {
        // Counts each call, even one that repeats the current mode, which is what makes "switched
        // once" a real check.
        ++switches;
        night_ = night;
        MapControlImpl::setNightMode(night);
    }
    bool getNightMode() override { return night_; }
    // Atomic, because the document's light thread writes these while the test thread reads them.
    std::atomic<int> switches{0};
    std::atomic<bool> night_{false};
};

class CStrVanDocPowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetMessageBoxHandler([](LPCWSTR, LPCWSTR, UINT) { return IDOK; });
        CStrVanDoc::SetNavLibFactory(&RecordingNavLibCore::Make);
        // The event handle is ignored; a thread learns that it should end from the returned true
        // alone.
        CStrVanDoc::SetRoundPause([this](HANDLE, DWORD ms) { return lockstep_.Pause(ms); });
        // The counted pointer takes ownership at once. The plain pointer stays usable because
        // NextMapControl holds a reference until TearDown clears it.
        mapControl_ = new NightMapControl;
        RecordingNavLibCore::NextMapControl() =
            vexo::RefCntPtr<MapControlImpl, vexo::MTModel>(mapControl_);
    }
    // The threads are ended first, since they use the pause function, the simulated backlight and
    // the power status that are taken away next. Closing again after a test has closed its
    // document itself changes nothing.
    void TearDown() override {
        Close();
        RecordingNavLibCore::NextMapControl() = {};
        CStrVanDoc::SetRoundPause(nullptr);
        CStrVanDoc::SetNavLibFactory(nullptr);
        platform::RemoveSimulatedBacklight();
        platform::ResetSimulatedPowerStatus();
        platform::SetMessageBoxHandler(nullptr);
    }
    // The text given is the body of the [Display] section; an empty one leaves the section without
    // entries.
    CStrVanDoc& Open(const char* display) {
        root_.WriteHostFile(L"\\prefs.ini", std::string("[Display]\r\n") + display);
        document_ = std::make_unique<CStrVanDoc>();
        EXPECT_TRUE(document_->OnNewDocument());
        return *document_;
    }
    // A thread standing in Pause waits without a time limit, so it must be released before the
    // document that runs it is destroyed.
    void Close() {
        lockstep_.Stop();
        document_.reset();
    }
    // The driver counts from 0 and the document's levels from 1, so a setting of 7 is level 8.
    static DWORD Level() { return platform::GetSimulatedBacklightSetting() + 1; }

    // The lockstep is declared before the document and so outlives it, as its threads wait on the
    // lockstep's mutex.
    TempDeviceRoot root_;
    Lockstep lockstep_;
    NightMapControl* mapControl_ = nullptr; // owned by the counted pointer
    std::unique_ptr<CStrVanDoc> document_;
};

RUVATO_THREADED_SUITE(CStrVanDocPowerTest);

constexpr DWORD kLight = CStrVanDoc::kLightRoundMs;
constexpr DWORD kPower = CStrVanDoc::kPowerRoundMs;

TEST_F(CStrVanDocPowerTest, DarknessLowersOneStepARoundThenTurnsTheMapToNight) {
    // Installed before Open, because the first round runs without waiting for a Step and already
    // lowers level 8 to 7.
    platform::InstallSimulatedBacklight(7, 0); // level 8, dark
    Open("brightnessnight=1\r\nbrightnessday=8\r\nSense=2\r\nchangebrightness=2\r\n"
         "changemapstyle=2\r\n");
    ASSERT_TRUE(lockstep_.WaitRounds(kLight, 1));
    EXPECT_EQ(Level(), 7u);
    // The counter is unsigned but stops at 0, just below the last expected level, so it does not
    // wrap around.
    for (DWORD expected = 6; expected >= 1; --expected) {
        ASSERT_TRUE(lockstep_.Step(kLight));
        EXPECT_EQ(Level(), expected);
        EXPECT_EQ(mapControl_->switches.load(), 0) << "not before the night level is reached";
    }
    // The round that reaches level 1 does not switch the map; the next one finds the level already
    // reached, leaves it alone and turns on the night style.
    ASSERT_TRUE(lockstep_.Step(kLight));
    EXPECT_EQ(Level(), 1u);
    EXPECT_TRUE(mapControl_->getNightMode());
    ASSERT_TRUE(lockstep_.Step(kLight));
    EXPECT_EQ(mapControl_->switches.load(), 1) << "switched once";

    // Daylight again: up one step a round, the day style once the day level is reached.
    platform::SetSimulatedAmbientLight(9);
    // Seven rounds lead from 1 to 8, and the map stays at night even in the round that reaches 8.
    // As on the way down, the style follows one round later.
    for (DWORD expected = 2; expected <= 8; ++expected) {
        ASSERT_TRUE(lockstep_.Step(kLight));
        EXPECT_EQ(Level(), expected);
        EXPECT_TRUE(mapControl_->getNightMode());
    }
    ASSERT_TRUE(lockstep_.Step(kLight));
    EXPECT_FALSE(mapControl_->getNightMode());
}

TEST_F(CStrVanDocPowerTest, LightSettingsTable) {
    // The open document starts at the day level; the first round runs at once.
    struct Case {
        const char* display;
        DWORD ambient;
        DWORD levelAfterRound;
        bool night;
    };
    const Case cases[] = {
        // Only changebrightness 2 ever moves the backlight.
        {"changebrightness=0\r\nSense=2\r\nbrightnessday=8\r\n", 0, 8, false},
        {"changebrightness=1\r\nSense=2\r\nbrightnessday=8\r\n", 0, 8, false},
        // Sense 2: 4 is dark, 5 bright; Sense 1 at 3, Sense 3 at 7.
        {"changebrightness=2\r\nSense=2\r\nbrightnessday=4\r\n", 4, 3, false},
        {"changebrightness=2\r\nSense=2\r\nbrightnessday=4\r\n", 5, 4, false},
        {"changebrightness=2\r\nSense=1\r\nbrightnessday=4\r\n", 2, 3, false},
        {"changebrightness=2\r\nSense=1\r\nbrightnessday=4\r\n", 3, 4, false},
        {"changebrightness=2\r\nSense=3\r\nbrightnessday=4\r\n", 6, 3, false},
        {"changebrightness=2\r\nSense=3\r\nbrightnessday=4\r\n", 7, 4, false},
        // Another sense value is neither dark nor bright.
        {"changebrightness=2\r\nSense=4\r\nbrightnessday=4\r\n", 0, 4, false},
        // A failed reading counts as bright.
        {"changebrightness=2\r\nSense=3\r\nbrightnessday=4\r\n", 0xFFFFFFFF, 4, false},
        // At the night level in darkness: the night style only with changemapstyle 2.
        {"changebrightness=2\r\nSense=2\r\nbrightnessday=1\r\nchangemapstyle=0\r\n", 0, 1, false},
        {"changebrightness=2\r\nSense=2\r\nbrightnessday=1\r\nchangemapstyle=2\r\n", 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        SCOPED_TRACE(c.ambient);
        // Closing the case before left the stop flag set, so without this the new threads would
        // end after one round, and the old counts would satisfy WaitRounds too early.
        lockstep_.Reset();
        // All cases share one map control, so a night style left by one case would otherwise be
        // read as the result of the next.
        mapControl_->setNightMode(false);
        platform::InstallSimulatedBacklight(7, c.ambient);
        Open(c.display);
        ASSERT_TRUE(lockstep_.WaitRounds(kLight, 1));
        EXPECT_EQ(Level(), c.levelAfterRound);
        EXPECT_EQ(mapControl_->getNightMode(), c.night);
        Close();
    }
}

TEST_F(CStrVanDocPowerTest, BacklightLevels) {
    CStrVanDoc& document = Open("");
    // Levels start at 1, which leaves 0 free to mean that no level could be read.
    // SetBacklightLevel likewise returns 0 when it fails.
    EXPECT_EQ(document.GetBacklightLevel(), 0u) << "no driver";
    EXPECT_EQ(document.SetBacklightLevel(3), 0u);
    platform::InstallSimulatedBacklight(4, 0);
    EXPECT_EQ(document.GetBacklightLevel(), 5u);
    // Level 8 is the highest. The count of settings sent shows that 9 is turned down before it
    // reaches the driver and is not cut to 8.
    EXPECT_EQ(document.SetBacklightLevel(9), 0u);
    EXPECT_EQ(platform::SimulatedBacklightSetCount(), 0u) << "level 9 is refused";
    EXPECT_NE(document.SetBacklightLevel(1), 0u);
    EXPECT_EQ(platform::GetSimulatedBacklightSetting(), 0u) << "level 1 sends 0";
    DisplaySection night;
    night.brightnessNight = 2;
    document.SetBacklightForMode(night, true);
    EXPECT_EQ(document.GetBacklightLevel(), 2u);
    // Stores the level in force now, the 2 just set for night, and not one of the configured
    // levels.
    document.RememberStartBacklight(night);
    EXPECT_EQ(night.initialBacklight, 2);
    document.SetChangeBrightness(2);
    EXPECT_EQ(document.display.changeBrightness, 2);
}

TEST_F(CStrVanDocPowerTest, CloseRestoresTheStartBacklight) {
    platform::InstallSimulatedBacklight(5, 9);
    // Held by a plain pointer, because OnCloseDocument deletes the document.
    auto* document = new CStrVanDoc;
    ASSERT_TRUE(document->OnNewDocument());
    document->SetBacklightLevel(2);
    // Releases the waiting threads before the document closes, which Close does in the other
    // tests. Setting 5 is level 6, so after the change to 2 the old level has to be back at the
    // end.
    lockstep_.Stop();
    document->OnCloseDocument(); // deletes it
    EXPECT_EQ(Level(), 6u);
}

TEST_F(CStrVanDocPowerTest, PowerStatusEveryRound) {
    platform::SetSimulatedPowerStatus(AC_LINE_OFFLINE, BATTERY_FLAG_HIGH);
    std::mutex lock;
    std::vector<PowerStatus> seen;
    CStrVanDoc& document = Open("");
    ShellStatusServices services;
    ASSERT_EQ(services.GetPowerStatus(), &document.GetPowerStatusEvent())
        << "the battery controls reach the event through the controls' interface";
    // The callback runs on the document's power thread, so the list is guarded by a mutex on both
    // sides.
    const int id = services.GetPowerStatus()->Subscribe([&](const PowerStatus& status) {
        std::lock_guard<std::mutex> guard(lock);
        seen.push_back(status);
    });
    struct Case {
        BYTE ac, battery;
        int source, level;
    };
    // The source is 2 without mains, 4 while charging and 3 otherwise, also when the line state is
    // unknown. The level changes only without mains and with a known battery flag: low gives 4,
    // charging keeps 4, critical gives 5, and the rows after it keep 5 although one reports high
    // and two report low.
    const Case cases[] = {
        {AC_LINE_OFFLINE, BATTERY_FLAG_HIGH, 2, 2},
        {AC_LINE_OFFLINE, BATTERY_FLAG_LOW, 2, 4},
        {AC_LINE_ONLINE, BATTERY_FLAG_CHARGING, 4, 4}, // the last level seen on battery
        {AC_LINE_OFFLINE, BATTERY_FLAG_CRITICAL, 2, 5},
        {AC_LINE_OFFLINE, BATTERY_FLAG_UNKNOWN, 2, 5},
        {AC_LINE_ONLINE, BATTERY_FLAG_HIGH, 3, 5},
        {AC_LINE_UNKNOWN, BATTERY_FLAG_LOW, 3, 5},
        {AC_LINE_UNKNOWN, BATTERY_FLAG_LOW, 3, 5}, // reported again though nothing changed
    };
    ASSERT_TRUE(lockstep_.WaitRounds(kPower, 1));
    // The thread stands in Pause while the status is changed, so the next round reads the new
    // values and not a mixture of two cases.
    for (const Case& c : cases) {
        platform::SetSimulatedPowerStatus(c.ac, c.battery);
        ASSERT_TRUE(lockstep_.Step(kPower));
        // Lives only until the end of this pass. Held across the next Step, it would block the
        // callback, and the round could not finish.
        std::lock_guard<std::mutex> guard(lock);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().powerState, c.source) << int(c.ac) << " " << int(c.battery);
        EXPECT_EQ(seen.back().level, c.level) << int(c.ac) << " " << int(c.battery);
    }
    services.GetPowerStatus()->Unsubscribe(id);
    std::size_t count = 0;
    {
        // Taken after Unsubscribe and before one more round, so that any late call would make the
        // list longer than this.
        std::lock_guard<std::mutex> guard(lock);
        count = seen.size();
    }
    ASSERT_TRUE(lockstep_.Step(kPower));
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(seen.size(), count) << "no call after Unsubscribe";
}

TEST_F(CStrVanDocPowerTest, ThreadsStartOnlyOnceTheDocumentIsOpen) {
    // Constructed but not opened with OnNewDocument, so it can leave its scope without the
    // lockstep having to release anything.
    CStrVanDoc document;
    EXPECT_FALSE(document.ThreadsRunning());
}

} // namespace
