/*
 * Exercises the list of route targets on a generated town with a real map core: editing the list,
 * tracking which targets are reached, summing the legs, sharing the list with the routing manager,
 * and saving and loading route files. A leg is a RouteResult stored in a target, so the totals
 * come from the targets themselves and a change of the list makes them unavailable. The fixture
 * builds targets either from bare coordinates or from a town, street and house number looked up in
 * the map and the street index.
 */
#include "navlib/RouteManagerImpl.h"

#include "addressindex/IResultSource.h"
#include "addressindex/StreetIndexModule.h"
#include "mapdata/dataset/IDatasetObjects.h"
#include "navlib/RoutingImpl.h"
#include "navlib/StoredTargetRecord.h"
#include "platform/user/MessageBox.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/TownCore.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace {

// Place objects for the two towns, so that their cities are found by their objects.
const char kPlaces[] = R"(
poi "Bramwick" type 5 letter t attr 0x1 : 13.4200 52.5150
poi "Eastfield" type 5 letter t attr 0x1 : 13.4900 52.5150
)";

// Carries only a length and a time, with no geometry and no end points, which is enough for
// testing the sums.
RouteResult Leg(std::int32_t length, std::int32_t time) {
    return RouteResult(RouteResult::kCalculated, RoutePtr(), length, time, RoutePointPtr(),
                       RoutePointPtr());
}

class RouteManagerImplTest : public ::testing::Test {
protected:
    RouteManagerImplTest() : town(kPlaces), route(&town.Core()) {}

    // Has coordinates but no country, city or street; such a target can be listed, but saveRoute
    // cannot store it.
    TargetHandle Point(float x, float y) {
        TargetHandle t = TargetImpl::Make(&town.Core());
        t->setCoordinates(GeoPointF{x, y});
        return t;
    }

    // Finds a place by walking the map objects in a rectangle of one degree each way, which holds
    // both entries of kPlaces, and comparing names exactly. If the engine offers no objects or no
    // name matches, the result is kNone and no failure is raised here.
    std::uint32_t City(const std::wstring& name) {
        vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> engine;
        town.Core().getRetrievalEngine(engine);
        auto* objects = dynamic_cast<IDatasetObjects*>(engine.get());
        IMapObjectIteratorPtr it;
        if (objects != nullptr) {
            objects->QueryObjects(it, GeoRectF{13.0f, 52.0f, 14.0f, 53.0f}, 1, 20);
        }
        for (; it && it->IsValid(); it->Next()) {
            MapObjectPtr object;
            it->Current(object);
            if (object && name == object->GetName()) {
                return object->GetId();
            }
        }
        return TargetImpl::kNone;
    }

    // A target at a house number of a street of a town.
    TargetHandle Address(const std::wstring& city, const std::wstring& street,
                         const std::wstring& number) {
        // The city has to be set first, because the street search is limited to the area id that
        // the target derives from it. The default scope is set before the search so that an
        // earlier scope does not narrow it.
        TargetHandle t = TargetImpl::Make(&town.Core());
        t->setCity(City(city), L"");
        town.Index()->SetSearchScope(SearchScope());
        ResultSourcePtr streets;
        town.Index()->SearchStreetsInCity(streets, t->getCityAreaId(), street.c_str());
        for (; streets && streets->HasCurrent(); streets->Next()) {
            SearchResultPtr found;
            streets->GetCurrent(found);
            // The search may offer other streets than the one asked for, so only an exact name is
            // taken. If there is none, the target keeps its city alone and no failure is raised
            // here.
            if (found && found->GetName() == street) {
                t->setStreetObject(found->GetKey());
                break;
            }
        }
        // With an empty number the target stays at the street as a whole.
        if (!number.empty()) {
            t->setHouseNumber(number, L"", TargetImpl::kNone, 0.0f, 0.0f);
        }
        return t;
    }

    // The x values in list order; the tests give each target its own x, so these show the order of
    // the list.
    std::vector<float> Xs() {
        std::vector<float> xs;
        for (std::size_t i = 0; i < route.getCount(); ++i) {
            TargetHandle t;
            GeoPointF at{};
            route.getTarget(t, i)->getPosition(at);
            xs.push_back(at.x);
        }
        return xs;
    }

    // Declared before route, which holds a pointer to this town's core: members are built in this
    // order and destroyed in reverse, so the core outlives the route manager.
    TownCore town;
    RouteManagerImpl route;
};

RUVATO_THREADED_SUITE(RouteManagerImplTest);

