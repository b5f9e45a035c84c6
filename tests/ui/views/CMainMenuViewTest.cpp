// The main menu: which buttons the open map, the GPS status and a running navigation allow,
// the old-map notice on the injected date and random numbers, the stop question, muting,
// the GPS report posted from its thread, the exit's bounded close and the screen's look.

#include "ui/views/CMainMenuView.h"

#include "navlib/RouteManagerImpl.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/BmpWriter.h"
#include "tests/support/ui/controls/TestSkin.h"
#include "tests/support/ui/views/MenuNavLibCore.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/RecordingMenuDialogs.h"
#include "tests/support/ui/views/StayingPreferences.h"
#include "tests/support/ui/views/ViewGolden.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/views/CMapView.h"
#include "ui/views/CNewDestView.h"
#include "ui/views/CPOINearestView.h"
#include "ui/views/CPreferencesView.h"
#include "ui/views/CRouteView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>

namespace {

using test_support::MenuNavLibCore;
using test_support::ProgramBed;
using test_support::RecordingMenuDialogs;
using test_support::World;

// The screen's colour at the point.
COLORREF ScreenPixel(int x, int y) {
    // A null window gives the device context of the whole screen, so x and y are screen
    // coordinates and the colour read is what is really displayed there, whichever window painted
    // it.
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// Each line is a text id and its text. Show hands the table to the menu through OnLanguageChanged,
// so the captions do not depend on a language file.
const char* const kTexts = "742 New destination\n753 Route\n5 Settings\n135 Nearby\n"
                           "788 Sound\n163 Stop\n749 Main menu\n";

// Two columns on the 240 pixels wide screen, under the title.
const char* const kLayout = "[target]\r\nx=5\r\ny=30\r\ncx=110\r\ncy=40\r\n"
                            "[route]\r\nx=125\r\ny=30\r\ncx=110\r\ncy=40\r\n"
                            "[config]\r\nx=5\r\ny=80\r\ncx=110\r\ncy=40\r\n"
                            "[nearby]\r\nx=125\r\ny=80\r\ncx=110\r\ncy=40\r\n"
                            "[mute]\r\nx=5\r\ny=130\r\ncx=110\r\ncy=40\r\n"
                            "BackNormal_Mute=mute.bmp\r\nBackPressed_Mute=mutedown.bmp\r\n"
                            "BackNormal=unmute.bmp\r\nBackPressed=unmutedown.bmp\r\n"
                            "[stopnavi]\r\nx=125\r\ny=130\r\ncx=110\r\ncy=40\r\n";
// The title ends at y = 22, above the first button row at y = 30.
const char* const kTitleLayout = "[title]\r\nx=60\r\ny=2\r\ncx=120\r\ncy=20\r\n";

// A picture of one colour.
test_support::BmpImage Plain(int width, int height, std::uint32_t colour) {
    test_support::BmpImage image;
    image.width = width;
    image.height = height;
    // The cast makes the product a size_t before it is used as a count; 8 by 8 gives 64 pixels.
    image.pixels.assign(static_cast<std::size_t>(width) * height, colour);
    return image;
}

// The fields not named here, the time and the day of the week among them, stay zero.
SYSTEMTIME Date(WORD year, WORD month, WORD day) {
    SYSTEMTIME date{};
    date.wYear = year;
    date.wMonth = month;
    date.wDay = day;
    return date;
}

// The date and random sources read date_ and randoms_ at the moment they are asked, so a test may
// change both while the menu is already up.
class CMainMenuViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetWorld();
        // Both sources capture this fixture and are installed globally, so TearDown has to take
        // them out before the fixture goes.
        CMainMenuView::SetDateSource([this] { return date_; });
        CMainMenuView::SetRandomSource([this](unsigned) { return NextRandom(); });
        MakeBed();
    }
    // The program on the menu's layout and skin; prepare writes into the device root first.
    void MakeBed(const std::function<void(TempDeviceRoot&)>& prepare = nullptr) {
        // The old program must be gone before the new one is built. With the assignment alone,
        // make_unique would construct the second while the first still lived.
        bed_.reset();
        bed_ = std::make_unique<ProgramBed>("", &MenuNavLibCore::Make, prepare);
        // These files are written once the program exists but before Show brings up the menu. A
        // file the program needs while it starts has to come through prepare.
        bed_->WriteLayout(CMainMenuView::kLayout, kLayout);
        bed_->WriteLayout(CBaseView::kCommonLayoutFile, kTitleLayout);
        const std::wstring skin = bed_->Style().GetSkinFolder() + L"\\";
        // Four different colours, none of them that of main.bmp, so a pixel of the mute button can
        // be told from the menu's background.
        const struct {
            const wchar_t* name;
            std::uint32_t colour;
        } pictures[] = {{L"mute.bmp", 0x00A000},
                        {L"mutedown.bmp", 0x006000},
                        {L"unmute.bmp", 0xA00000},
                        {L"unmutedown.bmp", 0x600000}};
        for (const auto& picture : pictures)
            bed_->Root().WriteHostFile(skin + picture.name,
                                       test_support::WriteBmpFile(Plain(8, 8, picture.colour)));
        bed_->Root().WriteHostFile(skin + L"main.bmp",
                                   test_support::WriteBmpFile(Plain(4, 4, 0x304050)));
        bed_->Style().mainBackground = L"main.bmp";
    }
    void TearDown() override {
        // The program goes first, so no view is left that could ask for a date or a random number
        // once the sources are cleared.
        bed_.reset();
        CMainMenuView::SetDateSource(nullptr);
        CMainMenuView::SetRandomSource(nullptr);
        test_support::ResetWorld();
    }

