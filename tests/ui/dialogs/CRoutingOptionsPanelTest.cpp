// The routing options panel: profiles 5 to 7 fix the route type and forbid motorways,
// another profile brings its stored record back, an invalid stored profile becomes 0, and a
// preference other than 0.0 and 1.0 toggles to 1.0.

#include "ui/dialogs/CRoutingOptionsPanel.h"

#include "tests/support/ThreadedSuite.h"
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

// Shows the routing options panel over a test bed and works its rows by command number. A Fixture
// writes the stored options into prefs.ini, loads them through the bed's document and shows the
// panel; a test then compares the rows, the panel's own copy of the options and the changes
// reported to the owner. The document and the file take over the copy when Apply is called.
const std::wstring kPrefs = L"\\Config\\prefs.ini";

// The bed's prefs.ini with these [RoutingOptions] keys and profile records.
class Fixture {
public:
    // The text follows the [RoutingOptions] header directly, so it starts with keys and may open
    // further sections after them. The members are built in their declared order, since the owner
    // needs the bed's frame and the panel needs the owner and the document. The strings must be
    // set before Show, which fills the rows.
    explicit Fixture(const std::string& sections)
        : bed("[RoutingOptions]\r\n" + sections), owner(bed.Frame()),
          panel(&owner, &bed.Document()->routingOptions) {
        panel.SetResourceModule(texts.Handle());
        panel.Show(true);
    }

    DialogBed bed;
    RecordingPanelOwner owner;
    TextModule texts{"34 Motorways\n35 Ferries\n36 Toll roads\n37 Route type\n38 quick\n"
                     "39 economic\n40 short\n46 yes\n47 no\n77 Profile\n87 Routing options\n"};
    CRoutingOptionsPanel panel;
};

class CRoutingOptionsPanelTest : public ::testing::Test {};
// The document of the bed runs its power and light threads.
RUVATO_THREADED_SUITE(CRoutingOptionsPanelTest);

TEST_F(CRoutingOptionsPanelTest, ProfileSixFixesTheRouteTypeAndProfileOneBringsItsRecordBack) {
    Fixture f("Speedprofile=6\r\nRouteType=1\r\nHighwayPref=1.0\r\n[RoutingOptionsPrefs]\r\n"
              "standard=4|2|1.0|0.0|1.0\r\n");
    CRoutingOptionsPanel& panel = f.panel;
    std::vector<std::wstring> rows;
    for (CLinkedButton* row : panel.GetRows())
        rows.push_back(row->GetName());
    EXPECT_EQ(rows,
              (std::vector<std::wstring>{L"profile", L"routetype", L"highway", L"ferry", L"toll"}));
    EXPECT_FALSE(panel.Row(1201).IsWindowEnabled());
    EXPECT_FALSE(panel.Row(1202).IsWindowEnabled());
    EXPECT_TRUE(panel.Row(1203).IsWindowEnabled());
    EXPECT_EQ(panel.Row(1201).GetValue(), L"economic");
    EXPECT_EQ(panel.Row(1202).GetValue(), L"no");
    // The stored type 1 and motorway preference 1.0 are both overruled by profile 6.
    EXPECT_EQ(panel.GetCopy().routeType, 3);
    EXPECT_EQ(panel.GetCopy().highwayPref, 0.0f);

    // Registered before the command, because the command opens the popup and comes back only after
    // it has been closed.
    test_support::OnNextDialog([](CDialog& dialog) {
        auto& popup = static_cast<CVeskXtraPopup&>(dialog);
        EXPECT_EQ(popup.GetSelectedItem()->m_value1, 6);
        popup.SelectItemByData(1);
        popup.OnChoose();
    });
    panel.OnCommand(1200);
    EXPECT_EQ(panel.GetCopy().speedProfiles.selectedIndex, 1);
    EXPECT_TRUE(panel.Row(1201).IsWindowEnabled());
    EXPECT_TRUE(panel.Row(1202).IsWindowEnabled());
    // Taken from the record "4|2|1.0|0.0|1.0": type 2 is "short", the motorway value 1.0 is "yes",
    // the ferry value 0.0 is "no", and the leading 4 is the selected factor.
    EXPECT_EQ(panel.Row(1201).GetValue(), L"short");
    EXPECT_EQ(panel.Row(1202).GetValue(), L"yes");
    EXPECT_EQ(panel.Row(1203).GetValue(), L"no");
    EXPECT_EQ(panel.GetCopy().factors.selectedIndex, 4);
    EXPECT_EQ(f.owner.changes, std::vector<bool>{true});
}

TEST_F(CRoutingOptionsPanelTest, AnInvalidStoredProfileBecomesZeroOnRefreshAndApply) {
    Fixture f("Speedprofile=20\r\n");
    // Corrected already in the panel's copy when it is shown; Apply then carries the 0 into the
    // document and the file.
    EXPECT_EQ(f.panel.GetCopy().speedProfiles.selectedIndex, 0);
    f.panel.Apply();
    EXPECT_EQ(f.bed.Document()->routingOptions.speedProfiles.selectedIndex, 0);
    EXPECT_NE(f.bed.Root().ReadHostFile(kPrefs).find("Speedprofile = 0"), std::string::npos)
        << f.bed.Root().ReadHostFile(kPrefs);
}

TEST_F(CRoutingOptionsPanelTest, APreferenceBetweenNoAndYesTogglesToYes) {
    Fixture f("Speedprofile=1\r\nTollroadPref=0.5\r\n");
    // 0.5 is already shown as "yes", so the first toggle changes the stored value to 1.0 but not
    // the caption; the second one goes to 0.0 and "no".
    EXPECT_EQ(f.panel.Row(1204).GetValue(), L"yes");
    f.panel.OnCommand(1204);
    EXPECT_EQ(f.panel.GetCopy().tollroadPref, 1.0f);
    f.panel.OnCommand(1204);
    EXPECT_EQ(f.panel.GetCopy().tollroadPref, 0.0f);
    EXPECT_EQ(f.panel.Row(1204).GetValue(), L"no");
    f.panel.OnCommand(1209); // no row: nothing reported
    // One report for each of the two toggles, and none for command 1209.
    EXPECT_EQ(f.owner.changes, (std::vector<bool>{true, true}));
}

} // namespace
