/*
 * Drives the battery, GPS and TMC status buttons with made-up reports and checks the pictures,
 * window states, dialogs, sounds and clock changes that follow. RecordingServices registers itself
 * as the global service object and hands the buttons fake sources, to which they subscribe. A test
 * calls Fire on a source, pumps the message queue so that posted work is done, and then looks at
 * the button. Boxes and dialogs never appear: they are logged as strings in calls, and whileOpen
 * runs in place of their modal loop. Warning flags, skin style and sound events are shared between
 * tests, so the fixture resets them.
 */
#include "ui/controls/CBatteryStatusButton.h"
#include "ui/controls/CGpsStatusButton.h"
#include "ui/controls/CTmcStatusButton.h"

#include "platform/mfc/CRect.h"
#include "platform/sound/Sound.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/platform/WavWriter.h"
#include "tests/support/ui/controls/ControlHost.h"
#include "tests/support/ui/controls/TestSkin.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::TestSkin;

const std::wstring kSkins = L"\\Storage Card\\Skins";
const std::wstring kLayout = L"\\Storage Card\\Ruvato\\Layout\\TitleBar.ini";

// Stands in for a status source of the interface Base. The handlers map is public so that tests
// can count the subscriptions and see that a button has removed its own.
template <class Value, class Base> class FakeSource : public Base {
public:
    int Subscribe(typename Base::Handler handler) override {
        // Ids start at 1 and are not reused, so a late Unsubscribe with an old id cannot remove a
        // newer handler.
        handlers[++lastId] = std::move(handler);
        return lastId;
    }
    void Unsubscribe(int id) override { handlers.erase(id); }
    void Fire(const Value& value) {
        // Iterates over a copy because a handler may subscribe, unsubscribe or cause another Fire
        // while it runs; erasing from the map itself would invalidate the loop's iterator. A
        // handler removed during the round is therefore still called in that round.
        const auto copy = handlers;
        for (const auto& [id, handler] : copy)
            handler(value);
    }
    std::map<int, typename Base::Handler> handlers;
    int lastId = 0;
};

// The polled and the reported values are separate: Fire does not change info, and setting info
// calls no handler. A test has to set the one that the code under test reads. FakeTmc works the
// same way with status.
class FakeGps : public FakeSource<GPSInfo, IGpsStatusSource> {
public:
    GPSInfo getGPSInfo() override { return info; }
    bool isPortOpen() override { return replaying; }
    GPSInfo info;
    // Returned by isPortOpen; the clock test sets it for the steps that play back a log.
    bool replaying = false;
};

class FakeTmc : public FakeSource<TMCStatus, ITmcStatusSource> {
public:
    TMCStatus getStatus() override { return status; }
    TMCStatus status;
};

using FakePower = FakeSource<PowerStatus, IStatusSource<PowerStatus>>;

// Records the dialogs the controls open; each modal run calls whileOpen first.
class RecordingServices : public IStatusServices {
public:
    // Buttons look up their sources through this global registration, so the object must exist
    // before a button connects and outlive it. As a fixture member it does: the buttons are locals
    // of the test body and are gone before the fixture.
    RecordingServices() { IStatusServices::Set(this); }
    ~RecordingServices() override { IStatusServices::Set(nullptr); }

    IStatusSource<PowerStatus>* GetPowerStatus() override { return &power; }
    IGpsStatusSource* GetGPSManager() override { return &gps; }
    ITmcStatusSource* GetTMCManager() override { return &tmc; }

    INT_PTR MessageBox(CWnd* parent, UINT textId) override {
        // The box is logged before whileOpen runs, so anything logged during the modal run comes
        // after it.
        calls.push_back(L"box " + std::to_wstring(textId));
        parents.push_back(parent);
        if (whileOpen)
            whileOpen();
        // The button sees boxAnswer as the user's choice: 1 is IDOK, 2 is IDCANCEL.
        return boxAnswer;
    }

