// The address view on a scripted search and scripted popups, with and without the street
// index: a new city empties the rest, the house-number and crossing lists and what a
// choice sets in both targets, the street row's exit names, the completeness check, the
// start by purpose, show in map, and the next visit starting from the last target.

#include "ui/views/CAdressView.h"

#include "navlib/AdressSearchImpl.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/records/AddressRecord.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/RouteCalculationFakes.h"
#include "tests/support/ui/views/ScriptTarget.h"
#include "tests/support/ui/views/ScriptedPopups.h"
#include "ui/controls/IShellServices.h"
#include "ui/views/CMainMenuView.h"
#include "ui/views/CMapView.h"
#include "ui/views/CPreferencesView.h"
#include "ui/views/CRouteManagerView.h"
#include "ui/views/CRouteOptionsView.h"
#include "ui/views/IAdressViewDialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::LanguageShell;
using test_support::ProgramBed;
using test_support::RecordingRouteDialogs;
using test_support::RouteFakes;
using test_support::ScriptedPopups;
using test_support::ScriptNames;
using test_support::ScriptTarget;
using test_support::TextModule;

// Cities, streets and crossings have ids of their own with no number used twice, so an id passed
// to the wrong setter finds no name.
constexpr std::uint32_t kBramwick = 1;
constexpr std::uint32_t kEastfield = 2;
constexpr std::uint32_t kMillLane = 11;
constexpr std::uint32_t kExitStreet = 12;
constexpr std::uint32_t kChurchWalk = 21;

// The postal codes differ between city, street and crossing, so the code in the city row tells
// which of them supplied it: 12345 the city, 12346 the street, 12347 the crossing.
std::shared_ptr<ScriptNames> Names() {
    auto names = std::make_shared<ScriptNames>();
    names->cities[kBramwick] = {L"Bramwick", L"12345"};
    names->cities[kEastfield] = {L"Eastfield", L"12350"};
    names->streets[kMillLane] = {L"Mill Lane", L"12346"};
    names->streets[kExitStreet] = {L"[A 5]", L""};
    names->crossings[kChurchWalk] = {L"Church Walk", L"12347"};
    return names;
}

// A record of a search result, attached to the entry that owns it.
PopupListItemPtr RecordEntry(const std::wstring& text,
                             const std::function<void(AddressRecord&)>& fill) {
    PopupListItemPtr entry(new PopupListItem(text));
    auto* record = new AddressRecord;
    fill(*record);
    // From here the entry owns the record, so the caller must not delete it.
    entry->SetData(record, false);
    return entry;
}

// The text of the entry is a dummy: the view is expected to show the name belonging to the id. An
// empty postal code is allowed, and the city's own code then appears, as with Eastfield and 12350.
PopupListItemPtr CityEntry(std::uint32_t city, const std::wstring& postalCode) {
    PopupListItemPtr entry(new PopupListItem(L"city"));
    entry->m_value1 = static_cast<std::int32_t>(city);
    entry->m_valueText = postalCode;
    return entry;
}

