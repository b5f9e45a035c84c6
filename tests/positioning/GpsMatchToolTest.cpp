// gpsmatch run as a person runs it: a drive along a road of the fixture map, and inputs that
// are no map or no log.
#include "tests/positioning/InterruptedTool.h"
#include "tests/positioning/MatcherTestSupport.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/platform/ToolRun.h"
#include "tests/support/positioning/NmeaDriveWriter.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

#ifdef RUVATO_GPSMATCH

using test_support::ToolRun;

ToolRun RunTool(const std::string& arguments) {
    return test_support::RunProgram(RUVATO_GPSMATCH, arguments);
}

class GpsMatchToolTest : public ::testing::Test {
protected:
    GpsMatchToolTest() : map(Town()) { map.WriteFolder(root, L"\\Maps\\Bramwick"); }
    static FixtureTown Town() {
        FixtureTown town;
        std::string error;
        EXPECT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
        return town;
    }
    std::string MapPath() const {
        return root.HostPath(L"\\Maps\\Bramwick\\" + map.LevelFileName());
    }
    TempDeviceRoot root;
    FixtureMapWriter map;
};

TEST_F(GpsMatchToolTest, PrintsTheRoadAndTheSnappedFlagOfEveryPosition) {
    // East along Station Road at 36 km/h, 4 m north of it.
    std::vector<DriveFix> drive;
    for (int i = 0; i < 12; ++i) {
        const GeoPointF p = matchertest::At(10 * i, 4, GeoPointF{13.425f, 52.505f});
        drive.push_back(DriveFix{p.x, p.y, 36.0, 90.0, 36000u + static_cast<unsigned>(i)});
    }
    root.WriteHostFile(L"\\drive.nmea", NmeaDriveWriter::Drive(drive));
    const ToolRun run =
        RunTool(MapPath() + " " + root.HostPath(L"\\drive.nmea") + " -rate 40 -fixes 10");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string station = "road " + std::to_string(map.IdOf("Station Road")) + "  snapped 1";
    std::istringstream lines(run.output);
    int positions = 0, onStation = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("position ", 0) == 0) {
            ++positions;
            onStation += line.find(station) != std::string::npos ? 1 : 0;
            EXPECT_NE(line.find("fix 52.505"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(positions, 10) << run.output;
    EXPECT_GE(onStation, 9) << run.output;
    // Snapped onto the road: on its latitude, not 4 m north of it where the fixes are.
    EXPECT_NE(run.output.find("at 52.50500"), std::string::npos) << run.output;
}

// Once through by default: the positions run from where format detection left the log to
// its last fix, and never wrap round to its start.
TEST_F(GpsMatchToolTest, OnceThroughTheLogItStopsAtItsEnd) {
    // East along Station Road, each fix 10 m further, so each is told by its longitude.
    std::vector<DriveFix> drive;
    for (int i = 0; i < 12; ++i) {
        const GeoPointF p = matchertest::At(10 * i, 4, GeoPointF{13.425f, 52.505f});
        drive.push_back(DriveFix{p.x, p.y, 36.0, 90.0, 36000u + static_cast<unsigned>(i)});
    }
    root.WriteHostFile(L"\\drive.nmea", NmeaDriveWriter::Drive(drive));
    const ToolRun run = RunTool(MapPath() + " " + root.HostPath(L"\\drive.nmea") + " -rate 40");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The longitude of each position's fix ("fix 52.505036 N 13.425147 E").
    std::vector<double> longitudes;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t north = line.find(" N ");
        if (line.rfind("position ", 0) == 0 && north != std::string::npos) {
            longitudes.push_back(std::stod(line.substr(north + 3)));
        }
    }
    // Detection reads the first two fixes; the replay gives the other ten, in order.
    ASSERT_EQ(longitudes.size(), 10u) << run.output;
    for (std::size_t i = 0; i < longitudes.size(); ++i) {
        EXPECT_NEAR(longitudes[i], drive[i + 2].lon, 1e-5) << run.output;
    }
}

// Without a configuration the tool keeps an empty one in a folder of its own, under $TMPDIR,
// and removes it when it is interrupted.
TEST_F(GpsMatchToolTest, AnInterruptedMatchLeavesNothingInTheTemporaryFolder) {
    std::vector<DriveFix> drive;
    for (int i = 0; i < 12; ++i) {
        const GeoPointF p = matchertest::At(10 * i, 4, GeoPointF{13.425f, 52.505f});
        drive.push_back(DriveFix{p.x, p.y, 36.0, 90.0, 36000u + static_cast<unsigned>(i)});
    }
    root.WriteHostFile(L"\\drive.nmea", NmeaDriveWriter::Drive(drive));
    const std::string temp = root.HostPath(L"\\temp");
    std::filesystem::create_directory(temp);
    // Paced at four sentences a second, it would match far more positions than it gets to.
    const InterruptedRun run =
        InterruptTool({RUVATO_GPSMATCH, MapPath(), root.HostPath(L"\\drive.nmea"), "-rate", "4",
                       "-fixes", "100000"},
                      temp, "position 1 ", SIGINT);
    EXPECT_TRUE(run.ready) << run.output;
    ASSERT_EQ(run.whileRunning.size(), 1u) << run.output;
    EXPECT_EQ(run.whileRunning[0].rfind("gpsmatch-", 0), 0u) << run.whileRunning[0];
    EXPECT_EQ(run.endSignal, SIGINT) << run.output;
    EXPECT_TRUE(run.after.empty()) << run.after.front();
}

TEST_F(GpsMatchToolTest, RunsWithTheRoutingGraphOfTheRouteDataBesideTheMap) {
    // East along Main Street towards Station Road and on along it, 3 m off the roads.
    std::vector<DriveFix> drive;
    for (int i = 0; i < 14; ++i) {
        const GeoPointF p = matchertest::At(10 * i, 3, GeoPointF{13.4195f, 52.50475f});
        drive.push_back(DriveFix{p.x, p.y, 36.0, 90.0, 36000u + static_cast<unsigned>(i)});
    }
    root.WriteHostFile(L"\\drive.nmea", NmeaDriveWriter::Drive(drive));
    const std::string station = "road " + std::to_string(map.IdOf("Station Road")) + "  snapped 1";
    struct Case {
        const char* name;
        bool routeData;   // the town's route data beside the map
        const char* junk; // or a settings file that cannot be loaded
        const char* said; // what the tool tells
    } cases[] = {
        {"the town's route data", true, nullptr, "graph: "},
        {"route data that cannot be loaded", false, "[General]\nMaps=0\n",
         "cannot load the route data; matching without the routing graph"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.routeData) {
            TownRouteDataWriter(map.Town()).WriteTo(root, L"\\Maps\\Bramwick");
        } else {
            root.WriteHostFile(L"\\Maps\\Bramwick\\Route.rd", c.junk);
        }
        const ToolRun run =
            RunTool(MapPath() + " " + root.HostPath(L"\\drive.nmea") + " -rate 40 -fixes 12");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        std::istringstream lines(run.output);
        int positions = 0, onStation = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("position ", 0) == 0) {
                ++positions;
                onStation += line.find(station) != std::string::npos ? 1 : 0;
            }
        }
        EXPECT_EQ(positions, 12) << run.output;
        // The first fix lies on Main Street; from the junction on, on Station Road.
        EXPECT_GE(onStation, 10) << run.output;
    }
}

TEST_F(GpsMatchToolTest, InputsThatAreNoMapOrNoLogAreRefused) {
    root.WriteHostFile(L"\\drive.nmea",
                       NmeaDriveWriter::Drive({DriveFix{13.43, 52.505, 30, 90, 0, 1.0}}));
    root.WriteHostFile(L"\\junk.bin", std::string(4000, 'x'));
    struct Case {
        std::string arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {"", 2, "usage"},
        {MapPath(), 2, "usage"},
        {root.HostPath(L"\\missing.map") + " " + root.HostPath(L"\\drive.nmea"), 1, "no such file"},
        {root.HostPath(L"\\junk.bin") + " " + root.HostPath(L"\\drive.nmea"), 1,
         "not a map this program reads"},
        {MapPath() + " " + root.HostPath(L"\\junk.bin"), 1, "no position sentences"},
        {MapPath() + " " + root.HostPath(L"\\drive.nmea") + " -fixes 0", 2, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

#endif

} // namespace
