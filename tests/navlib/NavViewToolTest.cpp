/*
 * Runs the navview program on a small generated town and checks its exit code, its output text and
 * the PNG pictures it leaves behind. The fixture writes a map folder below a temporary device
 * root; a test then adds a recorded drive, joins the paths into one argument string and starts the
 * program. Without RUVATO_NAVVIEW, which names the program to start, the tests are left out of the
 * build.
 */
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/platform/ToolRun.h"
#include "tests/support/positioning/NmeaDriveWriter.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

#ifdef RUVATO_NAVVIEW

using test_support::ToolRun;

ToolRun RunTool(const std::string& arguments) {
    return test_support::RunProgram(RUVATO_NAVVIEW, arguments);
}

class NavViewToolTest : public ::testing::Test {
protected:
    // Map, route data and styles share one folder, because the program is given a single map path.
    void SetUp() override {
        FixtureTown town;
        std::string error;
        ASSERT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
        FixtureMapWriter map(town);
        map.WriteFolder(root_, L"\\Maps\\Bramwick");
        WriteTownRouteData(town, root_, L"\\Maps\\Bramwick");
        mpl_writer::WriteFixtureStyles(
            root_, L"\\Maps\\Bramwick",
            {"Day.mpl", "Night.mpl", "DayOverview.mpl", "NightOverview.mpl"});
        // Quoted here because all arguments travel in one string; out_ stays unquoted since
        // Picture appends file names to it, so the tests add its quotes themselves.
        map_ = "'" + root_.HostPath(L"\\Maps\\Bramwick") + "'";
        out_ = root_.HostPath(L"\\Frames");
    }
    // East along Main Street at 54 km/h, one fix a second.
    std::string Drive(int fixes) {
        std::vector<DriveFix> drive;
        for (int i = 0; i < fixes; ++i) {
            DriveFix fix;
            fix.lon = 13.403 + 0.0004 * i;
            fix.lat = 52.50;
            fix.speedKmh = 54.0;
            fix.course = 90.0;
            fix.seconds = 36000 + static_cast<std::uint32_t>(i);
            drive.push_back(fix);
        }
        root_.WriteHostFile(L"\\drive.nmea", NmeaDriveWriter::Drive(drive));
        return "'" + root_.HostPath(L"\\drive.nmea") + "'";
    }
    std::vector<std::uint8_t> Picture(const std::string& name, int& width, int& height) {
        std::vector<std::uint8_t> rgb;
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(test_support::ReadPng(out_ + "/" + name, width, height, rgb)) << name;
        return rgb;
    }

    TempDeviceRoot root_;
    std::string map_;
    std::string out_;
};

TEST_F(NavViewToolTest, WritesThreeViewsOfEveryPositionWithTheMapFollowingTheVehicle) {
    const int fixes = 8;
    const ToolRun run = RunTool(map_ + " " + Drive(fixes) + " '" + out_ + "' -rate 20");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Three views of each position: 8 * 3 = 24.
    EXPECT_NE(run.output.find("8 positions, 24 pictures"), std::string::npos) << run.output;
    int width = 0, height = 0;
    for (const char* view : {"2d", "3d", "northup"}) {
        SCOPED_TRACE(view);
        char first[32], last[32];
        std::snprintf(first, sizeof(first), "%s-0001.png", view);
        std::snprintf(last, sizeof(last), "%s-%04d.png", view, fixes);
        const std::vector<std::uint8_t> a = Picture(first, width, height);
        EXPECT_EQ(width, 240);
        EXPECT_EQ(height, 320);
        const std::vector<std::uint8_t> b = Picture(last, width, height);
        // The vehicle stays at the anchor (120, 204), drawn as the black ring of radius
        // 16 to 18 (shortened upwards in the tilted view), while the map moves beneath it.
        auto at = [&](const std::vector<std::uint8_t>& rgb, int x, int y) {
            // Three bytes a pixel, row after row: (103, 204) at width 240 starts at (204 * 240 +
            // 103) * 3 = 147189. The sum of the channels runs from 0 to 765.
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
            return rgb[i] + rgb[i + 1] + rgb[i + 2];
        };
        for (const auto* rgb : {&a, &b}) {
            // 17 is the middle of the ring's stroke and 22 lies outside it. The points are taken
            // left and right because the tilt shortens the ring only in height.
            EXPECT_LT(at(*rgb, 120 - 17, 204), 60);
            EXPECT_LT(at(*rgb, 120 + 17, 204), 60);
            EXPECT_GT(at(*rgb, 120 - 22, 204), 60);
        }
        EXPECT_NE(a, b);
    }
    EXPECT_FALSE(std::filesystem::exists(out_ + "/2d-0009.png"));
}

TEST_F(NavViewToolTest, BadArgumentsAndUnusableInputsAreRefused) {
    const std::string drive = Drive(3);
    struct Case {
        std::string arguments;
        int exitCode;
        std::string start;
    };
    // Exit code 2 with the usage text stands for a faulty command line, such as -rate without its
    // value; 1 for a well-formed one whose map or drive cannot be used.
    const Case cases[] = {
        {"", 2, "usage: navview"},
        {map_ + " " + drive + " '" + out_ + "' -size 10x10", 2, "usage: navview"},
        {map_ + " " + drive + " '" + out_ + "' -rate", 2, "usage: navview"},
        {"/nonexistent " + drive + " '" + out_ + "'", 1, "navview: /nonexistent: no such map"},
        {map_ + " /nonexistent.nmea '" + out_ + "'", 1, "navview: /nonexistent.nmea: no GGA"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        // Searching backwards from position 0 can match only at the very start, so 0 means the
        // output begins with the text.
        EXPECT_EQ(run.output.rfind(c.start, 0), 0u) << c.arguments << "\n" << run.output;
    }
}

#endif

} // namespace