TEST_F(RouteManagerImplTest, EditingTheListResetsItsLegs) {
    ASSERT_TRUE(town.IsOpen());
    // Adding, inserting and removing return the new number of targets, or -1 when the index is
    // refused.
    EXPECT_EQ(route.addTarget(Point(13.1f, 52.0f)), 1);
    EXPECT_EQ(route.addTarget(Point(13.2f, 52.0f)), 2);
    EXPECT_EQ(route.insertTarget(Point(13.3f, 52.0f), 2), 3); // at the count: appended
    // The count is 3, so 3 would still append, while 4 would leave a gap.
    EXPECT_EQ(route.insertTarget(Point(13.4f, 52.0f), 4), -1);
    EXPECT_EQ(route.insertTarget(Point(13.0f, 52.0f), 0), 4);
    EXPECT_EQ(Xs(), (std::vector<float>{13.0f, 13.1f, 13.2f, 13.3f}));
    // The first target cannot go up, nor the last one down.
    EXPECT_FALSE(route.moveTargetUp(0));
    EXPECT_FALSE(route.moveTargetDown(3));
    EXPECT_TRUE(route.moveTargetDown(0));
    EXPECT_TRUE(route.moveTargetUp(3));
    // From 13.0, 13.1, 13.2, 13.3 the first move swaps the front pair and the second the back
    // pair.
    EXPECT_EQ(Xs(), (std::vector<float>{13.1f, 13.0f, 13.3f, 13.2f}));
    EXPECT_EQ(route.removeTarget(4), -1);
    // Takes out 13.0 and leaves three targets, so that index 3 below is past the end.
    EXPECT_EQ(route.removeTarget(1), 3);
    TargetHandle missing;
    EXPECT_FALSE(route.getTarget(missing, 3));

    // Without calculated legs there is no total.
    EXPECT_EQ(route.getTotalLength(), -1);
    EXPECT_EQ(route.getTotalTravelTime(), -1);
    for (std::size_t i = 0; i < 3; ++i) {
        // Legs of 1000, 2000 and 3000 with a time of 60 each, giving 6000 and 180 in total.
        route.getTarget(i)->setRouteResult(Leg(1000 * static_cast<std::int32_t>(i + 1), 60), 0);
    }
    EXPECT_EQ(route.getTotalLength(), 6000);
    EXPECT_EQ(route.getTotalTravelTime(), 180);
    // The legs after the next target's.
    EXPECT_EQ(route.getRemainingLength(), 5000);
    EXPECT_EQ(route.getRouteResults().size(), 3u);
    // A change of the list asks for a new calculation.
    EXPECT_TRUE(route.moveTargetUp(1));
    // Moving a target drops the legs of the whole list, so the sums are back at -1 instead of
    // describing the old order.
    EXPECT_EQ(route.getTotalLength(), -1);
    EXPECT_EQ(route.getRemainingLength(), -1);
    EXPECT_TRUE(route.getRouteResults().empty());
}

TEST_F(RouteManagerImplTest, ReachedTargetsAndTheNextOne) {
    ASSERT_TRUE(town.IsOpen());
    for (float x : {13.1f, 13.2f, 13.3f}) {
        route.addTarget(Point(x, 52.0f));
    }
    EXPECT_EQ(route.getNextTargetIndex(), 0);
    // Counts the targets behind the next one, without the next one itself.
    EXPECT_EQ(route.countFollowingTargets(), 2);
    route.markNextTargetReached();
    TargetHandle next;
    ASSERT_TRUE(route.getNextTarget(next));
    EXPECT_EQ(next.get(), route.getTarget(1));
    TargetHandle following;
    ASSERT_TRUE(route.getFollowingTarget(following));
    EXPECT_EQ(following.get(), route.getTarget(2));
    // Marks targets 0 and 1 as reached, which makes 2 the next.
    EXPECT_TRUE(route.setReachedBefore(2));
    EXPECT_FALSE(route.getFollowingTarget(following)); // the next one is the last
    // The index must name a target; 3 equals the count and is refused.
    EXPECT_FALSE(route.setReachedBefore(3));
    route.markNextTargetReached();
    EXPECT_EQ(route.getNextTargetIndex(), -1);
    EXPECT_EQ(route.countFollowingTargets(), 0);
    EXPECT_FALSE(route.getNextTarget(next));
    // The handle held target 1 from above; a failed call empties it instead of leaving the old
    // target in it.
    EXPECT_FALSE(next);
    // The interface's own form takes no handle and returns a plain pointer, null when all targets
    // are reached.
    EXPECT_EQ(static_cast<IRouteManager&>(route).getNextTarget(), nullptr);
    route.resetReached();
    EXPECT_EQ(route.getNextTargetIndex(), 0);
}

