// The address view on the real navigation library's targets and address search over the
// fixture town: a crossing chosen after a house number takes its place and gives the city
// row the crossing's postal code; a street of two parts needs a number or a crossing, one
// of one part does not; a point-of-interest result is dropped on entering.

#include "ui/views/CAdressView.h"

#include "mapdata/dataset/IDatasetObjects.h"
#include "navlib/AdressSearchImpl.h"
#include "navlib/NavLibCoreImpl.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/records/AddressRecord.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/TownCore.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/RouteCalculationFakes.h"
#include "tests/support/ui/views/ScriptedPopups.h"
#include "ui/views/CMainMenuView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test_support::ProgramBed;
using test_support::RouteFakes;
using test_support::ScriptedPopups;
using test_support::TextModule;

// Bramwick's place object (cities are found by theirs); Kiln Road, with house numbers, ends on Dock
// Street of the other postal area; a second Kiln Road lies apart in the north of the town; Quay
// Lane is one street of one part.
const char* const kStreets =
    "poi \"Bramwick\" type 5 letter t attr 0x1 : 13.4200 52.5150\n"
    "road \"Kiln Road\" type 1005 attr 0x4000 houses 1-9 2-10 postal \"12345\" : "
    "13.4150 52.5100, 13.4250 52.5100\n"
    "road \"Dock Street\" type 1005 attr 0x4000 postal \"12346\" : "
    "13.4250 52.5100, 13.4250 52.5150\n"
    "road \"Kiln Road\" type 1005 attr 0x4000 postal \"12345\" : 13.3900 52.5300, 13.3950 52.5300\n"
    "road \"Quay Lane\" type 1005 attr 0x4000 houses 1-5 2-6 postal \"12345\" : "
    "13.4300 52.5200, 13.4350 52.5200\n";

const char* const kTexts = "14 (none)\n300 Incomplete\n";

class CAdressViewLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(town_.IsOpen());
        town_.Core().getAdressSearch(search_, true);
        ASSERT_TRUE(search_);
        search_->setCountry(49);
        fakes_.search = search_;
        fakes_.makeTarget = [this] { return TargetImpl::Make(&town_.Core()); };
        // The document's targets on the town from now on.
        bed_.Document()->ResetTargets();
        ASSERT_TRUE(search_->findCitiesByName(L"Bramwick"));
        ASSERT_TRUE(search_->nextCity(bramwick_));
        bramwickObject_ = PlaceObject(L"Bramwick");
    }
    // The id the library's targets take a city by: its place object's (the address search
    // answers the city's area reference and no object id).
    std::uint32_t PlaceObject(const std::wstring& name) {
        vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
        town_.Core().getRetrievalEngine(engine);
        auto* objects = dynamic_cast<IDatasetObjects*>(engine.get());
        IMapObjectIteratorPtr it;
        if (objects != nullptr)
            objects->QueryObjects(it, GeoRectF{13.0f, 52.0f, 14.0f, 53.0f}, 1, 20);
        for (; it && it->IsValid(); it->Next()) {
            MapObjectPtr object;
            it->Current(object);
            if (object && name == object->GetName())
                return object->GetId();
        }
        ADD_FAILURE() << "no place object";
        return TargetImpl::kNone;
    }
    void TearDown() override {
        // Nothing keeps a target of the town once it goes.
        if (CAdressView* view = Shown())
            view->OnMapClosing();
        fakes_.makeTarget = nullptr;
        bed_.Document()->ResetTargets();
    }
    CAdressView* Shown() { return dynamic_cast<CAdressView*>(bed_.Frame()->GetActiveView()); }
    CAdressView* Show() {
        bed_.Frame()->SwitchView(RUNTIME_CLASS(CMainMenuView), true, false);
        bed_.Frame()->ShowAdressView(true);
        test_support::PumpMessages();
        return Shown();
    }
    // The street popup's entry: without the street index the street object the search
    // finds; with it the street's name with the ids of all its parts (the fixture town has
    // no street-name table to resolve a name by, so the parts are those the object search
    // finds under the name).
    PopupListItemPtr StreetEntry(const std::wstring& name, bool streetIndex) {
        auto* record = new AddressRecord;
        // The street searches take the city by its area reference.
        EXPECT_TRUE(search_->findStreetsInCity(name, bramwick_.m_cityId));
        EXPECT_TRUE(search_->nextStreet(*record));
        if (streetIndex) {
            AddressRecord part;
            while (search_->nextStreet(part))
                record->m_idList.insert(record->m_idList.end(), part.m_idList.begin(),
                                        part.m_idList.end());
        }
        PopupListItemPtr entry(new PopupListItem(record->m_name));
        entry->SetData(record, false);
        return entry;
    }
    void City(CAdressView& view) {
        PopupListItemPtr entry(new PopupListItem(bramwick_.m_name));
        entry->m_value1 = static_cast<std::int32_t>(bramwickObject_);
        popups_.Give(entry);
        view.OnCity();
    }

    TextModule texts_{kTexts};
    RouteFakes fakes_;
    test_support::RecordingRouteDialogs dialogs_;
    ScriptedPopups popups_;
    ProgramBed bed_{"", &RouteFakes::Make};
    test_support::LanguageShell shell_{texts_.Handle()};
    // Its device root is the current one while it lives.
    TownCore town_{kStreets};
    vexo::IntfPtr<AdressSearchImpl> search_;
    AddressRecord bramwick_;
    std::uint32_t bramwickObject_ = TargetImpl::kNone;
};
RUVATO_THREADED_SUITE(CAdressViewLibraryTest);

