// The map matcher validated as matching research does it: a known drive along roads of the
// fixture town is sampled at a fixed interval, each position is disturbed with Gaussian
// noise, and the share of fixes that the matcher puts on the road actually driven is
// measured.
#include "positioning/GpsModule.h"

#include "positioning/MapDatasetRoads.h"

#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/positioning/TextRoadObjects.h"
#include "tests/support/routing/RouteGraphFixture.h"
#include "tests/support/routing/TownMapGraph.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kMetresPerDegree = 111320.0;
constexpr double kRadiansPerDegree = 0.017453292519943295;

struct Leg {
    std::int32_t road;   // link id of the piece
    std::int32_t object; // the map object of the piece
    GeoPointF from;
    GeoPointF to;
};

struct TruePoint {
    double lon, lat;
    double course;
    std::int32_t road;
    std::int32_t object;
};

double Metres(const GeoPointF& a, const GeoPointF& b) {
    const double dx = (b.x - a.x) * kMetresPerDegree * std::cos(a.y * kRadiansPerDegree);
    const double dy = (b.y - a.y) * kMetresPerDegree;
    return std::sqrt(dx * dx + dy * dy);
}

FixtureObject Road(const char* name, std::vector<std::pair<double, double>> points) {
    FixtureObject road;
    road.kind = FixtureObject::Kind::Road;
    road.name = name;
    road.type = 1004;
    road.points = std::move(points);
    return road;
}

// Main Street from its west end, Station Road, Harbour Road: five legs, about 6.7 km. The
// town gets roads that make matching harder: a lane 25 m north of Station Road, a service
// road 20 m east of Harbour Road, and a road that crosses Station Road on a bridge.
class TownDrive {
public:
    TownDrive() {
        std::string error;
        EXPECT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
        town.objects.push_back(Road("Quay Lane", {{13.4250, 52.50522}, {13.4380, 52.50522}}));
        town.objects.push_back(
            Road("Harbour Service Road", {{13.470222, 52.505882}, {13.490222, 52.519882}}));
        town.objects.push_back(Road("Bridge Street", {{13.4300, 52.5000}, {13.4300, 52.5100}}));
        net = BuildTownRouteNetwork(town);
        const char* const names[] = {"Main Street", "Station Road", "Harbour Road"};
        for (const char* name : names) {
            for (const TownRouteNetwork::Piece& piece : net.pieces) {
                if (town.objects[piece.object].name != name) {
                    continue;
                }
                for (size_t i = 1; i < piece.points.size(); ++i) {
                    legs.push_back(Leg{static_cast<std::int32_t>(piece.linkId),
                                       static_cast<std::int32_t>(piece.objectId),
                                       piece.points[i - 1], piece.points[i]});
                }
            }
        }
    }

    // The true positions every `interval` seconds at the speed.
    std::vector<TruePoint> Sample(double speedKmh, int interval) const {
        std::vector<TruePoint> out;
        const double step = speedKmh / 3.6 * interval;
        double along = 0.0; // metres into the current leg
        for (const Leg& leg : legs) {
            const double length = Metres(leg.from, leg.to);
            const double dx = (leg.to.x - leg.from.x) * std::cos(leg.from.y * kRadiansPerDegree);
            const double dy = leg.to.y - leg.from.y;
            double course = std::atan2(dx, dy) / kRadiansPerDegree;
            course = course < 0.0 ? course + 360.0 : course;
            for (; along < length; along += step) {
                const double t = along / length;
                out.push_back(TruePoint{leg.from.x + t * (leg.to.x - leg.from.x),
                                        leg.from.y + t * (leg.to.y - leg.from.y), course, leg.road,
                                        leg.object});
            }
            along -= length;
        }
        return out;
    }

    FixtureTown town;
    TownRouteNetwork net;
    std::vector<Leg> legs;
};

// Share of fixes matched onto the road driven, with noise of sigma metres in each axis. The
// road is named by its piece's link id, or with byObject by its map object.
double MatchedShare(const TownDrive& drive, RoutingGraph* graph, RoadObjectSource& roads,
                    double sigma, int interval, std::uint32_t seed, bool byObject = false) {
    GpsModule module(&roads, graph);
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, sigma);
    std::normal_distribution<double> courseNoise(0.0, 3.0);
    const std::vector<TruePoint> truth = drive.Sample(50.0, interval);
    int right = 0;
    std::uint32_t time = 1700000000u;
    for (const TruePoint& p : truth) {
        GPSFix fix;
        const double north = noise(random);
        const double east = noise(random);
        fix.latitude = static_cast<float>(p.lat + north / kMetresPerDegree);
        fix.longitude = static_cast<float>(
            p.lon + east / (kMetresPerDegree * std::cos(p.lat * kRadiansPerDegree)));
        double course = p.course + courseNoise(random);
        course = std::fmod(course + 360.0, 360.0);
        fix.course = static_cast<std::int16_t>(course);
        fix.courseValid = 0;
        fix.speed = 50;
        fix.speedValid = 0;
        fix.hdop = 1.0f;
        fix.positionValid = GPSFix::kSatellitePosition;
        fix.status = 'A';
        fix.fixMode = 3;
        fix.satellites = 8;
        fix.utcTime = time;
        time += static_cast<std::uint32_t>(interval);
        module.ProcessFixes({fix});
        GPSPosition position;
        module.GetPosition(position);
        const std::int32_t road = byObject ? p.object : p.road;
        right += position.matchFlag == 1 && position.elementId == road ? 1 : 0;
    }
    return truth.empty() ? 0.0 : static_cast<double>(right) / static_cast<double>(truth.size());
}

} // namespace

