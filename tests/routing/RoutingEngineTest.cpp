/*
 * Drives a RoutingEngine over small networks drawn as text and checks its answers on opening route
 * data, legs, routes with via points, speed overrides and recalculation. EngineOnNetwork ties a
 * test together: the drawing becomes written route files and map objects, and the engine works on
 * both. Routes are compared as lists of object ids, where a road's id stands for one direction and
 * id + 1 for the way back. The engine starts closed, so a test has to call OpenRouteData before it
 * can expect a route. The clock counts its own readings, so comparing two counts shows whether a
 * calculation searched again.
 */
#include "routing/RoutingEngine.h"

#include "framework/core/ErrorInfo.h"
#include "framework/geo/GeoMath.h"
#include "routing/RoutingErrors.h"
#include "tests/support/routing/FakeRouteMap.h"
#include "tests/support/routing/RouteGraphFixture.h"
#include "tests/support/routing/TextNetwork.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/framework/SfsContainerWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace {

// Object id of a candidate that lies on no map object. Several points share it, so equal ids of
// this value do not mean equal places.
constexpr std::uint32_t kNoObject = 0xFFFFFFFF;
// Bits 10 and 30 are the map's alone; bits 0 and 2 the routing link may replace.
constexpr std::uint32_t kObjectWord = 0x40000405u;
// The fixture's route data under its host root. The lower-case extension matters, since
// OpenRouteData refuses the same file under "Rd".
const wchar_t* const kRouteData = L"\\Maps\\Net\\Route.rd";

// Counts the clock's readings: every search run reads it, so the count tells how much
// searching a calculation did.
struct CountingClock {
    // Points into the test's own object, because the clock itself is handed to the engine as a
    // temporary; the pointer also lets the const call operator count.
    std::uint32_t* readings;
    // Time moves on by one with each reading, and a test that sets readings to 0 sets the clock
    // back as well.
    std::uint32_t operator()() const { return ++*readings; }
};

struct Progress : IRouteProgress {
    // With cancelAfter at -1 the first condition ends the test, so nothing is cancelled or
    // counted. At 0 the first question already cancels (1 > 0); at 2 it would be the third.
    bool IsCancelled() override { return cancelAfter >= 0 && ++asked > cancelAfter; }
    void SetProgress(std::int32_t percent) override { reported.push_back(percent); }
    std::vector<std::int32_t> reported;
    int cancelAfter = -1;
    int asked = 0;
};

// A text network written as route data, its roads as map objects, and an engine on both.
// Gives the road between two crossings of a text network another road class, at both ends.
void SetRoadClass(TextNetwork& net, char a, char b, std::uint8_t roadClass) {
    // Works on the plan, so it must run before the network goes into EngineOnNetwork, whose
    // constructor builds the route files from it.
    const std::uint32_t id = net.RoadBetween(a, b).linkId;
    for (const char at : {a, b}) {
        for (RouteLinkPlan& link : net.network.Crossing(net.crossings.at(at)).links) {
            // Each road has two links, id for one direction and id + 1 for the other. Both are
            // matched, so the class is the same whichever way a search takes the road.
            if (link.linkId == id || link.linkId == id + 1) {
                // The class takes bits 7 to 11. For class 1 the mask clears 0xF80 and 0x80 is set,
                // while the other flags stay. A class above 31 would run into bit 12.
                link.flags = static_cast<std::uint16_t>(
                    (link.flags & ~(31u << 7)) | (static_cast<std::uint32_t>(roadClass) << 7));
            }
        }
    }
}

// Holds what one test needs, in an order that matters: members are built top down, so the fixture
// can read net, map can be taken from mapPtr and the engine comes last. They are destroyed in
// reverse, so the engine goes before the map and the counter it uses. The constructor does not
// open the route data.
struct EngineOnNetwork {
    explicit EngineOnNetwork(const std::string& drawing)
        : EngineOnNetwork(ParseTextNetwork(drawing)) {}
    explicit EngineOnNetwork(TextNetwork network)
        : net(std::move(network)), fixture(net.network), mapPtr(new FakeRouteMap()),
          map(static_cast<FakeRouteMap*>(mapPtr.get())),
          engine(RoutingEngine::Retrieval(), mapPtr, MapLinkAdapterPtr(),
                 CountingClock{&readings}) {
        for (const TextNetwork::Road& road : net.roads) {
            const std::vector<GeoPointF> shape{At(road.from), At(road.to)};
            map->AddObject(road.linkId, kObjectWord, shape);
            // The way back is an object of its own with the shape reversed, so the id alone tells
            // the direction: Road('a', 'b') + 1 runs from b to a.
            map->AddObject(road.linkId + 1, kObjectWord, {shape[1], shape[0]});
        }
    }
    GeoPointF At(char crossing) const {
        // A letter that is not in the drawing makes at() throw, which ends the test instead of
        // reading a wrong crossing.
        const RouteCrossingPlan& c =
            net.network.Crossings()[static_cast<std::size_t>(net.crossings.at(crossing))];
        return GeoPointF{c.lon, c.lat};
    }
    // Gives the id of one direction only. A test that expects the road driven the other way adds
    // 1, as for Road('c', 'f') + 1 from f into c.
    std::uint32_t Road(char a, char b) const { return net.RoadBetween(a, b).linkId; }
    // A point on no object, placed by the search on the crossing.
    RoutePointPtr Point(char crossing) const {
        // Makes a new point on each call. A test that later compares startPoint.get() or
        // destinationPoint.get() must therefore keep the pointer it passed in.
        RoutePointCandidate c;
        c.placedPoint = c.referencePoint = At(crossing);
        c.objectId = kNoObject;
        return RoutePointPtr(new RoutePoint(RoutePoint::kNearestRoad, {c}));
    }
    std::vector<std::uint32_t> Links(const RouteResult& result) const {
        std::vector<std::uint32_t> ids;
        // A failed calculation gives an empty list, and so does a route without links. Tests check
        // the code, or that the list is not empty, before they conclude anything from a missing
        // link.
        if (!result.route) {
            return ids;
        }
        RoutePtr walk = result.route->NewFromStart();
        // IsValid is asked before GetCurrent, so a route with nothing in it ends the walk at once.
        for (; walk->IsValid(); walk->Next()) {
            ids.push_back(walk->GetCurrent()->linkId);
        }
        return ids;
    }
    RouteResult Leg(char from, char to) {
        // Starts from -1, so a call that left the result untouched could not pass for one of the
        // codes from 0 up.
        RouteResult out(-1);
        engine.CalculateLeg(out, Point(from), Point(to), nullptr);
        return out;
    }
    static std::vector<Item16> Whole(std::uint32_t objectId) {
        Item16 item;
        // The kind sits in the top two bits and the object id below it, so an id must stay under
        // 2^30 or it would change the kind.
        item.word0 = objectId | (Item16::kKindWholeLink << 30);
        return {item};
    }