TEST_F(CAdressViewLibraryTest, ACrossingReplacesTheHouseNumberAndGivesTheCityRowItsCode) {
    CAdressView* view = Show();
    ASSERT_NE(view, nullptr);
    City(*view);
    EXPECT_EQ(view->CityButton().GetValue(), L"12345 Bramwick");
    popups_.Give(StreetEntry(L"Kiln Road", false));
    view->OnStreet();
    ASSERT_TRUE(view->GetTarget()->hasStreetObject());
    EXPECT_EQ(view->StreetButton().GetValue(), L"Kiln Road");
    EXPECT_EQ(view->CityButton().GetValue(), L"12345 Bramwick");
    popups_.Pick(L"3");
    view->OnHouseNumber();
    ASSERT_EQ(view->GetTarget()->getHouseNumber(), L"3");
    EXPECT_TRUE(bed_.Document()->GetLastTarget()->getHouseNumber() == L"3");

    popups_.Pick(L"Dock Street");
    view->OnCrossing();
    const TargetHandle& target = view->GetTarget();
    ASSERT_TRUE(target->hasMapPoi());
    EXPECT_EQ(target->getMapPoiName(), L"Dock Street");
    EXPECT_TRUE(target->getHouseNumber().empty());
    EXPECT_FALSE(target->hasIndexObject());
    EXPECT_TRUE(target->hasStreetObject()) << "the street stays";
    EXPECT_EQ(view->CrossingButton().GetValue(), L"Dock Street");
    CString number;
    view->HouseNumberButton().GetWindowText(number);
    EXPECT_EQ(std::wstring(number), L"-");
    EXPECT_EQ(view->CityButton().GetValue(), L"12346 Bramwick") << "the crossing's postal code";
    EXPECT_TRUE(bed_.Document()->GetLastTarget()->hasMapPoi());
}

TEST_F(CAdressViewLibraryTest, AStreetOfTwoPartsNeedsANumberOrACrossingAndOfOnePartNot) {
    fakes_.streetIndex = true;
    CAdressView* view = Show();
    ASSERT_NE(view, nullptr);
    City(*view);
    popups_.Give(StreetEntry(L"Kiln Road", true));
    view->OnStreet();
    ASSERT_TRUE(view->GetTarget()->hasStreet());
    EXPECT_EQ(view->GetTarget()->getStreetIds().size(), 2u);
    EXPECT_FALSE(view->IsAddressComplete());
    test_support::ClearRouteLog();
    view->OnShowInMap();
    EXPECT_EQ(test_support::RouteLog(), std::vector<std::string>{"MessageBox(300, type 0)"});

    popups_.Pick(L"4");
    view->OnHouseNumber();
    EXPECT_EQ(view->GetTarget()->getHouseNumber(), L"4");
    EXPECT_TRUE(view->IsAddressComplete());

    popups_.Give(StreetEntry(L"Quay Lane", true));
    view->OnStreet();
    ASSERT_TRUE(view->GetTarget()->hasStreet());
    EXPECT_EQ(view->GetTarget()->getStreetIds().size(), 1u);
    EXPECT_TRUE(view->GetTarget()->getHouseNumber().empty());
    EXPECT_TRUE(view->IsAddressComplete());
}

TEST_F(CAdressViewLibraryTest, EnteringDropsAPointOfInterestResult) {
    TargetHandle selected = TargetImpl::Make(&town_.Core());
    selected->setCity(bramwickObject_, L"");
    ASSERT_TRUE(selected->hasCity());
    AddressRecord quay;
    ASSERT_TRUE(search_->findStreetsInCity(L"Quay Lane", bramwick_.m_cityId));
    ASSERT_TRUE(search_->nextStreet(quay));
    selected->setIndexObject(static_cast<std::uint32_t>(quay.m_objectId));
    ASSERT_TRUE(selected->hasIndexObject());
    bed_.Document()->SetSelectedTarget(selected);
    CAdressView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->GetTarget()->hasIndexObject());
    EXPECT_EQ(view->CityButton().GetValue(), L"12345 Bramwick");
}

} // namespace
