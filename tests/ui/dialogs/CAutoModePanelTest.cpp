// The automatic map mode panel: the mode and 3D rows toggle, the 2D row chooses from a list
// popup and changes nothing unless the choice is confirmed, and a north row flipped back
// writes nothing.

#include "ui/dialogs/CAutoModePanel.h"

#include "framework/config/CProfileManager.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "tests/support/ui/views/RecordingPanelOwner.h"
#include "ui/dialogs/CVeskXtraPopup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::RecordingPanelOwner;
using test_support::TextModule;

const std::wstring kPrefs = L"\\Config\\prefs.ini";

class CAutoModePanelTest : public ::testing::Test {
protected:
    CAutoModePanel& Panel() {
        if (panel_ == nullptr) {
            panel_ = std::make_unique<CAutoModePanel>(L"automodepanelt.ini", &owner_,
                                                      &bed_.Document()->automode);
            panel_->SetResourceModule(texts_.Handle());
            panel_->Show(true);
        }
        return *panel_;
    }
    std::string Prefs() { return bed_.Root().ReadHostFile(kPrefs); }

    DialogBed bed_;
    RecordingPanelOwner owner_{bed_.Frame()};
    TextModule texts_{"46 on\n47 off\n51 medium\n52 low\n53 high\n54 north\n55 heading\n"
                      "56 3D\n57 zoom\n79 Map mode\n348 2D\n350 Orientation\n772 Mode\n"};
    std::unique_ptr<CAutoModePanel> panel_;
};
// The document of the bed runs its power and light threads.
RUVATO_THREADED_SUITE(CAutoModePanelTest);

TEST_F(CAutoModePanelTest, RowsShowTheCopysValuesInTheirOrder) {
    CAutoModePanel& panel = Panel();
    std::vector<std::pair<std::wstring, int>> rows;
    for (CLinkedButton* row : panel.GetRows())
        rows.emplace_back(row->GetName(), row->GetDlgCtrlID());
    EXPECT_EQ(
        rows,
        (std::vector<std::pair<std::wstring, int>>{
            {L"autozoom2D", 1202}, {L"autozoom3D", 1201}, {L"mode", 1200}, {L"north", 1203}}));
    EXPECT_EQ(panel.GetTitle(), L"Map mode");
    EXPECT_EQ(panel.Row(1202).GetSplitLabel(), L"2D zoom");
    EXPECT_EQ(panel.Row(1202).GetValue(), L"medium");
    EXPECT_EQ(panel.Row(1201).GetSplitLabel(), L"3D zoom");
    EXPECT_EQ(panel.Row(1201).GetValue(), L"on");
    EXPECT_EQ(panel.Row(1200).GetValue(), L"3D");
    EXPECT_EQ(panel.Row(1203).GetValue(), L"heading");
    panel.OnCommand(1200);
    EXPECT_EQ(panel.Row(1200).GetValue(), L"2D");
    EXPECT_EQ(panel.GetFirstRowName(), L"mode");
    EXPECT_EQ(panel.GetLastRowName(), L"north");
}

TEST_F(CAutoModePanelTest, ModeTwoShowsNoValueAndStaysTwoWhenPressed) {
    bed_.Document()->automode.mode = 2;
    CAutoModePanel& panel = Panel();
    EXPECT_EQ(panel.Row(1200).GetValue(), L"");
    panel.OnCommand(1200);
    EXPECT_EQ(panel.GetCopy().mode, 2);
    EXPECT_EQ(panel.Row(1200).GetValue(), L"");
    EXPECT_EQ(owner_.changes, std::vector<bool>{true});
}

TEST_F(CAutoModePanelTest, TheThreeDRowFromZeroGivesThreeThenOne) {
    bed_.Document()->automode.autoZoom3d = 0;
    CAutoModePanel& panel = Panel();
    panel.OnCommand(1201);
    EXPECT_EQ(panel.GetCopy().autoZoom3d, 3);
    EXPECT_EQ(panel.Row(1201).GetValue(), L"off");
    panel.OnCommand(1201);
    EXPECT_EQ(panel.GetCopy().autoZoom3d, 1);
    EXPECT_EQ(owner_.changes, (std::vector<bool>{true, true}));
}

TEST_F(CAutoModePanelTest, ACancelledTwoDPopupChangesNothing) {
    CAutoModePanel& panel = Panel();
    test_support::AnswerNextDialog(IDCANCEL);
    panel.OnCommand(1202);
    EXPECT_EQ(panel.GetCopy().autoZoom2d, 1);
    EXPECT_EQ(panel.Row(1202).GetValue(), L"medium");
    EXPECT_TRUE(owner_.changes.empty());
}

TEST_F(CAutoModePanelTest, TheTwoDPopupOffersTheTablesAndTakesTheConfirmedOne) {
    CAutoModePanel& panel = Panel();
    std::vector<std::pair<std::wstring, int>> offered;
    std::size_t preselected = 99;
    test_support::OnNextDialog([&](CDialog& dialog) {
        auto& popup = static_cast<CVeskXtraPopup&>(dialog);
        for (std::size_t i = 0; i < popup.GetItemCount(); ++i)
            offered.emplace_back(popup.GetItem(i)->m_text, popup.GetItem(i)->m_value1);
        preselected = popup.GetSelectedIndex();
        popup.OnListDown();
        popup.OnChoose();
    });
    panel.OnCommand(1202);
    EXPECT_EQ(offered, (std::vector<std::pair<std::wstring, int>>{
                           {L"off", 3}, {L"low", 2}, {L"medium", 1}, {L"high", 0}}));
    EXPECT_EQ(preselected, 2u);
    EXPECT_EQ(panel.GetCopy().autoZoom2d, 0);
    EXPECT_EQ(panel.Row(1202).GetValue(), L"high");
    EXPECT_EQ(owner_.changes, std::vector<bool>{true});
    panel.Apply();
    EXPECT_NE(Prefs().find("autozoom2d"), std::string::npos);
    EXPECT_EQ(bed_.Document()->automode.autoZoom2d, 0);
}

TEST_F(CAutoModePanelTest, NorthFlippedTwiceWritesNothing) {
    CAutoModePanel& panel = Panel();
    panel.OnCommand(1203);
    EXPECT_EQ(panel.Row(1203).GetValue(), L"north");
    panel.OnCommand(1203);
    // A key written but not flushed yet, and the file gone: a flush would write it again.
    CProfileManager::GetInstance()->WriteString(bed_.Document()->automode.GetPath(), L"Other",
                                                L"pending", L"1");
    ASSERT_EQ(std::remove(bed_.Root().HostPath(kPrefs).c_str()), 0);
    panel.Apply();
    EXPECT_FALSE(bed_.Root().HostFileExists(kPrefs));
}

} // namespace
