// The destination menu on the menu facade's world: the country chosen without asking, the
// country and federal-state lists, the stored and recent lists with their order, editing
// and deleting, what a chosen target leads to by the purpose, the way back, and the look.

#include "ui/views/CTargetView.h"

#include "navlib/RouteManagerImpl.h"
#include "navlib/TargetStorageImpl.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/BmpWriter.h"
#include "tests/support/ui/views/MenuNavLibCore.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/RecordingMenuDialogs.h"
#include "tests/support/ui/views/StayingPreferences.h"
#include "tests/support/ui/views/ViewGolden.h"
#include "ui/views/CMainMenuView.h"
#include "ui/views/CMapView.h"
#include "ui/views/CPreferencesView.h"
#include "ui/views/CRouteManagerView.h"
#include "ui/views/CRouteOptionsView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using test_support::MenuCountry;
using test_support::MenuNavLibCore;
using test_support::MenuRecord;
using test_support::MenuTarget;
using test_support::ProgramBed;
using test_support::RecordingMenuDialogs;
using test_support::World;

const char* const kTexts = "7 Country\n8 Address\n807 Points of interest\n10 From the map\n"
                           "11 Recent\n12 Stored\n14 No country\n312 All states\n"
                           "431 All provinces\n752 Destination\n";

// Two columns of 110 pixels with a gap of 10, in rows 42 apart. The country button spans both
// columns: 110 + 10 + 110 = 230. The lowest button ends at 156 + 36 = 192, inside the 240 by 200
// golden picture, which depends on these numbers.
const char* const kLayout = "[country]\r\nx=5\r\ny=30\r\ncx=230\r\ncy=36\r\n"
                            "[adress]\r\nx=5\r\ny=72\r\ncx=110\r\ncy=36\r\n"
                            "[poi]\r\nx=125\r\ny=72\r\ncx=110\r\ncy=36\r\n"
                            "[frommap]\r\nx=5\r\ny=114\r\ncx=110\r\ncy=36\r\n"
                            "[recent]\r\nx=125\r\ny=114\r\ncx=110\r\ncy=36\r\n"
                            "[stored]\r\nx=5\r\ny=156\r\ncx=110\r\ncy=36\r\n";
const char* const kTitleLayout = "[title]\r\nx=60\r\ny=2\r\ncx=120\r\ncy=20\r\n";

// The width is widened before the multiplication, so the product is computed as std::size_t. With
// one colour throughout, the order of rows and pixels does not matter.
test_support::BmpImage Plain(int width, int height, std::uint32_t colour) {
    test_support::BmpImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height, colour);
    return image;
}

// The navigation core of the bed answers from World(), which is shared by the whole test program.
// A test fills it before Show(), then taps buttons while RecordingMenuDialogs stands in for the
// popups, and reads the results from the view, the document and the recorded calls.
class CTargetViewTest : public ::testing::Test {
protected:
    // The world is emptied before the program is built on it. Layouts, flags and background must
    // be written before Show() brings up the view that uses them.
    void SetUp() override {
        test_support::ResetWorld();
        bed_ = std::make_unique<ProgramBed>("", &MenuNavLibCore::Make);
        bed_->WriteLayout(CTargetView::kLayout, kLayout);
        bed_->WriteLayout(CBaseView::kCommonLayoutFile, kTitleLayout);
        const std::wstring skin = bed_->Style().GetSkinFolder() + L"\\";
        // Flags exist for the countries 49, 10 and 41 alone. Each has its own colour, so a wrong
        // flag would also be visible in a picture.
        const struct {
            const wchar_t* name;
            std::uint32_t colour;
        } flags[] = {
            {L"Flag_49.bmp", 0xE0C000}, {L"Flag_10.bmp", 0xE00000}, {L"Flag_41.bmp", 0xFFFFFF}};
        for (const auto& flag : flags)
            bed_->Root().WriteHostFile(skin + flag.name,
                                       test_support::WriteBmpFile(Plain(12, 8, flag.colour)));
        bed_->Root().WriteHostFile(skin + L"targets.bmp",
                                   test_support::WriteBmpFile(Plain(4, 4, 0x304050)));
        // Names the file written to the skin folder just above, so both names must change
        // together.
        bed_->Style().otherBackground = L"targets.bmp";
        // The country button's look: the standard buttons' (the screen skin has no other).
        bed_->Style().buttonVeskDual = bed_->Style().buttonStandard;
    }
    // The program goes first: calls it makes while closing would otherwise land in a world already
    // reset and be carried into the next test.
    void TearDown() override {
        bed_.reset();
        test_support::ResetWorld();
    }