    CMainMenuView* Show() {
        bed_->Frame()->ShowMainMenuView(false);
        // Work the views posted to themselves runs here, before the call log is cleared; pumped
        // later, its calls would show up in the test's expectations.
        test_support::PumpMessages();
        // What the views did on their way up (the map view sets up its map) is not the test\'s.
        World().calls.clear();
        // The result is null when the menu did not become the active view, so callers assert on it
        // before using it.
        auto* view = dynamic_cast<CMainMenuView*>(bed_->Frame()->GetActiveView());
        if (view != nullptr) {
            // Refresh sets the buttons from the World state as it stands now. A test either fills
            // in World before Show or calls Refresh itself after a change.
            view->OnLanguageChanged(texts_.Handle());
            view->Refresh();
        }
        return view;
    }
    bool NewDestShown() const {
        return dynamic_cast<CNewDestView*>(bed_->Frame()->GetActiveView()) != nullptr;
    }
    static void Tap(CMainMenuView* view, UINT id) {
        // The command goes straight to the view's window, as a button's click notification would,
        // and is handled before SendMessage returns. It therefore works for a disabled button and
        // for a menu that is no longer the active view. The pump then runs whatever the handler
        // posted.
        view->SendMessage(WM_COMMAND, id, 0);
        test_support::PumpMessages();
    }
    int NextRandom() {
        // With no numbers given each draw is 0. Otherwise the list repeats from its start, so {0}
        // also yields 0 for ever, and a list of 100 yields each entry once in 100 consecutive
        // draws.
        if (randoms_.empty())
            return 0;
        const int value = randoms_[next_ % randoms_.size()];
        ++next_;
        return value;
    }

    // Declared before bed_, so the texts outlive the program that shows them.
    test_support::TextModule texts_{kTexts};
    std::unique_ptr<ProgramBed> bed_;
    // The settings the buttons lead to stay on screen.
    test_support::StayingPreferences preferences_;
    // The first day on which the old-map notice may appear, so tests of its dialog need not set a
    // date.
    SYSTEMTIME date_ = Date(2007, 3, 1);
    std::vector<int> randoms_;
    std::size_t next_ = 0;
};
// The program's document runs its power and light threads; the GPS reports come from one.
RUVATO_THREADED_SUITE(CMainMenuViewTest);

