// maprender run as a person runs it: mapmake writes the town of tools/towns, maprender draws
// it flat by day from the map folder and tilted by night from the container, and each
// picture is compared with a small golden image; arguments and maps it cannot use give a
// clear message and exit status. After an intended change of the drawing, rewrite the
// images with
//     RUVATO_UPDATE_GOLDEN=1 build/tests/tests_maprender --gtest_filter='MapRenderTool*'
// and commit tests/maprender/golden/MapRenderTown*.png.
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/platform/ToolRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

#ifdef RUVATO_MAPRENDER

using test_support::RunProgram;
using test_support::ToolRun;

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

std::string GoldenPath(const char* name) {
    return (test_support::SourceTreePath("tests/maprender/golden") / name).string();
}

// The picture as RGB565 (the tool writes the 16-bit frame's colours, so nothing is lost).
bool ReadPicture(const std::string& path, int& width, int& height,
                 std::vector<std::uint16_t>& pixels) {
    std::vector<std::uint8_t> rgb;
    const bool ok = test_support::ReadPng(path, width, height, rgb);
    pixels.clear();
    for (std::size_t i = 0; ok && i + 2 < rgb.size(); i += 3)
        pixels.push_back(static_cast<std::uint16_t>(((rgb[i] >> 3) << 11) |
                                                    ((rgb[i + 1] >> 2) << 5) | (rgb[i + 2] >> 3)));
    return ok;
}

class MapRenderToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* output : {"Bramwick", "Bramwick.map"}) {
            const ToolRun made = RunProgram(RUVATO_MAPMAKE, Quoted(RUVATO_TOWN) + " " +
                                                                Quoted(root.Root() + "/" + output));
            ASSERT_EQ(made.exitCode, 0) << made.output;
        }
    }
    std::string Host(const std::wstring& devicePath) const {
        return Quoted(root.HostPath(devicePath));
    }
    // Draws and compares; the number of distinct colours tells a picture of roads, areas
    // and labels from an empty or one-coloured one.
    void RenderAndCompare(const std::string& arguments, const char* golden, int width, int height) {
        const std::string picture = root.HostPath(L"\\picture.png");
        const ToolRun run =
            RunProgram(RUVATO_MAPRENDER, arguments + " " + Quoted(picture) + " -size " +
                                             std::to_string(width) + "x" + std::to_string(height) +
                                             " " + options);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        int w = 0, h = 0;
        std::vector<std::uint16_t> pixels;
        ASSERT_TRUE(ReadPicture(picture, w, h, pixels)) << picture;
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        std::vector<bool> seen(65536, false);
        int colours = 0;
        for (std::uint16_t p : pixels)
            if (!seen[p]) {
                seen[p] = true;
                ++colours;
            }
        EXPECT_GE(colours, 6) << "too few colours for roads, areas and labels";
        // The drawing is deterministic: the picture matches pixel for pixel.
        const auto at = [&](int x, int y) {
            return pixels[static_cast<std::size_t>(y) * width + x];
        };
        EXPECT_TRUE(test_support::MatchesGolden(GoldenPath(golden), width, height, at, 0, 0));
        // A picture one pixel off is told apart (not while the golden images are rewritten).
        const char* update = std::getenv("RUVATO_UPDATE_GOLDEN");
        if (update == nullptr || std::string(update) != "1") {
            EXPECT_FALSE(test_support::MatchesGolden(
                GoldenPath(golden), width, height,
                [&](int x, int y) { return at(x > 0 ? x - 1 : x, y); }, 0, 0));
        }
    }

    TempDeviceRoot root;
    std::string options;
};

TEST_F(MapRenderToolTest, FlatDayViewOfTheTownFolderMatchesItsGoldenImage) {
    // The old town at the detailed level by day: the park, Swan Lake, the town hall's name
    // and Main Street with its name.
    RenderAndCompare(Host(L"\\Bramwick") + " 13.405 52.50085 1", "MapRenderTown2DDay.png", 480,
                     272);
}

TEST_F(MapRenderToolTest, TiltedNightViewOfTheTownContainerMatchesItsGoldenImage) {
    // The overview level: Main Street up to Station Road beside the railway, the night sky
    // above the horizon.
    options = "-tilt 55 -night";
    RenderAndCompare(Host(L"\\Bramwick.map") + " 13.415 52.5035 3", "MapRenderTown3DNight.png", 480,
                     272);
}

TEST_F(MapRenderToolTest, RouteAndPositionAreDrawnAsTheMapControlDrawsThem) {
    // From Main Street's west end to Station Road, the vehicle on the way heading east.
    options = "-route 13.402 52.50 13.44 52.505 -position 13.425 52.505 90";
    RenderAndCompare(Host(L"\\Bramwick") + " 13.42 52.504 3", "MapRenderTownRoute.png", 480, 272);
    options += " -tilt 40";
    RenderAndCompare(Host(L"\\Bramwick") + " 13.42 52.504 3", "MapRenderTownRouteTilted.png", 480,
                     272);
}

TEST_F(MapRenderToolTest, BadArgumentsAndUnusableMapsAreClearFailures) {
    root.WriteHostFile(L"\\notes.txt", std::string("no map here\n"));
    const std::string folder = Host(L"\\Bramwick");
    const std::string out = Host(L"\\out.png");
    struct Case {
        std::string arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"", 2, "usage"},
        {folder + " east 52.5 20 " + out, 2, "usage"},
        {folder + " 13.42 52.5 0 " + out, 2, "usage"},
        {folder + " 13.42 52.5 20 " + out + " -tilt 90", 2, "usage"},
        {folder + " 13.42 52.5 20 " + out + " -size 0x10", 2, "usage"},
        {folder + " 13.42 52.5 20 " + out + " -bright", 2, "usage"},
        {folder + " 13.42 52.5 20 " + out + " -route 13.40 52.50 13.44", 2, "usage"},
        {folder + " 13.42 52.5 20 " + out + " -position 13.42 52.50", 2, "usage"},
        {folder + " 13.42 52.5 20 " + out + " -route 13.40 52.50 13.40 52.50", 1, "no route"},
        {Host(L"\\Nowhere") + " 13.42 52.5 20 " + out, 1, "no such map"},
        {Host(L"\\notes.txt") + " 13.42 52.5 20 " + out, 1, "not a map"},
        {folder + " 14.90 53.90 20 " + out, 1, "outside the map"},
        {folder + " 13.42 52.5 20 " + Host(L"\\missing\\folder\\out.png"), 1, "out.png"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunProgram(RUVATO_MAPRENDER, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n"
                                                                 << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(root.HostPath(L"\\out.png")));
}

#endif

} // namespace
