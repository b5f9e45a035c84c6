// The document over the real navigation library and its server on the fixture town: the
// traffic mode it applies, the map it keeps, and its recent and favourite targets on real
// storages.

#include "ui/shell/CStrVanDoc.h"

#include "addressindex/StreetIndexModule.h"
#include "navlib/GNSDevice.h"
#include "navlib/NavLibCoreImpl.h"
#include "navlib/StoredTargetRecord.h"
#include "navlib/TMCManagerImpl.h"
#include "navlib/TargetImpl.h"
#include "navlib/TargetStorageImpl.h"
#include "onboardserver/OnboardServerImpl.h"
#include "platform/crt/Utf8.h"
#include "platform/mfc/CView.h"
#include "platform/user/MessageBox.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/navlib/TownCore.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"
#include "tools/writers/routing/TownRouteNetwork.h"
#include "ui/shell/IDocumentDialogs.h"
#include "ui/shell/IDocumentTargets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Keeps the hint of each update it receives. An empty list therefore means that no view was told
// of a change, and comparing the whole list also checks how often it happened.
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
        // A description that does not parse ends the test here with the parser's text, before any
        // map file is written from a half-filled town.
        ASSERT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
        FixtureMapWriter map(town);
        map.WriteFolder(root_, L"\\Maps\\Bramwick");
        WriteTownRouteData(town, root_, L"\\Maps\\Bramwick");
        mpl_writer::WriteFixtureStyles(
            root_, L"\\Maps\\Bramwick",
            {"Day.mpl", "Night.mpl", "DayOverview.mpl", "NightOverview.mpl"});
        IniTextWriter config;
        // The server's configuration names the level file, so the document comes up with this map
        // open and no test has to switch to it first. All of this must be on disk before Open
        // creates the document.
        config.Set(L"Map", L"Path", L"\\Maps\\Bramwick\\Bramwick.lvl");
        config.WriteTo(root_, OnboardServerImpl::kConfigurationFile);
        root_.MakeHostFolder(L"\\Storage Card\\Ruvato");
    }
    // The view is a member of the fixture and not owned by the document, so it is taken off the
    // document's list before the document goes. The device instance is released last, when no
    // document is left to use it, and the next test starts without it.
    void TearDown() override {
        if (document_) {
            document_->RemoveView(&view_);
            document_.reset();
        }
        GNSDevice::releaseInstance();
        platform::SetMessageBoxHandler(nullptr);
    }
    // The preferences are written first, because the document has to find them when it opens. The
    // view is attached only after OnNewDocument, so hints sent while opening are not recorded and
    // a test begins with an empty list.
    CStrVanDoc& Open(const char* prefs) {
        root_.WriteHostFile(L"\\prefs.ini", prefs);
        document_ = std::make_unique<CStrVanDoc>();
        EXPECT_TRUE(document_->OnNewDocument());
        document_->AddView(&view_);
        return *document_;
    }
    // Answers 0 when there is no manager, which differs from both modes the test expects, so a
    // missing manager fails the comparison instead of passing for a mode.
    std::uint32_t TmcMode() {
        vexo::IntfPtr<TMCManagerImpl> tmc;
        document_->GetNavLibCore()->getTMCManager(tmc, false);
        return tmc ? tmc->getTMCMode() : 0;
    }

    // Members are destroyed in reverse order: the document first, then the view, and the files
    // last.
    TempDeviceRoot root_;
    HintView view_;
    std::unique_ptr<CStrVanDoc> document_;
};

RUVATO_THREADED_SUITE(CStrVanDocLibraryTest);

TEST_F(CStrVanDocLibraryTest, TmcModeAutoGivesModesOneAndTwo) {
    CStrVanDoc& document = Open("[tmc]\r\nTMCModeAuto=1\r\n");
    EXPECT_EQ(TmcMode(), 1u) << "automatic";
    document.tmc.tmcModeAuto = false; // as the traffic panel's applied copy leaves it
    // Carries the changed setting from the document to the library's manager, which is where
    // TmcMode reads it.
    document.ApplySettings();
    EXPECT_EQ(TmcMode(), 2u) << "the driver decides";
}

TEST_F(CStrVanDocLibraryTest, TheOpenMapNeedsNoSwitch) {
    CStrVanDoc& document = Open("");
    std::wstring open;
    document.GetNavLibCore()->getOpenMapName(open);
    ASSERT_FALSE(open.empty()) << "the server opened the fixture town";
    // Asking for the map that is already open counts as success without any work, and the empty
    // hint list shows that the views were left alone.
    EXPECT_TRUE(document.OpenMap(open));
    EXPECT_TRUE(view_.hints.empty());
    // A name that cannot be opened answers false, yet the views still get a single hint 3. The
    // list holds the hints of both OpenMap calls, so this also confirms that the first one sent
    // none.
    EXPECT_FALSE(document.OpenMap(L"Atlantis"));
    EXPECT_EQ(view_.hints, std::vector<LPARAM>{3}) << "dropped, but no new map";
}