TEST_F(CMainMenuViewTest, TheOpenMapAllowsTargetAndRouteAndAValidFixAllowsNearby) {
    CMainMenuView* view = Show();
    ASSERT_NE(view, nullptr);
    struct Case {
        bool mapOpen;
        int gpsStatus;
        bool navigating;
    };
    // The rows mix the three inputs so that a button tied to the wrong one fails. In the second
    // row the map is closed with a valid fix and a navigation: target and route are off, nearby is
    // on and stop is visible.
    const Case cases[] = {{true, GPSInfo::kValidFix, false},
                          {false, GPSInfo::kValidFix, true},
                          {false, GPSInfo::kNoFix, false},
                          {true, GPSInfo::kNoData, true},
                          {false, GPSInfo::kNoData, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mapOpen << " " << c.gpsStatus << " " << c.navigating);
        World().mapOpen = c.mapOpen;
        World().gps.status = c.gpsStatus;
        World().navigating = c.navigating;
        // Setting the World fields tells the view nothing; it reads them again only on Refresh.
        view->Refresh();
        EXPECT_EQ(view->TargetButton().IsWindowEnabled(), c.mapOpen);
        EXPECT_EQ(view->RouteButton().IsWindowEnabled(), c.mapOpen);
        EXPECT_EQ(view->NearbyButton().IsWindowEnabled(), c.gpsStatus == GPSInfo::kValidFix);
        EXPECT_EQ(view->StopNaviButton().IsWindowVisible(), c.navigating);
        EXPECT_TRUE(view->ConfigButton().IsWindowEnabled());
    }
}

TEST_F(CMainMenuViewTest, TheGpsReportIsPostedToTheViewsThreadWhileTheViewIsActive) {
    CMainMenuView* view = Show();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->NearbyButton().IsWindowEnabled());
    MenuNavLibCore* core = MenuNavLibCore::Current();
    ASSERT_NE(core, nullptr);
    // The report is emitted on a thread of its own, and the join keeps info alive until the
    // handlers have returned. After that info is gone, so nothing the view posts may point into
    // it.
    auto fire = [&](int status) {
        GPSInfo info;
        info.status = status;
        std::thread gpsThread([&] { core->gps->statusEvent.emit(&info); });
        gpsThread.join();
    };
    fire(GPSInfo::kValidFix);
    // Nothing has been pumped yet, so an enabled button here could only mean that the handler
    // changed it directly on the emitting thread.
    EXPECT_FALSE(view->NearbyButton().IsWindowEnabled()) << "the GPS thread touched the button";
    EXPECT_TRUE(test_support::PumpUntil([&] { return view->NearbyButton().IsWindowEnabled(); }));

    // Another view active: the menu is no longer connected.
    bed_->Frame()->ShowNewDestView(true);
    // The switch of views is finished before the next report, so the menu has had its chance to
    // disconnect.
    test_support::PumpMessages();
    fire(GPSInfo::kNoFix);
    test_support::PumpMessages();
    // The report without a fix would have disabled the button; it still shows the state from the
    // earlier valid fix.
    EXPECT_TRUE(view->NearbyButton().IsWindowEnabled());
}