    // Serves as both the GPS and the TMC dialog. It logs its modal run and its destruction, which
    // lets a test check that the button releases the dialog after the run. It holds a reference to
    // the services and must not outlive them.
    class Dialog : public IGpsDialog {
    public:
        explicit Dialog(RecordingServices& owner) : owner_(owner) {}
        ~Dialog() override { owner_.calls.push_back(L"destroyed"); }
        INT_PTR DoModal() override {
            owner_.calls.push_back(L"modal");
            if (owner_.whileOpen)
                owner_.whileOpen();
            return 1;
        }
        void SetGpsInfo(const GPSInfo& info) override {
            // Only the satellite count is logged, so an info with 9 satellites reads "info 9".
            owner_.calls.push_back(L"info " + std::to_wstring(info.satellites));
        }

    private:
        RecordingServices& owner_;
    };

    std::unique_ptr<IGpsDialog> CreateGpsDialog(CWnd* parent) override {
        calls.push_back(L"gps dialog");
        parents.push_back(parent);
        return std::make_unique<Dialog>(*this);
    }
    std::unique_ptr<IModalDialog> CreateTmcDialog(CWnd* parent, ITmcStatusSource* source) override {
        // Passing on a source other than this object's own gives a different string, which makes
        // the comparison of calls fail.
        calls.push_back(source == &tmc ? L"tmc dialog" : L"tmc dialog of another manager");
        parents.push_back(parent);
        return std::make_unique<Dialog>(*this);
    }

    FakePower power;
    FakeGps gps;
    FakeTmc tmc;
    std::vector<std::wstring> calls;
    // Gets one entry for each box or dialog opened. It does not line up with calls, which also
    // holds entries such as "modal" and "destroyed".
    std::vector<CWnd*> parents;
    // Runs while a box or dialog counts as open; may be empty. Reports fired from here reach the
    // buttons in the middle of their own handling.
    std::function<void()> whileOpen;
    INT_PTR boxAnswer = 1;
};

// Handles what is queued for the windows of this thread, including messages posted meanwhile, and
// returns as soon as the queue is empty instead of waiting. Tests call it after Fire and before
// looking at a control.
void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

class StatusControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Design units are pixels here, whatever an earlier test left.
        platform::SetScreenSize(240, 320);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
        TestSkin skin(kSkins, L"Day");
        // The battery button shows its grey set, the names with _g, until told otherwise. Plain
        // pictures are needed only for the states a test shows in colour.
        for (const wchar_t* name : {L"Battery_Full", L"Battery_Full_g", L"Battery2", L"Battery2_g",
                                    L"Battery1_g", L"Battery_Load_g"})
            skin.AddBitmap(std::wstring(name) + L".bmp", TestSkin::FramedPicture(16, 10, 0x808080),
                           false);
        skin.AddBitmap(L"gps.bmp", TestSkin::FramedPicture(20, 16, 0x00FF00), false);
        skin.AddBitmap(L"gps_off.bmp", TestSkin::FramedPicture(20, 16, 0x808080), false);
        skin.AddBitmap(L"gps_fix.bmp", TestSkin::FramedPicture(20, 16, 0x0000FF), false);
        // The wide pictures are 44 pixels across instead of 20; this is the width the GPS button
        // takes on while TMC is off.
        skin.AddBitmap(L"gps_w.bmp", TestSkin::FramedPicture(44, 16, 0x00FF00), false);
        skin.AddBitmap(L"gps_off_w.bmp", TestSkin::FramedPicture(44, 16, 0x808080), false);
        skin.AddBitmap(L"gps_fix_w.bmp", TestSkin::FramedPicture(44, 16, 0x0000FF), false);
        skin.Write(root);
        style.Load(kSkins, L"Day");
        CSkinButton::SetSkinStyle(&style);
        // The warning flags are static and would carry a warning given in an earlier test over
        // into this one.
        CBatteryStatusButton::ResetWarningFlags();

        layout.Set(L"Battery", L"x", 0).Set(L"Battery", L"y", 0).Set(L"Battery", L"cx", 20);
        layout.Set(L"Battery", L"cy", 16);
        // The GPS button covers x = 100 to 120 and the TMC button 80 to 100, directly to its left.
        // That is the room the GPS button grows into when TMC is off.
        layout.Set(L"Gps", L"x", 100).Set(L"Gps", L"y", 0).Set(L"Gps", L"cx", 20);
        layout.Set(L"Gps", L"cy", 16).Set(L"Gps", L"PicNormal", L"gps.bmp");
        layout.Set(L"Gps", L"PicDisabled", L"gps_off.bmp")
            .Set(L"Gps", L"PicPressed", L"gps_fix.bmp");
        layout.Set(L"Gps", L"PicNormal_Wide", L"gps_w.bmp");
        layout.Set(L"Gps", L"PicDisabled_Wide", L"gps_off_w.bmp");
        layout.Set(L"Gps", L"PicPressed_Wide", L"gps_fix_w.bmp");
        layout.Set(L"Tmc", L"x", 80).Set(L"Tmc", L"y", 0).Set(L"Tmc", L"cx", 20);
        layout.Set(L"Tmc", L"cy", 16);
        layout.WriteTo(root, kLayout);
    }
    void TearDown() override {
        // Messages still queued are handled first, while the skin style and the services they may
        // need are in place.
        PumpMessages();
        platform::SetSoundFile("");
        // Takes the remaining sound events away so that the next test does not count them.
        platform::TakeSoundEvents();
        CSkinButton::SetSkinStyle(nullptr);
        CBatteryStatusButton::ResetWarningFlags();
    }

    // Brings a button up in the order it needs: window, then layout, then skin. The 10 by 10
    // rectangle is a placeholder that the layout replaces. Creation is checked with EXPECT because
    // ASSERT can only be used in functions returning void.
    template <class Control> std::unique_ptr<Control> Make(const std::wstring& name, UINT id) {
        auto control = std::make_unique<Control>(name);
        EXPECT_TRUE(
            control->Create(L"", WS_VISIBLE | BS_PUSHBUTTON, RECT{0, 0, 10, 10}, &parent, id));
        control->ReadLayout(kLayout);
        control->ApplySkinStyle();
        return control;
    }

    // Gives the name of the loaded picture, which is in capitals whatever the spelling in the
    // layout: "gps.bmp" is found as "GPS.BMP".
    static std::wstring PictureOf(const CSkinButton& control, int state) {
        const SkinBitmapPtr picture = control.GetPicture(state);
        return picture != nullptr ? picture->name : L"(none)";
    }

    // Presses and releases at (2, 2), inside each button's layout rectangle. SendMessage returns
    // only after the message is handled, so a box or dialog opened by the tap has already run when
    // Tap returns.
    static void Tap(CSkinButton& control) {
        control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(2, 2));
        control.SendMessage(WM_LBUTTONUP, 0, MAKELONG(2, 2));
    }

    TempDeviceRoot root;
    CSkinStyle style;
    RecordingServices services;
    test_support::RecordingParent parent;
    IniTextWriter layout;
};