// Answers the choice among places with a fixed index and keeps what it was shown.
class ChoosingDialogs : public IDocumentDialogs {
public:
    void UpdateAllDialogs(int) override {}
    // Keeps the text id and answers OK, so a test can tell which message the driver would have
    // seen, and an empty list shows that there was none.
    INT_PTR MessageBox(CWnd*, UINT textId) override {
        messages.push_back(textId);
        return IDOK;
    }
    INT_PTR ShowStoreTargetPopup(vexo::IntfPtr<StoredTargetRecord>&, CWnd*, UINT) override {
        return IDCANCEL;
    }
    void SetSkinStyle(CSkinStyle*) override {}
    // Returns the prepared answer without checking it against the list, so the document itself has
    // to cope with -1 and with an index past the end.
    int ShowMultiResultPopup(const std::wstring&,
                             const std::vector<MultiResultEntry>& shown) override {
        entries = shown;
        ++asked;
        return answer;
    }

    int answer = -1;
    int asked = 0;
    std::vector<MultiResultEntry> entries;
    std::vector<UINT> messages;
};

// The document over the fixture town with its address data and the place objects of two
// of its cities: its targets have cities.
class CStrVanDocTownTest : public ::testing::Test {
protected:
    // The two roads have the same name, type and house numbers and differ only in position, one
    // starting at 13.39 and the other at 13.45. A search by name therefore finds both, and only
    // the coordinates show which was taken. The poi lines give the two cities their place objects.
    CStrVanDocTownTest()
        : town_("poi \"Bramwick\" type 5 letter t attr 0x1 : 13.4200 52.5150\n"
                "poi \"Eastfield\" type 5 letter t attr 0x1 : 13.4900 52.5150\n"
                "road \"Brook Lane\" type 1004 houses 1-9 2-10 : 13.3900 52.5200, 13.3950 52.5200\n"
                "road \"Brook Lane\" type 1004 houses 1-9 2-10 : 13.4500 52.5300, 13.4550 "
                "52.5300\n") {}

    void SetUp() override {
        platform::SetMessageBoxHandler([](LPCWSTR, LPCWSTR, UINT) { return IDOK; });
        ASSERT_TRUE(town_.IsOpen());
        town_.Root().MakeHostFolder(L"\\Storage Card\\Ruvato");
    }
    // The document goes first, while the dialogs are still registered. The global pointer is then
    // cleared, since it may point at dialogs_, which ends with this fixture.
    void TearDown() override {
        document_.reset();
        IDocumentDialogs::Set(nullptr);
        platform::SetMessageBoxHandler(nullptr);
    }
    CStrVanDoc& Open() {
        document_ = std::make_unique<CStrVanDoc>();
        EXPECT_TRUE(document_->OnNewDocument());
        // The server makes its street index without opening it on the map.
        StreetIndexPtr index;
        // The cast to a reference throws if the document runs on anything but the real library, so
        // a factory left over from another suite would not go unnoticed.
        dynamic_cast<NavLibCoreImpl&>(*document_->GetNavLibCore()).getStreetIndex(index);
        if (index && !index->IsOpen())
            index->Open(TownCore::kLevelPath);
        EXPECT_TRUE(index && index->IsOpen());
        return *document_;
    }
    // A destination picked on the map at the point, placed in the town's address data as
    // the document places a stored target; a point alone is a target without country.
    vexo::IntfPtr<TargetImpl> Target(const std::wstring& label, GeoPointF at, bool placed = true) {
        vexo::IntfPtr<TargetImpl> target;
        document_->GetNavLibCore()->TargetFactory(target);
        if (placed) {
            // The record holds nothing but the coordinates; city and street come out of the map
            // data, which is what lets the tests check getCityName and streetName afterwards.
            vexo::IntfPtr<StoredTargetRecord> record;
            document_->GetNavLibCore()->StoredTargetFactory(record);
            record->x = at.x;
            record->y = at.y;
            EXPECT_EQ(IDocumentTargets::Get()->FillFromMapData(record, target, 1, 1),
                      StoredTargetRecord::kFilled);
        } else {
            target->setCoordinates(at);
        }
        // Set after both branches, so a placed target and a bare point carry the caller's label
        // alike. The recent list compares by this label.
        target->setLabel(label);
        return target;
    }
    // Returns the labels in storage order, with the newest entry last. The vector for the entries
    // is declared outside the loop, so it is still alive while the loop runs over what getTargets
    // returns.
    static std::vector<std::wstring> Labels(TargetStorageImpl& storage) {
        std::vector<StoredTargetHandle> entries;
        std::vector<std::wstring> labels;
        for (const StoredTargetHandle& entry : storage.getTargets(entries))
            labels.push_back(entry->label);
        return labels;
    }

