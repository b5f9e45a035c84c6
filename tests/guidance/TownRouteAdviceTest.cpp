#include "guidance/CreateAdviceBuilder.h"

#include "guidance/AdviceKind.h"
#include "tests/support/guidance/TownRoute.h"

#include <gtest/gtest.h>

namespace {

// Crossings of the fixture town: the west end of Main Street, where Mill Lane leaves it, the
// end of Mill Lane at Church Walk, the west end of Church Walk, and the end of Main Street
// where Station Road begins.
const GeoPointF kMainWest{13.40f, 52.50f};
const GeoPointF kMillLane{13.41f, 52.50f};
const GeoPointF kMillNorth{13.41f, 52.51f};
const GeoPointF kChurchWest{13.405f, 52.51f};
const GeoPointF kMainEast{13.42f, 52.505f};

std::vector<std::wstring> Listed(const RouteResult& result, TownRoute& town) {
    AdviceBuilderPtr builder = CreateAdviceBuilder({}, result, L"", {3, 1, 0, 0}, &town);
    EXPECT_TRUE(builder);
    std::vector<std::wstring> out;
    if (!builder) {
        return out;
    }
    for (AdvicePtr a = builder->nextAdvice(); a && a->getFlag(); a->nextIndex()) {
        AdviceSentencePtr s = a->buildOutput();
        out.push_back(s->getTokenText() + L" | " + s->getListText());
    }
    return out;
}

TEST(TownRouteAdviceTest, DrivesThroughTheFixtureTownAreAdvisedWithItsStreetNames) {
    TownRoute town;
    ASSERT_TRUE(town.fixture.loaded);
    struct Case {
        const char* name;
        std::vector<GeoPointF> crossings;
        std::vector<std::wstring> listed;
    } cases[] = {
        // Left from Main Street into Mill Lane (Main Street goes on east); at the end of Mill
        // Lane only Church Walk goes on: a bend, no advice.
        {"into Mill Lane",
         {kMainWest, kMillLane, kMillNorth, kChurchWest},
         {L"[TurnLeft] | Turn left into Mill Lane",
          L"[DestinationReached]@ | Destination reached@"}},
        // Main Street bends 39 degrees where Mill Lane leaves it: staying on it needs no advice.
        {"along Main Street",
         {kMainWest, kMillLane, kMainEast},
         {L"[DestinationReached]@ | Destination reached@"}},
        // South down Mill Lane, then Main Street towards the north-east: a left turn of 129
        // degrees, short of sharp.
        {"out of Mill Lane",
         {kMillNorth, kMillLane, kMainEast},
         {L"[TurnLeft] | Turn left into Main Street",
          L"[DestinationReached]@ | Destination reached@"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Listed(town.Calculate(c.crossings), town), c.listed);
    }
}

} // namespace
