// What the managers do with one fix on the server's thread beside the server's own matching
// of that fix by the map matcher, on a drive along Main Street of the fixture town (one fix
// a second at 50 km/h): the GPS manager alone (the status record, the slope, firing the
// status event to a listener), then the GPS manager with the road's names read from the
// written town's map (looked up when the road changes, twice in 22 fixes) and the routing
// manager's handler (signpost and speed-limit records) on a server with that map open. The ratios
// say how much of the 1 Hz budget the handlers add. The map control's handler is not measured: it
// needs its map window.
#include "mapdata/cache/BlockCache.h"
#include "navlib/GPSManagerImpl.h"
#include "navlib/RoutingImpl.h"
#include "onboardserver/CreateIOnboardServer.h"
#include "onboardserver/OnboardServerImpl.h"
#include "positioning/MapMatcher.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/positioning/TextRoadObjects.h"
#include "tests/support/routing/RouteGraphFixture.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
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

// The matcher's time over the drive, the given number of times: the baseline.
double MatchingSeconds(const Drive& drive, std::int64_t rounds) {
    double matched = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < rounds; ++i) {
        MapMatcher matcher(drive.roads.get(), &drive.graph->graph);
        for (const GPSFix& fix : drive.fixes)
            matched += matcher.ProcessFixes({fix});
    }
    benchmark::DoNotOptimize(matched);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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
    const double matchingSeconds = MatchingSeconds(drive, state.iterations());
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

// The written town with a server on it, as the facade has it.
struct TownServer {
    static constexpr wchar_t kMap[] = L"\\Maps\\Bramwick\\Bramwick.lvl";
    TownServer() : map(Parse()) {
        map.WriteFolder(root, L"\\Maps\\Bramwick");
        WriteTownRouteData(map.Town(), root, L"\\Maps\\Bramwick");
        IniTextWriter()
            .Set(L"Map", L"Path", kMap)
            .WriteTo(root, OnboardServerImpl::kConfigurationFile);
        BlockCachePtr cache;
        CreateBlockCache(cache, 1024);
        CreateDatasets(datasets, cache);
        server = CreateIOnboardServer(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>(datasets),
                                      datasets);
        opened = server && server->OpenMap(kMap);
    }
    static FixtureTown Parse() {
        FixtureTown town;
        std::string error;
        ParseFixtureTown(kFixtureTownDescription, town, error);
        return town;
    }
    TempDeviceRoot root;
    FixtureMapWriter map;
    MapDatasetPtr datasets;
    OnboardServerPtr server;
    bool opened = false;
};

void BM_ManagersHandlersOnTheTownBesideMatching(benchmark::State& state) {
    static Drive drive;
    TownServer town;
    if (!town.opened) {
        state.SkipWithError("the town's map did not open");
        return;
    }
    GPSManagerImpl gps(L"\\NavLib.ini");
    gps.setServer(town.server, town.datasets);
    RoutingImpl routing(L"\\Prog\\");
    routing.setServer(town.server);
    // Matched as the server hands the positions on: the first half of the drive on Main
    // Street, the second on Mill Lane, so that each round names two roads from the map.
    const auto main = static_cast<std::int32_t>(town.map.IdOf("Main Street"));
    const auto mill = static_cast<std::int32_t>(town.map.IdOf("Mill Lane"));
    std::vector<GPSPosition> positions;
    for (const GPSFix& fix : drive.fixes) {
        GPSPosition position;
        position.fix = fix;
        position.matchedA = GeoPointF{fix.longitude, fix.latitude};
        position.elementId = position.elementIdB =
            positions.size() < drive.fixes.size() / 2 ? main : mill;
        position.matchFlag = 1;
        position.roadSpeed = 50;
        positions.push_back(position);
    }
    using Clock = std::chrono::steady_clock;
    double gpsSeconds = 0;
    double routingSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (const GPSPosition& position : positions)
            gps.OnNewPosition(&position);
        gpsSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        for (const GPSPosition& position : positions)
            routing.OnNewPosition(&position);
        routingSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    GPSInfo info;
    gps.getGPSInfo(info);
    if (info.street != L"Mill Lane")
        state.SkipWithError("no road name in the GPS manager's record");
    const double matchingSeconds = MatchingSeconds(drive, state.iterations());
    routing.disconnect();
    gps.setServer(OnboardServerPtr(), MapDatasetPtr());
    const double count =
        static_cast<double>(drive.fixes.size()) * static_cast<double>(state.iterations());
    state.counters["gps_us_per_fix"] = gpsSeconds / count * 1e6;
    state.counters["routing_us_per_fix"] = routingSeconds / count * 1e6;
    state.counters["matching_us_per_fix"] = matchingSeconds / count * 1e6;
    state.counters["ratio_handlers_to_matching"] = (gpsSeconds + routingSeconds) / matchingSeconds;
}
BENCHMARK(BM_ManagersHandlersOnTheTownBesideMatching)->Unit(benchmark::kMillisecond);

} // namespace