// The discharge of a drive as the power thread reports it, once a second: one warning at
// the change to low, none on later drops without a recharge, none while the box is open,
// again after a recharge once the box was closed with OK.
TEST_F(StatusControlsTest, TheBatteryWarnsOncePerDischarge) {
    const std::vector<std::int16_t> tone = {4000, -4000, 8000, -8000, 0};
    root.WriteHostFile(CBatteryStatusButton::kLowBatterySound, test_support::WavImage(tone));
    // Whatever is played goes into this file, where the samples can be compared afterwards.
    const std::string sink = root.HostPath(L"\\sink.wav");
    ASSERT_TRUE(platform::SetSoundFile(sink));
    auto battery = Make<CBatteryStatusButton>(L"Battery", 10);
    ASSERT_EQ(services.power.handlers.size(), 1u);
    const PowerStatus high{2, 2}, low{2, 4}, critical{2, 5}, charging{4, 2};
    // The reports the power thread sends while the box is open (its modal loop runs).
    std::vector<std::vector<PowerStatus>> duringBoxes = {{critical, low}, {high, low}};
    int soundsBeforeBoxes = 0;
    // Runs once per box. It counts the sounds finished by then, fires the next batch of reports
    // from duringBoxes and pumps, as a real modal loop would. The third and later boxes find no
    // batch left.
    services.whileOpen = [&] {
        // The sound has ended when the box opens.
        for (const platform::SoundEvent& event : platform::TakeSoundEvents())
            soundsBeforeBoxes += event.kind == platform::SoundEvent::Played ? 1 : 0;
        if (!duringBoxes.empty()) {
            for (const PowerStatus& status : duringBoxes.front())
                services.power.Fire(status);
            duringBoxes.erase(duringBoxes.begin());
        }
        PumpMessages();
    };
    // The steps build on each other: warningsAfter is the running total of boxes, and each row
    // depends on the reports before it, those fired during a box included.
    struct Step {
        PowerStatus status;
        int warningsAfter;
        int statusAfter;
        const wchar_t* picture;
    };
    const Step steps[] = {
        {high, 0, 2, L"BATTERY_FULL_G.BMP"},
        {high, 0, 2, L"BATTERY_FULL_G.BMP"},
        {low, 1, 0, L"BATTERY2_G.BMP"}, // warns; critical and low again while the box is open
        {critical, 1, 0, L"BATTERY1_G.BMP"},
        {low, 1, 0, L"BATTERY2_G.BMP"}, // no recharge since: no second warning
        {charging, 1, 2, L"BATTERY_LOAD_G.BMP"},
        {low, 2, 0, L"BATTERY2_G.BMP"}, // recharged: warns; high and low while it is open
        {critical, 2, 0, L"BATTERY1_G.BMP"},
        {low, 3, 0, L"BATTERY2_G.BMP"}, // high came after that warning and it got its OK
        {low, 3, 0, L"BATTERY2_G.BMP"},
    };
    int n = 0;
    for (const Step& step : steps) {
        services.power.Fire(step.status);
        PumpMessages();
        // Counts entries equal to the warning's text, so other calls do not disturb the total.
        const auto boxes = std::count(services.calls.begin(), services.calls.end(), L"box 292");
        EXPECT_EQ(boxes, step.warningsAfter) << "step " << n;
        EXPECT_EQ(battery->GetStatus(), step.statusAfter) << "step " << n;
        EXPECT_EQ(PictureOf(*battery, CSkinButton::kNormal), step.picture) << "step " << n;
        ++n;
    }
    EXPECT_EQ(services.parents.front(), nullptr); // the box has no parent
    // One sound had finished before each of the three boxes opened.
    EXPECT_EQ(soundsBeforeBoxes, 3);
    platform::SetSoundFile("");
    // The sink holds the warning tone three times.
    const std::string wav = root.ReadHostFile(L"\\sink.wav");
    // A 44-byte header and three times five samples of two bytes: 44 + 30 = 74 bytes.
    ASSERT_EQ(wav.size(), 44u + 3 * tone.size() * 2);
    const std::string pcm = test_support::WavImage(tone).substr(44);
    EXPECT_EQ(wav.substr(44), pcm + pcm + pcm);

    // Closed without OK: no further warning even after a recharge.
    services.boxAnswer = 2;
    // The first round warns once more, since high counts as a recharge and the last box was closed
    // with OK. That box is answered with 2, so the second round stays silent and the total goes
    // from 3 to 4, not 5.
    for (int round = 0; round < 2; ++round) {
        services.power.Fire(high);
        PumpMessages();
        services.power.Fire(low);
        PumpMessages();
    }
    EXPECT_EQ(std::count(services.calls.begin(), services.calls.end(), L"box 292"), 4);

    // Not grey: the plain set.
    battery->ShowBatteryState(false);
    // PictureName keeps the spelling of the file name, while the loaded picture reports it in
    // capitals. The last report was low, hence Battery2.
    EXPECT_EQ(battery->PictureName(), L"Battery2.bmp");
    EXPECT_EQ(PictureOf(*battery, CSkinButton::kNormal), L"BATTERY2.BMP");
    // Destroying the button must also end its subscription, or the source would go on calling into
    // a dead object.
    battery.reset();
    EXPECT_TRUE(services.power.handlers.empty());
}

