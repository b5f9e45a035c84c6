// The brightness panel on the simulated "PWM1:": each level in the list is previewed, a
// cancel restores the copy's level for a fixed mode and keeps the preview for the automatic
// one, the light thread is held while the list is open, the automatic mode sets nothing at
// once, and an applied map style mode is written, flushed and shown.

#include "ui/dialogs/CBrightnessPanel.h"

#include "platform/power/Power.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "tests/support/ui/views/RecordingPanelOwner.h"
#include "ui/dialogs/CVeskXtraPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::RecordingPanelOwner;
using test_support::TextModule;

const std::wstring kPrefs = L"\\Config\\prefs.ini";

class StyleRecordingMapControl : public MapControlImpl {
public:
    void setNightMode(bool on) override { styles.push_back(on); }
    std::vector<bool> styles;
};

class CBrightnessPanelTest : public ::testing::Test {
protected:
    CBrightnessPanelTest() {
        // Level 8, bright around; Sense 0 keeps the document's light thread from moving it.
        platform::InstallSimulatedBacklight(7, 100);
        bed_.Document()->display.sense = 0;
    }
    ~CBrightnessPanelTest() override { platform::RemoveSimulatedBacklight(); }

    std::unique_ptr<CBrightnessPanel> MakePanel() {
        auto panel =
            std::make_unique<CBrightnessPanel>(L"brightnesspanelt.ini", &owner_, bed_.Document());
        panel->SetResourceModule(texts_.Handle());
        panel->Show(true);
        return panel;
    }

    DialogBed bed_;
    RecordingPanelOwner owner_{bed_.Frame()};
    TextModule texts_{"782 auto\n783 day\n784 night\n306 Day\n307 Night\n766 Backlight\n"
                      "767 Map style\n774 Brightness\n"};
};
// The document of the bed runs its power and light threads.
RUVATO_THREADED_SUITE(CBrightnessPanelTest);

TEST_F(CBrightnessPanelTest, EachLevelIsPreviewedAndACancelRestoresAFixedMode) {
    // changebrightness, the backlight setting after the cancel.
    const std::vector<std::pair<int, DWORD>> cases{{0, 7}, {1, 0}, {2, 5}};
    for (const auto& [mode, restored] : cases) {
        SCOPED_TRACE(mode);
        bed_.Document()->display.changeBrightness = mode;
        auto panel = MakePanel();
        EXPECT_EQ(panel->Row(1201).GetValue(), L"8");
        std::vector<DWORD> previews;
        int heldMode = -1;
        test_support::OnNextDialog([&](CDialog& dialog) {
            auto& popup = static_cast<CVeskXtraPopup&>(dialog);
            heldMode = bed_.Document()->display.changeBrightness;
            previews.push_back(platform::GetSimulatedBacklightSetting());
            popup.OnListDown();
            previews.push_back(platform::GetSimulatedBacklightSetting());
            popup.OnListDown();
            previews.push_back(platform::GetSimulatedBacklightSetting());
            popup.EndDialog(IDCANCEL);
        });
        panel->OnCommand(1201);
        EXPECT_EQ(heldMode, 0) << "the light thread is held while the list is open";
        EXPECT_EQ(previews, (std::vector<DWORD>{7, 6, 5}));
        EXPECT_EQ(bed_.Document()->display.changeBrightness, mode);
        EXPECT_EQ(platform::GetSimulatedBacklightSetting(), restored);
        EXPECT_EQ(panel->GetCopy().brightnessDay, 8);
        EXPECT_TRUE(owner_.changes.empty());
    }
}

TEST_F(CBrightnessPanelTest, TheAutomaticModeSetsNothingAtOnce) {
    auto panel = MakePanel();
    EXPECT_EQ(panel->Row(1204).GetValue(), L"day");
    const std::size_t sets = platform::SimulatedBacklightSetCount();
    test_support::OnNextDialog([](CDialog& dialog) {
        auto& popup = static_cast<CVeskXtraPopup&>(dialog);
        popup.SelectItemByData(2);
        popup.OnChoose();
    });
    panel->OnCommand(1204);
    EXPECT_EQ(panel->GetCopy().changeBrightness, 2);
    EXPECT_EQ(panel->Row(1204).GetValue(), L"auto");
    EXPECT_EQ(owner_.changes, std::vector<bool>{true});
    EXPECT_EQ(platform::SimulatedBacklightSetCount(), sets);
}

TEST_F(CBrightnessPanelTest, AnAppliedMapStyleIsWrittenAndShown) {
    auto* control = new StyleRecordingMapControl;
    RecordingNavLibCore::Last()->mapControl =
        vexo::RefCntPtr<MapControlImpl, vexo::MTModel>(control);
    auto panel = MakePanel();
    test_support::OnNextDialog([](CDialog& dialog) {
        auto& popup = static_cast<CVeskXtraPopup&>(dialog);
        popup.SelectItemByData(1);
        popup.OnChoose();
    });
    panel->OnCommand(1203);
    EXPECT_EQ(panel->Row(1203).GetValue(), L"night");
    EXPECT_TRUE(control->styles.empty()) << "shown only on Apply";
    panel->Apply();
    EXPECT_NE(bed_.Root().ReadHostFile(kPrefs).find("changemapstyle"), std::string::npos);
    EXPECT_EQ(control->styles, std::vector<bool>{true});
    EXPECT_EQ(bed_.Document()->display.changeMapStyle, 1);
    RecordingNavLibCore::Last()->mapControl = {};
}

} // namespace
