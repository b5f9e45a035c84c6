// The popups the address and route options views reach through their interfaces: the
// simple search popup over the view's entries (neighbours of one text shown once, the
// current entry preselected) and the list popup preselecting by the entry's number.

#include "ui/dialogs/AdressViewDialogs.h"
#include "ui/dialogs/RouteOptionsDialogs.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "ui/dialogs/CVeskSimpleSearchPopup.h"
#include "ui/dialogs/CVeskXtraPopup.h"
#include "ui/shell/CMainFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::DialogBed;

// The dialog bed's document starts its power and light threads.
class ViewPopupsTest : public ::testing::Test {};
RUVATO_THREADED_SUITE(ViewPopupsTest);

// Builds entries whose text and value text are the same and whose number counts from 1 in list
// order: Fast is 1, Economic 2 and Short 3. Equal texts still get different numbers.
std::vector<PopupListItemPtr> Entries(const std::vector<std::wstring>& texts) {
    std::vector<PopupListItemPtr> entries;
    int value = 0;
    for (const std::wstring& text : texts) {
        PopupListItemPtr entry(new PopupListItem(text, text));
        entry->m_valueText = text;
        entry->m_value1 = ++value;
        entries.push_back(entry);
    }
    return entries;
}

// Of 1, 2, 2, 3, 2 the second 2 is dropped because it follows an equal text, while the last one
// stays because 3 stands between. The preselected 3 is at index 3 of the entries but at index 2 of
// the shown list, and CurrentIndex counts in the shown list.
TEST_F(ViewPopupsTest, TheAddressViewsListShowsNeighboursOnceFromTheCurrentEntry) {
    DialogBed bed;
    ASSERT_NE(IAdressViewDialogs::Get(), nullptr) << "the dialog services register them";
    const std::vector<PopupListItemPtr> entries = Entries({L"1", L"2", L"2", L"3", L"2"});
    IAdressViewDialogs::ListOptions options;
    options.removeDuplicates = true;
    options.preselect = L"3";
    std::vector<std::wstring> shown;
    // 99 lies outside the list, so a callback that never ran cannot pass for a valid index.
    std::size_t current = 99;
    test_support::OnNextDialog([&](CDialog& dialog) {
        // A cast to a reference throws on a wrong type, so another kind of dialog cannot slip
        // through unnoticed.
        auto& popup = dynamic_cast<CVeskSimpleSearchPopup&>(dialog);
        shown = popup.ShownTexts();
        current = popup.CurrentIndex();
        popup.OnChoose();
    });
    PopupListItemPtr chosen;
    EXPECT_EQ(IAdressViewDialogs::Get()->ChooseEntry(bed.Frame(), entries, options, chosen), IDOK);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"1", L"2", L"3", L"2"}));
    EXPECT_EQ(current, 2u);
    // Stops here on an empty pointer, which the next line would otherwise follow.
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->m_valueText, L"3");
}

TEST_F(ViewPopupsTest, TheRouteOptionsListPreselectsByTheEntrysNumber) {
    DialogBed bed;
    ASSERT_NE(IRouteOptionsDialogs::Get(), nullptr);
    const std::vector<PopupListItemPtr> entries = Entries({L"Fast", L"Economic", L"Short"});
    std::size_t selected = 99;
    test_support::OnNextDialog([&](CDialog& dialog) {
        auto& popup = dynamic_cast<CVeskXtraPopup&>(dialog);
        selected = popup.GetSelectedIndex();
        popup.OnChoose();
    });
    PopupListItemPtr chosen;
    // The 2 is the number in m_value1, not an index: it belongs to Economic, which is at index 1.
    EXPECT_EQ(IRouteOptionsDialogs::Get()->ChooseFromList(bed.Frame(), entries, 2, chosen), IDOK);
    EXPECT_EQ(selected, 1u);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->m_text, L"Economic");
    // Back chooses nothing.
    test_support::AnswerNextDialog(IDCANCEL);
    // chosen still holds Economic from the first call, so only the result tells that nothing was
    // picked.
    EXPECT_EQ(IRouteOptionsDialogs::Get()->ChooseFromList(bed.Frame(), entries, 3, chosen),
              IDCANCEL);
}

} // namespace