TEST_F(RouteManagerImplTest, BoundingRectangles) {
    ASSERT_TRUE(town.IsOpen());
    // Without targets the box is all zeros.
    GeoRectF box = route.getBoundingRect();
    EXPECT_EQ(box.x0, 0.0f);
    EXPECT_EQ(box.y1, 0.0f);
    route.addTarget(Point(13.1f, 52.0f));
    box = route.getBoundingRect();
    // A single target still gets a box with some extent, here from 13.0994 on the left to 52.0006
    // at the top.
    EXPECT_FLOAT_EQ(box.x0, 13.1f - 0.0006f);
    EXPECT_FLOAT_EQ(box.y1, 52.0f + 0.0006f);
    route.addTarget(Point(13.3f, 52.2f));
    box = route.getBoundingRect();
    // With two targets the margin is 0.0008 on each side, so x runs from 13.0992 to 13.3008.
    EXPECT_FLOAT_EQ(box.x0, 13.1f - 0.0008f);
    EXPECT_FLOAT_EQ(box.y0, 52.0f - 0.0008f);
    EXPECT_FLOAT_EQ(box.x1, 13.3f + 0.0008f);
    EXPECT_FLOAT_EQ(box.y1, 52.2f + 0.0008f);
}

TEST_F(RouteManagerImplTest, TheRoutingManagerSharesTheTargets) {
    ASSERT_TRUE(town.IsOpen());
    vexo::IntfPtr<RouteManagerImpl> handle;
    town.Core().RouteManagerFactory(handle);
    ASSERT_TRUE(handle);
    handle->addTarget(Point(13.1f, 52.0f));
    RouteManagerPtr shared = RouteManagerImpl::Share(handle);
    handle.reset(); // the shared view keeps the route manager
    ASSERT_EQ(shared->getTargetCount(), 1u);
    // A leg set through the shared view shows up in its total at once, since the target itself
    // holds the leg.
    shared->getTarget(0)->setRouteResult(Leg(700, 42), 0);
    EXPECT_EQ(shared->getTotalLength(), 700);
    shared->markNextTargetReached();
    EXPECT_EQ(shared->getNextTarget(), nullptr);
}

// The number of elements of a leg's route that carry a shape.
int ShapedElements(const RouteResult& leg) {
    int shaped = 0;
    // A leg without geometry gives an empty pointer, which ends the loop at once and counts 0.
    RoutePtr walk = leg.getRouteGeometry();
    for (; walk && walk->IsValid(); walk->Next()) {
        const RouteElement& e = *walk->GetCurrent();
        std::vector<GeoPointF> shape;
        // An element's shape is asked for by its start point tagged with its link id. A shape that
        // is found but has no points does not count.
        if (walk->GetShapeOf(TaggedGeoPointF{e.startPoint.x, e.startPoint.y, e.linkId}, shape) &&
            !shape.empty()) {
            ++shaped;
        }
    }
    return shaped;
}

TEST_F(RouteManagerImplTest, TheRoutingManagerCalculatesTheLegsIntoTheTargets) {
    ASSERT_TRUE(town.IsOpen());
    vexo::IntfPtr<RoutingImpl> routing;
    ASSERT_TRUE(town.Core().getRouting(routing, true));
    vexo::IntfPtr<RouteManagerImpl> handle;
    town.Core().RouteManagerFactory(handle);
    handle->addTarget(Address(L"Bramwick", L"Main Street", L"5"));
    handle->addTarget(Address(L"Eastfield", L"Harbour Road", L""));
    IRouteTarget* failed = nullptr;
    // The route manager is handed over as a shared view, so the legs land in the very targets that
    // handle lists.
    ASSERT_EQ(routing->calculateRoute(RouteManagerImpl::Share(handle), failed, nullptr),
              RouteResult::kCalculated);
    EXPECT_EQ(failed, nullptr);
    TargetHandle destination;
    handle->getTarget(destination, 1);
    // A leg is stored in the target it leads to, so the only leg of two targets is found at index
    // 1.
    const RouteResult leg = destination->getRouteResult();
    EXPECT_GT(leg.length, 0);
    EXPECT_EQ(handle->getTotalLength(), leg.length);
    const int shaped = ShapedElements(leg);
    EXPECT_GT(shaped, 0);
    // The engine calculates another route; the stored leg keeps its own copy of the shape.
    vexo::IntfPtr<RouteManagerImpl> back;
    town.Core().RouteManagerFactory(back);
    back->addTarget(Address(L"Eastfield", L"Harbour Road", L""));
    back->addTarget(Address(L"Bramwick", L"Mill Lane", L""));
    ASSERT_EQ(routing->calculateRoute(RouteManagerImpl::Share(back), failed, nullptr),
              RouteResult::kCalculated);
    // Same count as before the second calculation, read again from the first route's target.
    EXPECT_EQ(ShapedElements(destination->getRouteResult()), shaped);
    EXPECT_EQ(handle->getRouteResults().size(), 1u);
}

