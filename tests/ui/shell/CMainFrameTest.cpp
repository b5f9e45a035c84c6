// The main frame's views and history, the command-line hand-over and the close request.

#include "ui/shell/CMainFrame.h"

#include "navlib/StoredTargetRecord.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/MessageBox.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/LibraryDocumentTargets.h"
#include "ui/shell/ShellViewClasses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Views that count their set-ups and activations.
class TestView : public CView, public IShellView {
public:
    // Keeps the flags in order rather than a count, so a test can tell a view shown, left and
    // shown again (true, false, true) from one shown three times.
    void Activate(bool active) override { activations.push_back(active); }
    void AttachStatusControls() override {}
    void OnInitialUpdate() override { ++initialUpdates; }
    // Only records the hint and does not call the base class, so an update has no other effect
    // here.
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(hint); }
    int initialUpdates = 0;
    std::vector<LPARAM> hints;
    std::vector<bool> activations;
};

// The frame tells its views apart by runtime class, so a screen needs a class of its own. CView is
// named as the base because TestView declares no runtime class; IsKindOf therefore steps from the
// view's class straight to CView.
#define TEST_VIEW(name)                                                                            \
    class name : public TestView {                                                                 \
        DECLARE_DYNCREATE(name)                                                                    \
    };                                                                                             \
    IMPLEMENT_DYNCREATE(name, CView)

TEST_VIEW(TestMapView)
TEST_VIEW(TestMainMenuView)
TEST_VIEW(TestAdressView)
TEST_VIEW(TestPOIOtherView)
TEST_VIEW(TestPreferencesView)
TEST_VIEW(TestRouteView)

// Takes every command line starting "Bram" as a place found on the map.
class PlacingTargets : public LibraryDocumentTargets {
public:
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "Bram" passes and "xy" does not. The record is left as it came.
    bool ParseRecord(vexo::IntfPtr<StoredTargetRecord>&, const std::wstring& line) override {
        return line.rfind(L"Bram", 0) == 0;
    }
    // Reports success without touching the record or the target, so the frame goes on as if a
    // place had been found.
    int FillFromMapData(vexo::IntfPtr<StoredTargetRecord>&, vexo::IntfPtr<TargetImpl>&, int,
                        int) override {
        return StoredTargetRecord::kFilled;
    }
};