// House numbers, their matches and crossings as the test gives them; the calls logged.
class ScriptSearch : public AdressSearchImpl {
public:
    // There is no library core behind this search, so whatever the view asks for has to be
    // answered by the overrides below.
    ScriptSearch() : AdressSearchImpl(nullptr) {}
    bool resolveStreet(AddressRecord& record) override {
        log.push_back(L"resolve " + record.m_name);
        // A name without an entry gets an empty list, and the street then counts as not resolved.
        record.m_idList = partsOf[record.m_name];
        return !record.m_idList.empty();
    }
    // The id is only logged; the same numbers are offered for all streets. The answer tells
    // whether there is anything to list, as the view would learn from a real search.
    bool startHouseNumberSearchById(std::uint32_t id) override {
        log.push_back(L"numbers of " + std::to_wstring(id));
        cursor_ = 0;
        return !numbers.empty();
    }
    bool startHouseNumberSearch(StreetKey key) override {
        log.push_back(L"numbers of " + Key(key));
        cursor_ = 0;
        return !numbers.empty();
    }
    bool nextHouseNumber(std::wstring& out) override {
        if (cursor_ >= numbers.size())
            return false;
        out = numbers[cursor_++];
        return true;
    }
    bool findHouseNumber(StreetKey key, const std::wstring& text) override {
        log.push_back(L"find " + text + L" on " + Key(key));
        // The matches are copied, so a test may change its table while a search is being read. A
        // number without matches leaves the copy empty and answers false.
        found_ = matches[text];
        cursor_ = 0;
        return !found_.empty();
    }
    bool nextHouseNumberMatch(AddressRecord& record) override {
        // Cleared first, so the end of the matches leaves an empty record and not the previous
        // one.
        record.Reset();
        if (cursor_ >= found_.size())
            return false;
        record = found_[cursor_++];
        return true;
    }
    // Unlike the house-number searches, starting a crossing search does not move the cursor. The
    // view has to call rewindCrossings before reading, otherwise it would begin where the last
    // list ended: after a list of one house number the first crossing would be skipped.
    bool startCrossingSearchById(std::uint32_t id) override {
        log.push_back(L"crossings of " + std::to_wstring(id));
        return !crossings.empty();
    }
    bool startCrossingSearch(StreetKey key) override {
        log.push_back(L"crossings of " + Key(key));
        return !crossings.empty();
    }
    void rewindCrossings() override { cursor_ = 0; }
    bool nextCrossing(AddressRecord& record) override {
        record.Reset();
        if (cursor_ >= crossings.size())
            return false;
        record = crossings[cursor_++];
        return true;
    }

    // The parts of a street by its name, for use with the street index. One id makes a street that
    // is complete by itself, several make one that needs a number or a crossing.
    std::map<std::wstring, std::vector<std::uint32_t>> partsOf;
    std::vector<std::wstring> numbers;
    std::map<std::wstring, std::vector<AddressRecord>> matches;
    std::vector<AddressRecord> crossings;
    std::vector<std::wstring> log;

private:
    // Writes a key as name, part ids and city, for example Main Street (5 6 in 1), so a log line
    // shows at once which parts and which city were searched. A key without a name reads as a
    // question mark.
    static std::wstring Key(const StreetKey& key) {
        std::wstring text = key.name != nullptr ? *key.name : L"?";
        text += L" (";
        for (std::uint32_t id : key.elementIds)
            text += std::to_wstring(id) + L" ";
        return text + L"in " + std::to_wstring(key.cityId) + L")";
    }
    // One cursor serves house numbers, matches and crossings, so only one list can be read at a
    // time and starting another loses the place in the first.
    std::size_t cursor_ = 0;
    std::vector<AddressRecord> found_;
};

// One hit of a house-number search. The street name is part of it because the same number may
// exist on a neighbouring street, which is what the second popup lets the driver tell apart.
AddressRecord Match(const std::wstring& street, std::int32_t object, float x, float y) {
    AddressRecord record;
    record.m_name = street;
    record.m_houseNumberId = object;
    record.m_houseNumberPos[0] = x;
    record.m_houseNumberPos[1] = y;
    return record;
}

// The position is the same for all crossings, so tests must tell them apart by id or name. The
// extra text is shown as the postal code and the area as the place: 12347 and Old Town read 12347
// Old Town.
AddressRecord Crossing(const std::wstring& name, std::int32_t id, const std::wstring& extra,
                       const std::wstring& area) {
    AddressRecord record;
    record.m_name = name;
    record.m_crossingId = id;
    record.m_crossingPos[0] = 13.41f;
    record.m_crossingPos[1] = 52.51f;
    record.m_extraText = extra;
    record.m_area2 = area;
    return record;
}

// Each line is a text's number followed by the text. The controls are checked by these words, the
// message box by its number 300, so neither can be changed alone.
const char* const kTexts = "14 (none)\n15 City\n16 Street\n17 Crossing\n19 Add as stop\n"
                           "21 Insert as next stop\n27 Show in map\n299 No.\n300 Incomplete\n"
                           "758 Address\n809 Start navigation\n812 Set as home\n";

