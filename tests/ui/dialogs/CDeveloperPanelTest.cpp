// The developer panel on a temporary file tree and recording GPS and TMC managers: which
// files are offered as which log, a root file replayed from "\" + its name, a TMC or RDS
// log leaving the GPS replay state, the rows that follow the replay, the replay rate list,
// the bounded walk, and no panel without the developer switch whatever dvpmode says.

#include "ui/dialogs/CDeveloperPanel.h"

#include "platform/crt/Utf8.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/PanelNavLibCore.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "tests/support/ui/views/RecordingPanelOwner.h"
#include "ui/dialogs/CVeskXtraPopup.h"
#include "ui/shell/CStrVanDoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::RecordingPanelOwner;

class RecordingGps : public GPSManagerImpl {
public:
    RecordingGps() : GPSManagerImpl(L"\\Storage Card\\Ruvato\\NavLib.ini") {}
    void startReplay(std::wstring path) override {
        replays.push_back(path);
        replaying = true;
    }
    void reapplySettings() override {
        ++reapplied;
        replaying = false;
    }
    bool isPortOpen() override { return replaying; }
    std::int32_t setReplaySpeed(float value) override {
        rates.push_back(value);
        rate = value;
        return 0;
    }
    float getReplaySpeed() override { return rate; }

    std::vector<std::wstring> replays;
    std::vector<float> rates;
    int reapplied = 0;
    bool replaying = false;
    float rate = -1.0f;
};

class RecordingTmc : public TMCManagerImpl {
public:
    RecordingTmc() : TMCManagerImpl(L"\\Storage Card\\Ruvato\\NavLib.ini") {}
    bool simulateRDS(const std::wstring& path) override {
        simulated.push_back(path);
        return true;
    }
    std::vector<std::wstring> simulated;
};

struct Offered {
    std::vector<std::wstring> names;
    std::vector<std::wstring> folders;
    std::wstring selected;
};

// Records the next list popup and chooses the entry named so (cancels without it).
void OnNextList(Offered& offered, const std::wstring& choose) {
    test_support::OnNextDialog([&offered, choose](CDialog& dialog) {
        auto& popup = static_cast<CVeskXtraPopup&>(dialog);
        offered = Offered{};
        for (std::size_t i = 0; i < popup.GetItemCount(); ++i) {
            offered.names.push_back(popup.GetItem(i)->m_text);
            offered.folders.push_back(popup.GetItem(i)->m_text2);
        }
        if (PopupListItemPtr selected = popup.GetSelectedItem(); !selected.IsEmpty())
            offered.selected = selected->m_text;
        for (std::size_t i = 0; i < offered.names.size(); ++i)
            if (offered.names[i] == choose) {
                popup.SelectItem(i);
                popup.OnChoose();
                return;
            }
        popup.EndDialog(IDCANCEL);
    });
}

class CDeveloperPanelTest : public ::testing::Test {
protected:
    CDeveloperPanelTest() {
        for (const wchar_t* file :
             {L"\\gps_log.txt", L"\\notes.txt", L"\\Storage Card\\logs\\drive.gps",
              L"\\Storage Card\\logs\\x.tmc", L"\\Storage Card\\logs\\rds.rds",
              L"\\Storage Card\\logs\\deep\\TMC_trip.TXT"})
            bed_.Root().WriteHostFile(file, "log");
        core_ = PanelNavLibCore::Last();
        core_->gps = GPSManagerPtr(gps_);
        core_->tmc = TMCManagerPtr(tmc_);
        panel_.Show(true);
    }
    bool Enabled(UINT id) const { return panel_.Row(id).IsWindowEnabled(); }

    DialogBed bed_{"", &PanelNavLibCore::Make};
    PanelNavLibCore* core_ = nullptr;
    RecordingGps* gps_ = new RecordingGps;
    RecordingTmc* tmc_ = new RecordingTmc;
    RecordingPanelOwner owner_{bed_.Frame()};
    CDeveloperPanel panel_{&owner_, bed_.Document()};
};
// The document of the bed runs its power and light threads.
RUVATO_THREADED_SUITE(CDeveloperPanelTest);

