// The base view: focus along the neighbour links of its registered buttons, the shared
// title-bar controls and their links per view, the update hints, the title bar from the
// common layout file, and the Destination key's question while navigation runs.

#include "ui/views/CBaseView.h"

#include "navlib/RoutingImpl.h"
#include "navlib/StoredTargetRecord.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "ui/shell/LibraryDocumentTargets.h"
#include "ui/views/CTargetView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::ProgramBed;

std::vector<std::string> calls;

// A view of linked buttons named by its layout file's sections.
class LinkView : public CBaseView {
public:
    // The names are known before any window exists. The inherited pending_ gets plain pointers
    // while buttons keeps the ownership, and both follow the order of the names, which decides
    // which of two equal names comes first.
    explicit LinkView(const std::wstring& layout, std::vector<std::wstring> names) {
        layoutFile_ = layout;
        for (const std::wstring& name : names) {
            buttons.push_back(std::make_unique<CLinkedButton>(name));
            pending_.push_back(buttons.back().get());
        }
    }
    // The child windows are created before the base call, so whatever the base does with the
    // registered buttons meets valid window handles.
    void OnInitialUpdate() override {
        UINT id = 1000;
        for (auto& button : buttons)
            button->Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 40, 20}, this, id++);
        CBaseView::OnInitialUpdate();
    }
    // Logs and then forwards, so the hint test sees the call while the view still behaves as a
    // real one. ApplySkin does the same; the three overrides after it only log.
    void OnSkinChanged() override {
        calls.push_back("OnSkinChanged");
        CBaseView::OnSkinChanged();
    }
    void ApplySkin() override {
        calls.push_back("ApplySkin");
        CBaseView::ApplySkin();
    }
    void OnMapClosing() override { calls.push_back("OnMapClosing"); }
    void OnMapOpened() override { calls.push_back("OnMapOpened"); }
    void OnExternalTarget() override { calls.push_back("OnExternalTarget"); }
    // Gives the first button of that name, or null. The tests use the result unchecked, so a name
    // they ask for must be in the view's constructor list.
    CLinkedButton* Button(const std::wstring& name) {
        for (auto& button : buttons)
            if (button->GetName() == name)
                return button.get();
        return nullptr;
    }

    // Owns the buttons. The order is part of the test data, since the arrow key test reaches the
    // first "dup" by its index.
    std::vector<std::unique_ptr<CLinkedButton>> buttons;

protected:
};

// The position matters: "dup" stands at indexes 5 and 6 so that the test can tell the two apart.
// With x1 to x11 the list has 19 names.
std::vector<std::wstring> ChainNames() {
    std::vector<std::wstring> names{L"start", L"hidden", L"disabled", L"target",
                                    L"lost",  L"dup",    L"dup",      L"far"};
    for (int i = 1; i <= 11; ++i)
        names.push_back(L"x" + std::to_wstring(i));
    return names;
}

// The frame creates a view from its CRuntimeClass, which takes no arguments. Each layout therefore
// needs a class of its own whose default constructor fixes the file and the names.
class ChainView : public LinkView {
    DECLARE_DYNCREATE(ChainView)

public:
    ChainView() : LinkView(L"chainlt.ini", ChainNames()) {}
};
IMPLEMENT_DYNCREATE(ChainView, CView)

class FirstView : public LinkView {
    DECLARE_DYNCREATE(FirstView)

public:
    FirstView() : LinkView(L"firstlt.ini", {L"one"}) {}
};
IMPLEMENT_DYNCREATE(FirstView, CView)

class SecondView : public LinkView {
    DECLARE_DYNCREATE(SecondView)

public:
    SecondView() : LinkView(L"secondlt.ini", {L"two"}) {}
};
IMPLEMENT_DYNCREATE(SecondView, CView)

class PlainView : public LinkView {
    DECLARE_DYNCREATE(PlainView)

public:
    PlainView() : LinkView(L"", {}) {}
};
IMPLEMENT_DYNCREATE(PlainView, CView)

const char* const kCommonLayout = "[back]\r\nx=5\r\ny=6\r\ncx=30\r\ncy=20\r\n"
                                  "[gps]\r\nx=200\r\ny=0\r\ncx=40\r\ncy=20\r\nbelow=start\r\n"
                                  "[title]\r\nx=40\r\ny=0\r\ncx=150\r\ncy=20\r\n";

