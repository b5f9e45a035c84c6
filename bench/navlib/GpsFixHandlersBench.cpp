// What the GPS manager does with one fix on the server's thread (the status record, the
// slope, firing the status event to a listener) beside the server's own matching of that
// fix by the map matcher, on a drive along Main Street of the fixture town (one fix a
// second at 50 km/h). The ratio says how much of the 1 Hz budget the handler adds.
#include "navlib/GPSManagerImpl.h"
#include "positioning/MapMatcher.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/positioning/TextRoadObjects.h"
#include "tests/support/routing/RouteGraphFixture.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Drive {
    Drive() {
        std::string error;
        ParseFixtureTown(kFixtureTownDescription, town, error);
        net = BuildTownRouteNetwork(town);
        graph = std::make_unique<RouteGraphFixture>(net.network);
        roads = std::make_unique<TextRoadObjects>(town, net);
        std::uint32_t time = 1700000000u;
        for (const TownRouteNetwork::Piece& piece : net.pieces) {
            if (town.objects[piece.object].name != "Main Street")
                continue;
            for (size_t i = 1; i < piece.points.size(); ++i) {
                const GeoPointF a = piece.points[i - 1], b = piece.points[i];
                for (double t = 0; t < 1.0; t += 0.1) {
                    GPSFix fix;
                    fix.longitude = static_cast<float>(a.x + t * (b.x - a.x));
                    fix.latitude = static_cast<float>(a.y + t * (b.y - a.y));
                    fix.speed = 50;
                    fix.hdop = 1.0f;
                    fix.altitude = 100.0f;
                    fix.positionValid = GPSFix::kSatellitePosition;
                    fix.utcTime = time++;
                    fixes.push_back(fix);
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

class Listener {
public:
    void OnStatus(const GPSInfo* info) { seen += info->status; }
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    std::int64_t seen = 0;

private:
    vexo::ConnectionList connections_;
};

void BM_GpsManagerHandlerBesideMatching(benchmark::State& state) {
    static Drive drive;
    GPSManagerImpl manager(L"\\NavLib.ini");
    Listener listener;
    manager.statusEvent.connect(&listener, &Listener::OnStatus);
    std::vector<GPSPosition> positions;
    for (const GPSFix& fix : drive.fixes) {
        GPSPosition position;
        position.fix = fix;
        position.matchedA = GeoPointF{fix.longitude, fix.latitude};
        positions.push_back(position);
    }
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    for (auto _ : state) {
        for (const GPSPosition& position : positions)
            manager.OnNewPosition(&position);
    }
    const double handlerSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    double matched = 0;
    start = Clock::now();
    for (std::int64_t i = 0; i < state.iterations(); ++i) {
        MapMatcher matcher(drive.roads.get(), &drive.graph->graph);
        for (const GPSFix& fix : drive.fixes)
            matched += matcher.ProcessFixes({fix});
    }
    const double matchingSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(matched);
    benchmark::DoNotOptimize(listener.seen);
    manager.statusEvent.disconnect(&listener);
    const double count =
        static_cast<double>(drive.fixes.size()) * static_cast<double>(state.iterations());
    state.counters["fixes"] = static_cast<double>(drive.fixes.size());
    state.counters["handler_us_per_fix"] = handlerSeconds / count * 1e6;
    state.counters["matching_us_per_fix"] = matchingSeconds / count * 1e6;
    state.counters["ratio_handler_to_matching"] = handlerSeconds / matchingSeconds;
}
BENCHMARK(BM_GpsManagerHandlerBesideMatching)->Unit(benchmark::kMillisecond);

} // namespace
