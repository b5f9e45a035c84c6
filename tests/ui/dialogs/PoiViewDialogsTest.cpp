// The popups of the point-of-interest views: the list popup titled and opened at the page
// of the given entry, the chosen entry handed back; the search popup in the mode asked for;
// Back chooses nothing.

#include "ui/dialogs/PoiViewDialogs.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/FixedTarget.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "tests/support/ui/dialogs/FakeAddressSearch.h"
#include "ui/dialogs/CVeskListPopup.h"
#include "ui/dialogs/CVeskSearchPopup.h"

#include <gtest/gtest.h>

namespace {

using test_support::DialogBed;

// Opens the list and search popups through IPoiViewDialogs::Get(), with a callback queued
// beforehand that reads the popup and closes it. The fake address search sits in the static slot
// SearchNavLibCore::Manager(), which is filled before the bed is given the core's Make function
// and emptied after the bed has gone. Categories numbers its entries from 0 in m_value1, so a
// chosen entry is known by its number.
std::vector<PopupListItemPtr> Categories(int count) {
    std::vector<PopupListItemPtr> entries;
    for (int i = 0; i < count; ++i) {
        entries.emplace_back(new PopupListItem(L"category " + std::to_wstring(i)));
        entries.back()->m_value1 = i;
    }
    return entries;
}

class PoiViewDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::SearchNavLibCore::Manager() =
            vexo::RefCntPtr<AdressSearchImpl, vexo::MTModel>(new test_support::FakeAddressSearch);
        bed_ = std::make_unique<DialogBed>("", &test_support::SearchNavLibCore::Make);
    }
    void TearDown() override {
        // The reverse of SetUp: the bed goes first, while the fake is still in the slot. The slot
        // outlives the fixture, so without emptying it the fake would stay for later tests.
        bed_.reset();
        test_support::SearchNavLibCore::Manager() =
            vexo::RefCntPtr<AdressSearchImpl, vexo::MTModel>();
    }

    std::unique_ptr<DialogBed> bed_;
};
RUVATO_THREADED_SUITE(PoiViewDialogsTest);

TEST_F(PoiViewDialogsTest, TheListOpensAtThePageOfTheEntryAndHandsTheChoiceBack) {
    IPoiViewDialogs* dialogs = IPoiViewDialogs::Get();
    ASSERT_NE(dialogs, nullptr) << "installed with the dialog services";
    const std::vector<PopupListItemPtr> entries = Categories(10);
    std::wstring title;
    // No valid result for ten entries, so the check on top fails if the callback never ran.
    std::size_t top = 99;
    test_support::OnNextDialog([&](CDialog& dialog) {
        // A cast to a reference throws std::bad_cast when another dialog opens, so no null check
        // is needed.
        auto& list = dynamic_cast<CVeskListPopup&>(dialog);
        title = list.GetShownTitle();
        top = list.GetTopIndex();
        // Rows count from 1 within the page: the page starts at entry 4, so row 2 is entry 4 + 2 -
        // 1 = 5.
        list.OnRowClicked(2);
    });
    // A "%s" in a title stays text.
    PopupListItemPtr chosen = dialogs->ChooseFromList(bed_->Frame(), L"Kinds %s", entries, 5);
    // rfind with position 0 can match only at the start, so a result of 0 means the title begins
    // with this text.
    EXPECT_EQ(title.rfind(L"Kinds %s ", 0), 0u) << "the page numbers come after the title";
    EXPECT_EQ(top, 4u) << "the page of entry 5 with 4 rows";
    ASSERT_FALSE(chosen.IsEmpty());
    EXPECT_EQ(chosen->m_value1, 5);

    test_support::AnswerNextDialog(IDCANCEL);
    // A cancelled list gives an empty pointer, here also with -1, which is no index of the list.
    EXPECT_TRUE(dialogs->ChooseFromList(bed_->Frame(), L"", entries, -1).IsEmpty());
}

TEST_F(PoiViewDialogsTest, TheSearchRunsInTheModeAskedForAndBackChoosesNothing) {
    IPoiViewDialogs* dialogs = IPoiViewDialogs::Get();
    ASSERT_NE(dialogs, nullptr);
    FixedTarget target(49, 5);
    for (int mode : {IPoiViewDialogs::kCity, IPoiViewDialogs::kPoiInCity,
                     IPoiViewDialogs::kPoiNational, IPoiViewDialogs::kPoiNearby}) {
        // Declared inside the loop, so a mode left over from the pass before cannot satisfy the
        // check.
        int shownMode = 0;
        test_support::OnNextDialog([&](CDialog& dialog) {
            auto& popup = dynamic_cast<CVeskSearchPopup&>(dialog);
            // Read before OnBack, which ends the popup and lets SearchFor return its empty
            // pointer.
            shownMode = popup.GetSearchMode();
            popup.OnBack();
        });
        IPoiViewDialogs::Search search;
        search.mode = mode;
        search.longitude = 7.0f;
        search.latitude = 50.0f;
        EXPECT_TRUE(dialogs->SearchFor(bed_->Frame(), &target, search).IsEmpty()) << mode;
        EXPECT_EQ(shownMode, mode);
    }
}

} // namespace
