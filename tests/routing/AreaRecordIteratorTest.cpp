#include "routing/AreaRecordIterator.h"

#include "framework/geo/GeoMath.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/routing/FakeLinkAdapter.h"
#include "tests/support/routing/RouteTestFiles.h"
#include "tests/support/routing/TextNetwork.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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

// The grid written with 64-byte pages: a cell tree of many small cells.
struct Grid {
    explicit Grid(bool separated = true) : net(ParseTextNetwork(kGrid)) {
        section.files = LayOutRouteSection(net.network, {64});
        section.separated = separated;
        parameters = WriteRouteSection(root, L"\\Maps\\Grid", section);
        adapter = MapLinkAdapterPtr(new FakeLinkAdapter);
        auto* fake = static_cast<FakeLinkAdapter*>(adapter.get());
        for (size_t i = 0; i < net.roads.size(); ++i) {
            const TextNetwork::Road& road = net.roads[i];
            GeoPointF from = Position(road.from);
            GeoPointF to = Position(road.to);
            // Every other road is digitised against its link direction.
            if (i % 2 == 1) {
                std::swap(from, to);
            }
            fake->AddRoad(road.linkId, static_cast<std::int32_t>(100 + i), {from, to});
        }
    }

    GeoPointF Position(char letter) const {
        const RouteCrossingPlan& c =
            net.network.Crossings()[static_cast<size_t>(net.crossings.at(letter))];
        return GeoPointF{c.lon, c.lat};
    }
    char LetterAt(RecordPos position) const {
        for (const auto& [letter, index] : net.crossings) {
            if (section.files.positions[static_cast<size_t>(index)] == position) {
                return letter;
            }
        }
        return '?';
    }
    // The letters whose positions lie in the rectangle, edges included (in micro-degrees).
    std::string Expected(const GeoRectF& query) const {
        const GeoRect q = DegreesToMicroDegreesRect(query);
        std::string letters;
        for (const auto& [letter, index] : net.crossings) {
            (void)index;
            const GeoPoint p = DegreesToMicroDegrees(Position(letter));
            if (p.x >= q.x0 && p.x <= q.x1 && p.y >= q.y0 && p.y <= q.y1) {
                letters += letter;
            }
        }
        return letters;
    }

    TempDeviceRoot root;
    TextNetwork net;
    RouteDataWriter::Section section;
    RoutePageFileParameters parameters;
    MapLinkAdapterPtr adapter;
};

std::string Found(const Grid& grid, AreaRecordIterator& it) {
    std::set<char> letters;
    for (const RecordRef* r = &it.Record(); *r; r = &it.Next()) {
        letters.insert(grid.LetterAt(it.Position()));
    }
    return std::string(letters.begin(), letters.end());
}

GeoRectF Around(const GeoPointF& p, float half) {
    return GeoRectF{p.x - half, p.y - half, p.x + half, p.y + half};
}

} // namespace

TEST(AreaRecordIteratorTest, AreaQueriesFindTheCrossingsInTheRectangle) {
    for (bool separated : {true, false}) {
        Grid grid(separated);
        const GeoRectF everything = grid.section.files.bounds;
        const GeoPointF e = grid.Position('e');
        struct Case {
            const char* what;
            GeoRectF query;
        };
        const Case cases[] = {
            {"everything", everything},
            {"around e", Around(e, 0.0005f)},
            {"top row", GeoRectF{13.3995f, 52.5195f, 13.4085f, 52.5205f}},
            {"left column", GeoRectF{13.3995f, 52.5115f, 13.4005f, 52.5205f}},
            {"lower right block", GeoRectF{13.4035f, 52.5115f, 13.4085f, 52.5165f}},
            {"between crossings", GeoRectF{13.4010f, 52.5170f, 13.4030f, 52.5190f}},
            {"outside the section", GeoRectF{14.0f, 53.0f, 14.1f, 53.1f}},
            {"corner a on the edge", GeoRectF{13.3990f, 52.5200f, 13.4000f, 52.5210f}},
        };
        for (PageFileKind kind : {PageFileKind::Loaded, PageFileKind::Paged}) {
            // Without a ".sep" the positions come from the roads' geometry.
            auto file = OpenRoutePageFile(kind, grid.parameters, grid.adapter);
            ASSERT_TRUE(file);
            ASSERT_NE(file->IndexTree(), nullptr);
            if (kind == PageFileKind::Paged) {
                file->RecordCache()->SetCapacityEvicting(1);
            }
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.what) + (separated ? " sep" : " geometry"));
                AreaRecordIterator it(c.query, *file, RecordPos{0, 0},
                                      AreaRecordIterator::kGeometric, false);
                EXPECT_EQ(Found(grid, it), grid.Expected(c.query));
            }
            AreaRecordIterator all(everything, *file, RecordPos{0, 0},
                                   AreaRecordIterator::kGeometric, false);
            AreaRecordIterator small(Around(e, 0.0005f), *file, RecordPos{0, 0},
                                     AreaRecordIterator::kGeometric, false);
            EXPECT_LT(small.Cells().size(), all.Cells().size()) << "a small query walks few cells";
        }
    }
}