class CMainFrameTest : public ::testing::Test {
protected:
    // The factory, the targets and the view classes are registered before the template opens the
    // document, because that call already creates the core, the frame and the first view.
    void SetUp() override {
        RecordingNavLibCore::Calls().clear();
        CStrVanDoc::SetNavLibFactory(&RecordingNavLibCore::Make);
        IDocumentTargets::Set(&targets_);
        // Counts the boxes instead of showing them. The handler captures this fixture, so TearDown
        // has to remove it.
        platform::SetMessageBoxHandler([this](LPCWSTR, LPCWSTR, UINT) {
            ++messageBoxes_;
            return IDOK;
        });
        ShellViewClasses::Register(ShellView::Map, RUNTIME_CLASS(TestMapView));
        ShellViewClasses::Register(ShellView::MainMenu, RUNTIME_CLASS(TestMainMenuView));
        ShellViewClasses::Register(ShellView::Adress, RUNTIME_CLASS(TestAdressView));
        ShellViewClasses::Register(ShellView::POIOther, RUNTIME_CLASS(TestPOIOtherView));
        ShellViewClasses::Register(ShellView::Preferences, RUNTIME_CLASS(TestPreferencesView));
        ShellViewClasses::Register(ShellView::Route, RUNTIME_CLASS(TestRouteView));
        // The template uses the same class that is registered for the map, which is what lets the
        // frame reuse this first view when the map is asked for.
        templ_ = std::make_unique<CSingleDocTemplate>(
            128, RUNTIME_CLASS(CStrVanDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(TestMapView));
        document_ = dynamic_cast<CStrVanDoc*>(templ_->OpenDocumentFile(nullptr, false));
        ASSERT_NE(document_, nullptr);
        frame_ = dynamic_cast<CMainFrame*>(app_.m_pMainWnd);
        ASSERT_NE(frame_, nullptr);
        ASSERT_EQ(frame_->GetDocument(), document_);
    }
    void TearDown() override {
        if (app_.m_pMainWnd != nullptr) {
            // Without this the close would only be noted as pending and the window would stay.
            frame_->SetStartupComplete();
            SendMessageW(frame_->m_hWnd, WM_CLOSE, 0, 0);
        }
        CStrVanDoc::SetNavLibFactory(nullptr);
        IDocumentTargets::Set(nullptr);
        platform::SetMessageBoxHandler(nullptr);
        RecordingNavLibCore::Calls().clear();
        // Clears the whole range up to Count, including screens that SetUp never registered, so no
        // class stays behind for the next test.
        for (int i = 0; i < static_cast<int>(ShellView::Count); ++i)
            ShellViewClasses::Register(static_cast<ShellView>(i), nullptr);
        MSG message;
        // The messages are removed but not dispatched, because the frame they may be meant for is
        // closed.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            ;
    }

    // Gives a braced list a type, so that it can be compared with History() inside an EXPECT
    // macro.
    static std::vector<CRuntimeClass*> Classes(std::initializer_list<CRuntimeClass*> list) {
        return list;
    }

    // The byte count is passed apart from the units, so a test can state a length that does not
    // fit the text. A unit has two bytes: "Bram" with its zero is 5 units, or 10 bytes.
    LRESULT SendText(const std::vector<std::uint16_t>& units, DWORD cbData) {
        COPYDATASTRUCT data{0, cbData, const_cast<std::uint16_t*>(units.data())};
        return SendMessageW(frame_->m_hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }

    TempDeviceRoot root_;
    PlacingTargets targets_;
    int messageBoxes_ = 0;
    CWinApp app_;
    std::unique_ptr<CSingleDocTemplate> templ_;
    CStrVanDoc* document_ = nullptr;
    CMainFrame* frame_ = nullptr;
};

RUVATO_THREADED_SUITE(CMainFrameTest);

TEST_F(CMainFrameTest, NewDocumentOpensTheFacadeAndCloseAsksForAnExistingMapControl) {
    // Guards the two index accesses below. More calls may follow the first two, hence no exact
    // size.
    ASSERT_GE(RecordingNavLibCore::Calls().size(), 2u);
    EXPECT_EQ(RecordingNavLibCore::Calls()[0], "CreateNavLibCore(1024)");
    EXPECT_EQ(RecordingNavLibCore::Calls()[1], "Open");
    EXPECT_FALSE(document_->GetNavLibCore().IsEmpty());
    // Empties the log so that the comparison below sees the close alone.
    RecordingNavLibCore::Calls().clear();
    frame_->SetStartupComplete();
    SendMessageW(frame_->m_hWnd, WM_CLOSE, 0, 0);
    // The close asks for the map control in a way that does not create one just to shut it down.
    EXPECT_EQ(RecordingNavLibCore::Calls(), std::vector<std::string>{"getMapControl(no create)"});
}

TEST_F(CMainFrameTest, AnotherLanguageEndsTheProgram) {
    frame_->SetStartupComplete();
    // Picks a language that differs from the current one, 3 if it is 1 and otherwise 1, so the
    // call is a real change.
    document_->SetLanguage(document_->GetLanguage() == 1 ? 3 : 1);
    MSG message;
    // The close may need several messages, one causing the next, so the queue is emptied
    // repeatedly. The limit of 100 rounds makes a frame that stays open fail the test instead of
    // hanging it.
    for (int i = 0; i < 100 && app_.m_pMainWnd != nullptr; ++i) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    EXPECT_EQ(app_.m_pMainWnd, nullptr) << "the frame closed";
}

TEST_F(CMainFrameTest, HistoryCases) {
    // From the template's map view: menu, address, then back twice.
    frame_->ShowMainMenuView(true);
    // The history holds the views that were left, oldest first, and not the active one.
    EXPECT_EQ(frame_->History(), Classes({RUNTIME_CLASS(TestMapView)}));
    frame_->ShowAdressView(true);
    frame_->ShowRouteView(true);
    EXPECT_EQ(frame_->History(),
              Classes({RUNTIME_CLASS(TestMapView), RUNTIME_CLASS(TestMainMenuView),
                       RUNTIME_CLASS(TestAdressView)}));
    // Going back takes the newest entry off and shows it. From map, menu, address with the route
    // active, the first call shows the address and leaves map, menu; the second shows the menu and
    // leaves only the map.
    EXPECT_TRUE(frame_->GoBack());
    EXPECT_TRUE(frame_->GetActiveView()->IsKindOf(RUNTIME_CLASS(TestAdressView)));
    EXPECT_TRUE(frame_->GoBack());
    EXPECT_TRUE(frame_->GetActiveView()->IsKindOf(RUNTIME_CLASS(TestMainMenuView)));
    EXPECT_EQ(frame_->History(), Classes({RUNTIME_CLASS(TestMapView)}));

    // Returning to a class already in the history cuts it back before that class.
    frame_->ShowAdressView(true);
    frame_->ShowRouteView(true);
    // The history is map, menu, address here. The map is found at the front, so it and all that
    // follows it are cut.
    frame_->ShowMapView(true, false);
    EXPECT_TRUE(frame_->IsHistoryEmpty()) << "the map view was the oldest entry";
    EXPECT_TRUE(frame_->GetActiveView()->IsKindOf(RUNTIME_CLASS(TestMapView)));

    // History mode false appends whatever is there.
    frame_->ShowAdressView(false);
    // The map is already in the history, yet mode false does not look for it. The address view is
    // appended and nothing is cut.
    frame_->ShowMapView(false, false);
    EXPECT_EQ(frame_->History(),
              Classes({RUNTIME_CLASS(TestMapView), RUNTIME_CLASS(TestAdressView)}));

    // Clearing the history on the way to the map.
    frame_->ShowRouteView(true);
    frame_->ShowMapView(true, true);
    EXPECT_TRUE(frame_->IsHistoryEmpty());
    // With an empty history there is nothing to return to, and the result says so.
    EXPECT_FALSE(frame_->GoBack());
}

TEST_F(CMainFrameTest, ShowingTheActiveClassAgainOnlyReshowsIt) {
    frame_->ShowAdressView(true);
    auto* view = dynamic_cast<TestView*>(frame_->GetActiveView());
    ASSERT_NE(view, nullptr);
    // These are copies taken before the second call. References would follow the frame and the
    // view, and the comparisons would hold in any case.
    const auto history = frame_->History();
    const auto activations = view->activations;
    const std::size_t cached = frame_->CachedViewCount();
    frame_->ShowAdressView(true);
    EXPECT_EQ(frame_->History(), history);
    EXPECT_EQ(view->activations, activations);
    EXPECT_EQ(frame_->CachedViewCount(), cached);
}

TEST_F(CMainFrameTest, ViewsAreMadeOnceAndTheTemplatesMapViewIsReused) {
    CView* first = frame_->GetActiveView();
    frame_->ShowAdressView(true);
    auto* address = dynamic_cast<TestView*>(frame_->GetActiveView());
    frame_->ShowMapView(true, false);
    EXPECT_EQ(frame_->GetActiveView(), first) << "no second map view";
    // The map view can be reached while it is active and also after another view has replaced it,
    // since the frame keeps its views.
    EXPECT_EQ(frame_->GetMapView(), first);
    frame_->ShowAdressView(true);
    EXPECT_EQ(frame_->GetActiveView(), address);
    // The view was shown twice but set up once, so a screen keeps its state between visits.
    EXPECT_EQ(address->initialUpdates, 1);
    EXPECT_EQ(frame_->CachedViewCount(), 2u);
    // Asking for the window does not create the view.
    EXPECT_EQ(frame_->GetMainMenuViewWindow(), nullptr) << "never shown";
    EXPECT_EQ(address->activations, (std::vector<bool>{true, false, true}));
}

TEST_F(CMainFrameTest, HandedOverTargetShowsTheAddressViewAfterTheMenu) {
    messageBoxes_ = 0; // the start's own
    frame_->ShowRouteView(true);
    int closedDialogs = 0;
    // Stands for an open dialog that wants to know of a hand-over. The lambda refers to a local
    // variable, so it must be disconnected before the test returns.
    int connection = frame_->ConnectCommandLine([&](int) { ++closedDialogs; });
    const std::vector<std::uint16_t> text = {'B', 'r', 'a', 'm', 0};
    EXPECT_EQ(SendText(text, 10), TRUE);
    EXPECT_EQ(document_->LastCommandLine(), L"Bram");
    EXPECT_EQ(closedDialogs, 1) << "an open dialog closes first";
    EXPECT_TRUE(frame_->GetActiveView()->IsKindOf(RUNTIME_CLASS(TestAdressView)));
    // The route view and what lay before it are dropped, and the menu is put in although it was
    // not on screen, so going back from the address leads to the menu.
    EXPECT_EQ(frame_->History(), Classes({RUNTIME_CLASS(TestMainMenuView)}));
    EXPECT_EQ(messageBoxes_, 0);
    frame_->DisconnectCommandLine(connection);
    // After a hand-over, the main menu in history mode true leaves an empty history.
    frame_->ShowMainMenuView(true);
    EXPECT_TRUE(frame_->IsHistoryEmpty());
    // A line that names no place is refused with a message, and the screen stays.
    frame_->ShowRouteView(true);
    const std::vector<std::uint16_t> other = {'x', 'y', 0};
    // TRUE only says that the message was handled; the refusal shows in the message box count.
    EXPECT_EQ(SendText(other, 6), TRUE);
    EXPECT_EQ(messageBoxes_, 1);
    EXPECT_TRUE(frame_->GetActiveView()->IsKindOf(RUNTIME_CLASS(TestRouteView)));
}

TEST_F(CMainFrameTest, MalformedCommandLineBlocksAreAcknowledgedAndIgnored) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> units;
        DWORD cbData;
        const wchar_t* taken; // null: ignored
    };
    // 1025 units are 2050 bytes, one unit more than the largest block that is taken, 1024 units or
    // 2048 bytes.
    std::vector<std::uint16_t> oversized(1025, 'a');
    oversized.back() = 0;
    std::vector<std::uint16_t> largest(1024, 'b');
    largest.back() = 0;
    // The length decides, not the text: 5 bytes are no whole number of units, and 4 bytes are two
    // units, so "xy" is taken and the z behind it is not read.
    const Case cases[] = {
        {"empty", {0}, 0, nullptr},
        {"only the terminator", {0}, 2, nullptr},
        {"odd", {'a', 'b', 0}, 5, nullptr},
        {"oversized", oversized, 2050, nullptr},
        {"unterminated: ended at cbData / 2", {'x', 'y', 'z'}, 4, L"xy"},
        {"largest", largest, 2048, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets a known line first, so that an ignored block shows as "before" and not as the line
        // of the previous case.
        document_->HandleCommandLine(L"before");
        EXPECT_EQ(SendText(c.units, c.cbData), TRUE);
        // The row "largest" also has null here but is not ignored; it is recognised by its name.
        // Its 1024 units less the terminating zero leave 1023 letters.
        if (c.taken != nullptr)
            EXPECT_EQ(document_->LastCommandLine(), c.taken);
        else if (std::string(c.what) == "largest")
            EXPECT_EQ(document_->LastCommandLine(), std::wstring(1023, L'b'));
        else
            EXPECT_EQ(document_->LastCommandLine(), L"before");
    }
    // A length without a pointer must be acknowledged without reading through the null pointer.
    COPYDATASTRUCT none{0, 8, nullptr};
    EXPECT_EQ(SendMessageW(frame_->m_hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&none)), TRUE);
}

