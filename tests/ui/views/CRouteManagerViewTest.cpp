// The route manager view: the list around the selected stop and its summary button, the
// totals, which buttons the route enables, moving and deleting stops, the way on to the
// route options, and the route files: saving (too many routes, an existing name, refused
// names, a failed write), loading (a stop not found, an empty file), renaming and deleting.

#include "ui/views/CRouteManagerView.h"

#include "navlib/RouteManagerImpl.h"
#include "platform/files/Files.h"
#include "platform/user/MessageBox.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/RouteViewFakes.h"
#include "ui/controls/CUnitFormatter.h"
#include "ui/controls/IShellServices.h"
#include "ui/views/CMapView.h"
#include "ui/views/CRouteOptionsView.h"
#include "ui/views/CTargetView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using test_support::FixedStop;
using test_support::ProgramBed;
using test_support::RecordingRouteDialogs;
using test_support::RecordingRouteViewDialogs;
using test_support::RouteFakes;
using test_support::RouteLog;
using test_support::RouteViewMapControl;
using test_support::TextModule;

const char* const kTexts = "27 Map\n29 Distance\n30 Time\n44 (unknown)\n202 Route name\n"
                           "203 Replace %s?\n279 Not found:%s\n754 Routes\n809 Go\n";

class TextShell : public IShellServices {
public:
    explicit TextShell(HINSTANCE texts) : texts_(texts), previous_(IShellServices::Get()) {
        IShellServices::Set(this);
    }
    ~TextShell() override { IShellServices::Set(previous_); }
    void RestartDemoTimer() override {}
    HINSTANCE GetLanguageModule() override { return texts_; }

private:
    HINSTANCE texts_;
    IShellServices* previous_;
};

// The message boxes, and the questions of a composed text answered as set.
class AnsweringBoxes : public RecordingRouteDialogs {
public:
    INT_PTR MessageBoxText(CWnd* parent, const std::wstring& text, const std::wstring& caption,
                           UINT type) override {
        RecordingRouteDialogs::MessageBoxText(parent, text, caption, type);
        return textAnswer;
    }
    INT_PTR textAnswer = IDYES;
};

// A stored route line of a stop in Bramwick that no map can place here.
const char* const kStoredStop = "Aunt|-|49|-|-|Bramwick|-|Mill Lane|3|-|-|-|-|-|-|-|-|\n";

class CRouteManagerViewTest : public ::testing::Test {
protected:
    CRouteManagerViewTest() {
        fakes_.map = vexo::RefCntPtr<test_support::RecordingMapControl, vexo::MTModel>(
            new RouteViewMapControl);
        platform::SetMessageBoxHandler([](LPCWSTR, LPCWSTR, UINT) { return IDOK; });
    }
    ~CRouteManagerViewTest() override { platform::SetMessageBoxHandler(nullptr); }

    vexo::IntfPtr<RouteManagerImpl> route() { return bed_.Document()->GetRouteManager(); }
    // Stops named by letters with leg lengths (-1: not calculated) of 60 s each.
    void SetRoute(const std::vector<std::pair<std::wstring, std::int32_t>>& stops) {
        route()->clear();
        for (const auto& [name, length] : stops)
            route()->addTarget(TargetHandle(
                TargetPtr(new FixedStop(name, name + L" Street\r\n" + name + L"town\r\nTestland",
                                        length, length < 0 ? -1 : 3720, 49))));
    }
    // Shown anew (from the main menu), so that it is activated.
    CRouteManagerView* Show() {
        bed_.Frame()->ShowMainMenuView(true);
        bed_.Frame()->ShowRouteManagerView(true);
        test_support::PumpMessages();
        auto* view = dynamic_cast<CRouteManagerView*>(bed_.Frame()->GetActiveView());
        test_support::ClearRouteLog();
        return view;
    }
    void Command(CRouteManagerView* view, UINT id) {
        view->SendMessage(WM_COMMAND, id, 0);
        test_support::PumpMessages();
    }
    static bool Logged(const std::string& call) {
        const std::vector<std::string> log = RouteLog();
        return std::find(log.begin(), log.end(), call) != log.end();
    }
    void WriteRoute(const std::wstring& name, const std::string& text = kStoredStop) {
        bed_.Root().WriteHostFile(L"\\Config\\Routes\\" + name, text);
    }
    bool RouteExists(const std::wstring& name) {
        return bed_.Root().HostFileExists(L"\\Config\\Routes\\" + name);
    }
    std::wstring Line(CRouteManagerView* view, const wchar_t* name) {
        return view->Line(name).GetText();
    }