    TextNetwork net;
    RouteGraphFixture fixture;
    RouteMapAccessPtr mapPtr;
    // The same object as mapPtr under its concrete type, for calls such as AddObject. It does not
    // own the map and is valid only while mapPtr or another holder keeps it alive.
    FakeRouteMap* map;
    // Declared before the engine, which gets its address; placed after it, the initializer would
    // set back whatever the engine's constructor had counted.
    std::uint32_t readings = 0;
    RoutingEngine engine;
};

// From a to c the direct way is two roads over b. With b-c closed two ways of four roads remain,
// a-b-e-f-c and a-d-e-f-c, and both enter c from f.
const char* const kLadder = "a---b---c\n"
                            "|   |   |\n"
                            "d---e---f\n";

} // namespace

TEST(RoutingEngineTest, SearchOutcomesGiveTheirResultCodesAndErrors) {
    struct Row {
        std::int32_t outcome;
        std::uint32_t error;
        ErrorSeverity severity;
        std::int32_t result;
    };
    // Only outcome 0 is a Note. Outcome 6 is expected as an Error although its result, 8, is the
    // code that later tests take for a calculated route. The last two rows, 35 above the other
    // outcomes and -3 below zero, share error 26 and result 1.
    const Row rows[] = {
        {0, 5, ErrorSeverity::Note, 0},      {6, 28, ErrorSeverity::Error, 8},
        {10, 9000, ErrorSeverity::Error, 7}, {17, 39, ErrorSeverity::Error, 9},
        {19, 21, ErrorSeverity::Error, 13},  {20, 20, ErrorSeverity::Error, 14},
        {21, 19, ErrorSeverity::Error, 2},   {22, 18, ErrorSeverity::Error, 3},
        {23, 1, ErrorSeverity::Error, 15},   {29, 36, ErrorSeverity::Error, 21},
        {30, 6, ErrorSeverity::Error, 5},    {34, 23, ErrorSeverity::Error, 12},
        {12, 7, ErrorSeverity::Error, 4},    {35, 26, ErrorSeverity::Error, 1},
        {-3, 26, ErrorSeverity::Error, 1},
    };
    for (const Row& row : rows) {
        const RoutingEngine::OutcomeRow got = RoutingEngine::TranslateOutcome(row.outcome);
        EXPECT_EQ(got.error, row.error) << "outcome " << row.outcome;
        EXPECT_EQ(got.severity, row.severity) << "outcome " << row.outcome;
        EXPECT_EQ(got.result, row.result) << "outcome " << row.outcome;
    }
}

TEST(RoutingEngineTest, WithoutRouteDataCalculationsAnswerNoRouteData) {
    EngineOnNetwork e(kLadder);
    EXPECT_STREQ(e.engine.GetVersion(), L"5.1.2");
    EXPECT_FALSE(e.engine.IsOpen());
    EXPECT_EQ(e.Leg('a', 'c').code, 6);
    // The map does hold road a-b here, so the refusal comes from the missing network and not from
    // an unknown object.
    EXPECT_FALSE(e.engine.SetSpeedLimitOnLinks(EngineOnNetwork::Whole(e.Road('a', 'b')), 0));

    // Only "rd", "RD" and "map" name route data; the file exists all the same.
    EXPECT_FALSE(e.engine.OpenRouteData(L"\\Maps\\Net\\Route.Rd"));
    // The extension is accepted this time, so it is the missing file that makes the call fail.
    EXPECT_FALSE(e.engine.OpenRouteData(L"\\Maps\\Net\\Missing.rd"));
    EXPECT_EQ(e.Leg('a', 'c').code, 6);

    ASSERT_TRUE(e.engine.OpenRouteData(kRouteData));
    EXPECT_TRUE(e.engine.IsOpen());
    RoutingGraphPtr graph;
    e.engine.GetRoutingGraph(graph);
    EXPECT_TRUE(graph);
    e.engine.Close();
    EXPECT_FALSE(e.engine.IsOpen());
    // The variable still holds the graph from before Close, so the engine has to reset the out
    // parameter; leaving it alone would fail the next check.
    e.engine.GetRoutingGraph(graph);
    EXPECT_FALSE(graph);
    EXPECT_EQ(e.Leg('a', 'c').code, 6);
}

