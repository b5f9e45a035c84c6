// The volume panel on the recording facade: moving through the list plays each level with
// its prompt, a cancel puts the stored level back (muted again when it was), choosing the
// stored level mutes a muted device again, and a new level marks the panel changed.

#include "ui/dialogs/CVolumePanel.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "tests/support/ui/views/RecordingPanelOwner.h"
#include "ui/dialogs/CVeskXtraPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::RecordingPanelOwner;

// What the device was told: levels and prompts, in order.
std::vector<std::string> DeviceCalls() {
    std::vector<std::string> calls;
    // rfind with position 0 only tests the beginning of the call. Other calls on the facade are
    // dropped, so they can't disturb the expected order.
    for (const std::string& call : RecordingNavLibCore::Calls())
        if (call.rfind("setVolume", 0) == 0 || call.rfind("announce", 0) == 0)
            calls.push_back(call);
    return calls;
}

class CVolumePanelTest : public ::testing::Test {
protected:
    // The device at the stored 50 %, or muted.
    void Start(bool muted) {
        // Muted means the device is at 0 while the document still stores 50. The difference
        // between the two is what the panel has to restore later.
        RecordingNavLibCore::Last()->volume = muted ? 0 : 50;
        // Clearing comes before Show, so whatever Show itself sends to the device is part of the
        // compared calls.
        RecordingNavLibCore::Calls().clear();
        panel_.Show(true);
    }

    // The order of these members matters: the owner needs the frame of the bed, and the panel
    // needs both the owner and the document. They are destroyed in reverse, the panel first.
    DialogBed bed_;
    RecordingPanelOwner owner_{bed_.Frame()};
    CVolumePanel panel_{&owner_, bed_.Document()};
};
// The document of the bed runs its power and light threads.
RUVATO_THREADED_SUITE(CVolumePanelTest);

TEST_F(CVolumePanelTest, DownToThirtyAndCancelledPlaysFiftyAgain) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "playing");
        Start(muted);
        std::vector<std::wstring> offered;
        test_support::OnNextDialog([&](CDialog& dialog) {
            auto& popup = static_cast<CVeskXtraPopup&>(dialog);
            for (std::size_t i = 0; i < popup.GetItemCount(); ++i)
                offered.push_back(popup.GetItem(i)->m_text);
            // The stored level is preselected even when the device is muted; the list doesn't
            // start at the device's 0.
            EXPECT_EQ(popup.GetSelectedItem()->m_value1, 50);
            // The list runs from 100 % down to 0 % in steps of ten, so down is quieter: two steps
            // lead from 50 over 40 to 30.
            popup.OnListDown();
            popup.OnListDown();
            popup.EndDialog(IDCANCEL);
        });
        panel_.OnCommand(1200);
        EXPECT_EQ(offered.size(), 11u);
        EXPECT_EQ(offered.front(), L"100 %");
        EXPECT_EQ(offered.back(), L"0 %");
        // Each step sets the level first and then plays the prompt. The cancel sends 50 once more
        // without a prompt, and a device that was muted gets a final 0.
        std::vector<std::string> expected{"setVolume(50)", "setVolume(40)",   "announceQuieter",
                                          "setVolume(30)", "announceQuieter", "setVolume(50)"};
        if (muted)
            expected.push_back("setVolume(0)");
        EXPECT_EQ(DeviceCalls(), expected);
        EXPECT_EQ(panel_.GetCopy().volume, 50);
        EXPECT_EQ(panel_.Row().GetValue(), L"50 %");
        EXPECT_TRUE(owner_.changes.empty());
    }
}

TEST_F(CVolumePanelTest, TheStoredLevelChosenWhileMutedMutesAgain) {
    Start(true);
    // OnChoose without a move takes the preselected 50. Since that is the stored level, it doesn't
    // count as a change and the mute returns.
    test_support::OnNextDialog(
        [](CDialog& dialog) { static_cast<CVeskXtraPopup&>(dialog).OnChoose(); });
    panel_.OnCommand(1200);
    EXPECT_EQ(DeviceCalls(), (std::vector<std::string>{"setVolume(50)", "setVolume(0)"}));
    EXPECT_TRUE(owner_.changes.empty());
}

TEST_F(CVolumePanelTest, ANewLevelKeepsPlayingUntilADiscardMutesAgain) {
    Start(true);
    test_support::OnNextDialog([](CDialog& dialog) {
        auto& popup = static_cast<CVeskXtraPopup&>(dialog);
        popup.OnListUp();
        popup.OnListUp();
        popup.OnChoose();
    });
    panel_.OnCommand(1200);
    // No setVolume(0) follows here: with a new level chosen, the device goes on at 70 although it
    // was muted before.
    EXPECT_EQ(DeviceCalls(),
              (std::vector<std::string>{"setVolume(50)", "setVolume(60)", "announceLouder",
                                        "setVolume(70)", "announceLouder"}));
    // The panel works on its own copy. The copy and the row show 70 while the document keeps 50.
    EXPECT_EQ(panel_.GetCopy().volume, 70);
    EXPECT_EQ(panel_.Row().GetValue(), L"70 %");
    EXPECT_EQ(owner_.changes, std::vector<bool>{true});
    EXPECT_EQ(bed_.Document()->volume.volume, 50) << "stored only on Apply";

    // Cleared again so that only the calls of Discard are compared: the stored 50, then 0 because
    // the device was muted at the start.
    RecordingNavLibCore::Calls().clear();
    panel_.Discard();
    EXPECT_EQ(panel_.GetCopy().volume, 50);
    EXPECT_EQ(DeviceCalls(), (std::vector<std::string>{"setVolume(50)", "setVolume(0)"}));
}

TEST_F(CVolumePanelTest, TheVolumeKeysShowTheStoredLevel) {
    Start(false);
    bed_.Document()->volume.volume = 60;
    // The row must take the 60 just written to the document, not a level one step above it, and
    // the owner hears of one change.
    panel_.OnKeyLouder();
    EXPECT_EQ(panel_.Row().GetValue(), L"60 %");
    EXPECT_EQ(owner_.changes, std::vector<bool>{true});
}

} // namespace