    // Brings up the target view and gives it the test's texts. The result is null if another view
    // is active afterwards, so tests assert on it. Whatever the view should find on its way up,
    // such as countries or stored targets, has to be set before this call.
    CTargetView* Show() {
        bed_->Frame()->ShowTargetView(false);
        test_support::PumpMessages();
        // What the views did on their way up (the map view sets up its map) is not the test\'s.
        World().calls.clear();
        auto* view = dynamic_cast<CTargetView*>(bed_->Frame()->GetActiveView());
        if (view != nullptr) {
            view->OnLanguageChanged(texts_.Handle());
            // The view came up before it had these texts, so it is refreshed to show them, for
            // example "No country" on the country button.
            view->Refresh();
        }
        return view;
    }
    // Sends the command as a button press would, with a zero notification code in the high word.
    // Sending returns once the handler is done, and the pump then delivers what the handler
    // posted. A tap can change the active view, so tests ask the frame for it afterwards.
    static void Tap(CWnd* view, UINT id) {
        view->SendMessage(WM_COMMAND, id, 0);
        test_support::PumpMessages();
    }
    CStrVanDoc& Document() { return *bed_->Document(); }
    TargetStorageImpl& Favourites() { return *Document().GetFavorites(); }
    TargetStorageImpl& Recent() { return *Document().GetRecentTargets(); }
    // Gives the labels in the order of the storage, which is not the order of the popup list. The
    // rename tests use it to see whether a record has moved.
    static std::vector<std::wstring> Labels(TargetStorageImpl& storage) {
        std::vector<StoredTargetHandle> records;
        storage.getTargets(records);
        std::vector<std::wstring> labels;
        for (const StoredTargetHandle& record : records)
            labels.push_back(record->label);
        return labels;
    }
    // The handlers' call on the entry showing the text, then the popup ends with the result.
    static void OnListEntry(RecordingMenuDialogs& dialogs, const std::wstring& text, bool edit,
                            INT_PTR result) {
        // Captures by value, since the popup runs long after this function has returned and its
        // parameters are gone.
        dialogs.onList = [=](const std::vector<PopupListItemPtr>& entries,
                             const IMenuViewDialogs::TargetListHandlers& handlers,
                             PopupListItemPtr& chosen) {
            // If no entry shows the text, no handler is called and chosen stays as it was, so a
            // misspelt text shows up as a missing effect in the test.
            for (const PopupListItemPtr& entry : entries)
                if (entry->m_text == text) {
                    (edit ? handlers.edit : handlers.remove)(entry);
                    chosen = entry;
                }
            return result;
        };
    }

    // Declared before bed_ and so destroyed after it, because the views hold on to texts from this
    // module's handle.
    test_support::TextModule texts_{kTexts};
    std::unique_ptr<ProgramBed> bed_;
    // The settings the buttons lead to stay on screen.
    test_support::StayingPreferences preferences_;
};
// The program's document runs its power and light threads.
RUVATO_THREADED_SUITE(CTargetViewTest);