    RouteFakes fakes_;
    AnsweringBoxes boxes_;
    RecordingRouteViewDialogs dialogs_;
    ProgramBed bed_{"", &RouteFakes::Make};
    // After the document, which registers itself for the language library.
    TextModule texts_{kTexts};
    TextShell shell_{texts_.Handle()};
};
// The map view's control runs its interpolation thread.
RUVATO_THREADED_SUITE(CRouteManagerViewTest);

// The list around the selected stop: two before, the summary button, two after; the totals
// of the calculated legs, or the unknown text when a leg is not calculated.
TEST_F(CRouteManagerViewTest, TheListShowsTheStopsAroundTheSelectedOneAndTheTotals) {
    SetRoute({{L"A", -1}, {L"B", 1500}, {L"C", 2500}, {L"D", 1000}});
    CRouteManagerView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Line(view, L"statictop2"), L"");
    EXPECT_EQ(view->SummaryButton().GetNumberText(), L"1");
    EXPECT_EQ(view->SummaryButton().GetAddress(), L"A Street\r\nAtown");
    EXPECT_EQ(Line(view, L"staticbottom1"), L"2 B");
    EXPECT_EQ(Line(view, L"staticbottom2"), L"3 C");
    const std::wstring distance = CUnitFormatter::FormatDistance(5000, false, false);
    EXPECT_EQ(view->SummaryText().GetText(), L"Distance: " + distance + L"  Time 03 h 06 min");

    Command(view, CRouteManagerView::kScrollDownId);
    Command(view, CRouteManagerView::kScrollDownId);
    EXPECT_EQ(view->GetSelectedIndex(), 2);
    EXPECT_EQ(Line(view, L"statictop1"), L"1 A");
    EXPECT_EQ(Line(view, L"statictop2"), L"2 B");
    EXPECT_EQ(view->SummaryButton().GetNumberText(), L"3");
    EXPECT_EQ(view->SummaryButton().GetDistanceText(),
              CUnitFormatter::FormatDistance(2500, false, false));
    EXPECT_EQ(view->SummaryButton().GetTimeText(), L"01h 02'");
    EXPECT_EQ(Line(view, L"staticbottom1"), L"4 D");
    EXPECT_EQ(Line(view, L"staticbottom2"), L"");

    // Moving the selected stop up keeps it selected.
    Command(view, CRouteManagerView::kMoveUpId);
    EXPECT_EQ(view->GetSelectedIndex(), 1);
    EXPECT_EQ(Line(view, L"statictop2"), L"1 A");
    EXPECT_EQ(Line(view, L"staticbottom1"), L"3 B");

    // A leg without calculated values: the unknown text.
    SetRoute({{L"A", -1}, {L"B", -1}});
    view = Show();
    EXPECT_EQ(view->SummaryText().GetText(), L" Distance: (unknown)");
    EXPECT_EQ(view->SummaryButton().GetTimeText(), L"0h 0'");
}