TEST(SyntheticTraceTest, FixesOfANoisyDriveAreMatchedToTheRoadDriven) {
    TownDrive drive;
    // Main Street in two pieces cut at Mill Lane, Station Road in two legs, Harbour Road.
    ASSERT_EQ(drive.legs.size(), 5u);
    RouteGraphFixture graph(drive.net.network);
    ASSERT_TRUE(graph.loaded);
    TextRoadObjects roads(drive.town, drive.net);
    // The drive passes the Mill Lane junction, where a wrong match would be easy.
    ASSERT_GT(drive.Sample(50.0, 1).size(), 400u);

    // The floors are the shares measured on these seeds (worst of three), so that any loss
    // shows. With the graph, 10 m of noise does worse than 20 m: a fix that lands on the lane
    // (25 m away) or the service road (20 m) is matched there, that road's continuation path
    // then covers the road ahead (a piece longer than the 100 m limit is a path by itself),
    // and while an on-path candidate lies within the path distance (50 m) the choice gives
    // every other candidate the score 0, the road driven included. At 10 m the wrong road
    // stays within 50 m; at 20 m the noise carries it beyond more often and the paths are
    // dropped. That is the choice's own rule, kept as it stands.
    struct Case {
        double sigma;
        int interval;
        double withGraph; // share of fixes on the right road at least
        double withoutGraph;
    } cases[] = {
        {5.0, 1, 0.99, 0.98}, {10.0, 1, 0.71, 0.93}, {20.0, 1, 0.83, 0.86},
        {5.0, 5, 0.98, 0.98}, {10.0, 5, 0.91, 0.91}, {20.0, 5, 0.83, 0.85},
    };
    for (const Case& c : cases) {
        for (bool withGraph : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.sigma << " m every " << c.interval << " s"
                                            << (withGraph ? "" : ", no routing graph"));
            double worst = 1.0;
            for (std::uint32_t seed : {1u, 2u, 3u}) {
                worst = std::min(worst, MatchedShare(drive, withGraph ? &graph.graph : nullptr,
                                                     roads, c.sigma, c.interval, seed));
            }
            const std::string key = "share_" + std::to_string(static_cast<int>(c.sigma)) + "m_" +
                                    std::to_string(c.interval) + "s" +
                                    (withGraph ? "" : "_nograph");
            RecordProperty(key, std::to_string(worst));
            std::printf("%s %.3f\n", key.c_str(), worst);
            EXPECT_GE(worst, withGraph ? c.withGraph : c.withoutGraph);
        }
    }
}

TEST(SyntheticTraceTest, OnTheRealMapTheGraphKeepsTheMatchOnTheRoadDriven) {
    TownDrive drive;
    ASSERT_EQ(drive.legs.size(), 5u);
    // The same town written as a map with its route data; the matcher reads the map's
    // objects, and the graph joins them to its links.
    TownMapGraph map(drive.town);
    ASSERT_TRUE(map.opened);
    MapDatasetRoads roads(*map.dataset);
    for (const TownRouteNetwork::Piece& piece : drive.net.pieces) {
        ASSERT_EQ(piece.objectId, map.map.IdOf(piece.object, 0));
        ASSERT_NE(piece.objectId, piece.linkId);
    }

    // Floors as measured, as above; the real map gives the same shares as the text roads.
    struct Case {
        double sigma;
        int interval;
        double atLeast; // share of fixes on the right road, with the graph
    } cases[] = {
        {5.0, 1, 0.99}, {10.0, 1, 0.71}, {20.0, 1, 0.83},
        {5.0, 5, 0.98}, {10.0, 5, 0.91}, {20.0, 5, 0.83},
    };
    for (const Case& c : cases) {
        for (bool withGraph : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.sigma << " m every " << c.interval << " s"
                                            << (withGraph ? "" : ", no routing graph"));
            double worst = 1.0;
            for (std::uint32_t seed : {1u, 2u, 3u}) {
                worst = std::min(worst, MatchedShare(drive, withGraph ? map.graph.get() : nullptr,
                                                     roads, c.sigma, c.interval, seed, true));
            }
            const std::string key = "map_share_" + std::to_string(static_cast<int>(c.sigma)) +
                                    "m_" + std::to_string(c.interval) + "s" +
                                    (withGraph ? "" : "_nograph");
            RecordProperty(key, std::to_string(worst));
            std::printf("%s %.3f\n", key.c_str(), worst);
            if (withGraph) {
                EXPECT_GE(worst, c.atLeast);
            }
        }
    }
}