// The numbers are k * 32768 / 100 rounded up, the smallest r for which r * 100 / 32768 gives k in
// whole numbers. For k = 1 that is 328, as 32800 / 32768 is 1 while 327 still gives 0; for k = 99
// it is 32441.
TEST_F(CMainMenuViewTest, TheOldMapNoticeShowsOnOneTapInFiveFromTheFirstOfMarch2007) {
    // One draw for each k = r * 100 / 32768 from 0 to 99.
    for (int k = 0; k < 100; ++k)
        randoms_.push_back((k * 32768 + 99) / 100);
    struct Case {
        SYSTEMTIME date;
        int notices;
    };
    // One tap in five makes 20 notices in 100 draws. The day before the start has a higher day
    // number, 28 against 1, so the date must be compared as a whole and not field by field.
    const Case cases[] = {{Date(2007, 3, 1), 20}, {Date(2007, 2, 28), 0}, {Date(2026, 12, 28), 20}};
    CMainMenuView* view = Show();
    ASSERT_NE(view, nullptr);
    RecordingMenuDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.date.wYear << "-" << c.date.wMonth << "-" << c.date.wDay);
        date_ = c.date;
        dialogs.log.clear();
        // After the first tap the destination view is active, yet the taps still reach the menu's
        // own window. Any 100 consecutive draws cover each k once, so the count does not depend on
        // where the list stands when a case begins.
        for (int tap = 0; tap < 100; ++tap)
            Tap(view, CMainMenuView::kTargetId);
        EXPECT_EQ(std::count(dialogs.log.begin(), dialogs.log.end(), "oldmap"), c.notices);
        EXPECT_TRUE(NewDestShown());
        EXPECT_TRUE(bed_->Document()->strVan.noticeForUpdate) << "Yes keeps the notice on";
    }
    // Switched off, it never shows.
    bed_->Document()->strVan.noticeForUpdate = false;
    // Back to a date that gave 20 notices above, so that an empty log can only come from the
    // switch.
    date_ = Date(2007, 3, 1);
    dialogs.log.clear();
    for (int tap = 0; tap < 100; ++tap)
        Tap(view, CMainMenuView::kTargetId);
    EXPECT_TRUE(dialogs.log.empty());
}

TEST_F(CMainMenuViewTest, NoSwitchesTheNoticeOffAndBackLeavesItOn) {
    // A draw of 0 falls in the share that shows the notice, so each tap asks as long as the notice
    // is on.
    randoms_ = {0};
    CMainMenuView* view = Show();
    ASSERT_NE(view, nullptr);
    RecordingMenuDialogs dialogs;
    // Any value but 0 would do; it lets the check below see that the tap sets the purpose to 0.
    bed_->Document()->destinationPurpose = 3;
    dialogs.oldMapAnswer = IDCANCEL;
    Tap(view, CMainMenuView::kTargetId);
    EXPECT_EQ(dialogs.log, std::vector<std::string>{"oldmap"});
    EXPECT_TRUE(bed_->Document()->strVan.noticeForUpdate);
    EXPECT_TRUE(NewDestShown());
    EXPECT_EQ(bed_->Document()->destinationPurpose, 0);

    // Only No clears the flag. Either answer still leads on to the destination view.
    dialogs.oldMapAnswer = IDNO;
    Tap(view, CMainMenuView::kTargetId);
    EXPECT_FALSE(bed_->Document()->strVan.noticeForUpdate);
    // This tap adds nothing to the log: the two entries come from the Cancel and the No.
    Tap(view, CMainMenuView::kTargetId);
    EXPECT_EQ(dialogs.log, (std::vector<std::string>{"oldmap", "oldmap"}));
}