class CAdressViewTest : public ::testing::Test {
protected:
    // Before the document is made: its targets are the test's.
    bool Configure() {
        // Runs at each creation of a target, so the targets are separate objects that share one
        // table of names. Country 49 matters for how exit names are shown.
        fakes_.makeTarget = [this] {
            return TargetHandle(TargetPtr(new ScriptTarget(names_, 49)));
        };
        fakes_.search = vexo::IntfPtr<AdressSearchImpl>(search_);
        return true;
    }
    // The view shown anew (activated), as the frame shows it.
    CAdressView* Show() {
        // Going to the main menu first forces the address view to be activated again, even when it
        // is already showing; its start-up from the document's targets would not run otherwise.
        bed_.Frame()->SwitchView(RUNTIME_CLASS(CMainMenuView), true, false);
        bed_.Frame()->ShowAdressView(true);
        test_support::PumpMessages();
        // Null when another view is active, which is why the tests check the result before using
        // it. A pointer from an earlier call should not be used after a new one.
        return dynamic_cast<CAdressView*>(bed_.Frame()->GetActiveView());
    }
    // The target the view is working on. The cast to a reference throws if the view holds a target
    // of another class, so a wrong one fails the test at once.
    ScriptTarget& Target(CAdressView& view) {
        return dynamic_cast<ScriptTarget&>(*view.GetTarget());
    }
    // The document's copy of the last address. The view has to keep it in step with its own
    // target, so many checks are made on both.
    ScriptTarget& Last() { return dynamic_cast<ScriptTarget&>(*bed_.Document()->GetLastTarget()); }
    static std::wstring Text(CWnd& control) {
        CString text;
        control.GetWindowText(text);
        return std::wstring(text);
    }
    static bool Enabled(CWnd& control) { return control.IsWindowEnabled(); }
    // City, then street Mill Lane by id.
    void CityAndStreet(CAdressView& view) {
        // The popup's answer must be queued before the handler runs, because the handler opens the
        // popup and takes the answer before it returns.
        popups_.Give(CityEntry(kBramwick, L""));
        view.OnCity();
        popups_.Give(RecordEntry(L"Mill Lane", [](AddressRecord& r) {
            r.m_objectId = kMillLane;
            r.m_name = L"Mill Lane";
        }));
        view.OnStreet();
    }

    std::shared_ptr<ScriptNames> names_ = Names();
    // Kept under its own type so that tests can fill its tables and read its log, while the fakes
    // hold the same object as the search the document gets.
    vexo::RefCntPtr<ScriptSearch, vexo::MTModel> search_{new ScriptSearch};
    TextModule texts_{kTexts};
    RouteFakes fakes_;
    // Members are initialised in the order they are declared, and this one exists only to call
    // Configure at the right moment: after the names, the search and the fakes it uses, and before
    // the program bed, whose document already makes targets. Moving it below the bed would give
    // the document targets made without the script.
    bool configured_ = Configure();
    RecordingRouteDialogs dialogs_;
    ScriptedPopups popups_;
    ProgramBed bed_{"", &RouteFakes::Make};
    // After the document, which registers itself as the shell's services.
    LanguageShell shell_{texts_.Handle()};
};
// The map view's control runs its interpolation thread.
RUVATO_THREADED_SUITE(CAdressViewTest);

