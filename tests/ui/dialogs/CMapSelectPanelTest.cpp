// The map selection panel on the recording facade: display names from "MapNames.ini", the
// demo map never offered, the open map preselected; choosing the open map ends the list
// without opening anything, a map that fails to open shows 105 and the list again, no map
// at all shows 811.

#include "ui/dialogs/CMapSelectPanel.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/PanelNavLibCore.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "tests/support/ui/views/RecordingPanelOwner.h"
#include "ui/dialogs/CVeskXtraPopup.h"
#include "ui/shell/ShellViewClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::RecordingPanelOwner;
using test_support::TextModule;

// Runs the map selection panel against a navigation core that logs its calls, so a test can tell
// from the log whether the list was fetched again or a map was closed. One command carries the
// whole exchange: list popup, attempt to open, message on failure, and the list again. The tests
// therefore register their list callback before sending the command, and the callback for a second
// list from inside the message box. RecordingMessages stands in for the shell's dialogs and makes
// that possible.
const std::wstring kBramwick = L"\\Maps\\Bramwick.map";
const std::wstring kHarwick = L"\\Storage Card\\Maps\\Harwick.map";

// The skinned message box: records its text and answers OK.
class RecordingMessages : public IShellDialogs {
public:
    void CancelAllDialogs() override {}
    INT_PTR MessageBox(CWnd*, UINT textId, UINT type) override {
        texts.push_back(textId);
        types.push_back(type);
        // Runs while the panel is still waiting for the answer, so a test can change the core and
        // prepare the next list before the panel goes on.
        if (onMessage)
            onMessage();
        return IDOK;
    }
    std::vector<UINT> texts;
    std::vector<UINT> types;
    std::function<void()> onMessage;
};