// With a single country there is nothing to ask, so the view takes it while coming up. The empty
// dialog log proves that no list was opened.
TEST_F(CTargetViewTest, AOneCountryMapChoosesTheCountryWithoutAsking) {
    World().countries = {{49, L"Germany", {}}};
    RecordingMenuDialogs dialogs;
    CTargetView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(dialogs.log.empty());
    ASSERT_TRUE(view->GetViewTarget());
    // The choice has to reach four places: the view's own target, the document's selected and last
    // targets, and the last country number.
    EXPECT_EQ(view->GetViewTarget()->getCountryId(), 49u);
    EXPECT_EQ(Document().GetSelectedTarget()->getCountryId(), 49u);
    EXPECT_EQ(Document().GetLastTarget()->getCountryId(), 49u);
    EXPECT_EQ(Document().GetLastCountry(), 49);
    EXPECT_EQ(view->CountryButton().GetValue(), L"Germany");
    ASSERT_NE(view->CountryButton().GetPicture(CSkinButton::kNormal), nullptr);
    // The file was written as Flag_49.bmp, but the loaded picture carries its name in capitals.
    EXPECT_EQ(view->CountryButton().GetPicture(CSkinButton::kNormal)->name, L"FLAG_49.BMP");
    EXPECT_TRUE(view->AdressButton().IsWindowEnabled());
    EXPECT_TRUE(view->PoiButton().IsWindowEnabled());
}

// Address and points of interest need a country to search in, so they stay disabled until one is
// chosen. Picking from the map works without one and stays enabled.
TEST_F(CTargetViewTest, SeveralCountriesAndNoneChosenLeaveAddressAndPoiDisabled) {
    World().countries = {{49, L"Germany", {}}, {10, L"Austria", {}}};
    CTargetView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->GetViewTarget()->hasCountry());
    EXPECT_EQ(view->CountryButton().GetValue(), L"No country");
    EXPECT_EQ(view->CountryButton().GetPicture(CSkinButton::kNormal), nullptr);
    EXPECT_FALSE(view->AdressButton().IsWindowEnabled());
    EXPECT_FALSE(view->PoiButton().IsWindowEnabled());
    EXPECT_TRUE(view->FromMapButton().IsWindowEnabled());
}

TEST_F(CTargetViewTest, TheCountryListShowsFlagsPreselectsTheTargetsCountryAndStoresTheChoice) {
    World().countries = {{49, L"Germany", {}}, {10, L"Austria", {}}, {41, L"Switzerland", {}}};
    // Set before Show(), so the view starts with Germany and the list can preselect it.
    Document().GetSelectedTarget()->setCountry(49);
    RecordingMenuDialogs dialogs;
    CTargetView* view = Show();
    ASSERT_NE(view, nullptr);
    dialogs.pick = L"Switzerland";
    Tap(view, CTargetView::kCountryId);
    EXPECT_EQ(dialogs.log, std::vector<std::string>{"countries"});
    // The plain country list uses match mode 1, while the list with federal states below uses 2.
    EXPECT_EQ(dialogs.matchMode, 1);
    EXPECT_EQ(dialogs.preselect, L"Germany");
    // Sorted by name, although the world lists Germany first. The assertion also guards the
    // indexed loop that follows.
    ASSERT_EQ(dialogs.CountryTexts(),
              (std::vector<std::wstring>{L"Austria", L"Germany", L"Switzerland"}));
    const std::pair<const wchar_t*, std::int32_t> expected[] = {
        {L"Flag_10.bmp", 10}, {L"Flag_49.bmp", 49}, {L"Flag_41.bmp", 41}};
    for (std::size_t i = 0; i < 3; ++i) {
        // In the plain list m_value1 holds the country id and m_text2 repeats the text. The list
        // with states fills the values differently.
        EXPECT_EQ(dialogs.countryEntries[i]->m_picture, expected[i].first);
        EXPECT_EQ(dialogs.countryEntries[i]->m_value1, expected[i].second);
        EXPECT_EQ(dialogs.countryEntries[i]->m_text2, dialogs.countryEntries[i]->m_text);
    }
    EXPECT_EQ(view->GetViewTarget()->getCountryId(), 41u);
    EXPECT_EQ(Document().strVan.lastCountry, 41);
    EXPECT_EQ(Document().GetLastCountry(), 41);
    EXPECT_EQ(Document().GetLastTarget()->getCountryId(), 41u);
    // Equal country but different objects: a later change to the view's target must not reach the
    // document's selected one.
    TargetHandle selected = Document().GetSelectedTarget();
    EXPECT_EQ(selected->getCountryId(), 41u);
    EXPECT_NE(selected.get(), view->GetViewTarget().get()) << "the document keeps a copy";
    EXPECT_EQ(view->CountryButton().GetValue(), L"Switzerland");
    EXPECT_EQ(view->CountryButton().GetPicture(CSkinButton::kNormal)->name, L"FLAG_41.BMP");

    // A cancelled list changes nothing.
    dialogs.pick.clear();
    Tap(view, CTargetView::kCountryId);
    EXPECT_EQ(Document().strVan.lastCountry, 41);
    EXPECT_EQ(view->GetViewTarget()->getCountryId(), 41u);
}