TEST_F(CRouteManagerViewTest, LegTimesAndAddressesAsTheSummaryButtonShowsThem) {
    EXPECT_EQ(CRouteSummaryButton::FormatLegTime(0), L"0h 0'");
    EXPECT_EQ(CRouteSummaryButton::FormatLegTime(-1), L"0h 0'");
    EXPECT_EQ(CRouteSummaryButton::FormatLegTime(59), L"00h 00'");
    EXPECT_EQ(CRouteSummaryButton::FormatLegTime(86399), L"23h 59'");
    EXPECT_EQ(CRouteSummaryButton::FormatLegTime(90000), L"1d 01h 00'");
    EXPECT_EQ(CRouteSummaryButton::FirstTwoLines(L"a\r\nb\r\nc\r\nd"), L"a\r\nb");
    EXPECT_EQ(CRouteSummaryButton::FirstTwoLines(L"a\r\nb"), L"a\r\nb");
    EXPECT_EQ(CRouteSummaryButton::FirstTwoLines(L"a\nb\nc"), L"a\nb");
}

// One stop: no calculation, and navigation to that stop as the selected target (flag 0).
TEST_F(CRouteManagerViewTest, OneStopDisablesCalculationAndNavigatesToItWithFlagZero) {
    SetRoute({{L"A", -1}});
    CRouteManagerView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->Button(CRouteManagerView::kCalcRouteId).IsWindowEnabled());
    EXPECT_TRUE(view->Button(CRouteManagerView::kStartNaviId).IsWindowEnabled());
    EXPECT_FALSE(view->Button(CRouteManagerView::kLoadRouteId).IsWindowEnabled());
    bed_.Document()->routePlanning = 5;
    Command(view, CRouteManagerView::kStartNaviId);
    EXPECT_EQ(bed_.Document()->routePlanning, 0);
    ASSERT_FALSE(bed_.Document()->GetSelectedTarget().IsEmpty());
    EXPECT_EQ(bed_.Document()->GetSelectedTarget()->getDisplayText(0), L"A");
    EXPECT_TRUE(bed_.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CRouteOptionsView)));

    SetRoute({{L"A", -1}, {L"B", -1}});
    view = Show();
    EXPECT_TRUE(view->Button(CRouteManagerView::kCalcRouteId).IsWindowEnabled());
    Command(view, CRouteManagerView::kStartNaviId);
    EXPECT_EQ(bed_.Document()->routePlanning, 1);
    view = Show();
    Command(view, CRouteManagerView::kCalcRouteId);
    EXPECT_EQ(bed_.Document()->routePlanning, 3);
    view = Show();
    Command(view, CRouteManagerView::kNewTargetId);
    EXPECT_EQ(bed_.Document()->destinationPurpose, 1);
    EXPECT_TRUE(bed_.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CTargetView)));
}

TEST_F(CRouteManagerViewTest, DeletingTheLastStopEmptiesTheListAndDisablesTheStopButtons) {
    SetRoute({{L"A", -1}, {L"B", -1}});
    CRouteManagerView* view = Show();
    ASSERT_NE(view, nullptr);
    Command(view, CRouteManagerView::kScrollDownId);
    Command(view, CRouteManagerView::kDeleteTargetId);
    EXPECT_EQ(view->GetSelectedIndex(), 0) << "clamped to the new count";
    EXPECT_EQ(view->SummaryButton().GetNumberText(), L"1");
    Command(view, CRouteManagerView::kDeleteTargetId);
    EXPECT_EQ(route()->getCount(), 0u);
    EXPECT_EQ(view->GetSelectedIndex(), 0);
    EXPECT_EQ(view->SummaryButton().GetAddress(), L"");
    EXPECT_EQ(view->SummaryButton().GetNumberText(), L"");
    EXPECT_FALSE(view->SummaryButton().IsWindowEnabled());
    for (const wchar_t* line : {L"statictop1", L"statictop2", L"staticbottom1", L"staticbottom2"})
        EXPECT_EQ(Line(view, line), L"") << line;
    for (UINT id : {CRouteManagerView::kSaveRouteId, CRouteManagerView::kDeleteTargetId,
                    CRouteManagerView::kScrollUpId, CRouteManagerView::kScrollDownId,
                    CRouteManagerView::kMoveUpId, CRouteManagerView::kMoveDownId,
                    CRouteManagerView::kShowMapId, CRouteManagerView::kStartNaviId,
                    CRouteManagerView::kCalcRouteId})
        EXPECT_FALSE(view->Button(id).IsWindowEnabled()) << id;
    EXPECT_TRUE(view->Button(CRouteManagerView::kNewTargetId).IsWindowEnabled());
    EXPECT_TRUE(Logged("clearRoute")) << "the drawn route is dropped";
}