// Matches whole log entries, arguments included, so a call with a parameter must be spelled
// exactly as it is logged.
int CountOf(const std::string& call) {
    const auto& calls = RecordingNavLibCore::Calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

struct Offered {
    std::vector<std::wstring> texts;
    std::vector<std::wstring> paths;
    std::wstring selected;
};

// Records the entries of the next list popup, then moves `down` and chooses, or cancels.
void OnNextList(Offered& offered, int down, bool choose) {
    // `offered` is held by reference and must outlive the popup; the other two are copied, since
    // this function returns before the popup opens.
    test_support::OnNextDialog([&offered, down, choose](CDialog& dialog) {
        auto& popup = static_cast<CVeskXtraPopup&>(dialog);
        // Starts afresh, so that an object used for a second list does not keep the entries of the
        // first.
        offered = Offered{};
        for (std::size_t i = 0; i < popup.GetItemCount(); ++i) {
            offered.texts.push_back(popup.GetItem(i)->m_text);
            offered.paths.push_back(popup.GetItem(i)->m_text2);
        }
        // An empty list has no selected item, and `selected` then stays empty.
        if (PopupListItemPtr selected = popup.GetSelectedItem(); !selected.IsEmpty())
            offered.selected = selected->m_text;
        for (int i = 0; i < down; ++i)
            popup.OnListDown();
        if (choose)
            popup.OnChoose();
        else
            popup.EndDialog(IDCANCEL);
    });
}

class CMapSelectPanelTest : public ::testing::Test {
protected:
    CMapSelectPanelTest() {
        // Done after the bed is built, so this instance replaces one that was registered until
        // then.
        IShellDialogs::Set(&messages_);
        bed_.Root().WriteHostFile(L"\\Storage Card\\Ruvato\\MapNames.ini",
                                  "[Map]\r\nBramwick.map=Bramwick Town\r\n");
        // The core that the bed has just made through PanelNavLibCore::Make; the bed has to be the
        // first member for this.
        core_ = PanelNavLibCore::Last();
        // Harwick is put first on purpose: the list is expected with Bramwick first, so its order
        // is not simply that of the core. The demo map is there to be left out.
        core_->mapNames = {kHarwick, kBramwick, L"\\Demo\\Demo.map"};
        core_->openMap = kBramwick;
        panel_.SetResourceModule(texts_.Handle());
        panel_.Show(true);
        // Drops the calls made while the panel was being set up, so the tests count only their
        // own.
        RecordingNavLibCore::Calls().clear();
    }

    DialogBed bed_{"", &PanelNavLibCore::Make};
    RecordingMessages messages_;
    PanelNavLibCore* core_ = nullptr;
    RecordingPanelOwner owner_{bed_.Frame()};
    TextModule texts_{"4 Map\n352 Choose a map\n735 Maps\n"};
    CMapSelectPanel panel_{&owner_, bed_.Document()};
};
// The document of the bed runs its power and light threads.
RUVATO_THREADED_SUITE(CMapSelectPanelTest);

TEST_F(CMapSelectPanelTest, TheRowShowsTheOpenMapsDisplayName) {
    EXPECT_EQ(panel_.GetTitle(), L"Maps");
    EXPECT_EQ(panel_.Row().GetSplitLabel(), L"Map");
    EXPECT_EQ(panel_.Row().GetValue(), L"Bramwick Town");
    EXPECT_FALSE(panel_.HasApplyButton());
    // Changed behind the panel's back, so the row has to be refreshed to show it.
    core_->openMap = kHarwick;
    panel_.RefreshRows();
    EXPECT_EQ(panel_.Row().GetValue(), L"Harwick.map") << "a map without a name shows its file";
    core_->openMap = L"\\Demo\\Demo.map";
    panel_.RefreshRows();
    EXPECT_EQ(panel_.Row().GetValue(), L"Demo.map");
}

TEST_F(CMapSelectPanelTest, ChoosingTheOpenMapEndsTheListWithoutOpeningAnything) {
    Offered offered;
    OnNextList(offered, 0, true);
    panel_.OnCommand(CMapSelectPanel::kSelectMapId);
    EXPECT_EQ(offered.texts, (std::vector<std::wstring>{L"Bramwick Town", L"Harwick.map"}));
    EXPECT_EQ(offered.paths, (std::vector<std::wstring>{kBramwick, kHarwick}));
    EXPECT_EQ(offered.selected, L"Bramwick Town");
    // One fetch means one list: after the open map is chosen the panel does not come back with
    // another.
    EXPECT_EQ(CountOf("getMapNames"), 1) << "the list was opened again";
    EXPECT_EQ(CountOf("resetMapState"), 0) << "the map was closed";
    EXPECT_EQ(CountOf("selectMap(" + std::string("\\Maps\\Bramwick.map") + ")"), 0);
    EXPECT_TRUE(messages_.texts.empty());
    EXPECT_EQ(core_->openMap, kBramwick);
}

TEST_F(CMapSelectPanelTest, WithOnlyTheDemoMapTheListIsEmptyAndWithoutMapsTextEightElevenShows) {
    // The demo map still counts as a map: the list opens empty and no message appears. Text 811 is
    // for a core that names no map at all.
    core_->mapNames = {L"\\Demo\\Demo.map"};
    Offered offered;
    OnNextList(offered, 0, true);
    panel_.OnCommand(CMapSelectPanel::kSelectMapId);
    EXPECT_TRUE(offered.texts.empty());
    EXPECT_EQ(CountOf("getMapNames"), 1);
    EXPECT_EQ(CountOf("resetMapState"), 0);
    EXPECT_TRUE(messages_.texts.empty());

    core_->mapNames.clear();
    // No list callback is registered for this command, since the message is expected in place of
    // the list.
    panel_.OnCommand(CMapSelectPanel::kSelectMapId);
    EXPECT_EQ(messages_.texts, std::vector<UINT>{811});
    EXPECT_EQ(messages_.types, std::vector<UINT>{0});
    EXPECT_EQ(core_->openMap, kBramwick);
}

TEST_F(CMapSelectPanelTest, AMapThatFailsToOpenShowsOneOFiveAndTheListAgain) {
    core_->selectResult = false;
    Offered first;
    Offered second;
    // One step down from the preselected Bramwick reaches Harwick.
    OnNextList(first, 1, true);
    // After the message the list comes again; this time the map opens.
    messages_.onMessage = [&] {
        core_->selectResult = true;
        OnNextList(second, 1, true);
    };
    panel_.OnCommand(CMapSelectPanel::kSelectMapId);
    EXPECT_EQ(messages_.texts, std::vector<UINT>{105});
    // Both rounds ran within the single command above, each fetching the names anew.
    EXPECT_EQ(CountOf("getMapNames"), 2);
    EXPECT_EQ(second.selected, L"Bramwick Town") << "the open map is still Bramwick";
    EXPECT_EQ(core_->openMap, kHarwick);
    EXPECT_EQ(panel_.Row().GetValue(), L"Harwick.map");

    // Cancelling the list changes nothing.
    RecordingNavLibCore::Calls().clear();
    // Steps down to another entry and then cancels, so moving the selection alone must not close
    // or open a map.
    OnNextList(first, 1, false);
    panel_.OnCommand(CMapSelectPanel::kSelectMapId);
    EXPECT_EQ(CountOf("resetMapState"), 0);
    EXPECT_EQ(core_->openMap, kHarwick);
}

} // namespace
