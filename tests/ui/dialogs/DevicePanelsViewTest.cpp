// The device panels inside the preferences view, made by the dialogs' panel services: each
// kind from its layout file (the developer panel only with dvpmode), the map-display
// request 3 opening the map list at once, the home address picked on the destination
// screens shown with the apply button enabled, a No on leaving keeping the stored home, and
// the demonstration panel asking about the view's pending change before the demo starts.

#include "ui/dialogs/PreferencesDialogs.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/PanelNavLibCore.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "tests/support/ui/views/PickingTargets.h"
#include "tests/support/ui/views/RecordingPanelOwner.h"
#include "tests/support/ui/views/RecordingPanelServices.h"
#include "ui/dialogs/CMessageBoxDialog.h"
#include "ui/dialogs/CVeskListPopup.h"
#include "ui/dialogs/CVeskXtraPopup.h"
#include "ui/views/CDemoPanel.h"
#include "ui/views/CHomePanel.h"
#include "ui/views/CPreferencesView.h"
#include "ui/views/CTargetView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::OnNextDialog;

// The developer panel is not in this list because its creation depends on developerMode; the test
// below handles it separately.
const wchar_t* const kDevicePanels[] = {L"homepanelt.ini",     L"mapselectpanelt.ini",
                                        L"timezonepanelt.ini", L"calibrationpanelt.ini",
                                        L"demopanelt.ini",     L"productinfopanelt.ini"};

class DevicePanelsViewTest : public ::testing::Test {
protected:
    // The body runs after the members are constructed, so the document and the core from
    // PanelNavLibCore::Make can be filled here, before a test shows the preferences view.
    DevicePanelsViewTest() {
        vexo::IntfPtr<StoredTargetRecord> home = StoredTargetRecord::Make(nullptr);
        home->parseLine(test_support::kOldHome);
        bed_.Document()->SetHomeTarget(home);
        PanelNavLibCore::Last()->openMap = L"\\Maps\\Bramwick.map";
        PanelNavLibCore::Last()->mapNames = {L"\\Maps\\Bramwick.map", L"\\Maps\\Harwick.map"};
    }
    // Null when another kind of view is active, so callers check the result before they use it.
    CPreferencesView* View() {
        return dynamic_cast<CPreferencesView*>(bed_.Frame()->GetActiveView());
    }
    // Slots without a panel are skipped but still counted, because the result is compared with
    // GetCurrent and with the m_value1 of the list entries. It is -1 when no panel has the layout.
    int IndexOf(CPreferencesView& view, const std::wstring& layout) {
        for (std::size_t i = 0; i < view.GetPanels().size(); ++i)
            if (view.GetPanels()[i] != nullptr && view.GetPanels()[i]->GetLayoutFile() == layout)
                return static_cast<int>(i);
        return -1;
    }
    // Enters the view and picks the panel of the layout file from the list it opens.
    CPreferencesView* EnterPanel(const std::wstring& layout) {
        // Registered before the view is shown, since showing it brings up the list. The layout is
        // captured by value, and the index is looked up only when the list is open and the view is
        // there to ask.
        OnNextDialog([this, layout](CDialog& dialog) {
            auto& list = static_cast<CVeskListPopup&>(dialog);
            const int wanted = IndexOf(*View(), layout);
            // m_value1 holds the index of the panel, which need not equal the entry's position in
            // the list.
            for (std::size_t i = 0; i < list.GetItemCount(); ++i)
                if (list.GetItem(i)->m_value1 == wanted) {
                    // Scrolling must come first, because the row is counted from the entry now at
                    // the top, beginning with 1. With entry 7 wanted and entry 5 on top, row 3 is
                    // tapped.
                    list.ScrollToItem(i);
                    list.OnRowClicked(static_cast<int>(i - list.GetTopIndex()) + 1);
                    return;
                }
            // Without a matching entry the list is cancelled, so that it doesn't stay open and
            // block the test.
            list.EndDialog(IDCANCEL);
        });
        bed_.Frame()->ShowPreferencesView(false);
        CPreferencesView* view = View();
        if (view == nullptr)
            return nullptr;
        const int wanted = IndexOf(*view, layout);
        // The chosen panel may become current only after further messages, so they are pumped
        // until it does. Null tells the caller that it didn't happen.
        return test_support::PumpUntil([&] { return view->GetCurrent() == wanted; }) ? view
                                                                                     : nullptr;
    }