TEST_F(CMainMenuViewTest, TargetDuringNavigationGoesOnOnlyOnYes) {
    randoms_ = {0}; // the notice would show, but not on the way past a stopped navigation
    CMainMenuView* view = Show();
    ASSERT_NE(view, nullptr);
    RecordingMenuDialogs dialogs;
    World().navigating = true;
    // The stop button has to appear first, which shows that the menu has noticed the navigation.
    view->Refresh();
    ASSERT_TRUE(view->StopNaviButton().IsWindowVisible());
    bed_->Document()->destinationPurpose = 3;
    // Cancel must count as No. After either answer the guidance, the active view and the purpose
    // are as they were, so the second round starts from the same state as the first.
    for (INT_PTR answer : {IDNO, IDCANCEL}) {
        dialogs.log.clear();
        dialogs.messageAnswer = answer;
        Tap(view, CMainMenuView::kTargetId);
        // Type 4 is MB_YESNO.
        EXPECT_EQ(dialogs.log, std::vector<std::string>{"message 297 type 4"});
        EXPECT_TRUE(World().calls.empty());
        EXPECT_TRUE(World().navigating);
        EXPECT_EQ(bed_->Frame()->GetActiveView(), view);
        EXPECT_EQ(bed_->Document()->destinationPurpose, 3);
        EXPECT_TRUE(view->StopNaviButton().IsWindowVisible());
    }

    // The route is fetched before the tap, so the index checked afterwards is that of the very
    // object whose targets were marked.
    vexo::IntfPtr<RouteManagerImpl> route = bed_->Document()->GetRouteManager();
    ASSERT_TRUE(route);
    route->addTarget(test_support::MenuTarget::Make());
    route->addTarget(test_support::MenuTarget::Make());
    // With the first of two targets reached, an index of 0 at the end shows that the flag was
    // reset and not merely never set.
    route->markNextTargetReached();
    dialogs.log.clear();
    dialogs.messageAnswer = IDYES;
    Tap(view, CMainMenuView::kTargetId);
    // Only the stop question is logged, although the draw of 0 would have brought up the old-map
    // notice as well.
    EXPECT_EQ(dialogs.log, std::vector<std::string>{"message 297 type 4"});
    // The guidance is stopped before its route is cleared, and the comparison holds the calls to
    // that order.
    EXPECT_EQ(World().calls, (std::vector<std::string>{"stopNavigation", "clearRoute"}));
    EXPECT_EQ(route->getNextTargetIndex(), 0) << "the reached flags are cleared";
    EXPECT_FALSE(view->StopNaviButton().IsWindowVisible());
    EXPECT_TRUE(NewDestShown());
    EXPECT_EQ(bed_->Document()->destinationPurpose, 0);
}

TEST_F(CMainMenuViewTest, MuteSwitchesTheSoundAndTheButtonsPictures) {
    CMainMenuView* view = Show();
    ASSERT_NE(view, nullptr);
    MenuNavLibCore* core = MenuNavLibCore::Current();
    // A level other than 0 has to be stored first, so that unmuting has something to return to.
    ASSERT_TRUE(bed_->Document()->SetVolume(60));
    view->Refresh();
    // A missing picture turns into the name "none", so a failed check prints it instead of reading
    // through a null pointer.
    auto background = [&](int state) {
        SkinBitmapPtr picture = view->MuteButton().GetBackground(state);
        return picture != nullptr ? picture->name : std::wstring(L"none");
    };
    // The pictures with the _Mute suffix in the layout belong to the state with sound, where a tap
    // would mute; the plain ones show while the sound is off. The names come back in capitals
    // although the layout writes them small.
    EXPECT_EQ(background(CSkinButton::kNormal), L"MUTE.BMP");
    EXPECT_EQ(background(CSkinButton::kPressed), L"MUTEDOWN.BMP");

    Tap(view, CMainMenuView::kMuteId);
    EXPECT_EQ(core->volume, 0);
    EXPECT_TRUE(bed_->Document()->IsMuted());
    EXPECT_EQ(background(CSkinButton::kNormal), L"UNMUTE.BMP");
    // The layout names no picture for the focused state, so the normal one stands in for it.
    EXPECT_EQ(background(CSkinButton::kFocused), L"UNMUTE.BMP");
    EXPECT_EQ(background(CSkinButton::kPressed), L"UNMUTEDOWN.BMP");

    Tap(view, CMainMenuView::kMuteId);
    EXPECT_EQ(core->volume, 60) << "unmuting restores the stored level";
    EXPECT_EQ(background(CSkinButton::kNormal), L"MUTE.BMP");
}

TEST_F(CMainMenuViewTest, StopNaviStopsTheGuidanceAndHidesItself) {
    CMainMenuView* view = Show();
    ASSERT_NE(view, nullptr);
    World().navigating = true;
    view->Refresh();
    Tap(view, CMainMenuView::kStopNaviId);
    EXPECT_EQ(World().calls, (std::vector<std::string>{"stopNavigation", "clearRoute"}));
    // The tap alone hides the button; the test does not call Refresh in between.
    EXPECT_FALSE(view->StopNaviButton().IsWindowVisible());
    EXPECT_EQ(bed_->Frame()->GetActiveView(), view);
}

