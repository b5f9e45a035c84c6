// The light sensor panel on the simulated "PWM1:": the three levels offered from the most
// sensitive, a new one applied with the backlight of the current day or night style, and
// the same one again marking a change that writes nothing and sets no backlight.

#include "ui/dialogs/CLightSensorPanel.h"

#include "framework/config/CProfileManager.h"
#include "platform/power/Power.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "tests/support/ui/views/RecordingPanelOwner.h"
#include "ui/dialogs/CVeskXtraPopup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::RecordingPanelOwner;
using test_support::TextModule;

const std::wstring kPrefs = L"\\Config\\prefs.ini";

class NightMapControl : public MapControlImpl {
public:
    bool getNightMode() override { return true; }
};

class CLightSensorPanelTest : public ::testing::Test {
protected:
    CLightSensorPanelTest() {
        // The day level, bright around: the document's light thread has nothing to change.
        platform::InstallSimulatedBacklight(7, 100);
        panel_.SetResourceModule(texts_.Handle());
        panel_.Show(true);
    }
    ~CLightSensorPanelTest() override { platform::RemoveSimulatedBacklight(); }

    // The entries offered and the preselected index; `up` steps up, then chosen.
    std::pair<std::vector<std::pair<std::wstring, int>>, std::size_t> Choose(int up) {
        std::vector<std::pair<std::wstring, int>> offered;
        std::size_t preselected = 99;
        test_support::OnNextDialog([&, up](CDialog& dialog) {
            auto& popup = static_cast<CVeskXtraPopup&>(dialog);
            for (std::size_t i = 0; i < popup.GetItemCount(); ++i)
                offered.emplace_back(popup.GetItem(i)->m_text, popup.GetItem(i)->m_value1);
            preselected = popup.GetSelectedIndex();
            for (int i = 0; i < up; ++i)
                popup.OnListUp();
            popup.OnChoose();
        });
        panel_.OnCommand(1201);
        return {offered, preselected};
    }

    DialogBed bed_;
    RecordingPanelOwner owner_{bed_.Frame()};
    TextModule texts_{"737 most\n738 middle\n739 least\n765 Sensitivity\n773 Light sensor\n"
                      "778 Careful\n"};
    CLightSensorPanel panel_{&owner_, bed_.Document()};
};
// The document of the bed runs its power and light threads.
RUVATO_THREADED_SUITE(CLightSensorPanelTest);

TEST_F(CLightSensorPanelTest, ANewLevelIsAppliedWithTheBacklightOfTheStyle) {
    EXPECT_EQ(panel_.GetTitle(), L"Light sensor");
    EXPECT_EQ(panel_.Row().GetSplitLabel(), L"Sensitivity");
    EXPECT_EQ(panel_.Row().GetValue(), L"middle");
    EXPECT_EQ(panel_.Warning().GetText(), L"Careful");
    const auto [offered, preselected] = Choose(1);
    EXPECT_EQ(offered, (std::vector<std::pair<std::wstring, int>>{
                           {L"most", 3}, {L"middle", 2}, {L"least", 1}}));
    EXPECT_EQ(preselected, 1u);
    EXPECT_EQ(panel_.GetCopy().sense, 3);
    EXPECT_EQ(panel_.Row().GetValue(), L"most");
    EXPECT_EQ(owner_.changes, std::vector<bool>{true});
    EXPECT_EQ(bed_.Document()->display.sense, 2) << "stored only on Apply";

    const std::size_t sets = platform::SimulatedBacklightSetCount();
    panel_.Apply();
    EXPECT_EQ(bed_.Document()->display.sense, 3);
    EXPECT_NE(bed_.Root().ReadHostFile(kPrefs).find("Sense"), std::string::npos);
    EXPECT_EQ(platform::SimulatedBacklightSetCount(), sets + 1);
    EXPECT_EQ(platform::GetSimulatedBacklightSetting(), 7u) << "the day level 8";

    // By night a discard sets the night level.
    RecordingNavLibCore::Last()->mapControl =
        vexo::RefCntPtr<MapControlImpl, vexo::MTModel>(new NightMapControl);
    panel_.Discard();
    EXPECT_EQ(platform::GetSimulatedBacklightSetting(), 0u) << "the night level 1";
    RecordingNavLibCore::Last()->mapControl = {};
}

TEST_F(CLightSensorPanelTest, TheSameLevelMarksAChangeThatWritesNothing) {
    Choose(0);
    EXPECT_EQ(owner_.changes, std::vector<bool>{true});
    // A key written but not flushed yet, and the file gone: a flush would write it again.
    CProfileManager::GetInstance()->WriteString(bed_.Document()->display.GetPath(), L"Other",
                                                L"pending", L"1");
    ASSERT_EQ(std::remove(bed_.Root().HostPath(kPrefs).c_str()), 0);
    const std::size_t sets = platform::SimulatedBacklightSetCount();
    panel_.Apply();
    EXPECT_FALSE(bed_.Root().HostFileExists(kPrefs));
    EXPECT_EQ(platform::SimulatedBacklightSetCount(), sets);
}

} // namespace
