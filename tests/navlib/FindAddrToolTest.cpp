/*
 * Runs the address search tool as a separate program on a test street map and compares its exit
 * code and the start of its output. The cases exist only in builds where RUVATO_FINDADDR gives the
 * program to run.
 */
#include "tests/support/addressindex/StreetIndexMap.h"
#include "tests/support/platform/ToolRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#ifdef RUVATO_FINDADDR

using test_support::ToolRun;

ToolRun RunTool(const std::string& arguments) {
    return test_support::RunProgram(RUVATO_FINDADDR, arguments);
}

TEST(FindAddrToolTest, ListsCitiesStreetsAndHouseNumbers) {
    StreetIndexMap map;
    // Quoted so that a host path with spaces stays one argument.
    const std::string level = "'" + map.Root().HostPath(map.LevelPath()) + "'";
    struct Case {
        std::string arguments;
        int exitCode;
        std::string start;
    };
    const Case cases[] = {
        {"", 2, "usage: findaddr"},
        {"/nonexistent/x.lvl Bramwick", 1, "findaddr: /nonexistent/x.lvl: no such map"},
        {level + " East", 0, "Eastfield\tcity "},
        {level + " Bramwick Mill", 0, "Mill Lane\t"},
        {level + " Bramwick 'Main Street' 12", 0, "Main Street 12\t13.41"},
        {level + " Bramwick 'Main Street' 0", 1, "findaddr: no number 0 in Main Street"},
        {level + " Nowhere", 1, "findaddr: no city Nowhere"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        // Searching backwards from position 0 can match only there, so this is a prefix test:
        // "13.41" may be followed by more digits.
        EXPECT_EQ(run.output.rfind(c.start, 0), 0u) << c.arguments << "\n" << run.output;
    }
}

#endif

} // namespace
