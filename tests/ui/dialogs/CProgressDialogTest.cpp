// The progress dialogs: the callback's total from part, index and count, the route texts
// cut to three lines, cancelling, the kinds without a cancel button, the traffic rows, and
// the queue served during a report: paint and the dialog's own input at once, whatever
// would act on the program under the running operation afterwards.

#include "ui/dialogs/CProgressDialog.h"
#include "ui/dialogs/CMultiProgressDialog.h"
#include "ui/dialogs/CSimpleProgressDialog.h"
#include "ui/dialogs/CTmcProgressDialog.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "ui/shell/CMainFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::TextModule;

// Drives the progress dialogs the way a long operation does and checks what they show, when they
// report a cancel and which messages they let through. The callback's arithmetic is tested alone
// through a recording subclass, without a window. The dialog tests create their dialogs modeless
// over the bed's frame and call them directly; a dialog is itself the callback, so count and index
// must be set before a progress report has an effect. The last test adds a recording window to see
// which messages a report lets through and which wait until the dialog is gone.
const char* const kTexts = "94 Part %d of the route\n95 Whole route\n96 Checking traffic\n"
                           "98 Cancel\n785 Calculating\n786 From\n787 To\n900 Blocking\n";

// One layout serves all four dialog files; the fixture writes it under each of their names.
const char* const kLayout = "[size]\r\nx=0\r\ny=0\r\ncx=200\r\ncy=150\r\n"
                            "[route_from]\r\nx=10\r\ny=10\r\ncx=180\r\ncy=40\r\n"
                            "[curr_progress]\r\nx=10\r\ny=60\r\ncx=102\r\ncy=20\r\n"
                            "[total_progress]\r\nx=10\r\ny=90\r\ncx=102\r\ncy=20\r\n"
                            "[cancel]\r\nx=10\r\ny=120\r\ncx=80\r\ncy=24\r\n";

// The callback's own arithmetic, seen through what it forwards.
class RecordingCallback : public IProgressCallback {
public:
    // The overrides just record or do nothing. SetCount, SetIndex and SetProgress are inherited,
    // and they are what the test examines.
    bool QueryCancel() override { return false; }
    void SetTotalProgress(std::int32_t percent) override { totals.push_back(percent); }
    void SetPartProgress(std::int32_t percent) override { parts.push_back(percent); }
    void SetTexts(const wchar_t*, const wchar_t*) override {}
    std::vector<int> totals;
    std::vector<int> parts;
};