TEST_F(StatusControlsTest, StatusSelectsTheDrawState) {
    auto tmc = Make<CTmcStatusButton>(L"Tmc", 12);
    // The draw states are used as looks, not as mouse states: kPressed is the highlighted picture
    // and needs no tap. A status beyond the three known ones gives draw state 0.
    const struct {
        int status;
        int drawState;
    } cases[] = {
        {0, CSkinButton::kNormal}, {1, CSkinButton::kDisabled}, {2, CSkinButton::kPressed}, {3, 0}};
    for (const auto& c : cases) {
        tmc->SetStatus(c.status);
        EXPECT_EQ(tmc->GetDrawState(), c.drawState) << c.status;
    }
}

TEST_F(StatusControlsTest, TheFirstFixSetsTheDeviceClockFromPlausibleDatesOnly) {
    auto gps = Make<CGpsStatusButton>(L"Gps", 11);
    gps->Connect();
    auto fix = [](int status, WORD year) {
        GPSInfo info;
        info.status = status;
        info.satellites = 7;
        // The fourth of March; the day of the week is left at 0. Only the year varies, and the
        // test recognises by it which fix set the clock.
        info.utcDateTime = SYSTEMTIME{year, 3, 0, 4, 10, 20, 30, 0};
        return info;
    };
    auto clockYear = [] {
        SYSTEMTIME now{};
        GetSystemTime(&now);
        return now.wYear;
    };
    // Read before any report, as the value the clock must keep until the first fix.
    const WORD hostYear = clockYear();
    struct Step {
        GPSInfo info;
        bool replaying;
        WORD clockAfter; // 0: the host's year
    };
    // Only a change to status 2 sets the clock. The rows with status 0 ahead of 2000 and 2100 make
    // the next report such a change, so that nothing but the date can hold it back. A refused date
    // leaves the year of the last accepted one, 2037.
    const Step steps[] = {
        {fix(0, 2031), false, 0},    {fix(2, 2031), false, 2031}, // 0 -> 2: set
        {fix(2, 2035), false, 2031},                              // still 2: not again
        {fix(1, 2036), false, 2031}, {fix(2, 2037), false, 2037}, // 2 -> 1 -> 2: set again
        {fix(0, 2038), true, 2037},  {fix(2, 2038), true, 2037},  // a replayed log never sets it
        {fix(0, 2040), false, 2037}, {fix(2, 2000), false, 2037}, // "000000" gives no real date
        {fix(0, 2040), false, 2037}, {fix(2, 2100), false, 2037}, // beyond the window
    };
    int n = 0;
    for (const Step& step : steps) {
        // Set ahead of Fire, because the handler asks for it while it deals with the report.
        services.gps.replaying = step.replaying;
        services.gps.Fire(step.info);
        // Checked without pumping first: the clock is set within the report itself, whereas the
        // button's status is looked at after PumpMessages.
        EXPECT_EQ(clockYear(), step.clockAfter == 0 ? hostYear : step.clockAfter) << "step " << n;
        ++n;
    }
    PumpMessages();
    EXPECT_EQ(gps->GetStatus(), 2);
    EXPECT_EQ(gps->GetDrawState(), CSkinButton::kPressed);
}