TEST_F(CMainFrameTest, HomeGoesToTheMainMenuOnly) {
    // The map view is active here, so the request is declined.
    EXPECT_EQ(SendMessageW(frame_->m_hWnd, WM_FRAME_HOME, 0, 0), FALSE);
    frame_->ShowMainMenuView(true);
    EXPECT_EQ(SendMessageW(frame_->m_hWnd, WM_FRAME_HOME, 0, 0), TRUE);
    MSG message{};
    // The command is posted to the menu's window and not sent, so it is still in the queue. Equal
    // lower and upper limits let only WM_COMMAND through.
    ASSERT_TRUE(
        PeekMessageW(&message, frame_->GetMainMenuViewWindow(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(message.wParam, kMainMenuNearbyCommand);
}

TEST_F(CMainFrameTest, OnlyAScreenResetReloadsTheLayout) {
    auto* map = dynamic_cast<TestView*>(frame_->GetActiveView());
    ASSERT_NE(map, nullptr);
    // Two other settings, one of them 0, must leave the view without an update.
    SendMessageW(frame_->m_hWnd, WM_SETTINGCHANGE, 0x3001, 0);
    SendMessageW(frame_->m_hWnd, WM_SETTINGCHANGE, 0, 0);
    EXPECT_TRUE(map->hints.empty());
    SendMessageW(frame_->m_hWnd, WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0);
    EXPECT_EQ(map->hints, std::vector<LPARAM>{2});
}

TEST_F(CMainFrameTest, CloseDuringStartUpIsDeferredNotDropped) {
    // The handle is copied because the frame must not be used once its window is destroyed, while
    // IsWindow can still be asked about the handle.
    HWND window = frame_->m_hWnd;
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(frame_->IsClosePending());
    // The frame's own close message is held back during start-up just as WM_CLOSE is.
    SendMessageW(window, WM_FRAME_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window));
    // The map view finishes its set-up and posts the close it found pending.
    frame_->SetStartupComplete();
    // Sent by the test itself, because the test's map view posts nothing.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(app_.m_pMainWnd, nullptr);
}

} // namespace
