// The home panel on the recording facade with records of no map: "sethome" sends the
// driver to the target view choosing the home address, the place picked there shows in
// "homestatic" and marks the panel changed; a discard (No on leaving) keeps the stored home,
// an apply stores the new one. "sethome" is enabled only with a map open.

#include "ui/views/CHomePanel.h"

#include "navlib/StoredTargetRecord.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/PanelNavLibCore.h"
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

using test_support::ProgramBed;
using test_support::RecordingPanelOwner;
using test_support::TextModule;

const std::wstring kOldHome =
    L"-|-|49|3|12345|Bramwick|-|Main Street|7|-|-|13.40500|52.50100|-|-|-|-|";
const std::wstring kPicked =
    L"-|-|49|3|-|Bramwick|12345|Bramwick Station|-|-|-|13.44000|52.50500|7010|-|-|-|";

std::wstring DetailOf(const std::wstring& line) {
    StoredTargetRecord record(nullptr);
    record.parseLine(line);
    return record.getDetailText(true);
}

// Records' lines as the library reads and writes them; the place the driver picks on the
// destination screens is kPicked.
class PickingTargets : public IDocumentTargets {
public:
    PickingTargets() { IDocumentTargets::Set(this); }
    ~PickingTargets() override { IDocumentTargets::Set(nullptr); }

    void LoadStorage(vexo::IntfPtr<TargetStorageImpl>&, int) override {}
    void SaveStorage(vexo::IntfPtr<TargetStorageImpl>&) override {}
    int AddTarget(vexo::IntfPtr<TargetStorageImpl>&, vexo::IntfPtr<TargetImpl>&, bool) override {
        return 1;
    }
    bool RemoveNamed(vexo::IntfPtr<TargetStorageImpl>&, const std::wstring&) override {
        return false;
    }
    bool RemoveSamePlace(vexo::IntfPtr<TargetStorageImpl>&, vexo::IntfPtr<TargetImpl>&) override {
        return false;
    }
    int StorageCount(vexo::IntfPtr<TargetStorageImpl>&) override { return 0; }
    std::wstring TargetName(vexo::IntfPtr<TargetImpl>&) override { return {}; }
    bool TargetHasCity(vexo::IntfPtr<TargetImpl>&) override { return true; }
    bool ParseRecord(vexo::IntfPtr<StoredTargetRecord>& record, const std::wstring& line) override {
        return record && record->parseLine(line);
    }
    std::wstring FormatRecord(vexo::IntfPtr<StoredTargetRecord>& record) override {
        return record ? record->formatLine() : std::wstring();
    }
    bool AssignRecord(vexo::IntfPtr<StoredTargetRecord>& record,
                      vexo::IntfPtr<TargetImpl>&) override {
        calls.push_back("AssignRecord");
        return record && record->parseLine(kPicked);
    }
    int FillFromMapData(vexo::IntfPtr<StoredTargetRecord>& record, vexo::IntfPtr<TargetImpl>&,
                        int flag1, int flag2) override {
        calls.push_back("FillFromMapData(" + std::to_string(flag1) + "," + std::to_string(flag2) +
                        ")");
        return record ? StoredTargetRecord::kFilled : StoredTargetRecord::kNothingFound;
    }
    void ClearRoute(vexo::IntfPtr<RouteManagerImpl>&) override {}

    std::vector<std::string> calls;
};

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