    // The town is declared first and thus outlives the dialogs and the document that use it.
    TownCore town_;
    ChoosingDialogs dialogs_;
    std::unique_ptr<CStrVanDoc> document_;
};

RUVATO_THREADED_SUITE(CStrVanDocTownTest);

TEST_F(CStrVanDocTownTest, RecentTargetsReplaceTheRightEntryOfARealStorage) {
    CStrVanDoc& document = Open();
    vexo::IntfPtr<TargetStorageImpl> recent = document.GetRecentTargets();
    ASSERT_TRUE(recent);
    for (auto [label, city, at] : {std::tuple{L"Home", L"Bramwick", GeoPointF{13.4050f, 52.5001f}},
                                   std::tuple{L"Work", L"Eastfield", GeoPointF{13.48f, 52.513f}},
                                   std::tuple{L"Gym", L"Bramwick", GeoPointF{13.41f, 52.505f}}}) {
        auto target = Target(label, at);
        // Checks the placement before the target is stored. If a point fell into the other city,
        // the later comparisons of places would be about the wrong thing.
        ASSERT_EQ(target->getCityName(), city);
        ASSERT_TRUE(document.AddRecentTarget(target));
    }
    ASSERT_EQ(Labels(*recent), (std::vector<std::wstring>{L"Home", L"Work", L"Gym"}));

    // The same name elsewhere (answer 2) replaces the entry of that name.
    auto moved = Target(L"Work", GeoPointF{13.43f, 52.505f});
    // Work moves from 13.48 to 13.43. Its old entry, the middle one, disappears and the new one is
    // appended, so the list keeps three entries and Gym moves up.
    EXPECT_TRUE(document.AddRecentTarget(moved));
    EXPECT_EQ(Labels(*recent), (std::vector<std::wstring>{L"Home", L"Gym", L"Work"}));
    std::vector<StoredTargetHandle> entries;
    EXPECT_EQ(recent->getTargets(entries).back()->streetName, L"Station Road")
        << "the new place is kept";

    // The same place under another name (answer 3) replaces the entry of that place.
    auto renamed = Target(L"Shop", GeoPointF{13.4050f, 52.5001f});
    // The point is the one Home was stored with, so Home gives way although the names differ, and
    // Shop is appended at the end.
    EXPECT_TRUE(document.AddRecentTarget(renamed));
    EXPECT_EQ(Labels(*recent), (std::vector<std::wstring>{L"Gym", L"Work", L"Shop"}));

    // A target the storage cannot copy (no country) answers 0: the loop ends, nothing moves.
    auto nowhere = Target(L"Gym", GeoPointF{13.41f, 52.505f}, false);
    // The label equals that of a stored entry, so a replacement that removed the old entry before
    // knowing whether the new one can be copied would lose Gym here.
    EXPECT_FALSE(document.AddRecentTarget(nowhere));
    EXPECT_EQ(Labels(*recent), (std::vector<std::wstring>{L"Gym", L"Work", L"Shop"}));

    // Each add saved the list.
    TargetStorageImpl reread(nullptr, recent->fileName());
    ASSERT_TRUE(reread.load());
    // Read by a second storage object from the same file, so the order compared is the one on disk
    // and not the one in memory.
    EXPECT_EQ(Labels(reread), (std::vector<std::wstring>{L"Gym", L"Work", L"Shop"}));
}