    // Declared before the bed, so it is constructed first and still exists while the bed is torn
    // down.
    test_support::PickingTargets targets_;
    DialogBed bed_{"", &PanelNavLibCore::Make};
};
// The document of the bed runs its power and light threads.
RUVATO_THREADED_SUITE(DevicePanelsViewTest);

TEST_F(DevicePanelsViewTest, EachDevicePanelKindIsMadeFromItsLayoutFile) {
    PreferencesDialogs dialogs;
    test_support::RecordingPanelOwner owner(bed_.Frame());
    CStrVanDoc& document = *bed_.Document();
    for (const wchar_t* layout : kDevicePanels) {
        const std::unique_ptr<CSettingsPanel> panel = dialogs.CreatePanel(layout, &owner, document);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetLayoutFile(), layout);
    }
    // The same services object gives null or a panel for the same layout, so the flag has to be
    // read at each call and not kept from an earlier one.
    document.strVan.developerMode = false;
    EXPECT_EQ(dialogs.CreatePanel(L"developerpanelt.ini", &owner, document), nullptr);
    document.strVan.developerMode = true;
    EXPECT_NE(dialogs.CreatePanel(L"developerpanelt.ini", &owner, document), nullptr);
}

TEST_F(DevicePanelsViewTest, TheMapDisplayRequestThreeOpensTheMapListAtOnce) {
    bool mapList = false;
    std::vector<std::wstring> offered;
    OnNextDialog([&](CDialog& dialog) {
        // The type tells the two lists apart: the panels are offered in a CVeskListPopup, the maps
        // in a CVeskXtraPopup.
        auto* popup = dynamic_cast<CVeskXtraPopup*>(&dialog);
        mapList = popup != nullptr;
        for (std::size_t i = 0; popup != nullptr && i < popup->GetItemCount(); ++i)
            offered.push_back(popup->GetItem(i)->m_text);
        dialog.EndDialog(IDCANCEL);
    });
    // The request has to be in the document before the view is shown, because the view acts on it
    // while it is entered.
    bed_.Document()->mapDisplayRequest = CPreferencesView::kMapSelectionRequest;
    bed_.Frame()->ShowPreferencesView(false);
    CPreferencesView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(test_support::PumpUntil([&] { return !offered.empty(); }));
    EXPECT_TRUE(mapList) << "the panel list came first";
    // The entries show the file name without its folder: \Maps\Bramwick.map appears as
    // Bramwick.map.
    EXPECT_EQ(offered, (std::vector<std::wstring>{L"Bramwick.map", L"Harwick.map"}));
    EXPECT_EQ(view->GetCurrent(), IndexOf(*view, L"mapselectpanelt.ini"));
    // The request serves one entry into the view and is back at 0 afterwards.
    EXPECT_EQ(bed_.Document()->mapDisplayRequest, 0);
}

