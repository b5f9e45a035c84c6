// The base popup's title bar and the two list popups: pages, titles, rows, the one-entry
// list with its delete and edit buttons.

#include "ui/dialogs/CVeskListPopup.h"
#include "ui/dialogs/CVeskXtraPopup.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/views/CMapView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::RunModal;

// Opens the list popups modally on the frame of a DialogBed and checks titles, rows, buttons and
// focus from the lambda that RunModal runs while the popup is up. CVeskListPopup shows its entries
// in pages of four rows, while CVeskXtraPopup shows the selected entry on its choose button with
// its neighbours above and below. Selections are read after the popup has ended, and moves and
// deletions are followed through the event lists of the popup. Screen size, layout resolution and
// the map's scroll mode are global, so tests that change them depend on their being put back.
std::wstring TextOf(CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return text;
}

// Numbers the entries from 0, so the text tells the index: Entries(3) gives "entry 0", "entry 1"
// and "entry 2".
std::vector<PopupListItemPtr> Entries(int count, const std::wstring& prefix = L"entry ") {
    std::vector<PopupListItemPtr> entries;
    for (int i = 0; i < count; ++i)
        entries.emplace_back(new PopupListItem(prefix + std::to_wstring(i)));
    return entries;
}

// Gives the child's rectangle in the client coordinates of the parent, the ones a layout file
// uses. Only the top left corner is converted; width and height are added to it unchanged.
RECT PlaceIn(CWnd& parent, CWnd& child) {
    RECT rect{};
    GetWindowRect(child.m_hWnd, &rect);
    POINT topLeft{rect.left, rect.top};
    ScreenToClient(parent.m_hWnd, &topLeft);
    return RECT{topLeft.x, topLeft.y, topLeft.x + (rect.right - rect.left),
                topLeft.y + (rect.bottom - rect.top)};
}

class CVeskListPopupTest : public ::testing::Test {
protected:
    // Runs after every test, since the background test changes both settings. As in that test, the
    // size is set before the resolution is initialised.
    void TearDown() override {
        platform::SetScreenSize(240, 320);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    }
};
RUVATO_THREADED_SUITE(CVeskListPopupTest);

TEST_F(CVeskListPopupTest, MainMenuCancelsAndShowsTheMapWithAnEmptyHistory) {
    DialogBed bed;
    // The map left in scroll mode, the main menu shown over it.
    auto* map = dynamic_cast<CMapView*>(bed.Frame()->GetMapView());
    ASSERT_NE(map, nullptr);
    map->SetScrollMode(1);
    ASSERT_EQ(g_scrollMode.load(), 1);
    bed.Frame()->ShowMainMenuView(false);
    // Makes sure there is a history to clear; otherwise the check for an empty one after the
    // command would prove nothing.
    ASSERT_FALSE(bed.Frame()->IsHistoryEmpty());
    CVeskListPopup popup(bed.Frame(), 4);
    const INT_PTR result =
        RunModal(popup, [&] { popup.SendMessage(WM_COMMAND, CVeskPopup::kMainMenuId, 0); });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(bed.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CMapView)));
    EXPECT_TRUE(bed.Frame()->IsHistoryEmpty());
    EXPECT_EQ(g_scrollMode.load(), 0) << "the map follows the vehicle again";
    // Reached even when the check above fails, so scroll mode does not carry over into the next
    // test.
    g_scrollMode = 0;
}

TEST_F(CVeskListPopupTest, TheTitleBarTakesItsPlacesFromItsOwnFile) {
    DialogBed bed;
    // Both files place [back]: this one at 3, 4 and the list's layout at 100, 100. The place from
    // the title bar's file has to win.
    bed.WriteLayout(CVeskPopup::kTitleBarLayout,
                    "[back]\r\nx=3\r\ny=4\r\ncx=30\r\ncy=20\r\nright=mainmenu\r\n"
                    "[mainmenu]\r\nx=40\r\ny=4\r\ncx=30\r\ncy=20\r\nleft=back\r\n");
    bed.WriteLayout(
        CVeskListPopup::kDefaultLayout,
        "[back]\r\nx=100\r\ny=100\r\n[ListItem1]\r\nx=0\r\ny=40\r\ncx=240\r\ncy=40\r\n");
    CVeskListPopup popup(bed.Frame(), 4);
    RunModal(popup, [&] {
        const RECT back = PlaceIn(popup, popup.BackButton());
        EXPECT_EQ(back.left, 3);
        EXPECT_EQ(back.top, 4);
        // The title-bar buttons are not in the key navigation.
        popup.BackButton().SetFocus();
        // The layout links back to mainmenu with right=mainmenu, and still the focus must stay
        // where it is. In the same way, going up from the first row must not reach the title bar.
        popup.OnHotKeyRight();
        EXPECT_EQ(::GetFocus(), popup.BackButton().m_hWnd);
        popup.Row(0).SetFocus();
        popup.OnHotKeyUp();
        EXPECT_EQ(::GetFocus(), popup.Row(0).m_hWnd);
    });
}