TEST(RoutingEngineTest, ALegIsARouteWithItsTotalsAndTheRecordOfItsOutcome) {
    EngineOnNetwork e(kLadder);
    ASSERT_TRUE(e.engine.OpenRouteData(kRouteData));
    const RoutePointPtr a = e.Point('a'), c = e.Point('c');
    RouteResult out(-1);
    Progress progress;
    e.engine.CalculateLeg(out, a, c, &progress);
    ASSERT_EQ(out.code, 8);
    EXPECT_EQ(e.Links(out), (std::vector<std::uint32_t>{e.Road('a', 'b'), e.Road('b', 'c')}));
    std::int32_t sum = 0;
    for (RoutePtr walk = out.route->NewFromStart(); walk->IsValid(); walk->Next()) {
        // Adds up the links' own lengths, which must give the total exactly, without a tolerance.
        sum += walk->GetCurrent()->length;
    }
    EXPECT_EQ(out.length, sum);
    // Keeps the comparison above from passing with zero on both sides.
    EXPECT_GT(out.length, 100);
    EXPECT_GT(out.travelTime, 0);
    EXPECT_EQ(out.startPoint.get(), a.get());
    EXPECT_EQ(out.destinationPoint.get(), c.get());
    // Must stop the test when it fails: with fewer than two reports, size() - 2 would wrap round
    // to a huge index.
    ASSERT_GE(progress.reported.size(), 2u);
    EXPECT_EQ(progress.reported[progress.reported.size() - 2], 98);
    EXPECT_EQ(progress.reported.back(), 100);
    // A successful leg leaves a record too. It is the last one only, so it has to be read before
    // the next calculation; the failing legs below replace it.
    IErrorInfo* record = e.engine.GetLastModuleError();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetModuleId(), RoutingError::kModuleId);
    EXPECT_EQ(record->GetErrorCode(), static_cast<std::uint32_t>(RoutingError::RouteFound));

    // Points the engine cannot use, and one the search cannot place.
    RouteResult failed(-1);
    e.engine.CalculateLeg(failed, RoutePointPtr(new RoutePoint()), c, nullptr);
    // A point without candidates gives 2 as the start and 3 as the target, so the code tells which
    // end is at fault.
    EXPECT_EQ(failed.code, 2);
    e.engine.CalculateLeg(failed, a, RoutePointPtr(new RoutePoint()), nullptr);
    EXPECT_EQ(failed.code, 3);
    RoutePointCandidate far;
    far.placedPoint = far.referencePoint = GeoPointF{14.9f, 53.9f};
    e.engine.CalculateLeg(failed, a, RoutePointPtr(new RoutePoint(2, {far})), nullptr);
    // The target has a candidate here but cannot be placed, and gives the same code as a target
    // with none.
    EXPECT_EQ(failed.code, 3);
    EXPECT_FALSE(failed.route);
    EXPECT_EQ(failed.destinationPoint->GetPosition().x, 14.9f) << "failures carry their points";
    EXPECT_EQ(e.engine.GetLastModuleError()->GetErrorCode(),
              static_cast<std::uint32_t>(RoutingError::TargetNotPlaced));
}

TEST(RoutingEngineTest, TheCallersRoutingFactorsChangeTheRoute) {
    // The direct way a-b-c is class 1; the longer way round over d, e and f is class 0.
    TextNetwork net = ParseTextNetwork("a---b---c\n"
                                       "|       |\n"
                                       "d---e---f\n");
    SetRoadClass(net, 'a', 'b', 1);
    SetRoadClass(net, 'b', 'c', 1);
    // The network is moved away, so from here on ids come from the engine's own copy through
    // e.Road and no longer from net.
    EngineOnNetwork e(std::move(net));
    ASSERT_TRUE(e.engine.OpenRouteData(kRouteData));
    const std::vector<std::uint32_t> direct{e.Road('a', 'b'), e.Road('b', 'c')};
    const RouteResult fast = e.Leg('a', 'c');
    ASSERT_EQ(fast.code, 8);
    ASSERT_EQ(e.Links(fast), direct);

    // A class-1 factor of 0.05 makes the direct way twenty times slower: the route goes round.
    RouteCalculationParameters parameters = *e.engine.GetCalculationParameters();
    parameters.factors[1] = 0.05f;
    e.engine.SetCalculationParameters(&parameters);
    const RouteResult slowed = e.Leg('a', 'c');
    ASSERT_EQ(slowed.code, 8);
    // This drawing has no road b-e, so the only other way runs along the whole bottom row. The
    // last road is driven from f to c, hence the + 1.
    EXPECT_EQ(e.Links(slowed),
              (std::vector<std::uint32_t>{e.Road('a', 'd'), e.Road('d', 'e'), e.Road('e', 'f'),
                                          e.Road('c', 'f') + 1}));
    EXPECT_GT(slowed.travelTime, fast.travelTime);

    // A factor of a class the route does not use changes nothing; back at 1.0 the direct way.
    parameters.factors[1] = 1.0f;
    parameters.factors[5] = 0.05f;
    e.engine.SetCalculationParameters(&parameters);
    // Both changes arrive in one call: class 1 is back to normal, and the slow class 5 must not
    // disturb the route.
    EXPECT_EQ(e.Links(e.Leg('a', 'c')), direct);
}

TEST(RoutingEngineTest, AClosingSpeedLimitMakesTheRouteDetourAndClearingItRestoresIt) {
    EngineOnNetwork e(kLadder);
    ASSERT_TRUE(e.engine.OpenRouteData(kRouteData));
    const std::vector<std::uint32_t> direct = e.Links(e.Leg('a', 'c'));
    ASSERT_EQ(direct, (std::vector<std::uint32_t>{e.Road('a', 'b'), e.Road('b', 'c')}));

    const std::vector<Item16> bc = EngineOnNetwork::Whole(e.Road('b', 'c'));
    ASSERT_TRUE(e.engine.SetSpeedLimitOnLinks(bc, 0));
    ASSERT_EQ(e.engine.SpeedOverrides().size(), 1u);
    // The top bit marks a speed limit and the lower bits hold half its value, so a limit of 0
    // gives 0x80 | 0, which closes the road.
    EXPECT_EQ(e.engine.SpeedOverrides().front().speed->value, 0x80);
    const RouteResult detour = e.Leg('a', 'c');
    ASSERT_EQ(detour.code, 8);
    // The two detours have the same number of roads, so the test leaves open which one is taken
    // and checks only what they share: no b-c, and f as the way into c.
    const std::vector<std::uint32_t> links = e.Links(detour);
    EXPECT_EQ(std::count(links.begin(), links.end(), e.Road('b', 'c')), 0) << "around b-c";
    EXPECT_EQ(links.back(), e.Road('c', 'f') + 1) << "into c from f";

    // Without live speeds in the parameters the override is not looked at.
    RouteCalculationParameters parameters = *e.engine.GetCalculationParameters();
    parameters.enabled = 0;
    e.engine.SetCalculationParameters(&parameters);
    EXPECT_EQ(e.Links(e.Leg('a', 'c')), direct);
    // Switched on again before the override is cleared; otherwise the direct route at the end
    // would prove nothing about the clearing.
    parameters.enabled = 1;
    e.engine.SetCalculationParameters(&parameters);

    // This copy of the pointer keeps the byte alive after its override is gone, so its address can
    // still be looked up in the graph below.
    const SpeedBytePtr byte = e.engine.SpeedOverrides().front().speed;
    ASSERT_TRUE(e.engine.ClearSpeedOverride(bc));
    EXPECT_TRUE(e.engine.SpeedOverrides().empty());
    RoutingGraphPtr graph;
    e.engine.GetRoutingGraph(graph);
    // The call answers how many entries it removed, so 0 means that clearing the override had
    // already taken the byte out of the graph.
    EXPECT_EQ(graph->ClearLinkSpeed(byte.get()), 0u) << "no table entry keeps the cleared byte";
    EXPECT_EQ(e.Links(e.Leg('a', 'c')), direct) << "cleared, the direct route again";
    EXPECT_FALSE(e.engine.ClearSpeedOverride(bc)) << "nothing left to clear";
}