TEST_F(DevicePanelsViewTest, APickedHomeShowsWithApplyEnabledAndNoOnLeavingKeepsTheHome) {
    CStrVanDoc& document = *bed_.Document();
    CPreferencesView* view = EnterPanel(L"homepanelt.ini");
    ASSERT_NE(view, nullptr);
    const int home = IndexOf(*view, L"homepanelt.ini");
    // The file is read before anything is picked, so the comparison at the end shows that nothing
    // was written in between.
    const std::string stored = bed_.Root().ReadHostFile(L"\\Config\\prefs.ini");

    // SendMessageW returns only after the command has been handled, so the active view can be
    // checked right away. The purpose set in the document marks this visit to the destination
    // screens as the choice of a home.
    SendMessageW(view->m_hWnd, WM_COMMAND, CHomePanel::kSetHomeId, 0);
    ASSERT_NE(dynamic_cast<CTargetView*>(bed_.Frame()->GetActiveView()), nullptr);
    EXPECT_EQ(document.destinationPurpose, CHomePanel::kChoosingHome);

    // The destination screens show the preferences view again with the place picked.
    bed_.Frame()->ShowPreferencesView(false);
    // It must be the same view object as before, since its home panel holds the change not yet
    // applied.
    ASSERT_EQ(View(), view);
    EXPECT_EQ(view->GetCurrent(), home);
    const auto* panel =
        dynamic_cast<CHomePanel*>(view->GetPanels()[static_cast<std::size_t>(home)].get());
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(std::wstring(panel->HomeText().GetText())
                  .find(test_support::DetailOf(test_support::kPicked)),
              std::wstring::npos);
    EXPECT_TRUE(view->GetApplyButton().IsWindowEnabled());
    EXPECT_TRUE(view->GetApplyButton().IsWindowVisible());

    // Back: No to the question, then the list is left.
    bool asked = false;
    // Two dialogs follow one another. The answer for the second, the panel list, is registered
    // inside the first handler, before No closes the question; the list is then cancelled, which
    // leaves the view.
    OnNextDialog([&asked](CDialog& dialog) {
        asked = dynamic_cast<CMessageBoxDialog*>(&dialog) != nullptr;
        test_support::AnswerNextDialog(IDCANCEL);
        dialog.EndDialog(IDNO);
    });
    SendMessageW(view->m_hWnd, WM_COMMAND, CBaseView::kBackId, 0);
    EXPECT_TRUE(asked);
    // The old home has to survive in three places: the settings line, the target object in the
    // document and the preferences file. The purpose must be reset as well.
    EXPECT_EQ(document.strVan.homeTarget, test_support::kOldHome);
    EXPECT_EQ(document.GetHomeTarget()->formatLine(), test_support::kOldHome);
    EXPECT_EQ(document.destinationPurpose, 0);
    EXPECT_EQ(bed_.Root().ReadHostFile(L"\\Config\\prefs.ini"), stored);
}

TEST_F(DevicePanelsViewTest, ShowWithTheAutostartToggledAsksAndStartsTheDemo) {
    // Created before the panel is entered, so that the start of the demo is recorded here.
    test_support::RecordingPanelServices services;
    CPreferencesView* view = EnterPanel(L"demopanelt.ini");
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(bed_.Document()->demoMode.demoMode);
    // The toggle is only a pending change at first: it enables the apply button. The document
    // takes it over with the Yes below.
    SendMessageW(view->m_hWnd, WM_COMMAND, CDemoPanel::kAutostartId, 0);
    EXPECT_TRUE(view->GetApplyButton().IsWindowEnabled());

    bool asked = false;
    OnNextDialog([&asked](CDialog& dialog) {
        asked = dynamic_cast<CMessageBoxDialog*>(&dialog) != nullptr;
        dialog.EndDialog(IDYES);
    });
    // The pending change is settled before the demo starts, so this one command first brings up
    // the question. Yes applies the change and then lets the demo go ahead.
    SendMessageW(view->m_hWnd, WM_COMMAND, CDemoPanel::kShowId, 0);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(bed_.Document()->demoMode.demoMode);
    // The timer is started before the demo itself, and each of them once.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"StartDemoTimer", "StartDemo"}));
    // The Yes has stored the change, so nothing is left to apply.
    EXPECT_FALSE(view->IsChanged());
    EXPECT_FALSE(view->GetApplyButton().IsWindowEnabled());
}

} // namespace