TEST_F(CMainMenuViewTest, TheButtonsOpenTheirViewsRecordedInTheHistory) {
    CMainMenuView* view = Show();
    ASSERT_NE(view, nullptr);
    const std::pair<UINT, CRuntimeClass*> cases[] = {
        {CMainMenuView::kRouteId, RUNTIME_CLASS(CRouteView)},
        {CMainMenuView::kConfigId, RUNTIME_CLASS(CPreferencesView)},
        {CMainMenuView::kNearbyId, RUNTIME_CLASS(CPOINearestView)}};
    for (const auto& [id, viewClass] : cases) {
        SCOPED_TRACE(id);
        // Nearby starts without a fix, so its button is disabled, but the command is sent to the
        // view itself and still opens the page.
        Tap(view, id);
        EXPECT_TRUE(bed_->Frame()->GetActiveView()->IsKindOf(viewClass));
        // Going back must return the same view object, since the next case taps through the same
        // pointer.
        EXPECT_TRUE(bed_->Frame()->GoBack());
        EXPECT_EQ(bed_->Frame()->GetActiveView(), view);
    }
    // A "-home" hand-over while the menu is shown runs its nearby button.
    EXPECT_TRUE(bed_->Frame()->SendMessage(WM_FRAME_HOME, 0, 0));
    // The frame passes the request on to the menu, and the nearby page is looked for only once the
    // posted messages have run.
    test_support::PumpMessages();
    EXPECT_TRUE(bed_->Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CPOINearestView)));
}

TEST_F(CMainMenuViewTest, ExitPostsTheCloseToTheFrameAndEndsWhenTheFrameIsGone) {
    CMainMenuView* view = Show();
    ASSERT_NE(view, nullptr);
    view->SendMessage(CMainMenuView::kExitMessage, 0, 0);
    MSG close{};
    // The filter picks out the close message alone, and PM_REMOVE takes it from the queue. The
    // frame therefore never acts on it, and the second look would find only a further post.
    EXPECT_TRUE(
        PeekMessageW(&close, bed_->Frame()->m_hWnd, WM_FRAME_CLOSE, WM_FRAME_CLOSE, PM_REMOVE));
    EXPECT_FALSE(
        PeekMessageW(&close, bed_->Frame()->m_hWnd, WM_FRAME_CLOSE, WM_FRAME_CLOSE, PM_REMOVE))
        << "posted once";

    // A main window whose window is gone: every post fails, and the exit gives up.
    CWinApp* app = AfxGetApp();
    CWnd* frame = app->m_pMainWnd;
    CWnd gone;
    // A handle value meant to name no window, so that posting to it fails.
    gone.m_hWnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x7A3B0001));
    app->m_pMainWnd = &gone;
    std::vector<std::wstring> traces;
    platform::SetDebugOutputSink([&](const wchar_t* text) { traces.emplace_back(text); });
    // The command is sent, not posted, so the call returns only when the exit has finished trying.
    // A retry without a limit would hang the test here.
    view->SendMessage(WM_COMMAND, CMainMenuView::kExitId, 0);
    // The sink refers to the local traces and must be out before they are destroyed.
    platform::SetDebugOutputSink(nullptr);
    // The real frame is put back before the program is torn down, and the false handle is cleared
    // so that the destructor of gone does not try to destroy a window it never had.
    app->m_pMainWnd = frame;
    gone.m_hWnd = nullptr;
    EXPECT_NE(std::find(traces.begin(), traces.end(),
                        std::wstring(L"MainMenu: the frame takes no close message\n")),
              traces.end());
}