TEST_F(CStrVanDocTownTest, FavouritesAreWrittenAndReadBackByTheNextDocument) {
    Open();
    IDocumentTargets* targets = IDocumentTargets::Get();
    vexo::IntfPtr<TargetStorageImpl> favorites = document_->GetFavorites();
    for (auto [label, at] : {std::pair{L"Town Hall", GeoPointF{13.4050f, 52.5001f}},
                             std::pair{L"Station", GeoPointF{13.43f, 52.505f}}}) {
        auto target = Target(label, at);
        ASSERT_EQ(targets->AddTarget(favorites, target, false), TargetStorageImpl::kAdded);
    }
    // Writes the list to its file; the next document can only get the two entries from there.
    targets->SaveStorage(favorites);
    // The path is copied while the document still exists, for comparison with the one the next
    // document uses.
    const std::wstring file = document_->FavoritesPath();
    // Gives up the test's own reference before the document closes, so the old storage is not kept
    // alive beside the one read afterwards.
    favorites.reset();
    // OnCloseDocument deletes the document itself, so the unique pointer has to let go of it
    // first; otherwise it would be deleted a second time.
    document_.release()->OnCloseDocument(); // deletes the document

    CStrVanDoc& next = Open();
    EXPECT_EQ(next.FavoritesPath(), file);
    vexo::IntfPtr<TargetStorageImpl> read = next.GetFavorites();
    ASSERT_TRUE(read);
    EXPECT_EQ(Labels(*read), (std::vector<std::wstring>{L"Town Hall", L"Station"}));
    std::vector<StoredTargetHandle> entries;
    EXPECT_EQ(read->getTargets(entries).front()->cityName, L"Bramwick");
}

TEST_F(CStrVanDocTownTest, AHandedOverTargetOfTwoEqualStreetsAsksTheDriver) {
    CStrVanDoc& document = Open();
    // A reference and not a copy: assigning a new ChoosingDialogs later resets the registered
    // object in place, and the pointer given to Set stays valid.
    ChoosingDialogs& dialogs = dialogs_;
    IDocumentDialogs::Set(&dialogs);
    StoredTargetRecord line(nullptr);
    line.countryId = 49;
    line.cityName = L"Bramwick";
    line.streetName = L"Brook Lane";
    line.houseNumber = L"3";
    // The document's own line format is used to build the text, so the test does not depend on how
    // the fields are separated.
    const std::wstring text = line.formatLine();
    struct Case {
        const char* what;
        int answer;
        bool accepted;
        float houseX; // the west end of the chosen street
    };
    // Answers are indexes from zero. Of the two entries, 1 is the second street, -1 means nothing
    // chosen, and 2 lies just past the end and must be treated as no choice.
    for (const Case& c :
         {Case{"the second chosen", 1, true, 13.45f}, Case{"none chosen", -1, false, 0.0f},
          Case{"an answer past the list", 2, false, 0.0f}}) {
        SCOPED_TRACE(c.what);
        // Clears the count, entries and messages of the case before. It also sets the answer back
        // to -1, so the answer of this case has to be assigned afterwards.
        dialogs = ChoosingDialogs();
        dialogs.answer = c.answer;
        // The test keeps this reference for the whole case. The object therefore stays alive, and
        // comparing addresses later reliably tells whether the selection was replaced.
        vexo::IntfPtr<TargetImpl> before;
        document.GetNavLibCore()->TargetFactory(before);
        vexo::IntfPtr<TargetImpl> held = before;
        document.SetSelectedTarget(held);
        EXPECT_EQ(document.HandleCommandLine(text), c.accepted);
        EXPECT_EQ(dialogs.asked, 1);
        ASSERT_EQ(dialogs.entries.size(), 2u);
        for (const auto& entry : dialogs.entries) {
            EXPECT_EQ(entry.text.rfind(L"Brook Lane", 0), 0u) << platform::WideToUtf8(entry.text);
            // The longer text begins with the short one, so it adds something to tell the equal
            // streets apart without changing the name.
            EXPECT_EQ(entry.text2.rfind(entry.text, 0), 0u);
        }
        vexo::IntfPtr<TargetImpl> selected = document.GetSelectedTarget();
        if (c.accepted) {
            EXPECT_TRUE(dialogs.messages.empty());
            ASSERT_NE(selected.get(), before.get());
            EXPECT_EQ(selected->getStreetObjectName(), L"Brook Lane");
            GeoPointF at{};
            ASSERT_TRUE(selected->getPosition(at));
            // House 3 lies on a street that runs from 13.45 to 13.455, within the tolerance of its
            // west end. The other street ends at 13.395, more than ten times the tolerance away,
            // so a wrong choice fails.
            EXPECT_NEAR(at.x, c.houseX, 0.005f);
        } else {
            EXPECT_EQ(dialogs.messages, std::vector<UINT>{110});
            EXPECT_EQ(selected.get(), before.get()) << "the selected target stays";
        }
    }
    // A text that is no stored-target line asks nothing.
    dialogs = ChoosingDialogs();
    // The bare street name would match two streets, yet it is turned down for its form before any
    // search, so nobody is asked and only message 110 appears.
    EXPECT_FALSE(document.HandleCommandLine(L"Brook Lane"));
    EXPECT_EQ(dialogs.asked, 0);
    EXPECT_EQ(dialogs.messages, std::vector<UINT>{110});
}

} // namespace