// "Routes" holding three files: loading is offered, the popup lists their names without
// the extension, and the chosen file's first stop that cannot be found is told by text 279.
TEST_F(CRouteManagerViewTest, AFailedLoadShowsTheStopThatWasNotFound) {
    WriteRoute(L"Tour.rte");
    WriteRoute(L"Alps.rte");
    WriteRoute(L"Empty.rte", "");
    SetRoute({{L"A", -1}, {L"B", -1}});
    CRouteManagerView* view = Show();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Button(CRouteManagerView::kLoadRouteId).IsWindowEnabled());
    dialogs_.chosenIndex = 2; // the sorted list: Alps, Empty, Tour
    Command(view, CRouteManagerView::kLoadRouteId);
    EXPECT_EQ(dialogs_.shown,
              (std::vector<std::wstring>{L"Alps|Alps|Alps.rte", L"Empty|Empty|Empty.rte",
                                         L"Tour|Tour|Tour.rte"}));
    ASSERT_EQ(boxes_.messages.size(), 1u);
    EXPECT_EQ(boxes_.messages[0].rfind(L"Not found:\r\n", 0), 0u) << boxes_.messages[0];
    EXPECT_NE(boxes_.messages[0].find(L"Mill Lane"), std::wstring::npos) << boxes_.messages[0];
    EXPECT_EQ(route()->getCount(), 0u);
    EXPECT_EQ(view->GetSelectedIndex(), 0);
    EXPECT_TRUE(Logged("resetRouteDisplay"));

    // A file naming no stop: text 112.
    dialogs_.chosenIndex = 1;
    test_support::ClearRouteLog();
    Command(view, CRouteManagerView::kLoadRouteId);
    EXPECT_TRUE(Logged("MessageBox(112, type 0)"));
    EXPECT_EQ(boxes_.messages.size(), 1u);

    // Cancelled: nothing loaded, nothing told.
    dialogs_.entryAnswer = IDCANCEL;
    test_support::ClearRouteLog();
    Command(view, CRouteManagerView::kLoadRouteId);
    EXPECT_FALSE(Logged("resetRouteDisplay"));
}

TEST_F(CRouteManagerViewTest, NoStoredRouteIsToldByText113) {
    SetRoute({{L"A", -1}});
    CRouteManagerView* view = Show();
    ASSERT_NE(view, nullptr);
    Command(view, CRouteManagerView::kLoadRouteId);
    EXPECT_TRUE(Logged("MessageBox(113, type 0)"));
    EXPECT_FALSE(Logged("ChooseEntry(0 entries)"));
}

// An existing name is asked about first (text 203 with the name): No keeps the file, Yes
// writes it; a new name is written without a question.
TEST_F(CRouteManagerViewTest, AnExistingNameIsAskedAboutBeforeItIsReplaced) {
    WriteRoute(L"Tour.rte");
    SetRoute({{L"A", -1}, {L"B", -1}});
    CRouteManagerView* view = Show();
    ASSERT_NE(view, nullptr);
    dialogs_.typed = {L"Tour"};
    boxes_.textAnswer = IDNO;
    Command(view, CRouteManagerView::kSaveRouteId);
    EXPECT_TRUE(Logged("InputText(Route name)"));
    ASSERT_EQ(boxes_.messages.size(), 1u);
    EXPECT_EQ(boxes_.messages[0], L"Replace Tour?");
    EXPECT_EQ(bed_.Root().ReadHostFile(L"\\Config\\Routes\\Tour.rte"), kStoredStop);

    dialogs_.typed = {L"Sunday"};
    Command(view, CRouteManagerView::kSaveRouteId);
    EXPECT_EQ(boxes_.messages.size(), 1u) << "no question for a new name";
    EXPECT_TRUE(RouteExists(L"Sunday.rte"));
    EXPECT_FALSE(Logged("MessageBox(852, type 0)"));
}

