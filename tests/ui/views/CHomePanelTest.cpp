// The home panel on the recording facade with records of no map: "sethome" sends the
// driver to the target view choosing the home address, the place picked there shows in
// "homestatic" and marks the panel changed; a discard (No on leaving) keeps the stored home,
// an apply stores the new one. "sethome" is enabled only with a map open.

#include "ui/views/CHomePanel.h"

#include "navlib/StoredTargetRecord.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/PanelNavLibCore.h"
#include "tests/support/ui/views/PickingTargets.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/RecordingPanelOwner.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/IDocumentTargets.h"
#include "ui/views/CTargetView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::DetailOf;
using test_support::kOldHome;
using test_support::kPicked;
using test_support::PickingTargets;
using test_support::ProgramBed;
using test_support::RecordingPanelOwner;
using test_support::TextModule;

class CHomePanelTest : public ::testing::Test {
protected:
    CHomePanelTest() {
        vexo::IntfPtr<StoredTargetRecord> home = StoredTargetRecord::Make(nullptr);
        home->parseLine(kOldHome);
        bed_.Document()->SetHomeTarget(home);
        targets_.calls.clear();
    }

    PickingTargets targets_;
    ProgramBed bed_{"", &PanelNavLibCore::Make};
    TextModule texts_{"197 Home address:\n198 Set home\n199 Home\n"};
    RecordingPanelOwner owner_{bed_.Frame()};
};
// The document of the bed runs its power and light threads.
RUVATO_THREADED_SUITE(CHomePanelTest);

TEST_F(CHomePanelTest, APickedPlaceShowsAndNoOnLeavingKeepsTheStoredHome) {
    CStrVanDoc& document = *bed_.Document();
    const std::string storedBefore = bed_.Root().ReadHostFile(L"\\Config\\prefs.ini");
    ASSERT_EQ(document.strVan.homeTarget, kOldHome);
    PanelNavLibCore::Last()->openMap = L"\\Maps\\Bramwick.map";

    CHomePanel panel(&owner_, &document);
    panel.SetResourceModule(texts_.Handle());
    EXPECT_EQ(panel.GetTitle(), L"Home");
    panel.Reload();
    panel.Show(true);
    EXPECT_EQ(std::wstring(panel.HomeText().GetText()), L"Home address:\r\n" + DetailOf(kOldHome));
    CString caption;
    panel.Button().GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption), L"Set home");

    panel.OnCommand(CHomePanel::kSetHomeId);
    EXPECT_EQ(document.destinationPurpose, CHomePanel::kChoosingHome);
    EXPECT_EQ(targets_.calls, std::vector<std::string>{"FillFromMapData(1,1)"});
    EXPECT_NE(dynamic_cast<CTargetView*>(bed_.Frame()->GetActiveView()), nullptr);
    EXPECT_EQ(owner_.changes, std::vector<bool>{true});

    // Back from the destination screens, the view reloads and shows the panel.
    panel.Reload();
    panel.Show(true);
    EXPECT_EQ(std::wstring(panel.HomeText().GetText()), L"Home address:\r\n" + DetailOf(kPicked));
    EXPECT_NE(DetailOf(kPicked).find(L"Bramwick Station"), std::wstring::npos);

    // No to the question on leaving.
    panel.Discard();
    EXPECT_FALSE(panel.GetHomeRecord());
    EXPECT_EQ(document.destinationPurpose, 0);
    EXPECT_EQ(document.strVan.homeTarget, kOldHome);
    EXPECT_EQ(document.GetHomeTarget()->formatLine(), kOldHome);
    EXPECT_EQ(bed_.Root().ReadHostFile(L"\\Config\\prefs.ini"), storedBefore);
}

TEST_F(CHomePanelTest, ApplyingStoresThePickedPlaceAsTheHome) {
    CStrVanDoc& document = *bed_.Document();
    CHomePanel panel(&owner_, &document);
    panel.Reload();
    panel.Show(true);
    panel.OnCommand(CHomePanel::kSetHomeId);
    panel.Reload();
    panel.Apply();
    EXPECT_FALSE(panel.GetHomeRecord());
    EXPECT_EQ(document.destinationPurpose, 0);
    EXPECT_EQ(document.strVan.homeTarget, kPicked);
    EXPECT_EQ(document.GetHomeTarget()->formatLine(), kPicked);
    EXPECT_NE(bed_.Root().ReadHostFile(L"\\Config\\prefs.ini").find("Bramwick Station"),
              std::string::npos);

    // The next entry into the view starts from the stored home again.
    panel.Reload();
    ASSERT_TRUE(panel.GetHomeRecord());
    EXPECT_EQ(panel.GetHomeRecord()->formatLine(), kPicked);
    EXPECT_NE(panel.GetHomeRecord().get(), document.GetHomeTarget().get());
}

TEST_F(CHomePanelTest, SetHomeIsEnabledOnlyWithAMapOpenWhenTheControlsAreMade) {
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        PanelNavLibCore::Last()->openMap = open ? L"\\Maps\\Bramwick.map" : L"";
        CHomePanel panel(&owner_, bed_.Document());
        panel.Show(true);
        EXPECT_EQ(panel.Button().IsWindowEnabled(), open);
        // Decided once: a map opened later does not change it.
        PanelNavLibCore::Last()->openMap = open ? L"" : L"\\Maps\\Bramwick.map";
        panel.Show(false);
        panel.Show(true);
        EXPECT_EQ(panel.Button().IsWindowEnabled(), open);
    }
}

} // namespace
