// The preferences view's services as the dialogs give them: each panel kind built so far
// made from its layout file, the panel list on the real list popup, and the view driven
// through that popup and the real message box: two panels of one section applied one after
// the other keep both changes.

#include "ui/dialogs/PreferencesDialogs.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "tests/support/ui/views/RecordingPanelOwner.h"
#include "ui/dialogs/CMessageBoxDialog.h"
#include "ui/dialogs/CVeskListPopup.h"
#include "ui/views/CPreferencesView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::OnNextDialog;

class PreferencesDialogsTest : public ::testing::Test {
protected:
    DialogBed bed_;
};
// The document of the bed runs its power and light threads.
RUVATO_THREADED_SUITE(PreferencesDialogsTest);

TEST_F(PreferencesDialogsTest, EachBuiltPanelKindIsMadeFromItsLayoutFile) {
    PreferencesDialogs dialogs;
    test_support::RecordingPanelOwner owner(bed_.Frame());
    for (const wchar_t* layout :
         {L"volumepanelt.ini", L"mappanelt.ini", L"routeinfopanelt.ini", L"signpostinfopanelt.ini",
          L"lightsensorpanelt.ini", L"brightnesspanelt.ini", L"automodepanelt.ini",
          L"routingoptionspanelt.ini", L"routingpanelt.ini", L"formatpanelt.ini",
          L"languagepanelt.ini", L"radiomutepanelt.ini"}) {
        const std::unique_ptr<CSettingsPanel> panel =
            dialogs.CreatePanel(layout, &owner, *bed_.Document());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetLayoutFile(), layout);
    }
    EXPECT_EQ(dialogs.CreatePanel(L"nosuchpanelt.ini", &owner, *bed_.Document()), nullptr);
}

TEST_F(PreferencesDialogsTest, TheListShowsThePageOfTheShownEntryAndAnswersTheChosenOne) {
    PreferencesDialogs dialogs;
    std::vector<PopupListItemPtr> entries;
    for (int i = 0; i < 6; ++i) {
        entries.push_back(PopupListItemPtr(new PopupListItem(std::wstring(1, L'A' + i))));
        entries.back()->m_value1 = 10 + i;
    }
    struct Case {
        const char* what;
        bool choose;
        INT_PTR result;
        int value; // of the entry chosen, -1 for none
    };
    for (const Case& c : {Case{"chosen", true, IDOK, 15}, Case{"cancelled", false, IDCANCEL, -1}}) {
        SCOPED_TRACE(c.what);
        std::size_t top = 99;
        std::wstring title;
        OnNextDialog([&](CDialog& dialog) {
            auto& popup = static_cast<CVeskListPopup&>(dialog);
            top = popup.GetTopIndex();
            title = popup.GetShownTitle();
            if (c.choose)
                popup.OnRowClicked(2); // F, the second row of the second page
            else
                popup.EndDialog(IDCANCEL);
        });
        PopupListItemPtr chosen(new PopupListItem(L"left over"));
        EXPECT_EQ(dialogs.ShowPanelList(bed_.Frame(), L"Settings", entries, 5, chosen), c.result);
        EXPECT_EQ(top, 4u) << "four rows a page";
        EXPECT_EQ(title.rfind(L"Settings", 0), 0u);
        EXPECT_EQ(chosen ? chosen->m_value1 : -1, c.value);
    }
}

// Taps the row of the panel list's entry for the panel index (on the first page).
void ChoosePanel(CDialog& dialog, int panel) {
    auto& list = static_cast<CVeskListPopup&>(dialog);
    for (std::size_t i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItem(i)->m_value1 == panel) {
            list.OnRowClicked(static_cast<int>(i - list.GetTopIndex()) + 1);
            return;
        }
    ADD_FAILURE() << "panel " << panel << " not listed";
    list.EndDialog(IDCANCEL);
}

TEST_F(PreferencesDialogsTest, TheDriverPicksBothPanelsOfTheMapSectionAndBothChangesStay) {
    CStrVanDoc& document = *bed_.Document();
    ASSERT_TRUE(document.mapview.showStreetNames);
    ASSERT_TRUE(document.mapview.showToolbar);
    bool asked = false;
    // The list on entry: the map panel.
    OnNextDialog([](CDialog& dialog) { ChoosePanel(dialog, 2); });
    bed_.Frame()->ShowPreferencesView(false);
    auto* view = dynamic_cast<CPreferencesView*>(bed_.Frame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    test_support::PumpMessages();
    ASSERT_EQ(view->GetCurrent(), 2);
    SendMessageW(view->m_hWnd, WM_COMMAND, 1200, 0); // street names off

    // Back with the change pending: Yes applies it, then the list opens again and the
    // route-information panel is chosen.
    OnNextDialog([&asked](CDialog& dialog) {
        asked = dynamic_cast<CMessageBoxDialog*>(&dialog) != nullptr;
        OnNextDialog([](CDialog& list) { ChoosePanel(list, 3); });
        dialog.EndDialog(IDYES);
    });
    SendMessageW(view->m_hWnd, WM_COMMAND, CBaseView::kBackId, 0);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(document.mapview.showStreetNames);
    ASSERT_EQ(view->GetCurrent(), 3);
    SendMessageW(view->m_hWnd, WM_COMMAND, 1200, 0); // toolbar off
    SendMessageW(view->m_hWnd, WM_COMMAND, CPreferencesView::kApplyId, 0);
    EXPECT_FALSE(document.mapview.showStreetNames) << "kept by the second apply";
    EXPECT_FALSE(document.mapview.showToolbar);
}

} // namespace