// The street index switches the list to pairs of country and state. Liechtenstein has no regions
// and drops out, and of the others Germany alone gets an entry for the whole country. Entries are
// sorted by country, then state, with the whole country ahead of its states.
TEST_F(CTargetViewTest, StateModeOffersTheWholeCountryFirstAndOnlyCountriesWithRegions) {
    World().streetIndex = true;
    World().countries = {
        {49, L"Germany", {{9, L"Bayern"}, {11, L"Berlin"}, {6, L"Hessen"}}},
        {41, L"Liechtenstein", {}},
        {10, L"Austria", {{7, L"Tirol"}}},
        {56, L"Belgium", {{2, L"Wallonia"}, {1, L"Flanders"}}},
    };
    RecordingMenuDialogs dialogs;
    CTargetView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CountryButton().GetValue(), L"No country");
    dialogs.pick = L"Germany - All states";
    Tap(view, CTargetView::kCountryId);
    EXPECT_EQ(dialogs.matchMode, 2);
    // No country has been chosen yet, so there is nothing to preselect.
    EXPECT_EQ(dialogs.preselect, L"");
    EXPECT_EQ(
        dialogs.CountryTexts(),
        (std::vector<std::wstring>{L"Austria - Tirol", L"Belgium - Flanders", L"Belgium - Wallonia",
                                   L"Germany - All states", L"Germany - Bayern",
                                   L"Germany - Berlin", L"Germany - Hessen"}));
    // Tirol, two Belgian regions, the whole of Germany and three German states make seven.
    ASSERT_EQ(dialogs.countryEntries.size(), 7u);
    const PopupListItem& whole = *dialogs.countryEntries[3];
    // Here m_value1 is the state id and m_value2 the country id, unlike the plain list, where
    // m_value1 is the country. Zero as state id means the whole country, as against 11 for Berlin.
    EXPECT_EQ(whole.m_value1, 0);
    EXPECT_EQ(whole.m_value2, 49);
    EXPECT_EQ(whole.m_picture, L"Flag_49.bmp");
    EXPECT_EQ(dialogs.countryEntries[5]->m_value1, 11);
    EXPECT_EQ(dialogs.countryEntries[5]->m_value2, 49);

    // The whole country is kept as the text "ALL" in the settings and as state 0 in the document.
    // It is a complete choice, so the address button is enabled.
    EXPECT_EQ(Document().strVan.lastFederal, L"ALL");
    EXPECT_EQ(Document().strVan.lastCountry, 49);
    EXPECT_EQ(Document().GetLastCountry(), 49);
    EXPECT_EQ(Document().GetLastFederalState(), 0);
    EXPECT_EQ(view->CountryButton().GetValue(), L"Germany - All states");
    EXPECT_TRUE(view->AdressButton().IsWindowEnabled());

    dialogs.pick = L"Germany - Berlin";
    Tap(view, CTargetView::kCountryId);
    EXPECT_EQ(dialogs.preselect, L"Germany - All states");
    EXPECT_EQ(Document().strVan.lastFederal, L"Berlin");
    EXPECT_EQ(Document().GetLastFederalState(), 11);
    EXPECT_EQ(view->GetViewTarget()->getFederalStateId(), 11u);
    // For a single state the button shows the state's name alone, while the list knows the same
    // entry as "Germany - Berlin". Preselecting by the button's text would therefore find nothing.
    EXPECT_EQ(view->CountryButton().GetValue(), L"Berlin");
    dialogs.pick.clear();
    // Opened and cancelled just to record which entry is preselected after a state was chosen.
    Tap(view, CTargetView::kCountryId);
    EXPECT_EQ(dialogs.preselect, L"Germany - Berlin");
}