TEST_F(CAdressViewTest, ANewCityEmptiesStreetNumberAndCrossingInBothTargets) {
    CAdressView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CityButton().GetValue(), L"(none)");
    // Nothing can be chosen below the city until there is one, and the start button waits as well.
    EXPECT_FALSE(Enabled(view->StreetButton()));
    EXPECT_FALSE(Enabled(view->StartButton()));
    EXPECT_EQ(Text(view->HouseNumberButton()), L"-");

    popups_.Give(CityEntry(kBramwick, L"12345"));
    view->OnCity();
    EXPECT_EQ(view->CityButton().GetValue(), L"12345 Bramwick");
    EXPECT_TRUE(Enabled(view->StreetButton()));
    EXPECT_FALSE(Enabled(view->CrossingButton()));
    EXPECT_FALSE(Enabled(view->HouseNumberButton()));
    popups_.Give(RecordEntry(L"Mill Lane", [](AddressRecord& r) {
        r.m_objectId = kMillLane;
        r.m_name = L"Mill Lane";
    }));
    view->OnStreet();
    EXPECT_EQ(view->StreetButton().GetValue(), L"Mill Lane");
    // A street chosen by id gives the city row its own code.
    EXPECT_EQ(view->CityButton().GetValue(), L"12346 Bramwick");
    EXPECT_TRUE(Enabled(view->CrossingButton()));
    EXPECT_TRUE(Enabled(view->HouseNumberButton()));

    // The number 2 is there twice but must appear once in the popup.
    search_->numbers = {L"1", L"2", L"2", L"3"};
    popups_.Pick(L"2");
    view->OnHouseNumber();
    EXPECT_EQ(popups_.shown.back(), L"list match 1 keys 1 at '': [1|1|1] [2|2|2] [3|3|3]");
    // Without the street index the street is an object, so the search goes by its id, 11, and not
    // by name and parts.
    EXPECT_EQ(search_->log.back(), L"numbers of 11");
    EXPECT_EQ(Text(view->HouseNumberButton()), L"2");
    EXPECT_EQ(Last().getHouseNumber(), L"2");

    popups_.Give(CityEntry(kEastfield, L""));
    view->OnCity();
    // Both targets are checked, since a street left in the document's last target would come back
    // on the next visit.
    for (ScriptTarget* target : {&Target(*view), &Last()}) {
        EXPECT_EQ(target->getCityId(), kEastfield);
        EXPECT_FALSE(target->hasStreetObject());
        EXPECT_TRUE(target->getHouseNumber().empty());
        EXPECT_FALSE(target->hasMapPoi());
    }
    EXPECT_EQ(view->CityButton().GetValue(), L"12350 Eastfield");
    EXPECT_EQ(view->StreetButton().GetValue(), L"(none)");
    EXPECT_EQ(view->CrossingButton().GetValue(), L"(none)");
    EXPECT_EQ(Text(view->HouseNumberButton()), L"-");
    EXPECT_FALSE(Enabled(view->CrossingButton()));
    EXPECT_FALSE(Enabled(view->HouseNumberButton()));
    // Back or OK without an entry changes nothing.
    popups_.Answer(IDCANCEL, nullptr);
    view->OnCity();
    // OK with no entry selected must be handled like leaving the popup; a handler that only looked
    // at the answer would use a null entry.
    popups_.Answer(IDOK, nullptr);
    view->OnCity();
    EXPECT_EQ(Target(*view).getCityId(), kEastfield);
    // Six popups so far: two cities, a street, a house number and the two that changed nothing.
    // The last two were really shown and not skipped.
    EXPECT_EQ(popups_.shown.size(), 6u);
}

TEST_F(CAdressViewTest, WithTheStreetIndexOneMatchIsTakenWithoutAPopupAndSeveralAreAsked) {
    fakes_.streetIndex = true;
    CAdressView* view = Show();
    ASSERT_NE(view, nullptr);
    popups_.Give(CityEntry(kBramwick, L"12345"));
    view->OnCity();
    search_->partsOf[L"Main Street"] = {5, 6};
    // The record has a name but no object id, so the view must resolve it to its parts through the
    // search.
    popups_.Give(RecordEntry(L"Main Street", [](AddressRecord& r) { r.m_name = L"Main Street"; }));
    view->OnStreet();
    EXPECT_EQ(search_->log.back(), L"resolve Main Street");
    EXPECT_EQ(Target(*view).getStreetIds(), (std::vector<std::uint32_t>{5, 6}));
    EXPECT_EQ(Last().getStreetIds(), (std::vector<std::uint32_t>{5, 6}));
    EXPECT_EQ(view->StreetButton().GetValue(), L"Main Street");
    // The city keeps its own code here, unlike a street chosen by id, which brings one along.
    EXPECT_EQ(view->CityButton().GetValue(), L"12345 Bramwick");

    search_->numbers = {L"3", L"4", L"9"};
    search_->matches[L"3"] = {Match(L"Main Street", 301, 13.401f, 52.501f)};
    search_->matches[L"4"] = {Match(L"Main Street", 401, 13.402f, 52.502f),
                              Match(L"Main Street West", 402, 13.403f, 52.503f)};
    struct Case {
        std::wstring number;
        std::size_t popups; // shown by the step
        std::wstring shown;
        std::uint32_t object;
    };
    // The cases build on each other: 9 has no match, so the number 3 and object 301 of the case
    // before must still stand.
    const Case cases[] = {
        {L"3", 1, L"3", 301}, // one match: no second popup
        {L"9", 1, L"3", 301}, // no match: nothing changes
        {L"4", 2, L"4", 402}, // two: the driver picks the second
    };
    for (const Case& c : cases) {
        const std::size_t before = popups_.shown.size();
        popups_.Pick(c.number);
        // The answer for a second popup is queued in all cases, though only the number with two
        // matches should use it. A needless popup would take it and raise the count.
        popups_.Pick(L"4 Main Street West");
        view->OnHouseNumber();
        EXPECT_EQ(popups_.shown.size() - before, c.popups) << c.number;
        EXPECT_EQ(search_->log.back(), L"find " + c.number + L" on Main Street (5 6 in 1)");
        EXPECT_EQ(Text(view->HouseNumberButton()), c.shown) << c.number;
        EXPECT_EQ(Target(*view).houseNumberObject, c.object) << c.number;
        EXPECT_EQ(Last().houseNumberObject, c.object) << c.number;
        // Drops an answer that was not used, which would otherwise be taken by the first popup of
        // the next case.
        popups_.Reset();
    }
}