TEST_F(StatusControlsTest, OnlyRealMomentsInsideTheYearWindowArePlausible) {
    const struct {
        // The fields run year, month, day of week, day, hour, minute, second, millisecond. The
        // refused rows at the top each break a single rule, such as 29 February outside a leap
        // year, and the last rows test the edges of the window: the final second of kMaxClockYear
        // is accepted, the next day is not.
        SYSTEMTIME time;
        bool plausible;
    } cases[] = {
        {{2026, 12, 0, 28, 7, 15, 0, 0}, true},
        {{2024, 2, 0, 29, 23, 59, 59, 999}, true},
        {{2025, 2, 0, 29, 0, 0, 0, 0}, false},
        {{2026, 4, 0, 31, 0, 0, 0, 0}, false},
        {{2026, 0, 0, 1, 0, 0, 0, 0}, false},
        {{2026, 13, 0, 1, 0, 0, 0, 0}, false},
        {{2026, 1, 0, 0, 0, 0, 0, 0}, false},
        {{2026, 1, 0, 1, 24, 0, 0, 0}, false},
        {{2026, 1, 0, 1, 0, 60, 0, 0}, false},
        {{2026, 1, 0, 1, 0, 0, 60, 0}, false},
        {{0, 0, 0, 0, 0, 0, 0, 0}, false},
        {{CGpsStatusButton::kMinClockYear - 1, 6, 0, 1, 0, 0, 0, 0}, false},
        {{CGpsStatusButton::kMaxClockYear, 12, 0, 31, 23, 59, 59, 0}, true},
        {{CGpsStatusButton::kMaxClockYear + 1, 1, 0, 1, 0, 0, 0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGpsStatusButton::IsPlausibleClock(c.time), c.plausible)
            << c.time.wYear << "-" << c.time.wMonth << "-" << c.time.wDay << " " << c.time.wHour
            << ":" << c.time.wMinute << ":" << c.time.wSecond;
}

TEST_F(StatusControlsTest, WithTmcOffTheGpsControlWidensToTheLeft) {
    // Set before Connect, because no report is fired: the button has to ask for the current TMC
    // status when it connects.
    services.tmc.status = TMCStatus{0, 0};
    auto gps = Make<CGpsStatusButton>(L"Gps", 11);
    gps->Connect();
    RECT rect{};
    GetWindowRect(gps->GetSafeHwnd(), &rect);
    // The right edge stays at 120 and the left moves from 100 to 120 - 44 = 76, over the place of
    // the TMC button.
    EXPECT_EQ(CRect(rect), CRect(120 - 44, 0, 120, 16));
    EXPECT_EQ(gps->GetNarrow(), 0);
    EXPECT_EQ(PictureOf(*gps, CSkinButton::kNormal), L"GPS_W.BMP");
    EXPECT_EQ(PictureOf(*gps, CSkinButton::kDisabled), L"GPS_OFF_W.BMP");
    EXPECT_EQ(PictureOf(*gps, CSkinButton::kPressed), L"GPS_FIX_W.BMP");

    // Turning TMC on must undo the widening, with the layout's rectangle and the narrow pictures
    // back.
    services.tmc.Fire(TMCStatus{2, 3});
    PumpMessages();
    GetWindowRect(gps->GetSafeHwnd(), &rect);
    EXPECT_EQ(CRect(rect), CRect(100, 0, 120, 16));
    EXPECT_EQ(PictureOf(*gps, CSkinButton::kNormal), L"GPS.BMP");
    EXPECT_EQ(PictureOf(*gps, CSkinButton::kPressed), L"GPS_FIX.BMP");
    // The GPS button listens to both sources, so both subscriptions have to go.
    gps->Disconnect();
    EXPECT_TRUE(services.tmc.handlers.empty());
    EXPECT_TRUE(services.gps.handlers.empty());
}

TEST_F(StatusControlsTest, TmcStatusHidesGreysAndHighlightsTheTmcControl) {
    auto tmc = Make<CTmcStatusButton>(L"Tmc", 12);
    tmc->Connect();
    PumpMessages();
    EXPECT_FALSE(tmc->IsWindowVisible()); // off at connection
    const struct {
        TMCStatus status;
        bool visible;
        int drawState;
    } cases[] = {{{1, 0}, true, CSkinButton::kDisabled},
                 {{2, 5}, true, CSkinButton::kPressed},
                 {{0, 0}, false, CSkinButton::kNormal},
                 {{2, 1}, true, CSkinButton::kPressed}};
    // The row with status 0 sits between visible ones, which tests hiding a shown button and
    // bringing it back.
    for (const auto& c : cases) {
        services.tmc.Fire(c.status);
        PumpMessages();
        EXPECT_EQ(tmc->IsWindowVisible(), c.visible) << c.status.status;
        EXPECT_EQ(tmc->GetDrawState(), c.drawState) << c.status.status;
    }
    // Show(false) outranks the status: a later report of 2 does not bring the button back.
    // Show(true) does, as TMC is on by then.
    tmc->Show(false);
    EXPECT_FALSE(tmc->IsWindowVisible());
    services.tmc.Fire(TMCStatus{2, 2});
    PumpMessages();
    EXPECT_FALSE(tmc->IsWindowVisible());
    tmc->Show(true);
    EXPECT_TRUE(tmc->IsWindowVisible());
}

TEST_F(StatusControlsTest, TapsOpenTheMessageBoxesAndDialogs) {
    auto gps = Make<CGpsStatusButton>(L"Gps", 11);
    auto tmc = Make<CTmcStatusButton>(L"Tmc", 12);
    gps->Connect();
    tmc->Connect();
    std::vector<std::wstring> events;
    // These run around the GPS dialog only. Of the four taps below just the one with fix 2 opens
    // it, so each is logged once; the message boxes do not count.
    gps->beforeDialog.push_back([&] { events.push_back(L"before"); });
    gps->afterDialog.push_back([&] { events.push_back(L"after"); });
    services.whileOpen = [&] {
        GPSInfo info;
        info.status = 2;
        info.satellites = 9;
        services.gps.Fire(info); // reaches the open dialog
    };

    const struct {
        int fix;
        std::vector<std::wstring> calls;
    } cases[] = {
        {0, {L"box 99"}},
        {1, {L"box 102"}},
        {3, {}},
        {2, {L"gps dialog", L"modal", L"info 9", L"destroyed"}},
    };
    for (const auto& c : cases) {
        services.calls.clear();
        // The tap goes by the polled info, not the last report. The boxes for 0 and 1 each fire a
        // report with status 2 while open, and yet the tap with 3 opens nothing.
        services.gps.info.status = c.fix;
        Tap(*gps);
        EXPECT_EQ(services.calls, c.calls) << c.fix;
    }
    EXPECT_EQ(events, (std::vector<std::wstring>{L"before", L"after"}));
    EXPECT_EQ(services.gps.handlers.size(), 1u); // the dialog's handler is gone again
    EXPECT_EQ(services.parents.back(), gps.get());

    // No reports are wanted during the TMC taps, so the calls list holds only what the button
    // itself causes.
    services.whileOpen = nullptr;
    services.calls.clear();
    // Here too the polled status decides: 0 leads to a message box and 2 to the dialog, which must
    // be given the services' own TMC source.
    services.tmc.status = TMCStatus{0, 0};
    Tap(*tmc);
    services.tmc.status = TMCStatus{2, 4};
    Tap(*tmc);
    EXPECT_EQ(services.calls,
              (std::vector<std::wstring>{L"box 254", L"tmc dialog", L"modal", L"destroyed"}));
    EXPECT_EQ(services.parents.back(), tmc.get());
}

} // namespace