TEST_F(CVeskListPopupTest, WithoutABitmapThePopupShowsTheSkinsOtherBackground) {
    struct Case {
        int width, height;
        std::string layout;
        const wchar_t* bitmap;
    };
    // Without a bitmap in the layout the upright screen gets other.bmp and the wide one
    // otherwide.bmp; a bitmap named under [size] comes before both.
    const Case cases[] = {{240, 320, "", L"other.bmp"},
                          {320, 240, "", L"otherwide.bmp"},
                          {240, 320, "[size]\r\nBitmap=named.bmp\r\n", L"named.bmp"}};
    for (const Case& c : cases) {
        // The size and the resolution have to be in place before the bed and the popup are made,
        // because these are built for the screen they find.
        platform::SetScreenSize(c.width, c.height);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
        DialogBed bed;
        bed.WriteLayout(CVeskListPopup::kDefaultLayout, c.layout);
        CVeskListPopup popup(bed.Frame(), 4);
        RunModal(popup, [&] {
            // Without this check a popup with no bitmap would pass the comparison below if the
            // style found none either.
            ASSERT_NE(popup.GetBackgroundBitmap(), nullptr);
            EXPECT_EQ(popup.GetBackgroundBitmap(), bed.Style().GetBitmap(c.bitmap));
            EXPECT_TRUE(popup.IsFullScreen());
        });
    }
}

// Nine entries in rows of four start their pages at 0, 4 and 8, so the third page holds one entry
// and hides its other three rows.
TEST_F(CVeskListPopupTest, NineEntriesInFourRowsMakeThreePages) {
    DialogBed bed;
    std::vector<PopupListItemPtr> entries = Entries(9);
    CVeskListPopup popup(bed.Frame(), &entries, nullptr, 4);
    popup.SetTitle(L"%s %n 100%");
    RunModal(popup, [&] {
        EXPECT_EQ(popup.GetShownTitle(), L"%s %n 100% 1/3");
        EXPECT_FALSE(popup.UpButton().IsWindowEnabled());
        EXPECT_TRUE(popup.DownButton().IsWindowEnabled());
        EXPECT_EQ(TextOf(popup.Row(0)), L"entry 0");
        popup.OnPageDown();
        // The title is shown as typed, never used as a format.
        EXPECT_EQ(popup.GetShownTitle(), L"%s %n 100% 2/3");
        EXPECT_EQ(TextOf(popup.Row(3)), L"entry 7");
        popup.OnPageDown();
        EXPECT_EQ(popup.GetShownTitle(), L"%s %n 100% 3/3");
        EXPECT_TRUE(popup.Row(0).IsWindowVisible());
        EXPECT_EQ(TextOf(popup.Row(0)), L"entry 8");
        for (int row = 1; row < 4; ++row)
            EXPECT_FALSE(popup.Row(row).IsWindowVisible()) << row;
        EXPECT_FALSE(popup.DownButton().IsWindowEnabled());
        EXPECT_TRUE(popup.UpButton().IsWindowEnabled());
        // Paging down on the last page changes nothing: the top stays at 8. The three steps up
        // then go to 4, to 0 and once more to 0, so the list stops at both ends.
        popup.OnPageDown();
        EXPECT_EQ(popup.GetTopIndex(), 8u);
        popup.OnPageUp();
        popup.OnPageUp();
        popup.OnPageUp();
        EXPECT_EQ(popup.GetTopIndex(), 0u);
        // A row tap chooses its entry.
        popup.OnPageDown();
        // The second page starts at 4, so row 2 holds entry 4 + 2 = 6.
        popup.Row(2).SendMessage(BM_CLICK, 0, 0);
    });
    EXPECT_EQ(popup.GetSelectedIndex(), 6);
    EXPECT_EQ(popup.GetSelectedItem()->m_text, L"entry 6");
}