TEST(CDeveloperPanelKindTest, LogKindsOfFileNames) {
    const std::pair<const wchar_t*, int> cases[] = {
        {L"gps_log.txt", 1}, {L"GPS_LOG.TXT", 1}, {L"gps.txt", 1},   {L"drive.gps", 1},
        {L"x.tmc", 0},       {L"ab.tmc", 0},      {L"abc.tmc", 2},   {L"tmc_a.txt", 2},
        {L"rds.rds", 3},     {L"gpsx.rds", 3},    {L"notes.txt", 0}, {L"drive.gpx", 0},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(CDeveloperPanel::GetLogFileKind(name), kind) << platform::WideToUtf8(name);
}

TEST_F(CDeveloperPanelTest, LogsOfTheWholeTreeAreOfferedAndARootFileReplaysFromTheRoot) {
    EXPECT_EQ(panel_.GetTitle(), L"developer");
    EXPECT_FALSE(panel_.HasApplyButton());
    EXPECT_TRUE(Enabled(CDeveloperPanel::kStartId));
    for (UINT id :
         {CDeveloperPanel::kStopId, CDeveloperPanel::kSpeedId, CDeveloperPanel::kPositionId})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(panel_.Row(CDeveloperPanel::kPositionId).IsWindowVisible());

    Offered offered;
    OnNextList(offered, L"gps_log.txt");
    panel_.OnCommand(CDeveloperPanel::kStartId);
    EXPECT_EQ(offered.names, (std::vector<std::wstring>{L"drive.gps", L"gps_log.txt", L"rds.rds",
                                                        L"TMC_trip.TXT"}));
    EXPECT_EQ(offered.folders,
              (std::vector<std::wstring>{L"\\Storage Card\\logs", L"", L"\\Storage Card\\logs",
                                         L"\\Storage Card\\logs\\deep"}));
    EXPECT_EQ(gps_->replays, std::vector<std::wstring>{L"\\gps_log.txt"});
    EXPECT_EQ(panel_.GetLastLog(), L"\\gps_log.txt");
    EXPECT_FALSE(Enabled(CDeveloperPanel::kStartId));
    for (UINT id :
         {CDeveloperPanel::kStopId, CDeveloperPanel::kSpeedId, CDeveloperPanel::kPositionId})
        EXPECT_TRUE(Enabled(id)) << id;

    panel_.OnCommand(CDeveloperPanel::kStopId);
    EXPECT_EQ(gps_->reapplied, 1);
    EXPECT_TRUE(Enabled(CDeveloperPanel::kStartId));
    EXPECT_FALSE(Enabled(CDeveloperPanel::kStopId));

    OnNextList(offered, L"drive.gps");
    panel_.OnCommand(CDeveloperPanel::kStartId);
    EXPECT_EQ(gps_->replays.back(), L"\\Storage Card\\logs\\drive.gps");
    EXPECT_TRUE(owner_.changes.empty());
}

TEST_F(CDeveloperPanelTest, TrafficLogsGoToTheTmcManagerAndLeaveTheGpsReplayState) {
    Offered offered;
    OnNextList(offered, L"rds.rds");
    panel_.OnCommand(CDeveloperPanel::kStartId);
    OnNextList(offered, L"TMC_trip.TXT");
    panel_.OnCommand(CDeveloperPanel::kStartId);
    EXPECT_EQ(tmc_->simulated,
              (std::vector<std::wstring>{L"\\Storage Card\\logs\\rds.rds",
                                         L"\\Storage Card\\logs\\deep\\TMC_trip.TXT"}));
    EXPECT_TRUE(gps_->replays.empty());
    EXPECT_TRUE(Enabled(CDeveloperPanel::kStartId));
    EXPECT_FALSE(Enabled(CDeveloperPanel::kStopId));

    // A cancelled list starts nothing.
    OnNextList(offered, L"");
    panel_.OnCommand(CDeveloperPanel::kStartId);
    EXPECT_EQ(tmc_->simulated.size(), 2u);
    EXPECT_EQ(panel_.GetLastLog(), L"\\Storage Card\\logs\\deep\\TMC_trip.TXT");
}

TEST_F(CDeveloperPanelTest, TheWalkStopsAtItsLimit) {
    for (int i = 0; i < 40; ++i)
        bed_.Root().WriteHostFile(L"\\Storage Card\\many\\trip" + std::to_wstring(i) + L".gps",
                                  "log");
    Offered offered;
    OnNextList(offered, L"");
    panel_.OnCommand(CDeveloperPanel::kStartId);
    EXPECT_EQ(offered.names.size(), 44u);

    panel_.SetWalkLimit(10);
    OnNextList(offered, L"");
    panel_.OnCommand(CDeveloperPanel::kStartId);
    EXPECT_LE(offered.names.size(), 10u);
    panel_.SetWalkLimit(0);
    OnNextList(offered, L"");
    panel_.OnCommand(CDeveloperPanel::kStartId);
    EXPECT_TRUE(offered.names.empty());
}

TEST_F(CDeveloperPanelTest, TheRateListOffersOneToTwentyNineAndSetsTheChosenRate) {
    gps_->replaying = true;
    gps_->rate = 3.7f;
    panel_.RefreshRows();
    Offered offered;
    OnNextList(offered, L"5");
    panel_.OnCommand(CDeveloperPanel::kSpeedId);
    ASSERT_EQ(offered.names.size(), 29u);
    EXPECT_EQ(offered.names.front(), L"1");
    EXPECT_EQ(offered.names.back(), L"29");
    EXPECT_EQ(offered.selected, L"3");
    EXPECT_EQ(gps_->rates, std::vector<float>{5.0f});
}

TEST_F(CDeveloperPanelTest, WithoutTheDeveloperSwitchThereIsNoPanelWhateverDvpmodeSays) {
    EXPECT_TRUE(CDeveloperPanel::kDeveloperBuild) << "the tests are built with the switch";
    CStrVanDoc& document = *bed_.Document();
    for (bool dvpmode : {false, true}) {
        document.strVan.developerMode = dvpmode;
        EXPECT_EQ(CDeveloperPanel::Create(&owner_, &document, false), nullptr) << dvpmode;
        EXPECT_EQ(CDeveloperPanel::Create(&owner_, &document, true) != nullptr, dvpmode);
        EXPECT_EQ(CDeveloperPanel::Create(&owner_, &document) != nullptr, dvpmode);
    }
}

} // namespace