class CBaseViewTest : public ::testing::Test {
protected:
    // The log is a global and outlives a test, so it has to be emptied before each one.
    void SetUp() override { calls.clear(); }
    // Switches to the view and handles the queued messages before anything is checked. The result
    // is null when the active view has another type, which is why callers that use the pointer
    // assert it first.
    template <class View> View* Show(ProgramBed& bed, CRuntimeClass* viewClass) {
        bed.Frame()->SwitchView(viewClass, true, false);
        test_support::PumpMessages();
        return dynamic_cast<View*>(bed.Frame()->GetActiveView());
    }
    static HWND Focus() { return ::GetFocus(); }
};
// The program's document runs its power and light threads.
RUVATO_THREADED_SUITE(CBaseViewTest);

TEST_F(CBaseViewTest, ArrowKeysFollowTheLinksOverHiddenAndDisabledButtons) {
    ProgramBed bed;
    bed.WriteLayout(CBaseView::kCommonLayoutFile, kCommonLayout);
    // Down from "start" has to pass two unusable buttons: hidden, then disabled, then "target". Up
    // names a button that does not exist, right names the duplicate, and left enters the long
    // chain built below.
    std::string chain = "[start]\r\nbelow=hidden\r\nabove=nowhere\r\nright=dup\r\nleft=x1\r\n"
                        "[hidden]\r\nbelow=disabled\r\n[disabled]\r\nbelow=target\r\n"
                        "[target]\r\nbelow=lost\r\n";
    // Each x button links left to the next, x1 to x2 and so on, and x11 links to "far", which
    // stays visible and enabled.
    for (int i = 1; i <= 11; ++i)
        chain += "[x" + std::to_string(i) +
                 "]\r\nleft=" + (i < 11 ? "x" + std::to_string(i + 1) : std::string("far")) +
                 "\r\n";
    bed.WriteLayout(L"chainlt.ini", chain);
    ChainView* view = Show<ChainView>(bed, RUNTIME_CLASS(ChainView));
    ASSERT_NE(view, nullptr);
    view->Button(L"hidden")->ShowWindow(SW_HIDE);
    view->Button(L"disabled")->EnableWindow(false);
    // With all eleven hidden, a walk without a limit would end on "far". The expected focus on
    // "start" shows that the walk gives up before it gets there.
    for (int i = 1; i <= 11; ++i)
        view->Button(L"x" + std::to_wstring(i))->ShowWindow(SW_HIDE);

    struct Case {
        void (CBaseView::*key)();
        HWND expected;
    };
    // The second "dup" is not registered: the first keeps the name.
    CLinkedButton* firstDup = view->buttons[5].get();
    const Case cases[] = {
        {&CBaseView::OnHotKeyDown, view->Button(L"target")->m_hWnd}, // over hidden, disabled
        {&CBaseView::OnHotKeyUp, view->Button(L"start")->m_hWnd},    // unknown name: stays
        {&CBaseView::OnHotKeyRight, firstDup->m_hWnd},
        {&CBaseView::OnHotKeyLeft, view->Button(L"start")->m_hWnd}, // eleven hidden: stays
    };
    for (const Case& c : cases) {
        // Every case starts from the same button, so the result of one key does not carry over
        // into the next.
        view->Button(L"start")->SetFocus();
        (view->*c.key)();
        EXPECT_EQ(Focus(), c.expected);
    }
    EXPECT_EQ(view->GetButtons().at(L"dup"), firstDup);
    // "target" links to "lost", a name with no button of that section's link: none left.
    view->Button(L"target")->SetFocus();
    // "lost" has no section in chainlt.ini. Once it is hidden the walk has no further link to
    // follow, and the focus must stay where it was.
    view->Button(L"lost")->ShowWindow(SW_HIDE);
    view->OnHotKeyDown();
    EXPECT_EQ(Focus(), view->Button(L"target")->m_hWnd);
}