// A window of the program's that records what reaches it.
class Recorder : public CWnd {
public:
    Recorder() {
        // A window class name can be registered once per process, but a Recorder may be built more
        // often. The static local runs the registration the first time and skips it afterwards.
        static const bool registered = [] {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = &CWnd::AfxWndProc;
            windowClass.lpszClassName = L"ProgressTestRecorder";
            return RegisterClassW(&windowClass) != 0;
        }();
        (void)registered;
        EXPECT_TRUE(CreateEx(0, L"ProgressTestRecorder", L"recorder", WS_POPUP | WS_VISIBLE,
                             RECT{0, 0, 50, 50}, nullptr, 0));
    }
    // Destroyed here, while the object is still a Recorder, so the last messages still find this
    // class's WindowProc.
    ~Recorder() override { DestroyWindow(); }
    // In order of arrival; the order is part of what is tested.
    std::vector<UINT> seen;
    int paints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // BeginPaint and EndPaint mark the window as painted. Without them Windows would go on
        // producing WM_PAINT and the count would mean nothing.
        if (message == WM_PAINT) {
            PAINTSTRUCT paint{};
            BeginPaint(m_hWnd, &paint);
            EndPaint(m_hWnd, &paint);
            ++paints;
            return 0;
        }
        // Recorded messages stop here. WM_CLOSE in particular must not reach the default handling,
        // which would destroy the window in the middle of the test. The range from WM_USER up
        // takes in the program's private messages.
        if (message == WM_CLOSE || message == WM_HOTKEY || message >= WM_USER) {
            seen.push_back(message);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CProgressDialogTest : public ::testing::Test {
protected:
    CProgressDialogTest() {
        // All four files are written for every test, so any kind of dialog can be created without
        // further preparation.
        for (const wchar_t* file : {L"progressdlglt.ini", L"multiprogressdlglt.ini",
                                    L"simpleprogressdlg.ini", L"tmcprogressdlg.ini"})
            bed_.WriteLayout(file, kLayout);
    }
    // Created modeless over the frame and shown, as the callers do.
    template <class Dialog> void Show(Dialog& dialog) {
        // A failure here leaves Show but not the test that called it.
        ASSERT_TRUE(dialog.Create(CBaseDialog::kPopupTemplate, bed_.Frame()));
        dialog.ShowWindow(SW_SHOW);
        // Paints at once, so that no paint from the first showing is left over when a test looks
        // at what a report did.
        dialog.UpdateWindow();
    }

    DialogBed bed_;
    TextModule texts_{kTexts};
};
RUVATO_THREADED_SUITE(CProgressDialogTest);

TEST(ProgressCallbackTest, TheTotalComesFromPartIndexAndCountOnceBothAreKnown) {
    struct Case {
        int count; // 0: SetCount not called
        int index; // 0: SetIndex not called
        int part;
        std::vector<int> parts;
        std::vector<int> totals;
    };
    // The total is (100 * (index - 1) + part) / count in whole numbers. Part 1 of 2 at 99 gives 99
    // / 2 = 49, rounded down; part 3 of 3 at 100 gives 300 / 3 = 100.
    const Case cases[] = {
        {3, 2, 50, {50}, {50}}, // (50 + 100) / 3
        {3, 3, 100, {100}, {100}}, {2, 1, 99, {99}, {49}},
        {0, 2, 50, {}, {}},  // no count: no bar moves
        {3, 0, 50, {}, {}},  // no index
        {-5, 1, 50, {}, {}}, // a count below 1 has no whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.index));
        RecordingCallback callback;
        // 0 stands for "not called" in the table, which is why a real SetCount(0) is tried
        // separately below.
        if (c.count != 0)
            callback.SetCount(c.count);
        if (c.index != 0)
            callback.SetIndex(c.index);
        callback.SetProgress(c.part);
        EXPECT_EQ(callback.parts, c.parts);
        EXPECT_EQ(callback.totals, c.totals);
    }
    // A count of 0 would divide by zero.
    RecordingCallback callback;
    callback.SetCount(0);
    callback.SetIndex(1);
    callback.SetProgress(50);
    EXPECT_TRUE(callback.parts.empty());
    EXPECT_TRUE(callback.totals.empty());
}

TEST(ProgressCallbackTest, RouteTextsShowTheirFirstThreeLines) {
    struct Case {
        const wchar_t* text;
        std::wstring shown;
    };
    // The cut falls before the line break that ends the third line, so no break is left at the
    // end: "a, b, c" followed by a break loses that break. Fewer than three lines pass unchanged,
    // and a null pointer gives an empty text.
    const Case cases[] = {
        {L"Start\r\nBerlin\r\nHauptstr.\r\n5", L"Start\r\nBerlin\r\nHauptstr."},
        {L"Start\r\nBerlin", L"Start\r\nBerlin"},
        {L"a\r\nb\r\nc", L"a\r\nb\r\nc"},
        {L"a\r\nb\r\nc\r\n", L"a\r\nb\r\nc"},
        {L"a\nb\nc\nd", L"a\nb\nc"}, // a bare line feed keeps the line whole
        {L"", L""},
        {nullptr, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CProgressDialog::FirstThreeLines(c.text), c.shown);
}

TEST_F(CProgressDialogTest, TheMultiDialogShowsPartTotalCounterAndBothTexts) {
    CMultiProgressDialog dialog(nullptr, CBaseDialog::kPopupTemplate, texts_.Handle());
    Show(dialog);
    EXPECT_EQ(std::wstring(dialog.Title().GetText()), L"Calculating");
    EXPECT_EQ(std::wstring(dialog.TitleFrom().GetText()), L"From");
    EXPECT_EQ(std::wstring(dialog.TitleTo().GetText()), L"To");
    // The %d of string 94 is filled with 1 even before an index has been set.
    EXPECT_EQ(std::wstring(dialog.CurrentTitle().GetText()), L"Part 1 of the route");
    EXPECT_EQ(std::wstring(dialog.TotalTitle().GetText()), L"Whole route");
    CString cancelText;
    dialog.CancelButton().GetWindowText(cancelText);
    EXPECT_EQ(std::wstring(cancelText), L"Cancel");
    EXPECT_TRUE(dialog.CancelButton().IsWindowVisible());

    // The dialog is its own callback. From here on it is used through the interface, as an
    // operation would that knows nothing of the window.
    IProgressCallback& callback = dialog;
    const int shownFirst = dialog.CurrentProgress().GetPercent();
    callback.SetProgress(30); // before count and index: nothing moves
    EXPECT_EQ(dialog.CurrentProgress().GetPercent(), shownFirst);
    // Guards the check above: if the bar had happened to start at 30, an ignored report and an
    // obeyed one would look the same.
    EXPECT_NE(shownFirst, 30);
    callback.SetCount(3);
    callback.SetIndex(2);
    EXPECT_EQ(std::wstring(dialog.CurrentTitle().GetText()), L"Part 2 of the route");
    callback.SetTexts(L"Home\r\nBerlin\r\nMitte\r\nHauptstr. 5", L"Work\r\nPotsdam");
    // The fourth line, the street, is dropped by the same three-line rule.
    EXPECT_EQ(std::wstring(dialog.RouteFrom().GetText()), L"Home\r\nBerlin\r\nMitte");
    EXPECT_EQ(std::wstring(dialog.RouteTo().GetText()), L"Work\r\nPotsdam");
    callback.SetTexts(L"Next", nullptr); // no to-text: the last one stays
    EXPECT_EQ(std::wstring(dialog.RouteTo().GetText()), L"Work\r\nPotsdam");
    callback.SetProgress(50);
    EXPECT_EQ(dialog.CurrentProgress().GetPercent(), 50);
    // Part 2 of 3 at 50 makes (100 + 50) / 3 = 50, so the total equals the part here.
    EXPECT_EQ(dialog.TotalProgress().GetPercent(), 50);
    EXPECT_EQ(std::wstring(dialog.TotalProgress().GetText()), L"50%");
    // The report painted the dialog: nothing is left to paint.
    RECT update{};
    // GetUpdateRect returns false when no part of the window waits for painting. No message loop
    // ran in between, so SetProgress must have done the painting.
    EXPECT_FALSE(GetUpdateRect(dialog.m_hWnd, &update, FALSE));
    dialog.DestroyWindow();
}

TEST_F(CProgressDialogTest, CancelAnswersTheNextQueriesAndTheDialogStays) {
    CProgressDialog dialog(nullptr, CBaseDialog::kPopupTemplate, texts_.Handle());
    Show(dialog);
    EXPECT_EQ(std::wstring(dialog.Title().GetText()), L"Calculating");
    // This dialog has one route title and shows string 787 in it; the multi dialog uses 786 for
    // the control of the same name.
    EXPECT_EQ(std::wstring(dialog.TitleFrom().GetText()), L"To");
    EXPECT_EQ(::GetFocus(), dialog.CancelButton().m_hWnd);
    EXPECT_FALSE(dialog.QueryCancel());
    EXPECT_FALSE(dialog.IsCancelled());
    // A click on Cancel just sets a flag that the operation picks up with its next QueryCancel.
    // The dialog stays visible, because the operation is still running and its caller takes the
    // dialog down.
    dialog.CancelButton().SendMessage(BM_CLICK, 0, 0);
    EXPECT_TRUE(dialog.QueryCancel());
    EXPECT_TRUE(dialog.IsCancelled());
    EXPECT_TRUE(dialog.IsWindowVisible());
    dialog.DestroyWindow();
}

TEST_F(CProgressDialogTest, AnOutsideCancelSetsTheFlagAndHidesTheDialog) {
    CProgressDialog dialog(nullptr, CBaseDialog::kPopupTemplate, texts_.Handle());
    Show(dialog);
    // Unlike the dialog's own button, a cancel from outside also hides the window. The flag is set
    // as well, so the running operation learns of it from QueryCancel.
    CBaseDialog::CancelAllDialogs();
    EXPECT_TRUE(dialog.IsCancelSet());
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(dialog.QueryCancel());

    // The request to close every dialog ends it the same way.
    CProgressDialog second(nullptr, CBaseDialog::kPopupTemplate, texts_.Handle());
    Show(second);
    CBaseDialog::UpdateAllDialogs(8);
    EXPECT_TRUE(second.IsCancelled());
    EXPECT_FALSE(second.IsWindowVisible());
    // Both dialogs were hidden, not destroyed, so their windows still exist and are removed here.
    second.DestroyWindow();
    dialog.DestroyWindow();
}

TEST_F(CProgressDialogTest, TheSimpleAndTrafficDialogsShowNoCancelButton) {
    // The simple dialog takes the number of its title as its first argument; 900 is "Blocking".
    CSimpleProgressDialog simple(900, nullptr, CBaseDialog::kPopupTemplate, texts_.Handle());
    Show(simple);
    EXPECT_EQ(std::wstring(simple.Title().GetText()), L"Blocking");
    EXPECT_FALSE(simple.CancelButton().IsWindowVisible());
    CTmcProgressDialog traffic(nullptr, CBaseDialog::kPopupTemplate, texts_.Handle());
    Show(traffic);
    EXPECT_EQ(std::wstring(traffic.Title().GetText()), L"Checking traffic");
    EXPECT_FALSE(traffic.CancelButton().IsWindowVisible());
    traffic.DestroyWindow();
    simple.DestroyWindow();
}

TEST_F(CProgressDialogTest, TrafficRowsShowTheFirstThreeMessages) {
    // Road text and class are the same in every entry, so a difference between two signs can come
    // from the plate kind alone.
    auto entry = [](const std::wstring& summary, int plateKind) {
        TMCCollisionEntry e;
        e.message.m_summary = summary;
        e.message.m_plateKind = plateKind;
        e.message.m_roadText = L"A 5";
        e.message.m_roadClass = 17;
        return e;
    };
    {
        CTmcProgressDialog dialog(nullptr, CBaseDialog::kPopupTemplate, texts_.Handle());
        // The messages are handed over before the window exists; the rows must show them once it
        // has been created.
        dialog.SetMessages({entry(L"Jam", 0)});
        Show(dialog);
        EXPECT_EQ(std::wstring(dialog.Message(0).GetText()), L"Jam");
        EXPECT_EQ(dialog.Sign(0).GetRoadText(), L"A 5");
        // Rows without a message stay empty rather than repeating the last one.
        EXPECT_EQ(std::wstring(dialog.Message(1).GetText()), L"");
        EXPECT_EQ(std::wstring(dialog.Message(2).GetText()), L"");
        dialog.DestroyWindow();
    }
    CTmcProgressDialog dialog(nullptr, CBaseDialog::kPopupTemplate, texts_.Handle());
    // Five entries for three rows: the first three are shown in their order, "four" and "five" are
    // not.
    dialog.SetMessages({entry(L"one", 0), entry(L"two", 2), entry(L"three", 1), entry(L"four", 0),
                        entry(L"five", 0)});
    Show(dialog);
    EXPECT_EQ(std::wstring(dialog.Message(0).GetText()), L"one");
    EXPECT_EQ(std::wstring(dialog.Message(2).GetText()), L"three");
    // Plate kind 2: an empty road text in road class 17's colours.
    EXPECT_EQ(dialog.Sign(0).GetRoadText(), L"A 5");
    EXPECT_EQ(dialog.Sign(1).GetRoadText(), L"");
    // A sign set directly to class 17 and kind 2 supplies the expected colour, so the test needs
    // no colour table of its own.
    CTmcSign reference(L"reference");
    reference.SetSign(L"", 17, 2);
    EXPECT_EQ(dialog.Sign(1).GetPlateColor(), reference.GetPlateColor());
    dialog.DestroyWindow();
}

TEST_F(CProgressDialogTest, AReportPaintsAndServesTheDialogButHoldsTheRestUntilItGoes) {
    Recorder other;
    // Lets the recorder's first paint happen now; otherwise it could be mistaken for one that the
    // report caused.
    test_support::PumpMessages();
    const int paintsBefore = other.paints;
    // Held by pointer so that the dialog can be ended and deleted in the middle of the test,
    // before the waiting messages are looked at.
    auto dialog =
        std::make_unique<CProgressDialog>(nullptr, CBaseDialog::kPopupTemplate, texts_.Handle());
    Show(*dialog);
    // Without count and index, SetProgress would have no bar to move.
    dialog->SetCount(1);
    dialog->SetIndex(1);

    // What arrives while the operation runs.
    other.PostMessage(WM_CLOSE, 0, 0);
    other.PostMessage(WM_FRAME_HOME, 0, 0);
    other.PostMessage(WM_HOTKEY, 0xC1, 0);
    other.PostMessage(WM_FRAME_DEVICEEVENT, 0, 0);
    dialog->PostMessage(WM_HOTKEY, 0xC3, 0); // Back on the dialog itself waits too
    other.Invalidate(true);
    dialog->PostMessage(WM_COMMAND, CProgressDialog::kCancelId, 0);
    // A line handed over by a second instance comes as a message sent from another thread.
    std::thread sender([&] { SendMessageW(other.m_hWnd, WM_USER + 50, 0, 0); });
    // No handles are given, so the wait ends with input or after five seconds. QS_ALLINPUT counts
    // sent messages as well as posted ones, and the call takes nothing from the queue.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_ALLINPUT);
    // The one call under test: it has to serve the recorder's paint and the dialog's cancel
    // command, and leave everything else waiting.
    dialog->SetProgress(40);

    EXPECT_GT(other.paints, paintsBefore);
    // Covers the message sent by the other thread too; that thread is still blocked in
    // SendMessageW at this point.
    EXPECT_TRUE(other.seen.empty());
    EXPECT_TRUE(dialog->QueryCancel()); // the dialog's own button was served
    EXPECT_TRUE(dialog->IsWindowVisible());

    // The operation has returned: the caller ends the dialog and the rest runs.
    dialog->ShowWindow(SW_HIDE);
    dialog->DestroyWindow();
    dialog.reset();
    // Five messages belong to the recorder: four posted and one sent. The Back key went to the
    // dialog and is not among them.
    EXPECT_TRUE(test_support::PumpUntil([&] { return other.seen.size() == 5; }));
    // The thread can finish only when its message has been answered, so joining it before pumping
    // would block for good.
    sender.join();
    // The sent message comes first although it was issued last, because Windows delivers sent
    // messages before posted ones. The other four keep the order in which they were posted.
    EXPECT_EQ(other.seen, (std::vector<UINT>{WM_USER + 50, WM_CLOSE, WM_FRAME_HOME, WM_HOTKEY,
                                             WM_FRAME_DEVICEEVENT}));
}

} // namespace