TEST(AreaRecordIteratorTest, CellsTouchingTheQueryOnlyAtAnEdgeAreLeftOut) {
    Grid grid;
    auto file = OpenRoutePageFile(PageFileKind::Loaded, grid.parameters);
    ASSERT_TRUE(file);
    const GeoRectF b = grid.section.files.bounds;
    const float middle = (b.x0 + b.x1) * 0.5f;
    // The query reaches the middle line of the first split and stops there.
    AreaRecordIterator it(GeoRectF{b.x0, b.y0, middle, b.y1}, *file, RecordPos{0, 0},
                          AreaRecordIterator::kGeometric, false);
    ASSERT_FALSE(it.Cells().empty());
    for (const PageCell& cell : it.Cells()) {
        EXPECT_LE(cell.rect.x1, middle) << "a cell of the second half was collected";
    }
}

TEST(AreaRecordIteratorTest, AdjacentLeavesOfOnePageMakeOneCell) {
    Grid grid;
    // Both halves of the root name page 0: one cell over the whole file.
    grid.root.WriteHostFile(grid.parameters.indexFilePath, std::string("\xFF\xFF\0\0\0\0", 6));
    auto file = OpenRoutePageFile(PageFileKind::Paged, grid.parameters);
    ASSERT_TRUE(file);
    AreaRecordIterator it(grid.section.files.bounds, *file, RecordPos{0, 0},
                          AreaRecordIterator::kAnyRecord, false);
    ASSERT_EQ(it.Cells().size(), 1u);
    EXPECT_EQ(it.Cells()[0].startPage, 0);
}

TEST(AreaRecordIteratorTest, WithoutTreeTheWholeFileIsOneCell) {
    Grid grid;
    RoutePageFileParameters noIndex = grid.parameters;
    noIndex.indexFilePath = L"\\Maps\\Grid\\missing.idx";
    auto file = OpenRoutePageFile(PageFileKind::Loaded, noIndex);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->IndexTree(), nullptr);
    const GeoRectF query = Around(grid.Position('h'), 0.0015f);
    AreaRecordIterator it(query, *file, RecordPos{0, 0}, AreaRecordIterator::kGeometric, false);
    EXPECT_EQ(it.Cells().size(), 1u);
    EXPECT_EQ(Found(grid, it), grid.Expected(query));
}

TEST(AreaRecordIteratorTest, IdModeFindsTheCrossingsOfARoad) {
    Grid grid;
    auto file = OpenRoutePageFile(PageFileKind::Paged, grid.parameters);
    ASSERT_TRUE(file);
    const std::uint32_t be = grid.net.RoadBetween('b', 'e').linkId;
    // The forward id is carried at b, the reverse one at e.
    AreaRecordIterator forward(grid.section.files.bounds, *file, RecordPos{0, 0}, be, true);
    EXPECT_EQ(Found(grid, forward), "b");
    AreaRecordIterator backward(grid.section.files.bounds, *file, RecordPos{0, 0}, be + 1, true);
    EXPECT_EQ(Found(grid, backward), "e");
}