TEST_F(CTargetViewTest, EmptyStoragesDisableTheirButtonsAndDeletingTheLastRecentDoesToo) {
    World().countries = {{49, L"Germany", {}}};
    CTargetView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->StoredButton().IsWindowEnabled());
    EXPECT_FALSE(view->RecentButton().IsWindowEnabled());

    // The storage is filled directly, without the view's knowledge, so the buttons change only
    // after the Refresh() below.
    Recent().addStoredTarget(MenuRecord::Make(L"Harbour", 49, L"Kiel"), true);
    Favourites().addStoredTarget(MenuRecord::Make(L"Home", 49, L"Bonn"), true);
    view->Refresh();
    EXPECT_TRUE(view->StoredButton().IsWindowEnabled());
    EXPECT_TRUE(view->RecentButton().IsWindowEnabled());

    RecordingMenuDialogs dialogs;
    // Deletes the entry through the popup's handler and then leaves the popup with cancel. The
    // recent button must be disabled even so, because the storage changed although nothing was
    // chosen.
    OnListEntry(dialogs, L"Harbour", false, IDCANCEL);
    Tap(view, CTargetView::kRecentId);
    EXPECT_EQ(dialogs.log, std::vector<std::string>{"recent"});
    EXPECT_EQ(Recent().size(), 0u);
    EXPECT_FALSE(view->RecentButton().IsWindowEnabled());
    EXPECT_TRUE(view->StoredButton().IsWindowEnabled());
}

TEST_F(CTargetViewTest, RecentTargetsShowTheNewestFirstAndFavouritesByTheirText) {
    for (const wchar_t* name : {L"First", L"Second", L"Third"})
        Recent().addStoredTarget(MenuRecord::Make(name, 49, L"Kiel"), true);
    // Gives each favourite a place of its own (1, 2 and 3), so that they differ in more than their
    // names.
    float x = 1.0f;
    for (const wchar_t* name : {L"Zoo", L"alpha", L"Mill"})
        Favourites().addStoredTarget(MenuRecord::Make(name, 49, L"Bonn", x++), true);
    RecordingMenuDialogs dialogs;
    CTargetView* view = Show();
    ASSERT_NE(view, nullptr);
    Tap(view, CTargetView::kRecentId);
    // The records were added as First, Second, Third, and the list turns that order round.
    EXPECT_EQ(dialogs.ListTexts(), (std::vector<std::wstring>{L"Third", L"Second", L"First"}));
    for (const PopupListItemPtr& entry : dialogs.listEntries)
        EXPECT_EQ(entry->m_value1, 0);
    Tap(view, CTargetView::kStoredId);
    // Sorted without regard to case. A comparison by character code would put "alpha" last, since
    // small letters come after capitals. The entries carry 1 in m_value1, where those of the
    // recent list carry 0.
    EXPECT_EQ(dialogs.ListTexts(), (std::vector<std::wstring>{L"alpha", L"Mill", L"Zoo"}));
    for (const PopupListItemPtr& entry : dialogs.listEntries)
        EXPECT_EQ(entry->m_value1, 1);
    EXPECT_EQ(dialogs.log, (std::vector<std::string>{"recent", "favourites"}));
}