TEST_F(RouteManagerImplTest, RouteFilesInTheRoutesFolder) {
    ASSERT_TRUE(town.IsOpen());
    std::vector<std::wstring> boxes;
    // Collects the texts in place of showing boxes, so the test can run unattended and check them.
    platform::SetMessageBoxHandler([&boxes](LPCWSTR text, LPCWSTR, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    route.addTarget(Address(L"Bramwick", L"Main Street", L"5"));
    route.addTarget(Address(L"Eastfield", L"Harbour Road", L""));
    TargetHandle point = Point(13.45f, 52.52f); // picked on the map: a country, no city
    point->setCountry(49);
    point->setCoordinates(GeoPointF{13.45f, 52.52f});
    route.addTarget(point);
    // A folder given with a leading backslash is found from the device root.
    ASSERT_TRUE(route.saveRoute(L"\\Routes", L"Tour"));
    EXPECT_TRUE(town.Root().HostFileExists(L"\\Routes\\Tour.rte"));
    std::list<std::wstring> names;
    ASSERT_TRUE(route.listRoutes(L"\\Routes", names));
    EXPECT_EQ(names, (std::list<std::wstring>{L"Tour.rte"}));

    // The listed name, with or without its extension.
    for (const wchar_t* name : {L"Tour.rte", L"Tour"}) {
        SCOPED_TRACE(name);
        // A fresh manager for each name, so that nothing found in it can come from the route that
        // was saved.
        RouteManagerImpl loaded(&town.Core());
        ASSERT_EQ(loaded.loadRoute(L"\\Routes", name), 3);
        TargetHandle first;
        TargetHandle second;
        TargetHandle third;
        loaded.getTarget(first, 0);
        loaded.getTarget(second, 1);
        loaded.getTarget(third, 2);
        EXPECT_EQ(first->getCityName(), L"Bramwick");
        EXPECT_EQ(first->getStreetObjectName(), L"Main Street");
        EXPECT_EQ(first->getHouseNumber(), L"5");
        EXPECT_EQ(second->getCityName(), L"Eastfield");
        EXPECT_EQ(second->getStreetObjectName(), L"Harbour Road");
        EXPECT_EQ(third->getCountryId(), 49u);
        // The stop picked on the map comes back with its country and coordinates only; loading
        // does not invent a city for it.
        EXPECT_FALSE(third->hasCity());
        EXPECT_EQ(third->getCoordinatesText(), L"13.4500 / 52.5200");
    }

    // Renaming fails when both names are the same and when the source does not exist.
    EXPECT_FALSE(route.renameRoute(L"\\Routes", L"Tour.rte", L"Tour.rte"));
    EXPECT_FALSE(route.renameRoute(L"\\Routes", L"None.rte", L"Other.rte"));
    ASSERT_TRUE(route.renameRoute(L"\\Routes", L"Tour.rte", L"Sunday.rte"));
    names.clear();
    // The same folder is found without the leading backslash and with a trailing one.
    ASSERT_TRUE(route.listRoutes(L"Routes\\", names));
    EXPECT_EQ(names, (std::list<std::wstring>{L"Sunday.rte"}));
    EXPECT_TRUE(route.deleteRoute(L"\\Routes", L"Sunday.rte"));
    EXPECT_FALSE(route.deleteRoute(L"\\Routes", L"Sunday.rte"));
    names.clear();
    // A folder that holds no routes any more counts as a failed listing, not as an empty success.
    EXPECT_FALSE(route.listRoutes(L"\\Routes", names));
    // None of the refused calls above may show a box; only a target that cannot be stored does.
    EXPECT_TRUE(boxes.empty());

    // A target that cannot be stored is reported, and the save fails.
    route.addTarget(Point(13.5f, 52.5f));
    EXPECT_FALSE(route.saveRoute(L"\\Routes", L"Partial"));
    EXPECT_EQ(boxes, (std::vector<std::wstring>{L"could not store target!"}));
    // The handler refers to the local list boxes, so it has to be gone before the test returns.
    platform::SetMessageBoxHandler(nullptr);
}

// A route whose second stop names no place of the map: nothing is loaded, the route is
// emptied, and the failing stop's record is handed out; without the out record the load
// fails the same way.
TEST_F(RouteManagerImplTest, ALoadHandsOutTheFirstStopThatIsNotFound) {
    ASSERT_TRUE(town.IsOpen());
    route.addTarget(Address(L"Bramwick", L"Main Street", L"5"));
    route.addTarget(Address(L"Eastfield", L"Harbour Road", L""));
    ASSERT_TRUE(route.saveRoute(L"\\Routes", L"Tour"));
    const std::string saved = town.Root().ReadHostFile(L"\\Routes\\Tour.rte");
    // A route file has one line for each stop, so the second stop begins right behind the first
    // newline.
    const std::size_t second = saved.find('\n') + 1;
    // If find met no newline, npos + 1 would wrap round to 0, the very value this comparison
    // excludes.
    ASSERT_NE(second, std::string::npos + 1);
    town.Root().WriteHostFile(L"\\Routes\\Lost.rte",
                              saved.substr(0, second) +
                                  "Aunt|-|49|-|-|Nowhere|-|Lost Road|-|-|-|-|-|-|-|-|-|\n");
    route.addTarget(Address(L"Bramwick", L"Mill Lane", L""));
    vexo::IntfPtr<StoredTargetRecord> failed;
    // The route holds three targets before this call and the file's first stop can be found, so a
    // count of 0 shows that neither the old list nor the part already read is kept.
    EXPECT_EQ(route.loadRoute(L"\\Routes", L"Lost.rte", &failed), 0);
    EXPECT_EQ(route.getCount(), 0u);
    ASSERT_FALSE(failed.IsEmpty());
    EXPECT_EQ(failed->label, L"Aunt");
    EXPECT_EQ(failed->cityName, L"Nowhere");
    EXPECT_EQ(failed->streetName, L"Lost Road");

    vexo::IntfPtr<StoredTargetRecord> untouched;
    EXPECT_EQ(route.loadRoute(L"\\Routes", L"Tour.rte", &untouched), 2);
    // A successful load leaves the out record empty.
    EXPECT_TRUE(untouched.IsEmpty());
    EXPECT_EQ(route.loadRoute(L"\\Routes", L"Lost.rte"), 0);
    EXPECT_EQ(route.getCount(), 0u);
}

TEST_F(RouteManagerImplTest, NamesThatLeaveTheRoutesFolderAreRefused) {
    ASSERT_TRUE(town.IsOpen());
    // Put one level above the routes folder, where the names starting with two dots would lead.
    town.Root().WriteHostFile(L"\\Keep.rte", std::string("-|-|49|-|-|Bramwick|-|-|-|-|-|"
                                                         "13.42000|52.51500|-|-|-|-|\n"));
    route.addTarget(Address(L"Bramwick", L"Main Street", L""));
    // A separator of either kind, a drive colon, the parent folder and an empty name: none is a
    // plain file name.
    for (const wchar_t* name :
         {L"..\\Keep.rte", L"../Keep.rte", L"a\\b.rte", L"c:Keep.rte", L"..", L""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(route.saveRoute(L"\\Routes", name));
        EXPECT_FALSE(route.deleteRoute(L"\\Routes", name));
        // Both names of a rename are tried, the source here and the new name in the next call.
        EXPECT_FALSE(route.renameRoute(L"\\Routes", name, L"Moved.rte"));
        EXPECT_FALSE(route.renameRoute(L"\\Routes", L"Moved.rte", name));
        RouteManagerImpl other(&town.Core());
        EXPECT_EQ(other.loadRoute(L"\\Routes", name), 0);
    }
    // Still in place, so no delete or rename in the loop got to it.
    EXPECT_TRUE(town.Root().HostFileExists(L"\\Keep.rte"));
    // A folder that cannot be made: a file stands in its place.
    town.Root().WriteHostFile(L"\\Blocked", std::string("a file"));
    EXPECT_FALSE(route.saveRoute(L"\\Blocked", L"Tour"));
    std::list<std::wstring> names;
    EXPECT_FALSE(route.listRoutes(L"\\Blocked", names));
}

} // namespace