// Any answer but Yes keeps the stored route.
TEST_F(CRouteManagerViewTest, OnlyYesReplacesAStoredRoute) {
    boxes_.textAnswer = IDOK;
    WriteRoute(L"Tour.rte");
    SetRoute({{L"A", -1}});
    CRouteManagerView* view = Show();
    ASSERT_NE(view, nullptr);
    dialogs_.typed = {L"Tour"};
    Command(view, CRouteManagerView::kSaveRouteId);
    EXPECT_EQ(bed_.Root().ReadHostFile(L"\\Config\\Routes\\Tour.rte"), kStoredStop)
        << "OK is not Yes";
}

TEST_F(CRouteManagerViewTest, MoreThanFiftyStoredRoutesRefuseSaving) {
    for (int i = 0; i < 51; ++i)
        WriteRoute(L"r" + std::to_wstring(i) + L".rte");
    SetRoute({{L"A", -1}});
    CRouteManagerView* view = Show();
    ASSERT_NE(view, nullptr);
    dialogs_.typed = {L"More"};
    Command(view, CRouteManagerView::kSaveRouteId);
    EXPECT_TRUE(Logged("MessageBox(791, type 0)"));
    EXPECT_FALSE(Logged("InputText(Route name)"));
    EXPECT_FALSE(RouteExists(L"More.rte"));
}

// Names that would reach outside "Routes", or that the file system cannot hold: refused by
// text 851 before anything is asked, written or renamed.
TEST_F(CRouteManagerViewTest, RouteNamesThatLeaveTheFolderAreRefusedForSavingAndRenaming) {
    bed_.Root().WriteHostFile(L"\\Config\\Keep.rte", std::string(kStoredStop));
    WriteRoute(L"Tour.rte");
    SetRoute({{L"A", -1}});
    CRouteManagerView* view = Show();
    ASSERT_NE(view, nullptr);
    const std::wstring bad[] = {L"..\\Keep", L"../Keep", L"a\\b", L"a/b",   L"c:Keep",
                                L"..",       L"x.",      L"a\tb", L"a\x7F", L"a<b",
                                L"a>b",      L"a\"b",    L"a|b",  L"a?b",   L"a*b"};
    for (const std::wstring& name : bad) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_FALSE(CRouteManagerView::IsRouteName(name));
        test_support::ClearRouteLog();
        dialogs_.typed = {name};
        Command(view, CRouteManagerView::kSaveRouteId);
        EXPECT_TRUE(Logged("MessageBox(851, type 0)"));
        EXPECT_TRUE(boxes_.messages.empty()) << "nothing asked";

        PopupListItemPtr entry(new PopupListItem(L"Tour"));
        entry->m_valueText = L"Tour.rte";
        dialogs_.typed = {name};
        test_support::ClearRouteLog();
        view->RenameStoredRoute(entry);
        EXPECT_TRUE(Logged("MessageBox(851, type 0)"));
        EXPECT_EQ(entry->m_valueText, L"Tour.rte");
        EXPECT_TRUE(RouteExists(L"Tour.rte"));
    }
    EXPECT_EQ(bed_.Root().ReadHostFile(L"\\Config\\Keep.rte"), kStoredStop);
    for (const wchar_t* good : {L"Sunday", L"Tour 2", L"A.B", L"Köln"})
        EXPECT_TRUE(CRouteManagerView::IsRouteName(good)) << good;
}

