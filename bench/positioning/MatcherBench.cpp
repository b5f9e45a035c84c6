// The map matcher's cost per fix on a drive through the fixture town (one fix a second at
// 50 km/h, 5 m of noise), with the routing graph for the continuation paths. Beside it, in
// the same run, a floor: the road query alone of a 200 m square around each fix, the map
// lookup any matcher needs (not a matcher). The ratio says how much the matching costs
// beyond reading the roads.
#include "positioning/MapMatcher.h"
#include "positioning/MetricFrame.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/positioning/TextRoadObjects.h"
#include "tests/support/routing/RouteGraphFixture.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kMetresPerDegree = 111320.0;
constexpr double kRadiansPerDegree = 0.017453292519943295;

struct TownDrive {
    TownDrive() {
        std::string error;
        ParseFixtureTown(kFixtureTownDescription, town, error);
        net = BuildTownRouteNetwork(town);
        graph = std::make_unique<RouteGraphFixture>(net.network);
        roads = std::make_unique<TextRoadObjects>(town, net);
        std::mt19937 random(1);
        std::normal_distribution<double> noise(0.0, 5.0);
        std::uint32_t time = 1700000000u;
        for (const char* name : {"Main Street", "Station Road", "Harbour Road"}) {
            for (const TownRouteNetwork::Piece& piece : net.pieces) {
                if (town.objects[piece.object].name != name) {
                    continue;
                }
                for (size_t i = 1; i < piece.points.size(); ++i) {
                    const GeoPointF a = piece.points[i - 1], b = piece.points[i];
                    const double c = std::cos(a.y * kRadiansPerDegree);
                    const double dx = (b.x - a.x) * kMetresPerDegree * c;
                    const double dy = (b.y - a.y) * kMetresPerDegree;
                    const double length = std::sqrt(dx * dx + dy * dy);
                    double course = std::atan2(dx, dy) / kRadiansPerDegree;
                    course = course < 0 ? course + 360 : course;
                    for (double along = 0; along < length; along += 50.0 / 3.6) {
                        const double t = along / length;
                        GPSFix fix;
                        fix.longitude = static_cast<float>(a.x + t * (b.x - a.x) +
                                                           noise(random) / (kMetresPerDegree * c));
                        fix.latitude = static_cast<float>(a.y + t * (b.y - a.y) +
                                                          noise(random) / kMetresPerDegree);
                        fix.course = static_cast<std::int16_t>(course);
                        fix.speed = 50;
                        fix.hdop = 1.0f;
                        fix.positionValid = GPSFix::kSatellitePosition;
                        fix.utcTime = time++;
                        fixes.push_back(fix);
                    }
                }
            }
        }
    }
    FixtureTown town;
    TownRouteNetwork net;
    std::unique_ptr<RouteGraphFixture> graph;
    std::unique_ptr<TextRoadObjects> roads;
    std::vector<GPSFix> fixes;
};

TownDrive& Drive() {
    static TownDrive drive;
    return drive;
}

void BM_ProcessFixesAlongTheTownDrive(benchmark::State& state) {
    TownDrive& drive = Drive();
    using Clock = std::chrono::steady_clock;
    double matched = 0;
    auto start = Clock::now();
    for (auto _ : state) {
        MapMatcher matcher(drive.roads.get(), &drive.graph->graph);
        for (const GPSFix& fix : drive.fixes) {
            matched += matcher.ProcessFixes({fix});
        }
    }
    const double bodySeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::int64_t iterations = state.iterations();
    std::size_t found = 0;
    start = Clock::now();
    for (std::int64_t i = 0; i < iterations; ++i) {
        for (const GPSFix& fix : drive.fixes) {
            std::vector<RoadObject> out;
            drive.roads->QueryRoads(
                MetricFrame::SquareAround(GeoPointF{fix.longitude, fix.latitude}, 200), out);
            found += out.size();
        }
    }
    const double baselineSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(found);
    const double count = static_cast<double>(drive.fixes.size()) * static_cast<double>(iterations);
    state.counters["fixes"] = static_cast<double>(drive.fixes.size());
    state.counters["matched_share"] = matched / count;
    state.counters["us_per_fix"] = bodySeconds / count * 1e6;
    state.counters["road_query_floor_us_per_fix"] = baselineSeconds / count * 1e6;
    state.counters["ratio_to_road_query_floor"] = bodySeconds / baselineSeconds;
}
BENCHMARK(BM_ProcessFixesAlongTheTownDrive)->Unit(benchmark::kMillisecond);

} // namespace