TEST_F(CBaseViewTest, ArrowsWithTheViewFocusedStartAtGps) {
    ProgramBed bed;
    bed.WriteLayout(CBaseView::kCommonLayoutFile, kCommonLayout);
    // This file has no [gps] section, so the link from gps down to "start" can only come from the
    // common layout.
    bed.WriteLayout(L"chainlt.ini", "[start]\r\nx=10\r\ny=40\r\ncx=50\r\ncy=20\r\n");
    ChainView* view = Show<ChainView>(bed, RUNTIME_CLASS(ChainView));
    ASSERT_NE(view, nullptr);
    // The focus is on the view's own window, not on a button, so there is no link to follow and
    // the first press only picks the starting point.
    view->SetFocus();
    view->OnHotKeyDown();
    EXPECT_EQ(Focus(), CBaseView::Status().gps.m_hWnd);
    // From gps the next press follows its link.
    view->OnHotKeyDown();
    EXPECT_EQ(Focus(), view->Button(L"start")->m_hWnd);
}

TEST_F(CBaseViewTest, EachViewGetsItsOwnTitleBarLinksBack) {
    ProgramBed bed;
    bed.WriteLayout(CBaseView::kCommonLayoutFile, kCommonLayout);
    bed.WriteLayout(L"firstlt.ini", "[gps]\r\nbelow=one\r\n");
    bed.WriteLayout(L"secondlt.ini", "[gps]\r\nbelow=two\r\n");
    // There is one gps control for all views, so the same reference is read after every switch.
    // The common file links it to "start", but the view's own file wins: "one" for the first view,
    // "two" for the second.
    CLinkedButton& gps = CBaseView::Status().gps;
    Show<FirstView>(bed, RUNTIME_CLASS(FirstView));
    EXPECT_EQ(gps.GetNeighbour(CLinkedButton::kBelow), L"one");
    Show<SecondView>(bed, RUNTIME_CLASS(SecondView));
    EXPECT_EQ(gps.GetNeighbour(CLinkedButton::kBelow), L"two");
    // Going back to a view already shown must set its links again, or gps would still lead to
    // "two", a button of the other view.
    Show<FirstView>(bed, RUNTIME_CLASS(FirstView));
    EXPECT_EQ(gps.GetNeighbour(CLinkedButton::kBelow), L"one");
    // The shared control also moves between windows: it has to be a child of the view that is
    // active now.
    EXPECT_EQ(::GetParent(gps.m_hWnd), bed.Frame()->GetActiveView()->m_hWnd);
    Show<SecondView>(bed, RUNTIME_CLASS(SecondView));
    EXPECT_EQ(gps.GetNeighbour(CLinkedButton::kBelow), L"two");
}

TEST_F(CBaseViewTest, UpdateHints) {
    ProgramBed bed;
    FirstView* view = Show<FirstView>(bed, RUNTIME_CLASS(FirstView));
    ASSERT_NE(view, nullptr);
    struct Case {
        LPARAM hint;
        std::vector<std::string> calls;
    };
    // The lists are compared whole. Hint 1 must log OnSkinChanged alone, so the base's handling of
    // a skin change may not go through the virtual ApplySkin.
    const Case cases[] = {{1, {"OnSkinChanged"}},
                          {2, {"ApplySkin"}},
                          {3, {"OnMapClosing"}},
                          {4, {"OnMapOpened"}},
                          {5, {}},
                          {0, {}}};
    for (const Case& c : cases) {
        // Empties the update region first, so that a region found after OnUpdate can only come
        // from that call.
        ValidateRect(view->m_hWnd, nullptr);
        calls.clear();
        view->OnUpdate(nullptr, c.hint, nullptr);
        EXPECT_EQ(calls, c.calls) << "hint " << c.hint;
        if (c.calls.empty()) {
            // Only invalidated.
            EXPECT_TRUE(GetUpdateRect(view->m_hWnd, nullptr, FALSE)) << "hint " << c.hint;
        }
    }
}

TEST_F(CBaseViewTest, WithoutAnOwnLayoutTheTitleBarComesFromTheCommonFileAndNoBackground) {
    ProgramBed bed;
    bed.WriteLayout(CBaseView::kCommonLayoutFile, kCommonLayout);
    PlainView* view = Show<PlainView>(bed, RUNTIME_CLASS(PlainView));
    ASSERT_NE(view, nullptr);
    RECT back{};
    // The rectangle is in screen coordinates, so the view's client origin is subtracted before
    // comparing with the layout: [back] has x=5, y=6 and cx=30.
    GetWindowRect(CBaseView::Status().back.m_hWnd, &back);
    POINT origin{0, 0};
    ClientToScreen(view->m_hWnd, &origin);
    EXPECT_EQ(back.left - origin.x, 5);
    EXPECT_EQ(back.top - origin.y, 6);
    EXPECT_EQ(back.right - back.left, 30);
    EXPECT_EQ(view->GetTitle().GetRect().left, 40);
    EXPECT_EQ(view->GetBackground(), nullptr);
    // A view with a file of its own and no Bitmap takes the skin's other background.
    FirstView* first = Show<FirstView>(bed, RUNTIME_CLASS(FirstView));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetBackground(), bed.Style().GetOtherBackground());
}

