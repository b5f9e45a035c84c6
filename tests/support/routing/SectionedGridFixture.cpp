#include "tests/support/routing/SectionedGridFixture.h"

#include "routing/RouteCacheBudget.h"
#include "routing/RouteDataLoader.h"

#include <map>
#include <random>
#include <utility>

SectionedGridFixture::SectionedGridFixture(const SectionedGridOptions& o)
    : options(o), previousBudget(RouteCacheBudget()) {
    SetRouteCacheBudget(4096);
    std::mt19937 random(o.seed);
    const int n = o.n;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            fine.AddCrossing(13.0f + o.step * static_cast<float>(c),
                             52.0f - o.step * static_cast<float>(r));
        }
    }
    auto main = [&o](int line) { return line % o.stride == 0; };
    // The road from crossing i to its east and south neighbour: link id (+1 the other way)
    // and length.
    const auto count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    std::vector<std::uint32_t> eastLink(count), southLink(count), eastLength(count),
        southLength(count);
    std::uint32_t link = 2;
    auto road = [&](int from, int to, bool mainRoad, std::uint32_t straight) {
        RouteRoad road;
        road.from = from;
        road.to = to;
        road.linkId = link;
        link += 2;
        road.lengthMetres =
            straight +
            (mainRoad ? straight * static_cast<std::uint32_t>(o.mainDetourPercent) / 100
                      : static_cast<std::uint32_t>(random() % (o.sideExtraMetres / 5 + 1)) * 5);
        road.roadClass = mainRoad ? 1 : static_cast<std::uint8_t>(3 + random() % 4);
        const int d = static_cast<int>(random() % 100);
        road.direction = mainRoad ? 2 : d < o.oneWayPercent / 2 ? 1 : d < o.oneWayPercent ? 3 : 2;
        fine.AddRoad(road);
        const auto i = static_cast<std::size_t>(from);
        (to == from + 1 ? eastLink : southLink)[i] = road.linkId;
        (to == from + 1 ? eastLength : southLength)[i] = road.lengthMetres;
    };
    const auto dx = static_cast<std::uint32_t>(o.step * 111000.0f * 0.61f) + 5;
    const auto dy = static_cast<std::uint32_t>(o.step * 111000.0f) + 5;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const int at = r * n + c;
            if (c + 1 < n) {
                road(at, at + 1, main(r), dx);
            }
            if (r + 1 < n) {
                road(at, at + n, main(c), dy);
            }
        }
    }

    // Section 1: the crossings where main roads meet, joined along the main roads.
    std::map<int, int> upper; // fine index -> coarse index
    for (int r = 0; r < n; r += o.stride) {
        for (int c = 0; c < n; c += o.stride) {
            upper[r * n + c] = coarse.AddCrossing(13.0f + o.step * static_cast<float>(c),
                                                  52.0f - o.step * static_cast<float>(r));
        }
    }
    std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> chains;
    // Section 1's link ids follow those of section 0.
    const std::uint32_t mergedStart = link;
    std::uint32_t merged = mergedStart;
    auto stretch = [&](int from, int to, int stepBy) {
        std::vector<std::uint32_t> forward;
        std::uint32_t length = 0;
        for (int at = from; at != to; at += stepBy) {
            const auto i = static_cast<std::size_t>(at);
            forward.push_back(stepBy == 1 ? eastLink[i] : southLink[i]);
            length += stepBy == 1 ? eastLength[i] : southLength[i];
        }
        RouteRoad road;
        road.from = upper.at(from);
        road.to = upper.at(to);
        road.linkId = merged;
        road.lengthMetres = length;
        road.roadClass = 1;
        road.direction = 2;
        coarse.AddRoad(road);
        chains.push_back({merged, std::move(forward)});
        merged += 2;
    };
    for (int r = 0; r < n; r += o.stride) {
        for (int c = 0; c < n; c += o.stride) {
            const int at = r * n + c;
            if (c + o.stride < n) {
                stretch(at, at + o.stride, 1);
            }
            if (r + o.stride < n) {
                stretch(at, at + o.stride * n, n);
            }
        }
    }
    AddBans();
    coarseFiles = LayOutRouteSection(coarse, {o.pageSize});
    for (const auto& [lower, index] : upper) {
        fine.Crossing(lower).borderTwin = coarseFiles.positions[static_cast<std::size_t>(index)];
    }
    fineFiles = LayOutRouteSection(fine, {o.pageSize});

    RouteDataWriter::Section base;
    base.files = fineFiles;
    RouteDataWriter::Section top;
    top.name = L"Net1.dat";
    top.indexName = L"Net1.idx";
    top.files = coarseFiles;
    top.optimizationStart = static_cast<std::int32_t>(mergedStart);
    RouteDataWriter writer;
    writer.AddSection(base).AddSection(top);
    writer.SetObjectToSegment(L"O2SFsr", chains);
    writer.WriteTo(root, L"\\Maps\\Grid");
    loaded = LoadRouteData(graph, L"\\Maps\\Grid\\Route.rd");
}

void SectionedGridFixture::AddBans() {
    if (options.banPercent <= 0) {
        return;
    }
    std::mt19937 random(options.seed + 1000);
    const int n = options.n;
    auto pick = [&random](const std::vector<RouteLinkPlan>& links, int avoid) {
        std::vector<int> targets;
        for (const RouteLinkPlan& link : links) {
            if (link.target != avoid) {
                targets.push_back(link.target);
            }
        }
        return targets[random() % targets.size()];
    };
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (r % options.stride == 0 || c % options.stride == 0 ||
                static_cast<int>(random() % 100) >= options.banPercent) {
                continue;
            }
            const int z = r * n + c;
            const auto& links = fine.Crossing(z).links;
            GridBan ban;
            ban.crossing = z;
            ban.kind = static_cast<GridBan::Kind>(random() % 3);
            const int y = links[random() % links.size()].target;
            const int t = pick(links, y);
            std::vector<int> path{y, z, t};
            if (ban.kind == GridBan::ThreeRoads) {
                path.insert(path.begin(), pick(fine.Crossing(y).links, z));
            }
            RouteExtraBlockPlan plan;
            plan.b.push_back(fine.ProhibitedPath(path, ban.kind == GridBan::ModeTwoTurn ? 2 : 0));
            ban.links = plan.b.back().links;
            if (ban.kind == GridBan::TurnTable) {
                fine.BanTurn(z, ban.links[1], ban.links[0]);
            } else {
                fine.SetExtraBlock(z, plan);
            }
            bans.push_back(ban);
        }
    }
}

SectionedGridFixture::~SectionedGridFixture() {
    SetRouteCacheBudget(previousBudget);
}

CrossingRef SectionedGridFixture::Ref(int crossing) const {
    return CrossingRef::At(fineFiles.positions.at(static_cast<std::size_t>(crossing)), 0);
}

GeoPointF SectionedGridFixture::Point(int crossing) const {
    const RouteCrossingPlan& c = fine.Crossings()[static_cast<std::size_t>(crossing)];
    return GeoPointF{c.lon, c.lat};
}
