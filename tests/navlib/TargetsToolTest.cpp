#include "navlib/TargetStorageImpl.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/platform/ToolRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#ifdef RUVATO_TARGETS

using test_support::ToolRun;

ToolRun RunTool(const std::string& arguments) {
    return test_support::RunProgram(RUVATO_TARGETS, arguments);
}

TEST(TargetsToolTest, ShowsEachStoredTargetOfARouteFile) {
    TempDeviceRoot root;
    root.MakeHostFolder(L"\\Routes");
    {
        TargetStorageImpl route(nullptr, L"\\Routes\\Tour.rte");
        StoredTargetHandle home = StoredTargetRecord::Make(nullptr);
        home->label = L"Home";
        home->countryId = 49;
        home->cityPostalCode = L"12345";
        home->cityName = L"Bramwick";
        StoredTargetHandle exit = StoredTargetRecord::Make(nullptr);
        exit->countryId = 49;
        exit->cityPostalCode = L"12350";
        exit->cityName = L"Eastfield";
        exit->streetName = L"[12]";
        exit->houseNumber = L"3";
        route.addStoredTarget(home, true);
        route.addStoredTarget(exit, true);
        ASSERT_TRUE(route.save());
    }
    const std::string file = "'" + root.HostPath(L"\\Routes\\Tour.rte") + "'";
    struct Case {
        std::string arguments;
        int exitCode;
        std::string output;
    };
    const Case cases[] = {
        {"", 2, "usage: targets <file>\n       targets --write <file>\n"},
        {"/nonexistent/recent.txt", 1, "targets: /nonexistent/recent.txt: no such file\n"},
        {file, 0,
         "1\tHome\tHome, Bramwick 12345\n"
         "2\tEastfield, 3 Exit 12\tEastfield 12350, 3 Exit 12\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(run.output, c.output) << c.arguments;
    }
}

// The demo card's route: written from tab-separated places, read back as the program reads
// a route; a line that is not five fields writes nothing.
TEST(TargetsToolTest, WritesARouteFileThatLoadsAsTheRouteManagersStorage) {
    TempDeviceRoot root;
    root.MakeHostFolder(L"\\Demo");
    root.WriteHostFile(L"\\places.txt", "Drive end\tHarwick\tMill Street\t13.62590\t52.30450\n"
                                        "Town Hall\tHarwick\tNorth Street\t13.61480\t52.30675\n");
    root.WriteHostFile(L"\\bad.txt", "Drive end\tHarwick\tMill Street\t13.6x\t52.3\n");
    const std::string route = "'" + root.HostPath(L"\\Demo\\Demo.rte") + "'";
    const std::string places = "'" + root.HostPath(L"\\places.txt") + "'";
    const std::string bad = "'" + root.HostPath(L"\\bad.txt") + "'";

    ToolRun run = RunTool("--write " + route + " < " + bad);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "targets: line 1: label, city, street, longitude, latitude\n");
    EXPECT_FALSE(root.HostFileExists(L"\\Demo\\Demo.rte"));

    run = RunTool("--write " + route + " < " + places);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    TargetStorageImpl loaded(nullptr, L"\\Demo\\Demo.rte");
    ASSERT_TRUE(loaded.load());
    std::vector<StoredTargetHandle> entries;
    ASSERT_EQ(loaded.getTargets(entries).size(), 2u);
    EXPECT_EQ(entries[0]->label, L"Drive end");
    EXPECT_EQ(entries[0]->countryId, 49u);
    EXPECT_EQ(entries[0]->cityName, L"Harwick");
    EXPECT_EQ(entries[0]->streetName, L"Mill Street");
    EXPECT_FLOAT_EQ(entries[0]->x, 13.6259f);
    EXPECT_FLOAT_EQ(entries[1]->y, 52.30675f);
}

#endif

} // namespace