TEST_F(CBaseViewTest, GoingBackToTheMapOrToTheTargetsClearsTheDestinationEntry) {
    ProgramBed bed;
    FirstView* view = Show<FirstView>(bed, RUNTIME_CLASS(FirstView));
    ASSERT_NE(view, nullptr);
    CStrVanDoc& document = *bed.Document();
    // All three fields start at values other than 0, so each one cleared or kept shows. The way
    // back to the map clears the first two and leaves routePlanning at 1.
    document.destinationPurpose = 3;
    document.mapDisplayRequest = 1;
    document.routePlanning = 1;
    view->ReturnToMapReset();
    EXPECT_EQ(document.destinationPurpose, 0);
    EXPECT_EQ(document.mapDisplayRequest, 0);
    EXPECT_EQ(document.routePlanning, 1);
    EXPECT_TRUE(bed.Frame()->IsHistoryEmpty());
    view = Show<FirstView>(bed, RUNTIME_CLASS(FirstView));
    // routePlanning is still 1 from above, so the 0 expected below is the work of the Destination
    // key, which clears more than the return to the map does.
    document.destinationPurpose = 2;
    view->OnHotKeyDestination();
    EXPECT_EQ(document.destinationPurpose, 0);
    EXPECT_EQ(document.routePlanning, 0);
    EXPECT_TRUE(bed.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CTargetView)));
}

// A routing manager whose guidance runs until it is stopped.
class NavigatingRouting : public RoutingImpl {
public:
    NavigatingRouting() : RoutingImpl(L"") {}
    bool isNavigating() override { return navigating; }
    // Besides logging, this makes isNavigating answer false from here on, as a guidance that has
    // really ended would.
    void stopNavigation() override {
        calls.push_back("stopNavigation");
        navigating = false;
    }
    bool navigating = true;
};

// The core is made by a plain function that cannot carry test data, so the routing object reaches
// it through this global. It is set before the bed is built.
RoutingImplPtr routing;

class RoutingCore : public RecordingNavLibCore {
public:
    vexo::IntfPtr<RoutingImpl>& getRouting(vexo::IntfPtr<RoutingImpl>& out, bool) override {
        out = vexo::IntfPtr<RoutingImpl>(routing);
        return out;
    }
    static void Make(NavLibCorePtr& out, const std::uint32_t*) {
        out = NavLibCorePtr(new RoutingCore);
    }
};

class AnsweringDialogs : public IShellDialogs {
public:
    // Registers itself for its lifetime and unregisters in the destructor, so the object must stay
    // alive while the view may ask.
    explicit AnsweringDialogs(INT_PTR answer) : answer_(answer) { IShellDialogs::Set(this); }
    ~AnsweringDialogs() override { IShellDialogs::Set(nullptr); }
    void CancelAllDialogs() override {}
    INT_PTR MessageBox(CWnd*, UINT textId, UINT type) override {
        calls.push_back("question " + std::to_string(textId) + " type " + std::to_string(type));
        return answer_;
    }

private:
    INT_PTR answer_;
};

TEST_F(CBaseViewTest, DestinationStopsTheGuidanceOnlyOnYes) {
    struct Case {
        bool navigating;
        INT_PTR answer;
        std::vector<std::string> calls;
        bool targetsShown;
    };
    // In the last case nothing is being guided, so no question may be asked: the answer IDNO is
    // never used and the target view still appears.
    const Case cases[] = {
        {true, IDYES, {"question 297 type 4", "stopNavigation"}, true},
        {true, IDNO, {"question 297 type 4"}, false},
        // A cancel from outside (the device event, hint 8) keeps the guidance.
        {true, IDCANCEL, {"question 297 type 4"}, false},
        {false, IDNO, {}, true},
    };
    for (const Case& c : cases) {
        routing = RoutingImplPtr(new NavigatingRouting);
        static_cast<NavigatingRouting*>(routing.get())->navigating = c.navigating;
        {
            // The inner block ends the dialogs and then the bed before the global routing pointer
            // is released below.
            ProgramBed bed("", &RoutingCore::Make);
            AnsweringDialogs dialogs(c.answer);
            FirstView* view = Show<FirstView>(bed, RUNTIME_CLASS(FirstView));
            ASSERT_NE(view, nullptr);
            calls.clear();
            view->OnHotKeyDestination();
            EXPECT_EQ(calls, c.calls) << "answer " << c.answer;
            EXPECT_EQ(bed.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CTargetView)),
                      c.targetsShown)
                << "answer " << c.answer;
        }
        routing = RoutingImplPtr();
    }
}