// Work stands in the middle of three favourites, so a record that was taken out and added again at
// the end would show. Order and label must survive both ways of failing, in memory and in the
// saved file.
TEST_F(CTargetViewTest, ACancelledRenameKeepsTheFavouriteWhereItWas) {
    struct Case {
        const char* name;
        bool gymAtTheSamePlace;
        // Typed and stored as the naming popup does (with the duplicate test); else the
        // driver leaves the popup with Back.
        bool typed;
    };
    // In the second case Gym shares the coordinate 2.0 with Work, so storing the renamed Work with
    // the duplicate test hits Gym and is refused.
    const Case cases[] = {{"Back", false, false}, {"the same place as Gym", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Favourites().clear();
        Favourites().addStoredTarget(MenuRecord::Make(L"Home", 49, L"Bonn", 1.0f), true);
        Favourites().addStoredTarget(MenuRecord::Make(L"Work", 49, L"Bonn", 2.0f), true);
        // Passing true stores the record even if another one lies at the same place, which the
        // second case needs. The rename below passes false to have that tested.
        Favourites().addStoredTarget(
            MenuRecord::Make(L"Gym", 49, L"Bonn", c.gymAtTheSamePlace ? 2.0f : 3.0f), true);
        RecordingMenuDialogs dialogs;
        int storeAnswer = 0;
        dialogs.onRename = [&](StoredTargetHandle& record) {
            if (!c.typed)
                return static_cast<INT_PTR>(IDCANCEL);
            // The record is altered before the storage refuses it, so a cancelled rename has to
            // bring back the old label as well as the old position.
            record->label = L"Office";
            record->note.clear();
            storeAnswer = Favourites().addStoredTarget(record, false);
            return static_cast<INT_PTR>(storeAnswer == TargetStorageImpl::kAdded ? IDOK : IDCANCEL);
        };
        OnListEntry(dialogs, L"Work", true, IDCANCEL);
        CTargetView* view = Show();
        ASSERT_NE(view, nullptr);
        Tap(view, CTargetView::kStoredId);
        EXPECT_EQ(dialogs.log, (std::vector<std::string>{"favourites", "rename Work"}));
        // Without typing the storage is not asked, and the answer keeps its starting value of 0.
        EXPECT_EQ(storeAnswer, c.typed ? StoredTargetRecord::kSameTarget : 0);
        EXPECT_EQ(Labels(Favourites()), (std::vector<std::wstring>{L"Home", L"Work", L"Gym"}));
        EXPECT_FALSE(Favourites().isChanged()) << "the favourites are saved";
        // A second storage object loads the same file, so this checks what was written to disk and
        // not what the first object still holds.
        TargetStorageImpl reread(nullptr, Favourites().fileName());
        ASSERT_TRUE(reread.load());
        EXPECT_EQ(Labels(reread), (std::vector<std::wstring>{L"Home", L"Work", L"Gym"}));
        // The refused name must not appear in the popup's entries either.
        for (const PopupListItemPtr& entry : dialogs.listEntries)
            EXPECT_NE(entry->m_text, L"Office");
    }
}

TEST_F(CTargetViewTest, ARenamedFavouriteShowsItsNewName) {
    Favourites().addStoredTarget(MenuRecord::Make(L"Home", 49, L"Bonn", 1.0f), true);
    Favourites().addStoredTarget(MenuRecord::Make(L"Work", 49, L"Bonn", 2.0f), true);
    RecordingMenuDialogs dialogs;
    dialogs.onRename = [&](StoredTargetHandle& record) {
        record->label = L"Office";
        return static_cast<INT_PTR>(Favourites().addStoredTarget(record, false) == 1 ? IDOK
                                                                                     : IDCANCEL);
    };
    OnListEntry(dialogs, L"Work", true, IDCANCEL);
    CTargetView* view = Show();
    ASSERT_NE(view, nullptr);
    Tap(view, CTargetView::kStoredId);
    EXPECT_EQ(Labels(Favourites()), (std::vector<std::wstring>{L"Home", L"Office"}));
    // The entry of the popup itself must carry the new text, not just the stored record. Index 1
    // is right before and after the rename, as both Work and Office sort behind Home.
    EXPECT_EQ(dialogs.listEntries[1]->m_text, L"Office");
}

TEST_F(CTargetViewTest, AChosenTargetGoesOnByTheDestinationPurpose) {
    World().countries = {{49, L"Germany", {}}};
    World().gps.status = GPSInfo::kValidFix;
    struct Case {
        int purpose;
        // Used up in order: the first result answers calculateRoute, the second startNavigation.
        // The value 8 lets the program go on. With 5 the start is not tried, and with 2 the start
        // itself fails; both end in stopNavigation and leave the target view active.
        std::vector<int> routeResults;
        const char* expectedView;
        std::vector<std::string> calls;
        // Purposes 1 and 3 put the target into the route. It stays there even when calculation or
        // start fails.
        std::size_t routeTargets;
    };
    const Case cases[] = {
        {0, {}, "CRouteOptionsView", {}, 0},
        {1, {}, "CRouteManagerView", {}, 1},
        {2, {}, "CPreferencesView", {}, 0},
        {3, {8, 8}, "CMapView", {"calculateRoute", "startNavigation", "setRoute"}, 1},
        {3, {5}, "CTargetView", {"calculateRoute", "stopNavigation"}, 1},
        {3, {8, 2}, "CTargetView", {"calculateRoute", "startNavigation", "stopNavigation"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "purpose " << c.purpose << " first result "
                                        << (c.routeResults.empty() ? 0 : c.routeResults[0]));
        // The reset also wipes the countries and the fix, so both are set again for each case. The
        // recent list and the route belong to the document, which all cases share, and are cleared
        // separately.
        test_support::ResetWorld();
        World().countries = {{49, L"Germany", {}}};
        World().gps.status = GPSInfo::kValidFix;
        World().routeResults = c.routeResults;
        Recent().clear();
        Recent().addStoredTarget(MenuRecord::Make(L"Harbour", 49, L"Kiel"), true);
        Document().GetRouteManager()->clear();
        RecordingMenuDialogs dialogs;
        dialogs.onList = [](const std::vector<PopupListItemPtr>& entries,
                            const IMenuViewDialogs::TargetListHandlers&, PopupListItemPtr& chosen) {
            chosen = entries.front();
            return static_cast<INT_PTR>(IDOK);
        };
        CTargetView* view = Show();
        ASSERT_NE(view, nullptr);
        Document().destinationPurpose = c.purpose;
        // 7 is a marker that no purpose sets itself, which makes an untouched value recognisable:
        // purposes 1 and 2 leave it, purpose 0 writes 0 and purpose 3 writes 1, even if the route
        // fails.
        Document().routePlanning = 7;
        Tap(view, CTargetView::kRecentId);
        // One side is made a std::string so that the texts are compared and not the two pointers.
        EXPECT_EQ(bed_->Frame()->GetActiveView()->GetRuntimeClass()->m_lpszClassName,
                  std::string(c.expectedView));
        // Show() emptied the call list, so it holds just what the tap set off.
        EXPECT_EQ(World().calls, c.calls);
        EXPECT_EQ(Document().GetRouteManager()->getCount(), c.routeTargets);
        EXPECT_EQ(Document().GetSelectedTarget()->getCityName(), L"Kiel");
        EXPECT_EQ(Document().routePlanning, c.purpose == 0 ? 0 : c.purpose == 3 ? 1 : 7);
    }
}

// Two ways for a record to lead nowhere: country 77 is not on the map, while the second record has
// a known country but no city. Only the first brings up the message and leaves the selected target
// alone.
TEST_F(CTargetViewTest, ARecordTheMapLacksShowsMessage104AndChangesNothing) {
    World().countries = {{49, L"Germany", {}}};
    Recent().addStoredTarget(MenuRecord::Make(L"Elsewhere", 77, L"Nowhere"), true);
    Recent().addStoredTarget(MenuRecord::Make(L"No city", 49, L""), true);
    RecordingMenuDialogs dialogs;
    std::wstring pick = L"Elsewhere";
    // Captures pick by reference, so assigning it further down changes what the same dialog
    // chooses at the next tap.
    dialogs.onList = [&](const std::vector<PopupListItemPtr>& entries,
                         const IMenuViewDialogs::TargetListHandlers&, PopupListItemPtr& chosen) {
        for (const PopupListItemPtr& entry : entries)
            if (entry->m_text == pick)
                chosen = entry;
        return static_cast<INT_PTR>(IDOK);
    };
    CTargetView* view = Show();
    ASSERT_NE(view, nullptr);
    TargetHandle before = Document().GetSelectedTarget();
    Tap(view, CTargetView::kRecentId);
    EXPECT_EQ(dialogs.log, (std::vector<std::string>{"recent", "message 104 type 0"}));
    // Compares the objects and not their contents: the document must not even swap its target for
    // an equal one.
    EXPECT_EQ(Document().GetSelectedTarget().get(), before.get());
    EXPECT_EQ(view->GetViewTarget()->getCountryId(), 49u) << "the view keeps its country";
    EXPECT_EQ(view->CountryButton().GetValue(), L"Germany");
    EXPECT_EQ(bed_->Frame()->GetActiveView(), view);

    // Found, but without a city: the selected target changes and the view stays.
    pick = L"No city";
    dialogs.log.clear();
    Tap(view, CTargetView::kRecentId);
    EXPECT_EQ(dialogs.log, std::vector<std::string>{"recent"});
    EXPECT_NE(Document().GetSelectedTarget().get(), before.get());
    EXPECT_EQ(bed_->Frame()->GetActiveView(), view);
}

// The main menu is shown first in both halves, so the different outcomes of going back come from
// the purpose alone: 3 leads to the map, 0 to the main menu.
TEST_F(CTargetViewTest, BackWithPurposeThreeReturnsToTheMapView) {
    bed_->Frame()->ShowMainMenuView(false);
    test_support::PumpMessages();
    CTargetView* view = Show();
    ASSERT_NE(view, nullptr);
    Document().destinationPurpose = 3;
    // Starts at 1 so that the check for 0 below proves that going back clears the request.
    Document().mapDisplayRequest = 1;
    view->OnHotKeyBack();
    test_support::PumpMessages();
    EXPECT_NE(dynamic_cast<CMapView*>(bed_->Frame()->GetActiveView()), nullptr);
    EXPECT_EQ(Document().mapDisplayRequest, 0);

    bed_->Frame()->ShowMainMenuView(true);
    view = Show();
    Document().destinationPurpose = 0;
    view->OnHotKeyBack();
    test_support::PumpMessages();
    EXPECT_NE(dynamic_cast<CMainMenuView*>(bed_->Frame()->GetActiveView()), nullptr);
}

TEST_F(CTargetViewTest, FromTheMapShowsTheRouteAndScrollsTheMap) {
    CTargetView* view = Show();
    ASSERT_NE(view, nullptr);
    Document().mapDisplayRequest = 1;
    Tap(view, CTargetView::kFromMapId);
    // The map gets the existing route and nothing more: no calculation and no start of navigation.
    EXPECT_EQ(World().calls, std::vector<std::string>{"setRoute"});
    EXPECT_EQ(Document().mapDisplayRequest, 0);
    EXPECT_EQ(g_scrollMode.load(), 1);
    EXPECT_NE(dynamic_cast<CMapView*>(bed_->Frame()->GetActiveView()), nullptr);
    // The scroll mode is a global that outlives the fixture, so it is put back by hand. The checks
    // since the tap are EXPECT ones, which carry on after a failure, so this line is still
    // reached.
    g_scrollMode = 0;
}

// One favourite and no recent target put an enabled and a disabled button into the same picture,
// next to a country button with its flag. A change to the layout, texts, flag colour or background
// of this fixture calls for a new golden picture.
TEST_F(CTargetViewTest, TheTargetViewLooksAsItsGolden) {
    World().countries = {{49, L"Germany", {}}};
    Favourites().addStoredTarget(MenuRecord::Make(L"Home", 49, L"Bonn"), true);
    CTargetView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(test_support::ViewMatchesGolden(*view,
                                                {&view->CountryButton(), &view->AdressButton(),
                                                 &view->PoiButton(), &view->FromMapButton(),
                                                 &view->RecentButton(), &view->StoredButton()},
                                                "tests/ui/views/golden/TargetView.png", 240, 200));
}

} // namespace