TEST(RoutingEngineTest, OverridesKeepOneEntryPerLinkListAndDirection) {
    EngineOnNetwork e(kLadder);
    ASSERT_TRUE(e.engine.OpenRouteData(kRouteData));
    const std::uint32_t ab = e.Road('a', 'b'), bc = e.Road('b', 'c');
    Item16 first, second;
    first.word0 = ab | (Item16::kKindWholeLink << 30);
    second.word0 = bc | (Item16::kKindWholeLink << 30);

    // Both links go into one entry with one byte, which is why the list has size 1 after two
    // records.
    ASSERT_TRUE(e.engine.SetSpeedFactorOnLinks({first, second}, 5));
    ASSERT_EQ(e.engine.SpeedOverrides().size(), 1u);
    EXPECT_EQ(e.engine.SpeedOverrides().back().speed->value, 2) << "5 % in units of 2";
    EXPECT_FALSE(e.engine.SpeedOverrides().back().directed);
    ASSERT_TRUE(e.engine.SetSpeedLimitOnLinks({first, second}, 90));
    ASSERT_EQ(e.engine.SpeedOverrides().size(), 1u) << "the same links only rewrite the byte";
    // The entry changed from a factor to a limit in place: 90 / 2 = 45, with the top bit set,
    // gives 0xAD in the byte that held 2.
    EXPECT_EQ(e.engine.SpeedOverrides().back().speed->value, 0x80 | 45);
    // The same links blocked by the driver: an entry of its own, lifted on its own.
    ASSERT_TRUE(e.engine.SetSpeedLimitOnLinks({first, second}, 0, RoutingEngine::kDriverOwner));
    EXPECT_EQ(e.engine.SpeedOverrides().size(), 2u);
    ASSERT_TRUE(e.engine.ClearSpeedOverride({first, second}, RoutingEngine::kDriverOwner));
    ASSERT_EQ(e.engine.SpeedOverrides().size(), 1u);
    // The value shows which entry was removed. Had the clearing ignored the owner, the limit of 90
    // would be gone and the driver's 0x80 might remain.
    EXPECT_EQ(e.engine.SpeedOverrides().back().speed->value, 0x80 | 45);

    // The links in the other order, and directed, are entries of their own.
    ASSERT_TRUE(e.engine.SetSpeedFactorOnLinks({second, first}, 50));
    EXPECT_EQ(e.engine.SpeedOverrides().size(), 2u);
    Item16 directed = first;
    // The id is the same as before; only the kind in the top two bits differs, and that makes the
    // entry directed.
    directed.word0 = ab | (Item16::kKindFromFirstPoint << 30);
    ASSERT_TRUE(e.engine.SetSpeedFactorOnLinks({directed}, 1));
    ASSERT_EQ(e.engine.SpeedOverrides().size(), 3u);
    EXPECT_TRUE(e.engine.SpeedOverrides().back().directed);
    // Factors are halved without rounding up, so 1 / 2 gives 0, and without the top bit this byte
    // reads as a factor and not as a limit.
    EXPECT_EQ(e.engine.SpeedOverrides().back().speed->value, 0) << "factor 1 blocks the link";
    // Records of objects the map does not hold are skipped; none usable is a failure.
    Item16 missing;
    missing.word0 = 9999 | (Item16::kKindWholeLink << 30);
    EXPECT_FALSE(e.engine.SetSpeedLimitOnLinks({missing}, 0));
    EXPECT_FALSE(e.engine.ClearSpeedOverride({missing}));
    // Road d-e is on the map but has no override of its own, which counts as a failure just like
    // an unknown object.
    EXPECT_FALSE(e.engine.ClearSpeedOverride(EngineOnNetwork::Whole(e.Road('d', 'e'))));
    EXPECT_EQ(e.engine.SpeedOverrides().size(), 3u);

    // A map object the network has no link for: the install fails, nothing is kept, and
    // setting it again fails again instead of rewriting a byte nobody reads.
    e.map->AddObject(777, kObjectWord, {{13.9f, 52.9f}, {13.91f, 52.9f}});
    EXPECT_FALSE(e.engine.SetSpeedLimitOnLinks(EngineOnNetwork::Whole(777), 0));
    EXPECT_FALSE(e.engine.SetSpeedLimitOnLinks(EngineOnNetwork::Whole(777), 0));
    EXPECT_EQ(e.engine.SpeedOverrides().size(), 3u);
}