TEST_F(CMainMenuViewTest, TheMainMenuLooksAsItsGolden) {
    // Set before Show, whose Refresh then enables nearby and makes the stop button visible, so
    // that all six buttons are in the picture.
    World().gps.status = GPSInfo::kValidFix;
    World().navigating = true;
    CMainMenuView* view = Show();
    ASSERT_NE(view, nullptr);
    // The lowest row ends at y = 170, so 240 by 180 takes in the whole layout.
    EXPECT_TRUE(test_support::ViewMatchesGolden(*view,
                                                {&view->TargetButton(), &view->RouteButton(),
                                                 &view->ConfigButton(), &view->NearbyButton(),
                                                 &view->MuteButton(), &view->StopNaviButton()},
                                                "tests/ui/views/golden/MainMenu.png", 240, 180));
}

} // namespace

namespace {

// A hidden button paints nothing: without a guidance the stop button's place shows the
// menu's background, as the gap between the columns does; shown again, it paints.
TEST_F(CMainMenuViewTest, WithoutAGuidanceTheStopButtonIsNotOnTheScreen) {
    CMainMenuView* view = Show();
    ASSERT_NE(view, nullptr);
    test_support::PumpMessages();
    ASSERT_FALSE(view->StopNaviButton().IsWindowVisible());
    // The left column ends at x = 115 and the right one starts at 125, so x = 120 lies in the gap.
    // At y = 150 the points 60 and 180 fall inside the mute and the stop button.
    const COLORREF background = ScreenPixel(120, 150);
    EXPECT_EQ(ScreenPixel(180, 150), background);
    EXPECT_NE(ScreenPixel(60, 150), background) << "the mute button beside it";

    World().navigating = true;
    view->Refresh();
    test_support::PumpMessages();
    // Both points lie 55 across and 20 down in buttons of the same size, so equal painting gives
    // equal colours.
    EXPECT_EQ(ScreenPixel(180, 150), ScreenPixel(180, 50))
        << "shown, it paints as the route button";
}

// The map view's tool buttons belong to the map view: while the menu is shown, a map tool
// asked to repaint (as the map's updates have it) paints nothing on the menu; its update
// waits until the map view is back.
TEST_F(CMainMenuViewTest, TheMapsToolButtonsStayOffTheMenu) {
    // The program from SetUp started without this layout, so it is built again with the file in
    // place before the map view comes up.
    MakeBed([](TempDeviceRoot& root) {
        root.WriteHostFile(GetLayoutFolder() + CMapView::kLayoutFile,
                           "[north]\r\nx=5\r\ny=230\r\ncx=30\r\ncy=30\r\n");
    });
    CWnd* map = bed_->Frame()->GetMapView();
    ASSERT_NE(map, nullptr);
    bed_->Frame()->ShowWindow(SW_SHOW); // as the program shows it, so a point finds the tool
    // The middle of the tool, which spans x 5 to 35 and y 230 to 260. FromHandlePermanent knows
    // only windows that already have a lasting CWnd, so null means that the point hit something
    // else.
    CWnd* north = CWnd::FromHandlePermanent(WindowFromPoint(POINT{20, 245}));
    ASSERT_NE(north, nullptr);
    ASSERT_EQ(north->GetParent(), map);
    north->Invalidate();
    test_support::PumpMessages();
    // GetUpdateRect returns zero when nothing waits to be painted, so this shows that the tool
    // does paint while its own view is up.
    ASSERT_FALSE(GetUpdateRect(north->m_hWnd, nullptr, FALSE)) << "painted on the map";

    CMainMenuView* view = Show();
    ASSERT_NE(view, nullptr);
    north->Invalidate();
    // UpdateWindow asks for the painting at once, without waiting for the queue, so the tool has
    // both ways to paint before the check finds its update still pending.
    north->UpdateWindow();
    test_support::PumpMessages();
    EXPECT_TRUE(GetUpdateRect(north->m_hWnd, nullptr, FALSE)) << "not painted on the menu";

    bed_->Frame()->GoBack();
    test_support::PumpMessages();
    EXPECT_FALSE(GetUpdateRect(north->m_hWnd, nullptr, FALSE)) << "painted once the map is back";
}

} // namespace