TEST_F(CAdressViewTest, ACrossingListsItsPlaceSortedAndReplacesTheHouseNumber) {
    CAdressView* view = Show();
    ASSERT_NE(view, nullptr);
    CityAndStreet(*view);
    search_->numbers = {L"7"};
    popups_.Pick(L"7");
    view->OnHouseNumber();
    // Given in the wrong alphabetical order on purpose, so the list shows whether the view sorts.
    // Station Road has no postal code, and its second line must then be the place alone, without a
    // leading blank.
    search_->crossings = {Crossing(L"Station Road", 22, L"", L"Old Town"),
                          Crossing(L"Church Walk", kChurchWalk, L"12347", L"Old Town")};
    popups_.Pick(L"Church Walk");
    view->OnCrossing();
    // After the crossings are listed nothing further is searched: the chosen entry already carries
    // the id and position.
    EXPECT_EQ(search_->log.back(), L"crossings of 11");
    EXPECT_EQ(popups_.shown.back(),
              L"list match 2 keys 1 at '': [Church Walk|Church Walk,\r\n12347 Old Town|] "
              L"[Station Road|Station Road,\r\nOld Town|]");
    EXPECT_EQ(view->CrossingButton().GetValue(), L"Church Walk");
    EXPECT_EQ(Text(view->HouseNumberButton()), L"-");
    EXPECT_EQ(Last().getMapPoiId(), kChurchWalk);
    EXPECT_EQ(view->CityButton().GetValue(), L"12347 Bramwick") << "the crossing's code";
    // The current crossing is preselected next time.
    popups_.Answer(IDCANCEL, nullptr);
    view->OnCrossing();
    // The text after "at" is the entry the popup starts on; it was empty the first time, when no
    // crossing was set.
    EXPECT_NE(popups_.shown.back().find(L"at 'Church Walk'"), std::wstring::npos);
    EXPECT_EQ(view->CrossingButton().GetValue(), L"Church Walk");
}

TEST_F(CAdressViewTest, TheStreetRowReadsExitInCountries49And10Only) {
    struct Case {
        std::uint32_t country;
        std::wstring shown;
    };
    // A street named in square brackets is an exit. In countries 49 and 10 the brackets are
    // replaced by the word Exit, giving Exit A 5, while 7 shows the name as it is stored.
    const Case cases[] = {{49, L"Exit A 5"}, {10, L"Exit A 5"}, {7, L"[A 5]"}};
    for (const Case& c : cases) {
        // The handle takes over the object; the plain pointer is kept only to reach the script's
        // setters.
        auto* target = new ScriptTarget(names_, c.country);
        TargetHandle selected{TargetPtr(target)};
        target->setCity(kBramwick, L"");
        target->setStreetObject(kExitStreet);
        // A selected target is what the next activation of the view starts from, so it has to be
        // set before Show.
        bed_.Document()->SetSelectedTarget(selected);
        CAdressView* view = Show();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->StreetButton().GetValue(), c.shown) << c.country;
    }
}