TEST(RoutingEngineTest, OverridesFollowTheNetworkOfAnotherMap) {
    EngineOnNetwork e(kLadder);
    // The same roads as a second map.
    RouteDataWriter::Section section;
    // Uses the fixture's own files, so the link ids are the same in both maps and e.Road and the
    // override's records fit either one.
    section.files = e.fixture.files;
    RouteDataWriter writer;
    writer.AddSection(section);
    writer.WriteTo(e.fixture.root, L"\\Maps\\Other");

    ASSERT_TRUE(e.engine.OpenRouteData(kRouteData));
    const std::vector<Item16> bc = EngineOnNetwork::Whole(e.Road('b', 'c'));
    ASSERT_TRUE(e.engine.SetSpeedLimitOnLinks(bc, 0));
    // Opened over the first map without Close, so the override has to be carried from one network
    // to the other.
    ASSERT_TRUE(e.engine.OpenRouteData(L"\\Maps\\Other\\Route.rd"));
    std::vector<std::uint32_t> links = e.Links(e.Leg('a', 'c'));
    // An empty list would also contain no b-c, so the check below is worth something only after
    // this one.
    ASSERT_FALSE(links.empty());
    EXPECT_EQ(std::count(links.begin(), links.end(), e.Road('b', 'c')), 0)
        << "the new network received the closure";
    // Setting the links again rewrites the byte that the new network holds.
    ASSERT_TRUE(e.engine.SetSpeedLimitOnLinks(bc, 130));
    // With a limit of 130 the byte becomes 0x80 | 65 and b-c is open again. Had the engine written
    // to a byte of the old network, the route would still go round.
    EXPECT_EQ(e.Links(e.Leg('a', 'c')),
              (std::vector<std::uint32_t>{e.Road('a', 'b'), e.Road('b', 'c')}));
    ASSERT_TRUE(e.engine.ClearSpeedOverride(bc));
}

TEST(RoutingEngineTest, ARouteThroughAViaPointJoinsItsLegs) {
    EngineOnNetwork e(kLadder);
    ASSERT_TRUE(e.engine.OpenRouteData(kRouteData));
    const RoutePointPtr a = e.Point('a'), f = e.Point('f'), c = e.Point('c');
    // Calculated singly first, as the measure for the joined route: its totals and links must be
    // exactly those of these two legs.
    const RouteResult first = e.Leg('a', 'f'), second = e.Leg('f', 'c');
    ASSERT_EQ(first.code, 8);
    ASSERT_EQ(second.code, 8);

    RouteResult out(-1);
    std::int32_t legIndex = -1;
    Progress progress;
    e.engine.CalculateRoute(out, {a, f, c}, &legIndex, &progress, 0);
    ASSERT_EQ(out.code, 8);
    EXPECT_EQ(out.length, first.length + second.length);
    EXPECT_EQ(out.travelTime, first.travelTime + second.travelTime);
    EXPECT_EQ(out.startPoint.get(), a.get());
    EXPECT_EQ(out.destinationPoint.get(), c.get());
    EXPECT_EQ(legIndex, 1) << "the second leg starts at the caller's second point";
    // Two passes over two legs: 25, 50, then 75 and the last leg's 100.
    EXPECT_EQ(progress.reported, (std::vector<std::int32_t>{25, 50, 75, 100}));
    std::vector<std::uint32_t> expected = e.Links(first);
    const std::vector<std::uint32_t> rest = e.Links(second);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(e.Links(out), expected) << "the legs' links in order";

    // A cancel after the first leg ends the route.
    Progress cancelling;
    cancelling.cancelAfter = 0;
    e.engine.CalculateRoute(out, {a, f, c}, &legIndex, &cancelling, 0);
    // The result is the one that held 8 above, so the call must overwrite the code and not merely
    // return early.
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(legIndex, 0);

    // A leg that fails ends the route with that leg's points.
    RoutePointCandidate far;
    far.placedPoint = far.referencePoint = GeoPointF{14.9f, 53.9f};
    const RoutePointPtr nowhere(new RoutePoint(2, {far}));
    // The legs are a-f, f-nowhere and nowhere-c. The second fails, so the result carries f and
    // nowhere, and legIndex stays at the start of a-f.
    e.engine.CalculateRoute(out, {a, f, nowhere, c}, &legIndex, nullptr, 0);
    EXPECT_EQ(out.code, 3);
    EXPECT_EQ(out.startPoint.get(), f.get());
    EXPECT_EQ(out.destinationPoint.get(), nowhere.get());
    EXPECT_EQ(legIndex, 0) << "the start of the last leg that succeeded";

    std::list<RouteResult> legs;
    // Gives one result for each pair of neighbours, so three points make two legs.
    e.engine.CalculateLegs(legs, {a, f, c});
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(legs.front().length, first.length);
    EXPECT_EQ(legs.back().length, second.length);
    // Emptied first, so that the empty list afterwards shows that a single point added no leg.
    legs.clear();
    e.engine.CalculateLegs(legs, {a});
    EXPECT_TRUE(legs.empty());
}

TEST(RoutingEngineTest, PointsOnTheSameObjectAreThinnedButUnplacedPointsAreNot) {
    EngineOnNetwork e(kLadder);
    ASSERT_TRUE(e.engine.OpenRouteData(kRouteData));
    // b and c both on road b-c: the route is the single leg from a to c.
    RoutePointPtr b, c;
    const GeoPointF pb = e.At('b'), pc = e.At('c');
    const std::uint32_t road = e.Road('b', 'c');
    e.engine.CreateRoutePointAt(b, &pb, &road);
    e.engine.CreateRoutePointAt(c, &pc, &road);
    // Makes sure that the object id was taken over; otherwise the thinning below would not be put
    // to the test.
    ASSERT_EQ(b->GetObjectId(), road);
    Progress progress, leg;
    RouteResult out(-1);
    e.engine.CalculateRoute(out, {e.Point('a'), b, c}, nullptr, &progress, 0);
    ASSERT_EQ(out.code, 8);
    e.engine.CalculateLeg(out, e.Point('a'), c, &leg);
    // A second leg would show up in the reports, as two legs in two passes give four values
    // instead of those of a single leg.
    EXPECT_EQ(progress.reported, leg.reported) << "one leg, one pass";
    EXPECT_EQ(out.destinationPoint.get(), c.get());

    // Points on no object are different places: a via point on none stays a via point.
    progress.reported.clear();
    // The three points carry the same id, kNoObject. Comparing ids alone would drop f and leave
    // one leg.
    e.engine.CalculateRoute(out, {e.Point('a'), e.Point('f'), e.Point('c')}, nullptr, &progress, 0);
    ASSERT_EQ(out.code, 8);
    EXPECT_EQ(progress.reported.size(), 4u) << "two legs in two passes";

    e.engine.CalculateRoute(out, {e.Point('a')}, nullptr, nullptr, 0);
    // One point makes no leg, which is a code of its own and not an empty success.
    EXPECT_EQ(out.code, 1);
}