TEST(AreaRecordIteratorTest, NearestRecord) {
    Grid grid;
    auto file = OpenRoutePageFile(PageFileKind::Loaded, grid.parameters);
    ASSERT_TRUE(file);
    const GeoPointF e = grid.Position('e');
    const GeoPointF a = grid.Position('a');
    struct Case {
        const char* what;
        GeoPointF point;
        std::int32_t radius;
        std::uint32_t linkId;
        char expected; // 0: none
    };
    const std::uint32_t be = grid.net.RoadBetween('b', 'e').linkId;
    const Case cases[] = {
        {"next to e", GeoPointF{e.x + 0.0002f, e.y - 0.0001f}, 100, AreaRecordIterator::kGeometric,
         'e'},
        {"too far from every crossing", GeoPointF{e.x + 0.002f, e.y + 0.002f}, 50,
         AreaRecordIterator::kGeometric, 0},
        // 100 m north of a: out of a 50 m radius, but any record of the cells counts.
        {"any record, no distance limit", GeoPointF{a.x, a.y + 0.0009f}, 50,
         AreaRecordIterator::kAnyRecord, 'a'},
        {"the road b-e, near e", GeoPointF{e.x, e.y + 0.0005f}, 1000, be + 1, 'e'},
        {"the road b-e, exactly at b", grid.Position('b'), 1000, be, 'b'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeoPointF point = c.point;
        const RecordPos found = FindNearestRecord(*file, point, c.radius, c.linkId);
        if (c.expected == 0) {
            EXPECT_TRUE(found.IsNone());
            EXPECT_EQ(point.x, c.point.x) << "the point is left as it was";
            EXPECT_EQ(point.y, c.point.y);
            continue;
        }
        EXPECT_EQ(grid.LetterAt(found), c.expected);
        EXPECT_EQ(point.x, grid.Position(c.expected).x) << "the point moves to the crossing";
        EXPECT_EQ(point.y, grid.Position(c.expected).y);
    }
}

TEST(AreaRecordIteratorTest, PositionsFromTheRoadsOfACrossing) {
    // a is a dead end: its position is the end of its road away from b, whichever way the road
    // is digitised; b takes the point its two roads share.
    TempDeviceRoot root;
    const TextNetwork net = ParseTextNetwork("a---b---c");
    RouteDataWriter::Section section;
    section.files = LayOutRouteSection(net.network, {256});
    section.separated = false;
    const RoutePageFileParameters p = WriteRouteSection(root, L"\\Maps\\Row", section);
    const GeoPointF a{13.400f, 52.52f};
    const GeoPointF b{13.403f, 52.52f};
    const GeoPointF c{13.407f, 52.52f};
    const GeoPointF bend{13.405f, 52.521f};
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        MapLinkAdapterPtr adapter(new FakeLinkAdapter);
        auto* fake = static_cast<FakeLinkAdapter*>(adapter.get());
        fake->AddRoad(net.RoadBetween('a', 'b').linkId, 1,
                      reversed ? std::vector<GeoPointF>{b, a} : std::vector<GeoPointF>{a, b});
        fake->AddRoad(net.RoadBetween('b', 'c').linkId, 2,
                      reversed ? std::vector<GeoPointF>{c, bend, b}
                               : std::vector<GeoPointF>{b, bend, c});
        auto file = OpenRoutePageFile(PageFileKind::Loaded, p, adapter);
        ASSERT_TRUE(file);
        for (const auto& [letter, expected] :
             {std::pair{'a', a}, std::pair{'b', b}, std::pair{'c', c}}) {
            const RecordPos position = section.files.positions[net.crossings.at(letter)];
            const GeoPointF found = CrossingPosition(*file, file->GetRecord(position), position);
            EXPECT_EQ(found.x, expected.x) << letter;
            EXPECT_EQ(found.y, expected.y) << letter;
        }
        // Without the map data there is no position.
        fake->SetAvailable(false);
        const RecordPos position = section.files.positions[net.crossings.at('b')];
        EXPECT_EQ(CrossingPosition(*file, file->GetRecord(position), position).x, NoPosition().x);
    }
}

TEST(AreaRecordIteratorTest, CrossingsWithoutPositionAreNeverTheNearest) {
    // No ".sep" and no map data: no crossing has a position.
    Grid grid(false);
    auto file = OpenRoutePageFile(PageFileKind::Loaded, grid.parameters,
                                  MapLinkAdapterPtr(new FakeLinkAdapter));
    ASSERT_TRUE(file);
    GeoPointF point = grid.Position('e');
    const RecordPos e =
        grid.section.files.positions[static_cast<size_t>(grid.net.crossings.at('e'))];
    EXPECT_EQ(CrossingPosition(*file, file->GetRecord(e), e).x, NoPosition().x);
    EXPECT_TRUE(FindNearestRecord(*file, point, 1000, AreaRecordIterator::kAnyRecord).IsNone());
    EXPECT_EQ(point.x, grid.Position('e').x);
}