TEST_F(CAdressViewTest, TheNextVisitStartsFromTheLastTargetAndDropsAPoiResult) {
    CAdressView* view = Show();
    ASSERT_NE(view, nullptr);
    CityAndStreet(*view);
    search_->numbers = {L"7"};
    popups_.Pick(L"7");
    view->OnHouseNumber();
    // Leaving for the map ends the visit, so the values seen afterwards can only come from the
    // document's last target and not from controls that were never refilled.
    bed_.Frame()->ShowMapView(false, true);
    view = Show();
    ASSERT_NE(view, nullptr);
    // The street's code, not the city's 12345, so the street was restored before the row was
    // written.
    EXPECT_EQ(view->CityButton().GetValue(), L"12346 Bramwick");
    EXPECT_EQ(view->StreetButton().GetValue(), L"Mill Lane");
    EXPECT_EQ(Text(view->HouseNumberButton()), L"7");

    // A selected target from another screen comes without its point-of-interest result.
    auto* poi = new ScriptTarget(names_, 49);
    TargetHandle selected{TargetPtr(poi)};
    poi->setCity(kEastfield, L"");
    // Set directly, which marks the target as a point-of-interest result without needing a search.
    poi->indexObject_ = true;
    bed_.Document()->SetSelectedTarget(selected);
    view = Show();
    ASSERT_NE(view, nullptr);
    // Only the result is dropped; the city that came with it stays, as the next check shows.
    EXPECT_FALSE(Target(*view).hasIndexObject());
    EXPECT_EQ(view->CityButton().GetValue(), L"12350 Eastfield");
}

TEST_F(CAdressViewTest, AStreetOfSeveralPartsNeedsANumberOrACrossing) {
    fakes_.streetIndex = true;
    CAdressView* view = Show();
    ASSERT_NE(view, nullptr);
    popups_.Give(CityEntry(kBramwick, L""));
    view->OnCity();
    search_->partsOf[L"Main Street"] = {5, 6};
    search_->partsOf[L"Short Lane"] = {8};
    popups_.Give(RecordEntry(L"Main Street", [](AddressRecord& r) { r.m_name = L"Main Street"; }));
    view->OnStreet();
    test_support::ClearRouteLog();
    view->OnStartNavigation();
    // The whole log is compared, so the message is shown and no route call is made before or after
    // it.
    EXPECT_EQ(test_support::RouteLog(), std::vector<std::string>{"MessageBox(300, type 0)"});
    EXPECT_EQ(bed_.Frame()->GetActiveView(), view);
    ASSERT_TRUE(bed_.Document()->GetSelectedTarget()) << "the selected target is set first";

    // A crossing is enough for a street of two parts, even one without a postal code or a place.
    search_->crossings = {Crossing(L"Church Walk", kChurchWalk, L"", L"")};
    popups_.Pick(L"Church Walk");
    view->OnCrossing();
    EXPECT_TRUE(view->IsAddressComplete());
    // Short Lane resolves to the single part 8, so it counts as complete although no house number
    // was chosen.
    popups_.Give(RecordEntry(L"Short Lane", [](AddressRecord& r) { r.m_name = L"Short Lane"; }));
    view->OnStreet();
    EXPECT_TRUE(view->IsAddressComplete()) << "one part needs nothing more";
    test_support::ClearRouteLog();
    view->OnStartNavigation();
    EXPECT_TRUE(bed_.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CRouteOptionsView)));
    EXPECT_EQ(bed_.Document()->routePlanning, 0);
}