TEST(RoutingEngineTest, AFoundFirstLegIsNotCalculatedAgainWithoutTheStartFlag) {
    EngineOnNetwork e(kLadder);
    ASSERT_TRUE(e.engine.OpenRouteData(kRouteData));
    const RoutePointPtr a = e.Point('a'), f = e.Point('f'), c = e.Point('c');
    RouteResult without(-1), with(-1);
    e.readings = 0;
    e.engine.CalculateRoute(without, {a, f, c}, nullptr, nullptr, 0);
    const std::uint32_t plain = e.readings;
    e.readings = 0;
    // Only the last argument differs from the run before, and the counter was set back to 0, so
    // any difference in readings would come from that flag.
    e.engine.CalculateRoute(with, {a, f, c}, nullptr, nullptr, 1);
    ASSERT_EQ(with.code, 8);
    EXPECT_EQ(e.Links(with), e.Links(without));
    EXPECT_EQ(e.readings, plain) << "no search ran a second time for a leg that was found";
}

TEST(RoutingEngineTest, ARecalculationStartsAtThePositionOnItsSegment) {
    EngineOnNetwork e(kLadder);
    GPSPosition position;
    position.fix.longitude = e.At('a').x;
    position.fix.latitude = e.At('a').y;
    position.matchedA = e.At('a');
    RouteResult out(-1);
    e.engine.RecalculateRoute(out, position, e.Point('c'), 1, nullptr, -1);
    EXPECT_EQ(out.code, 6) << "no route data";
    e.engine.RecalculateRoute(out, position, RoutePointPtr(), 1, nullptr, -1);
    // Neither target nor route data is there, and 3 instead of 6 shows that the target is checked
    // first.
    EXPECT_EQ(out.code, 3);

    ASSERT_TRUE(e.engine.OpenRouteData(kRouteData));
    // On road a-b, driving from b towards a: the segment's shape is turned to run from b.
    const std::uint32_t ab = e.Road('a', 'b');
    const GeoPointF a = e.At('a'), b = e.At('b');
    // Crossings a and b are in the same row of the drawing, so the latitude of a serves for the
    // middle as well.
    const GeoPointF mid{(a.x + b.x) * 0.5f, a.y};
    position.fix.longitude = mid.x;
    position.fix.latitude = mid.y;
    position.matchedA = mid;
    // matchedB is the end the vehicle comes from and matchedC the end it drives to; swapping them
    // would turn the drive round.
    position.matchedB = b;
    position.matchedC = a;
    position.elementId = static_cast<std::int32_t>(ab);
    e.engine.RecalculateRoute(out, position, e.Point('c'), 1, nullptr, -1);
    ASSERT_EQ(out.code, 8);
    ASSERT_TRUE(out.startPoint);
    EXPECT_EQ(out.startPoint->GetKind(), static_cast<std::uint32_t>(RoutePoint::kGpsPosition));
    // The reference point is the end the shape starts from, so b here shows that the shape was
    // turned; unturned it would be a.
    EXPECT_EQ(out.startPoint->CandidatesBegin()->referencePoint.x, b.x);
    // Turning the shape does not change the id: the point keeps the element id of the position and
    // not ab + 1.
    EXPECT_EQ(out.startPoint->GetObjectId(), ab);
    EXPECT_GT(out.length, 0);
}

TEST(RoutingEngineTest, LinkAttributesOfObjectsTheMapDoesNotHoldAreZero) {
    EngineOnNetwork e(kLadder);
    ASSERT_TRUE(e.engine.OpenRouteData(kRouteData));
    // Filled with ones, so the 0 expected below must have been written by the call.
    std::uint32_t word = 0xFFFFFFFF;
    e.engine.GetLinkAttributes(word, 9999);
    EXPECT_EQ(word, 0u);
    const std::uint32_t ab = e.Road('a', 'b');
    e.engine.GetLinkAttributes(word, ab);
    RoutingGraphPtr graph;
    e.engine.GetRoutingGraph(graph);
    JunctionLink link;
    ASSERT_TRUE(graph->GetLinkAttributes(ab, e.At('a'), link));
    // Bits 0 to 4, 6 to 8, 28 and 29 come from the link and the rest from the map object. Of
    // kObjectWord, 0x40000400 must therefore survive, while bits 0 and 2 follow the link.
    constexpr std::uint32_t kLinkBits = 0x1Fu | 0x1C0u | 0x30000000u;
    EXPECT_EQ(word & ~kLinkBits, kObjectWord & ~kLinkBits) << "the map object's own bits";
    EXPECT_EQ(word & kLinkBits, link.attributes & kLinkBits) << "the link's road bits";
    e.engine.Close();
    e.engine.GetLinkAttributes(word, ab);
    EXPECT_EQ(word, kObjectWord) << "without a network, the map object's word";
}

