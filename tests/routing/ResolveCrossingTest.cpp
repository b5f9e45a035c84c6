#include "routing/RoutingGraph.h"

#include "framework/core/ErrorInfo.h"
#include "routing/RouteCacheBudget.h"
#include "routing/RouteDataLoader.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/routing/TextNetwork.h"
#include "tools/writers/routing/RouteDataWriter.h"

#include <gtest/gtest.h>

namespace {

const char* const kGrid = R"(a---b---c
|   |   |
|   |   |
|   |   |
d---e---f
|   |   |
|   |   |
|   |   |
g---h---i)";

struct Graph {
    explicit Graph(bool withC2vov) : previous(RouteCacheBudget()), net(ParseTextNetwork(kGrid)) {
        SetRouteCacheBudget(2048);
        RouteDataWriter::Section section;
        section.files = LayOutRouteSection(net.network, {128});
        files = section.files;
        RouteDataWriter writer;
        writer.AddSection(section);
        if (withC2vov) {
            // Street 0 has crossings a and i, street 1 only e (as its second), street 2 none.
            writer.SetC2vov(L"C2VOV", {{At('a'), At('i')},
                                       {RecordPos::None(), At('e')},
                                       {RecordPos::None(), RecordPos::None()}});
        }
        writer.WriteTo(root, L"\\Maps\\Grid");
        loaded = LoadRouteData(graph, L"\\Maps\\Grid\\Route.rd");
    }
    ~Graph() { SetRouteCacheBudget(previous); }

    RecordPos At(char letter) const {
        return files.positions[static_cast<size_t>(net.crossings.at(letter))];
    }
    GeoPointF Point(char letter) const {
        const RouteCrossingPlan& c =
            net.network.Crossings()[static_cast<size_t>(net.crossings.at(letter))];
        return GeoPointF{c.lon, c.lat};
    }

    std::uint32_t previous;
    TempDeviceRoot root;
    TextNetwork net;
    RouteSectionFiles files;
    RoutingGraph graph;
    bool loaded = false;
};

GraphPosition Query(GeoPointF point, float radius, std::uint32_t linkWord,
                    std::uint16_t section = 0) {
    GraphPosition position;
    position.queryPoint = point;
    position.searchRadius = radius;
    position.linkWord = linkWord;
    position.section = section;
    return position;
}

std::uint32_t LastError() {
    return GetThreadErrorInfo()->GetErrorCode();
}

} // namespace

TEST(ResolveCrossingTest, RadiusLadderFindsTheNearestCrossing) {
    Graph grid(false);
    ASSERT_TRUE(grid.loaded);
    const GeoPointF a = grid.Point('a');
    struct Case {
        const char* what;
        GeoPointF point;
        float radius;
        std::uint32_t linkWord;
        char expected; // 0: none, error 11
    };
    const Case cases[] = {
        {"next to e", {grid.Point('e').x + 0.0003f, grid.Point('e').y}, 1000, 0xFFFFFFFF, 'e'},
        // About 1335 m north of a: outside 500 m, inside the second square of 1500 m.
        {"far north of a", {a.x, a.y + 0.012f}, 2000, 0xFFFFFFFF, 'a'},
        {"far north of a, radius too small", {a.x, a.y + 0.012f}, 1000, 0xFFFFFFFF, 0},
        {"a crossing of road b-e", grid.Point('e'), 1000, grid.net.RoadBetween('b', 'e').linkId,
         'b'},
        {"no crossing carries the road", grid.Point('e'), 3000, 9999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GraphPosition position = Query(c.point, c.radius, c.linkWord);
        const bool resolved = grid.graph.ResolveCrossing(position);
        EXPECT_EQ(resolved, c.expected != 0);
        if (!resolved) {
            EXPECT_EQ(LastError(), 11u);
            continue;
        }
        EXPECT_EQ(position.crossing.Position(), grid.At(c.expected));
        EXPECT_EQ(position.crossing.aux, c.linkWord);
        EXPECT_EQ(position.crossing.section, 0u);
        EXPECT_EQ(position.resultPoint.x, c.point.x);
    }
    GraphPosition missingSection = Query(a, 1000, 0xFFFFFFFF, 1);
    EXPECT_FALSE(grid.graph.ResolveCrossing(missingSection));
    EXPECT_EQ(LastError(), 8u);
}

TEST(ResolveCrossingTest, CrossingToStreetEntries) {
    Graph grid(true);
    ASSERT_TRUE(grid.loaded);
    ASSERT_TRUE(grid.graph.HasCrossingToStreetFile());
    struct Case {
        const char* what;
        GeoPointF point;
        std::uint32_t linkWord;
        char expected;
    };
    const Case cases[] = {
        {"both crossings: the nearer, a", grid.Point('b'), 0, 'a'},
        {"both crossings: the nearer, i", grid.Point('h'), 0, 'i'},
        {"only the second", grid.Point('a'), 1, 'e'},
        {"neither", grid.Point('a'), 2, 0},
        {"beyond the file", grid.Point('a'), 3, 0},
        {"far beyond the file", grid.Point('a'), 0x7FFFFFFF, 0},
        // A bare position has no entry: it is placed by the radius search.
        {"a bare position", grid.Point('f'), 0xFFFFFFFF, 'f'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GraphPosition position = Query(c.point, 1000, c.linkWord);
        const bool resolved = grid.graph.ResolveCrossing(position);
        EXPECT_EQ(resolved, c.expected != 0);
        if (resolved) {
            EXPECT_EQ(position.crossing.Position(), grid.At(c.expected));
        } else {
            EXPECT_EQ(LastError(), 11u);
        }
    }
}