TEST_F(CAdressViewTest, StartFollowsThePurposeAndAnUnknownOneReadsAsZero) {
    CStrVanDoc& document = *bed_.Document();
    // An unknown purpose, set before the view is shown because the purpose is read on activation.
    // It must be put back to 0 in the document too, not just shown as the default text.
    document.destinationPurpose = 7;
    CAdressView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Text(view->StartButton()), L"Start navigation");
    EXPECT_EQ(document.destinationPurpose, 0);
    CityAndStreet(*view);
    vexo::IntfPtr<RouteManagerImpl> route = document.GetRouteManager();

    struct Case {
        int purpose;
        std::wstring text;
        CRuntimeClass* shown;
    };
    const Case cases[] = {{1, L"Add as stop", RUNTIME_CLASS(CRouteManagerView)},
                          {2, L"Set as home", RUNTIME_CLASS(CPreferencesView)},
                          {0, L"Start navigation", RUNTIME_CLASS(CRouteOptionsView)}};
    for (const Case& c : cases) {
        // Set again in each round and followed by a new Show, since the button text is made on
        // activation.
        document.destinationPurpose = c.purpose;
        view = Show();
        EXPECT_EQ(Text(view->StartButton()), c.text);
        const std::size_t before = route->getCount();
        view->OnStartNavigation();
        EXPECT_TRUE(bed_.Frame()->GetActiveView()->IsKindOf(c.shown)) << c.purpose;
        // Only purpose 1 adds a stop here. Setting the home address and starting the navigation
        // leave the number of targets as it was.
        EXPECT_EQ(route->getCount(), before + (c.purpose == 1 ? 1 : 0)) << c.purpose;
    }

    // Inserted before the first stop not reached, then calculated and navigated.
    route->clear();
    for (const wchar_t* stop : {L"Start", L"Via", L"End"})
        route->addTarget(TargetHandle(TargetPtr(new test_support::AddressTarget(stop))));
    // Start and Via count as reached, so the next stop is End at index 2. The new one has to go in
    // there, giving Start, Via, new stop, End.
    route->setReachedBefore(2);
    document.destinationPurpose = 3;
    view = Show();
    EXPECT_EQ(Text(view->StartButton()), L"Insert as next stop");
    test_support::ClearRouteLog();
    view->OnStartNavigation();
    ASSERT_EQ(route->getCount(), 4u);
    TargetHandle inserted;
    route->getTarget(inserted, 2);
    // The three stops are of another class, so the cast alone proves that index 2 holds the
    // address from the view and not a moved stop.
    EXPECT_NE(dynamic_cast<ScriptTarget*>(inserted.get()), nullptr);
    // The index stays 2, so the guidance now leads to the inserted stop first and to End after it.
    EXPECT_EQ(route->getNextTargetIndex(), 2);
    EXPECT_EQ(document.routePlanning, 1);
    std::vector<std::string> log = test_support::RouteLog();
    std::vector<std::string> requests;
    // The log holds other route calls as well. Calls with arguments are recognised by their
    // beginning, so the count of targets stays visible in the comparison.
    const auto isRequest = [](const std::string& call) {
        return call.rfind("calculateRoute", 0) == 0 || call.rfind("startNavigation", 0) == 0 ||
               call == "stopNavigation";
    };
    for (const std::string& call : log)
        if (isRequest(call))
            requests.push_back(call);
    // Four targets in both calls: the stop is inserted before the calculation, and navigation
    // starts only after it.
    EXPECT_EQ(requests, (std::vector<std::string>{"calculateRoute(4 targets, progress)",
                                                  "startNavigation(4 targets, progress)"}));
    // A failed calculation stops the guidance and starts none.
    document.destinationPurpose = 3;
    // Shown again because the first start left the address view; the purpose has to be in place
    // before this.
    view = Show();
    fakes_.routing->result = 4;
    test_support::ClearRouteLog();
    view->OnStartNavigation();
    requests.clear();
    for (const std::string& call : test_support::RouteLog())
        if (isRequest(call))
            requests.push_back(call);
    // Five targets, because the stop from the successful run is still there and the new one is
    // inserted before the calculation is tried. The failure does not take it out of the route.
    EXPECT_EQ(requests,
              (std::vector<std::string>{"calculateRoute(5 targets, progress)", "stopNavigation"}));
}

TEST_F(CAdressViewTest, ShowInMapHandsTheRouteOverAndKeepsTheHistory) {
    CAdressView* view = Show();
    ASSERT_NE(view, nullptr);
    CityAndStreet(*view);
    // Emptied here so that calls made while the view was shown and filled do not count.
    test_support::ClearRouteLog();
    view->OnShowInMap();
    // The route has no targets, since showing an address on the map does not add it to the route.
    // The map is still handed the empty route.
    EXPECT_EQ(test_support::RouteLog(), std::vector<std::string>{"setRoute(0 targets)"});
    EXPECT_EQ(bed_.Document()->mapDisplayRequest, 1);
    EXPECT_TRUE(bed_.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CMapView)));
    // With the history kept, the driver can go back from the map to the address.
    EXPECT_FALSE(bed_.Frame()->IsHistoryEmpty());
}

} // namespace