TEST(RoutingEngineTest, SeveralTargetCandidatesGiveTheShortestFoundFirstOfEquals) {
    EngineOnNetwork e(kLadder);
    ASSERT_TRUE(e.engine.OpenRouteData(kRouteData));
    // Returns the candidate by value. The point it is taken from is a temporary that is gone when
    // the lambda returns, so a reference would dangle.
    auto candidate = [&e](char crossing) { return *e.Point(crossing)->CandidatesBegin(); };
    RoutePointCandidate far;
    far.placedPoint = far.referencePoint = GeoPointF{14.9f, 53.9f};
    // a and c lie equally far from b; f further.
    struct Case {
        std::vector<RoutePointCandidate> targets;
        std::int32_t code;
        std::uint32_t lastLink;
    };
    // With a and c equally far, the one listed first wins, as the first two rows show by swapping
    // them. In the third the unplaceable candidate is passed over and c beats f, though it comes
    // last. When no candidate can be placed the code is 1, whereas a single unplaceable target
    // gives 3.
    const Case cases[] = {
        {{candidate('a'), candidate('c')}, 8, e.Road('a', 'b') + 1},
        {{candidate('c'), candidate('a')}, 8, e.Road('b', 'c')},
        {{candidate('f'), far, candidate('c')}, 8, e.Road('b', 'c')},
        {{far, far}, 1, 0},
    };
    for (const Case& c : cases) {
        RouteResult out(-1);
        e.engine.CalculateLeg(out, e.Point('b'), RoutePointPtr(new RoutePoint(2, c.targets)),
                              nullptr);
        EXPECT_EQ(out.code, c.code);
        const std::vector<std::uint32_t> links = e.Links(out);
        // A lastLink of 0 stands for a route without links, which keeps back() from being called
        // on an empty list.
        EXPECT_EQ(links.empty() ? 0u : links.back(), c.lastLink);
    }
}

TEST(RoutingEngineTest, ARecalculationThatTakesMuchLongerIsCalculatedAgain) {
    struct Case {
        std::int32_t time;
        std::int32_t previous;
        bool again;
    };
    // The rows pin the allowed excess at its edges: 180 for a previous time under 1800, 240 from
    // 1800 to 3599 and 300 from 3600. Exactly the margin is still accepted: 1979 after 1799 is 180
    // more and passes, 1980 is 181 more and does not. A previous time of -1 means there is none to
    // compare with.
    const Case cases[] = {
        {1979, 1799, false}, {1980, 1799, true}, {2041, 1800, true},  {2040, 1800, false},
        {3900, 3600, false}, {3901, 3600, true}, {3839, 3599, false}, {3840, 3599, true},
        {5000, -1, false},   {181, 0, true},     {180, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoutingEngine::TakesMuchLonger(c.time, c.previous), c.again)
            << c.time << " after " << c.previous;
    }

    // Slowly along a road of about 4 km the route takes long enough for the margins.
    EngineOnNetwork e("a" + std::string(59, '-') + "c\n");
    ASSERT_TRUE(e.engine.OpenRouteData(kRouteData));
    RouteCalculationParameters slow = *e.engine.GetCalculationParameters();
    for (int i = 0; i < 8; ++i) {
        slow.speedsA[i] = slow.speedsB[i] = 1;
    }
    e.engine.SetCalculationParameters(&slow);
    GPSPosition position;
    position.fix.longitude = e.At('a').x;
    position.fix.latitude = e.At('a').y;
    position.matchedA = e.At('a');
    RouteResult out(-1);
    // Passes -1 as the previous time, so this run only measures the route's time t, from which the
    // limits below are worked out.
    e.engine.RecalculateRoute(out, position, e.Point('c'), 1, nullptr, -1);
    ASSERT_EQ(out.code, 8);
    const std::int32_t t = out.travelTime;
    ASSERT_GT(t, 1000);
    // Keeps t - 180 under 1800, where the margin is 180. A longer route would fall under the next
    // margin, and the calls below would no longer sit on its edge.
    ASSERT_LT(t, 1800 + 180);
    e.engine.RecalculateRoute(out, position, e.Point('c'), 1, nullptr, t - 180);
    e.readings = 0;
    e.engine.RecalculateRoute(out, position, e.Point('c'), 1, nullptr, t - 180);
    // The count for a time exactly at the margin, t against t - 180, is the yardstick for the two
    // runs that follow.
    const std::uint32_t within = e.readings;
    EXPECT_EQ(out.travelTime, t);
    e.readings = 0;
    // One less in the previous time makes the excess 181, just over the margin, so a second search
    // adds readings.
    e.engine.RecalculateRoute(out, position, e.Point('c'), 1, nullptr, t - 181);
    EXPECT_GT(e.readings, within) << "calculated a second time";
    EXPECT_EQ(out.code, 8);
    e.readings = 0;
    // The same times as in the run before with the reuse argument at 0; the count must fall back
    // to that of a single calculation.
    e.engine.RecalculateRoute(out, position, e.Point('c'), 0, nullptr, t - 181);
    EXPECT_EQ(e.readings, within) << "without reuse the time is not compared";
}

TEST(RoutingEngineTest, TheRouteDataSettingsDecideWhetherTheRouteLogIsStarted) {
    EngineOnNetwork e(kLadder);
    const std::string settings = e.fixture.root.ReadHostFile(kRouteData);
    ASSERT_NE(settings.find("[General]"), std::string::npos);
    auto withLogKey = [&settings](const char* value) {
        std::string text = settings;
        // "[General]" is 9 characters long, so the key goes right behind the header and belongs to
        // that section. The text is copied from the untouched settings each time, so keys do not
        // pile up from case to case.
        const std::size_t at = text.find("[General]") + 9;
        text.insert(at, std::string("\r\nRecalcWriteLogfile=") + value);
        return text;
    };
    e.fixture.root.MakeHostFolder(L"\\Temp");
    struct Case {
        const char* value;
        bool logged;
    };
    // The case that logs must come last: the check asks whether the log file exists, and once
    // written it would still be there for the cases expecting none.
    const Case cases[] = {{"2", false}, {"0", false}, {"1", true}};
    for (const Case& c : cases) {
        e.fixture.root.WriteHostFile(kRouteData, withLogKey(c.value));
        ASSERT_TRUE(e.engine.OpenRouteData(kRouteData)) << c.value;
        EXPECT_EQ(e.fixture.root.HostFileExists(RouteLog::kPath), c.logged) << c.value;
    }
    EXPECT_NE(e.fixture.root.ReadHostFile(RouteLog::kPath).find("Map opened"), std::string::npos);
    e.engine.Close();
}

