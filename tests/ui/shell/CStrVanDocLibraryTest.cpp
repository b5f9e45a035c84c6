// The document over the real navigation library and its server on the fixture town: the
// traffic mode it applies, and the map it keeps.

#include "ui/shell/CStrVanDoc.h"

#include "navlib/GNSDevice.h"
#include "navlib/TMCManagerImpl.h"
#include "onboardserver/OnboardServerImpl.h"
#include "platform/mfc/CView.h"
#include "platform/user/MessageBox.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class HintView : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(hint); }
    void OnDraw(CDC*) override {}
    std::vector<LPARAM> hints;
};

class CStrVanDocLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetMessageBoxHandler([](LPCWSTR, LPCWSTR, UINT) { return IDOK; });
        FixtureTown town;
        std::string error;
        ASSERT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
        FixtureMapWriter map(town);
        map.WriteFolder(root_, L"\\Maps\\Bramwick");
        WriteTownRouteData(town, root_, L"\\Maps\\Bramwick");
        mpl_writer::WriteFixtureStyles(
            root_, L"\\Maps\\Bramwick",
            {"Day.mpl", "Night.mpl", "DayOverview.mpl", "NightOverview.mpl"});
        IniTextWriter config;
        config.Set(L"Map", L"Path", L"\\Maps\\Bramwick\\Bramwick.lvl");
        config.WriteTo(root_, OnboardServerImpl::kConfigurationFile);
        root_.MakeHostFolder(L"\\Storage Card\\Ruvato");
    }
    void TearDown() override {
        if (document_) {
            document_->RemoveView(&view_);
            document_.reset();
        }
        GNSDevice::releaseInstance();
        platform::SetMessageBoxHandler(nullptr);
    }
    CStrVanDoc& Open(const char* prefs) {
        root_.WriteHostFile(L"\\prefs.ini", prefs);
        document_ = std::make_unique<CStrVanDoc>();
        EXPECT_TRUE(document_->OnNewDocument());
        document_->AddView(&view_);
        return *document_;
    }
    std::uint32_t TmcMode() {
        vexo::IntfPtr<TMCManagerImpl> tmc;
        document_->GetNavLibCore()->getTMCManager(tmc, false);
        return tmc ? tmc->getTMCMode() : 0;
    }

    TempDeviceRoot root_;
    HintView view_;
    std::unique_ptr<CStrVanDoc> document_;
};

RUVATO_THREADED_SUITE(CStrVanDocLibraryTest);

TEST_F(CStrVanDocLibraryTest, TmcModeAutoGivesModesOneAndTwo) {
    CStrVanDoc& document = Open("[tmc]\r\nTMCModeAuto=1\r\n");
    EXPECT_EQ(TmcMode(), 1u) << "automatic";
    document.tmc.tmcModeAuto = false; // as the traffic panel's applied copy leaves it
    document.ApplySettings();
    EXPECT_EQ(TmcMode(), 2u) << "the driver decides";
}

TEST_F(CStrVanDocLibraryTest, TheOpenMapNeedsNoSwitch) {
    CStrVanDoc& document = Open("");
    std::wstring open;
    document.GetNavLibCore()->getOpenMapName(open);
    ASSERT_FALSE(open.empty()) << "the server opened the fixture town";
    EXPECT_TRUE(document.OpenMap(open));
    EXPECT_TRUE(view_.hints.empty());
    EXPECT_FALSE(document.OpenMap(L"Atlantis"));
    EXPECT_EQ(view_.hints, std::vector<LPARAM>{3}) << "dropped, but no new map";
}

} // namespace