TEST_F(CVeskListPopupTest, ScrollingToAnEntryShowsItsPage) {
    DialogBed bed;
    CVeskListPopup popup(bed.Frame(), 4);
    for (auto& entry : Entries(9))
        popup.AddItem(entry);
    // Scrolling goes to the page that holds the entry and does not put the entry on top: 6 lies on
    // the page starting at 4, so the rows show 4 to 7. No title was set, which leaves the page
    // numbers alone in the title.
    popup.ScrollToItem(6);
    RunModal(popup, [&] {
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(TextOf(popup.Row(row)), L"entry " + std::to_wstring(4 + row));
        EXPECT_EQ(popup.GetShownTitle(), L"2/3");
    });
    popup.ScrollToItemText(L"entry 1");
    EXPECT_EQ(popup.GetTopIndex(), 0u);
    // A text that is not in the list leaves the page as it was. Index 9 is one past the last of
    // nine entries, for which GetItem gives a null pointer and RemoveItem false.
    popup.ScrollToItemText(L"nothing");
    EXPECT_EQ(popup.GetTopIndex(), 0u);
    EXPECT_EQ(popup.GetSelectedItem().get(), nullptr);
    EXPECT_EQ(popup.GetItem(9).get(), nullptr);
    EXPECT_FALSE(popup.RemoveItem(9));
}

TEST_F(CVeskListPopupTest, SecondTextModeBreaksTheLongTextIntoLines) {
    DialogBed bed;
    CVeskListPopup popup(bed.Frame(), 4);
    popup.AddItem(PopupListItemPtr(new PopupListItem(L"Homburg", L"Homburg,\r\nHessen")));
    popup.SetSecondTextMode(true);
    RunModal(popup, [&] {
        EXPECT_EQ(TextOf(popup.Row(0)), L"Homburg,\r\nHessen");
        EXPECT_NE(popup.Row(0).GetTextFlags() & DT_WORDBREAK, 0u);
        EXPECT_EQ(popup.Row(0).GetTextFlags() & DT_SINGLELINE, 0u);
    });
    // The same entry without the mode: the row shows the short text on a single line, so the long
    // text and the word break above come from SetSecondTextMode.
    CVeskListPopup single(bed.Frame(), 4);
    single.AddItem(PopupListItemPtr(new PopupListItem(L"Homburg", L"Homburg,\r\nHessen")));
    RunModal(single, [&] {
        EXPECT_EQ(TextOf(single.Row(0)), L"Homburg");
        EXPECT_NE(single.Row(0).GetTextFlags() & DT_SINGLELINE, 0u);
    });
}

TEST_F(CVeskListPopupTest, TheOneEntryListAtItsEnds) {
    DialogBed bed;
    CVeskXtraPopup popup(bed.Frame(), XtraPopupSettings{});
    for (auto& entry : Entries(7))
        popup.AddItem(entry);
    std::vector<std::wstring> selections;
    popup.SelectionEvent.push_back(
        [&](const PopupListItemPtr& entry) { selections.push_back(entry->m_text); });
    RunModal(popup, [&] {
        EXPECT_EQ(std::wstring(popup.Above().GetText()), L"");
        EXPECT_EQ(TextOf(popup.ChooseButton()), L"entry 0");
        // With entry 0 on the choose button the five lines below show 1 to 5; the seventh entry is
        // out of view.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(std::wstring(popup.Below(i).GetText()), L"entry " + std::to_wstring(i + 1));
        EXPECT_FALSE(popup.UpButton().IsWindowEnabled());
        EXPECT_TRUE(popup.DownButton().IsWindowEnabled());
        EXPECT_EQ(popup.DeleteButton(), nullptr);
        EXPECT_FALSE(popup.MainMenuButton().IsWindowVisible());

        popup.SelectItem(7); // not an entry: nothing
        EXPECT_EQ(popup.GetSelectedIndex(), 0u);
        popup.SelectItem(6);
        popup.RefreshList();
        EXPECT_EQ(std::wstring(popup.Above().GetText()), L"entry 5");
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(std::wstring(popup.Below(i).GetText()), L"");
        EXPECT_FALSE(popup.DownButton().IsWindowEnabled());
        EXPECT_TRUE(popup.UpButton().IsWindowEnabled());
        // The last entry is selected, so the step down leaves the index at 6, and the step up
        // moves it to 5.
        popup.OnListDown();
        EXPECT_EQ(popup.GetSelectedIndex(), 6u);
        popup.OnListUp();
        EXPECT_EQ(popup.GetSelectedIndex(), 5u);
        popup.ChooseButton().SendMessage(BM_CLICK, 0, 0);
    });
    // Entry 0, selected on opening, is not reported, nor is the refused index 7. Entry 5 appears
    // once, although it was both stepped to and chosen.
    EXPECT_EQ(selections, (std::vector<std::wstring>{L"entry 6", L"entry 6", L"entry 5"}));
    EXPECT_EQ(popup.GetSelectedItem()->m_text, L"entry 5");
}