TEST(RoutingEngineTest, AMapContainerGivesItsFirstRouteDataSettings) {
    EngineOnNetwork e(kLadder);
    e.fixture.root.MakeHostFolder(L"\\Temp");
    RouteDataWriter::Section section;
    section.files = e.fixture.files;
    RouteDataWriter writer;
    writer.AddSection(section);
    const std::string plain = writer.Settings().Text();
    // Differs from plain only in the log key, so the presence of the log file tells which of the
    // two settings was read.
    std::string logging = plain;
    logging.insert(logging.find("[General]") + 9, "\r\nRecalcWriteLogfile=1");
    auto bytes = [](const std::string& text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    // The settings of the first name holding ".rd" count; both name the same network.
    auto container = [&](bool loggingFirst) {
        SfsContainerWriter out;
        out.Add(L"MapInfo.txt", bytes("[VOVImport]\r\nVersion=5.1\r\n"));
        out.Add(L"A.rd", bytes(loggingFirst ? logging : plain));
        out.Add(L"B.rd", bytes(loggingFirst ? plain : logging));
        // One set of network files is enough, because both settings texts name the same ones.
        out.Add(L"Net0.dat", section.files.expandedPages);
        out.Add(L"Net0.sep", section.files.sep);
        out.Add(L"Net0.idx", section.files.index);
        return out.Build().bytes;
    };
    e.fixture.root.WriteHostFile(L"\\Maps\\Plain.map", container(false));
    ASSERT_TRUE(e.engine.OpenRouteData(L"\\Maps\\Plain.map"));
    // B.rd in this container does ask for a log, so its absence shows that only A.rd counted. This
    // has to be checked before the other container is opened, which writes the file.
    EXPECT_FALSE(e.fixture.root.HostFileExists(RouteLog::kPath));
    EXPECT_EQ(e.Leg('a', 'c').code, 8);
    e.engine.Close();
    e.fixture.root.WriteHostFile(L"\\Maps\\Logging.MAP", container(true));
    ASSERT_TRUE(e.engine.OpenRouteData(L"\\Maps\\Logging.MAP"));
    // The upper-case extension is accepted for containers too.
    EXPECT_TRUE(e.fixture.root.HostFileExists(RouteLog::kPath));

    // A file that is no container changes nothing.
    e.fixture.root.WriteHostFile(L"\\Maps\\Broken.map", "not a container");
    RoutingGraphPtr before, after;
    e.engine.GetRoutingGraph(before);
    // The extension is a valid one, so the refusal comes from the content, at a point where a
    // network is already open.
    EXPECT_FALSE(e.engine.OpenRouteData(L"\\Maps\\Broken.map"));
    e.engine.GetRoutingGraph(after);
    // The first pointer holds on to the old graph, so equal addresses mean the same network and
    // not a new one in its place.
    EXPECT_EQ(before.get(), after.get());
    EXPECT_TRUE(e.engine.IsOpen());
    EXPECT_EQ(e.Leg('a', 'c').code, 8);
    e.engine.Close();
}

TEST(RoutingEngineTest, EndsOnOneCrossingTakeTheDirectWay) {
    EngineOnNetwork e(kLadder);
    ASSERT_TRUE(e.engine.OpenRouteData(kRouteData));
    // A point a share of the way along the road from one crossing to another.
    auto along = [&e](char from, char to, float share) {
        const GeoPointF a = e.At(from), b = e.At(to);
        RoutePointCandidate c;
        c.placedPoint = GeoPointF{a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share};
        // distanceAlong is measured from the reference point, so the two must be set from the same
        // end of the road.
        c.referencePoint = a;
        c.objectId = e.Road(from, to);
        c.distanceAlong = static_cast<float>(FlatDistance(a, c.placedPoint.x, c.placedPoint.y));
        return RoutePointPtr(new RoutePoint(RoutePoint::kOnObject, {c}));
    };
    // A point on no road beside a crossing, which the search places on the crossing.
    auto beside = [&e](char at, float dx) {
        RoutePointCandidate c;
        c.placedPoint = c.referencePoint = GeoPointF{e.At(at).x + dx, e.At(at).y};
        c.objectId = kNoObject;
        return RoutePointPtr(new RoutePoint(RoutePoint::kNearestRoad, {c}));
    };
    // Kept in one variable because the first case needs the very same point at both ends; a second
    // call would make another object.
    const RoutePointPtr same = along('a', 'b', 0.25f);
    const double quarterAb = 0.25 * FlatDistance(e.At('a'), e.At('b').x, e.At('b').y);
    const double quarterAd = 0.25 * FlatDistance(e.At('a'), e.At('d').x, e.At('d').y);
    struct Case {
        const char* name;
        RoutePointPtr start;
        RoutePointPtr target;
        std::int32_t code;
        std::vector<std::uint32_t> links;
        double length;
    };
    // The first case is answered without a route. The second has two different points that both
    // end up on e, so a route is calculated but has no links and no length. In the third the way
    // goes back to a and out towards d, a quarter of each road; a-b is listed under its own id,
    // without + 1, although it is driven towards a.
    const Case cases[] = {
        {"identical ends", same, same, RoutingEngine::kSameEnds, {}, 0.0},
        {"both beside crossing e",
         beside('e', 0.0001f),
         beside('e', -0.0001f),
         RoutingEngine::kCalculated,
         {},
         0.0},
        {"on two roads out of crossing a",
         same,
         along('a', 'd', 0.25f),
         RoutingEngine::kCalculated,
         {e.Road('a', 'b'), e.Road('a', 'd')},
         quarterAb + quarterAd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteResult out(-1);
        e.engine.CalculateLeg(out, c.start, c.target, nullptr);
        ASSERT_EQ(out.code, c.code);
        EXPECT_EQ(e.Links(out), c.links);
        // The tolerance of 3 leaves room for whole-number lengths, while a way round a block would
        // add whole roads.
        EXPECT_NEAR(out.length, c.length, 3.0) << "no way round a block";
        EXPECT_GE(out.travelTime, 0);
        // The bound uses whole-number division and one unit to spare, so a route of length 0 may
        // take at most 1.
        EXPECT_LE(out.travelTime, out.length / 10 + 1);
    }
}