// Takes every command line starting "Bram" as a place found on the map.
class PlacingTargets : public LibraryDocumentTargets {
public:
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "Bram" passes, an empty line does not.
    bool ParseRecord(vexo::IntfPtr<StoredTargetRecord>&, const std::wstring& line) override {
        return line.rfind(L"Bram", 0) == 0;
    }
    int FillFromMapData(vexo::IntfPtr<StoredTargetRecord>&, vexo::IntfPtr<TargetImpl>&, int,
                        int) override {
        return StoredTargetRecord::kFilled;
    }
};

TEST_F(CBaseViewTest, AHandedOverTargetReachesEveryViewOnceAndAnEmptyOneNone) {
    PlacingTargets targets;
    IDocumentTargets::Set(&targets);
    // Unregisters even when an assertion leaves the test early. Locals end in reverse order: the
    // bed first, then this guard, then the targets, so the registered pointer never outlives its
    // object.
    struct Restore {
        ~Restore() { IDocumentTargets::Set(nullptr); }
    } restore;
    ProgramBed bed;
    ASSERT_NE(Show<FirstView>(bed, RUNTIME_CLASS(FirstView)), nullptr);
    ASSERT_NE(Show<SecondView>(bed, RUNTIME_CLASS(SecondView)), nullptr);
    // Shown again: the view is the cached one and is not connected twice.
    ASSERT_NE(Show<FirstView>(bed, RUNTIME_CLASS(FirstView)), nullptr);
    // The text is taken by value because the structure needs a writable pointer. The size is in
    // bytes and includes the terminator: "Bram" gives (4 + 1) * 2 = 10. SendMessageW returns only
    // after the message is handled, so the log can be counted at once.
    const auto handOver = [&](std::u16string text) {
        COPYDATASTRUCT data{0, static_cast<DWORD>((text.size() + 1) * 2), text.data()};
        calls.clear();
        SendMessageW(bed.Frame()->m_hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        return std::count(calls.begin(), calls.end(), "OnExternalTarget");
    };
    const auto before = handOver(u"");
    EXPECT_EQ(before, 0) << "an empty command line names no target";
    const auto after = handOver(u"Bram");
    EXPECT_EQ(after, 2) << "each of the two views once";
}

TEST_F(CBaseViewTest, TheFramesVolumeKeysTurnTheDocumentsVolumeAndMuteNothing) {
    ProgramBed bed("Louder=200\r\nQuieter=201\r\nMute=202\r\n");
    ASSERT_NE(Show<FirstView>(bed, RUNTIME_CLASS(FirstView)), nullptr);
    SendMessageW(bed.Frame()->m_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
    CStrVanDoc& document = *bed.Document();
    ASSERT_TRUE(document.SetVolume(90));
    // The key messages are posted, so nothing happens until the queue is pumped. Down and up are
    // both sent to make a full press.
    const auto press = [](UINT key) {
        platform::PostKeyMessage(nullptr, true, key);
        platform::PostKeyMessage(nullptr, false, key);
        test_support::PumpMessages();
    };
    struct Step {
        UINT key;
        int volume;
    };
    // Louder stops at 100; Mute has no key operation of the frame; the built-in Louder key
    // is replaced by the table's.
    const Step steps[] = {{200, 100}, {200, 100}, {201, 90}, {201, 80}, {202, 80}, {0x75, 80}};
    for (const Step& step : steps) {
        press(step.key);
        EXPECT_EQ(document.volume.volume, step.volume) << "key " << step.key;
    }
    EXPECT_FALSE(document.IsMuted());
}

} // namespace