TEST_F(CVeskListPopupTest, DeletingAsksFirstAndKeepsTheSelectionInTheList) {
    DialogBed bed;
    test_support::TextModule texts("201 Delete %s?\n46 Yes\n47 No\n");
    struct Case {
        int count;
        std::size_t selected;
        int answer;
        std::size_t remaining;
        std::size_t selectedAfter;
        std::vector<std::wstring> deleted;
    };
    // Deleting the last of three moves the selection from 2 to 1, the new last entry. Deleting the
    // only entry leaves index 0 with nothing behind it, which is why the buttons must be disabled
    // then. Both No and a cancelled question leave the list as it was and raise no event.
    const Case cases[] = {
        {3, 2, IDYES, 2, 1, {L"entry 2"}},
        {1, 0, IDYES, 0, 0, {L"entry 0"}},
        {3, 1, IDNO, 3, 1, {}},
        {3, 1, IDCANCEL, 3, 1, {}},
    };
    for (const Case& c : cases) {
        // Gives each case its own number: three entries with IDNO, which is 7, show as 307.
        SCOPED_TRACE(c.count * 100 + c.answer);
        CVeskXtraPopup popup(bed.Frame(), XtraPopupSettings{L"", true, false});
        for (auto& entry : Entries(c.count))
            popup.AddItem(entry);
        popup.SelectItem(c.selected);
        std::vector<std::wstring> deleted;
        popup.DeleteEvent.push_back(
            [&](const PopupListItemPtr& entry) { deleted.push_back(entry->m_text); });
        RunModal(popup, [&] {
            ASSERT_NE(popup.DeleteButton(), nullptr);
            // Set before OnDelete, which asks its question and waits for the answer before it
            // returns.
            test_support::AnswerNextDialog(c.answer);
            popup.OnDelete();
            EXPECT_EQ(popup.GetItemCount(), c.remaining);
            EXPECT_EQ(popup.GetSelectedIndex(), c.selectedAfter);
            EXPECT_EQ(popup.DeleteButton()->IsWindowEnabled(), c.remaining != 0);
            EXPECT_EQ(popup.ChooseButton().IsWindowEnabled(), c.remaining != 0);
        });
        EXPECT_EQ(deleted, c.deleted);
    }
}

TEST_F(CVeskListPopupTest, MultiLineShowsThreeOfFourLinesAndSaveNamesTheEditButton) {
    // The cut falls before the third line break, so the result does not end in one. Exactly three
    // lines come back unchanged.
    EXPECT_EQ(CVeskXtraPopup::FirstThreeLines(L"a\r\nb\r\nc\r\nd"), L"a\r\nb\r\nc");
    EXPECT_EQ(CVeskXtraPopup::FirstThreeLines(L"a\r\nb\r\nc"), L"a\r\nb\r\nc");
    DialogBed bed;
    bed.WriteLayout(CVeskXtraPopup::kDefaultLayout,
                    "[Save]\r\nx=20\r\ny=200\r\ncx=60\r\ncy=30\r\n"
                    "[edit]\r\nx=150\r\ny=250\r\ncx=60\r\ncy=30\r\n");
    CVeskXtraPopup popup(bed.Frame(), XtraPopupSettings{L"", true, true});
    popup.AddItem(PopupListItemPtr(new PopupListItem(L"four", L"a\r\nb\r\nc\r\nd")));
    popup.SetMultiLineMode(true);
    RunModal(popup, [&] {
        EXPECT_EQ(TextOf(popup.ChooseButton()), L"a\r\nb\r\nc");
        ASSERT_NE(popup.EditButton(), nullptr);
        EXPECT_EQ(popup.EditButton()->GetName(), L"Save");
        const RECT edit = PlaceIn(popup, *popup.EditButton());
        // The edit button has to stand at the place of [Save], 20, 200, and not at that of [edit],
        // 150, 250.
        EXPECT_EQ(edit.left, 20);
        EXPECT_EQ(edit.top, 200);
    });
}

} // namespace
