// The nearest points-of-interest view on the navigation library of the fixture town: the
// category file's categories, a kiosk found by the library's nearby search and its kind
// read back from a library target, so the view's later-category rule and point row work on
// the library's own ids.

#include "ui/views/CPOINearestView.h"

#include "mapdata/dataset/IDatasetObjects.h"
#include "navlib/AdressSearchImpl.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/TownCore.h"
#include "tests/support/ui/views/PoiViewLibrary.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

namespace {

using test_support::ProgramBed;
using test_support::PumpMessages;
using test_support::RecordingPoiDialogs;

constexpr std::int32_t kKioskType = 7040;
constexpr float kKioskLongitude = 13.4344f;
constexpr float kKioskLatitude = 52.5200f;

TownCore* town = nullptr;

// The document's facade: the town's address search and targets, no GPS.
class TownPoiCore : public RecordingNavLibCore {
public:
    static void Make(NavLibCorePtr& out, const std::uint32_t*) {
        out = NavLibCorePtr(new TownPoiCore);
    }
    vexo::IntfPtr<AdressSearchImpl>& getAdressSearch(vexo::IntfPtr<AdressSearchImpl>& out,
                                                     bool create) override {
        return town->Core().getAdressSearch(out, create);
    }
    vexo::IntfPtr<TargetImpl>& TargetFactory(vexo::IntfPtr<TargetImpl>& out) override {
        return town->Core().TargetFactory(out);
    }
    bool hasStreetIndexFlag() override { return town->Core().hasStreetIndexFlag(); }
};

class CPOINearestViewTownTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(town_.IsOpen());
        // Kiosks are shops too; the later category, with its sub-category, is the kiosks'.
        IniTextWriter categories;
        categories.Set(L"General", L"NumCat", 2)
            .Set(L"General", L"Cat_1", L"7001,7040")
            .Set(L"General", L"Cat_2", L"7040|1")
            .Set(L"General", L"SubCat_1", L"7040");
        categories.WriteTo(bed_.Root(), L"\\Prog\\poi.cat");
    }
    // The town's place object of that name.
    std::uint32_t PlaceId(const std::wstring& name) {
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
        return TargetImpl::kNone;
    }
    // The kiosk's id as the library's nearby search hands it out.
    std::int32_t KioskId() {
        vexo::IntfPtr<AdressSearchImpl> search;
        town_.Core().getAdressSearch(search, true);
        AddressSearchResult kiosks(L"Kiosks", kKioskType, kKioskType);
        AddressRecord record;
        if (!search || !search->findPOIsNear(L"", kKioskLongitude, kKioskLatitude, 1000, kiosks) ||
            !search->nextPOI(record))
            return -1;
        search->endSearch();
        return record.m_objectId;
    }

    struct Unshare {
        ~Unshare() { town = nullptr; }
    } unshare_; // after the document is gone
    TownCore town_{"poi \"Bramwick\" type 5 letter t attr 0x1 : 13.4200 52.5150\n"
                   "poi \"Corner Kiosk\" type 7040 : 13.4344 52.5200\n"};
    // The town is the document's before the document is made.
    bool townShared_ = (town = &town_, true);
    ProgramBed bed_{"", &TownPoiCore::Make};
    RecordingPoiDialogs dialogs_;
};
RUVATO_THREADED_SUITE(CPOINearestViewTownTest);

TEST_F(CPOINearestViewTownTest, ALibraryKioskTakesTheLaterCategoryAndItsSubCategory) {
    const std::int32_t kiosk = KioskId();
    ASSERT_GE(kiosk, 0);
    TargetHandle place;
    town_.Core().TargetFactory(place);
    ASSERT_TRUE(place);
    // The town's points lie in no area of their own: the target takes the city first.
    place->setCity(PlaceId(L"Bramwick"), L"");
    place->setIndexObject(static_cast<std::uint32_t>(kiosk));
    ASSERT_TRUE(place->hasIndexObject());
    ASSERT_EQ(place->getIndexObjectType(), kKioskType);
    bed_.Document()->SetSelectedTarget(place);
    bed_.Document()->destinationPurpose = CPOINearestView::kAroundPlacePurpose;

    bed_.Frame()->ShowPOINearestView(true);
    PumpMessages();
    auto* view = dynamic_cast<CPOINearestView*>(bed_.Frame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCategory().typeCodes, (std::set<std::int32_t>{kKioskType}));
    EXPECT_EQ(view->GetSubCategory().typeCodes, (std::set<std::int32_t>{kKioskType}));
    EXPECT_TRUE(view->SubCategoryButton().IsWindowEnabled());
    EXPECT_EQ(view->PoiButton().GetValue(), L"Corner Kiosk");
    EXPECT_NEAR(view->ReferenceLongitude(), kKioskLongitude, 1e-3);
    EXPECT_NEAR(view->ReferenceLatitude(), kKioskLatitude, 1e-3);
    ASSERT_EQ(dialogs_.lists.size(), 1u);
    EXPECT_EQ(dialogs_.lists[0].scrollTo, 1);

    // The search's choice, as the popup hands it back, selects the kiosk on a library target.
    dialogs_.searchAnswers = {RecordingPoiDialogs::Entry(kiosk)};
    view->SendMessage(WM_COMMAND, CPOIPickView::kPoiId, 0);
    ASSERT_TRUE(view->GetTarget()->hasIndexObject());
    EXPECT_EQ(view->GetTarget()->getIndexObjectName(), L"Corner Kiosk");
    EXPECT_EQ(test_support::ActionsEnabled(*view), test_support::kAllEnabled);
}

} // namespace