// Renaming through the list popup's edit button, and deleting through its delete button.
TEST_F(CRouteManagerViewTest, TheListPopupRenamesAndDeletesStoredRoutes) {
    WriteRoute(L"Tour.rte");
    WriteRoute(L"Alps.rte");
    SetRoute({{L"A", -1}});
    CRouteManagerView* view = Show();
    ASSERT_NE(view, nullptr);
    dialogs_.typed = {L"Sunday"};
    dialogs_.entryAnswer = IDCANCEL;
    dialogs_.whileShown = [](std::vector<PopupListItemPtr>& entries,
                             const IRouteViewDialogs::EntryHandler& onDelete,
                             const IRouteViewDialogs::EntryHandler& onEdit) {
        onEdit(entries[1]); // Tour
        EXPECT_EQ(entries[1]->m_text, L"Sunday");
        EXPECT_EQ(entries[1]->m_text2, L"Sunday");
        EXPECT_EQ(entries[1]->m_valueText, L"Sunday.rte");
        onDelete(entries[0]); // Alps
    };
    Command(view, CRouteManagerView::kLoadRouteId);
    EXPECT_EQ(dialogs_.presets, std::vector<std::wstring>{L"Tour"});
    EXPECT_FALSE(RouteExists(L"Tour.rte"));
    EXPECT_TRUE(RouteExists(L"Sunday.rte"));
    EXPECT_FALSE(RouteExists(L"Alps.rte"));
}

// A stored route that cannot be written over (read-only, or a folder in its place): the
// failed save is told by text 852 after the question, and the stored route is kept.
TEST_F(CRouteManagerViewTest, AnUnwritableStoredRouteReportsTheFailedSave) {
    WriteRoute(L"Tour.rte");
    ASSERT_TRUE(SetFileAttributesW(L"\\Config\\Routes\\Tour.rte", FILE_ATTRIBUTE_READONLY));
    bed_.Root().MakeHostFolder(L"\\Config\\Routes\\Moor.rte");
    SetRoute({{L"A", -1}});
    CRouteManagerView* view = Show();
    ASSERT_NE(view, nullptr);
    for (const wchar_t* name : {L"Tour", L"Moor"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        test_support::ClearRouteLog();
        boxes_.messages.clear();
        dialogs_.typed = {name};
        Command(view, CRouteManagerView::kSaveRouteId);
        EXPECT_EQ(boxes_.messages,
                  std::vector<std::wstring>{L"Replace " + std::wstring(name) + L"?"});
        EXPECT_TRUE(Logged("MessageBox(852, type 0)"));
    }
    EXPECT_EQ(bed_.Root().ReadHostFile(L"\\Config\\Routes\\Tour.rte"), kStoredStop);
    SetFileAttributesW(L"\\Config\\Routes\\Tour.rte", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(CRouteManagerViewTest, BackWhileNavigatingGoesToTheMapAndAClosingMapEmptiesTheRoute) {
    SetRoute({{L"A", -1}, {L"B", -1}});
    bed_.Frame()->ShowMainMenuView(true);
    CRouteManagerView* view = Show();
    ASSERT_NE(view, nullptr);
    fakes_.routing->navigating = true;
    bed_.Document()->mapDisplayRequest = 4;
    view->GoBack();
    EXPECT_EQ(bed_.Document()->mapDisplayRequest, 0);
    EXPECT_TRUE(bed_.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CMapView)));
    view->OnUpdate(nullptr, 3, nullptr);
    EXPECT_EQ(route()->getCount(), 0u);
}

} // namespace

namespace {

// Language texts whose placeholders do not fit their arguments are shown as they stand: no
// text can make the formatter read an argument that is not there.
TEST_F(CRouteManagerViewTest, TextsWithWrongPlaceholdersAreShownAsTheyStand) {
    TextModule wrong("202 Route name\n203 Replace %s %s?\n279 Lost %d%n\n");
    TextShell shell(wrong.Handle());
    WriteRoute(L"Tour.rte");
    SetRoute({{L"A", -1}});
    CRouteManagerView* view = Show();
    ASSERT_NE(view, nullptr);
    dialogs_.typed = {L"Tour"};
    boxes_.textAnswer = IDNO;
    Command(view, CRouteManagerView::kSaveRouteId);
    Command(view, CRouteManagerView::kLoadRouteId);
    EXPECT_EQ(boxes_.messages, (std::vector<std::wstring>{L"Replace %s %s?", L"Lost %d%n"}));
}

} // namespace
