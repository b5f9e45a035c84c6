/*
 * Replays drives along routes through a small text-drawn town and checks that positions are turned
 * back into metres driven. The first test feeds the fixes to a progress object and compares its
 * answer with the distance the replay knows. The second gives the same kind of fixes to an
 * announcer and compares what is heard with the full list of announcements. Fixes have to arrive
 * in driving order, since a position alone can be ambiguous.
 */
#include "guidance/RouteProgress.h"

#include "guidance/AdviceAnnouncer.h"
#include "guidance/CreateAdviceBuilder.h"
#include "guidance/RouteStepReader.h"
#include "tests/support/guidance/DriveReplay.h"
#include "tests/support/guidance/TextRoute.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// s-a-c, then around the ring p-u-r-q and out to e; a character is 0.0005 degrees.
const char* const kTown = "s---a---b\n"
                          "    |\n"
                          "    |\n"
                          "    |\n"
                          "g---c---d---p<--q\n"
                          "            v   ^\n"
                          "            u-->r-------e\n"
                          "            |\n"
                          "            f\n";

TextNetworkOptions Small() {
    TextNetworkOptions options;
    options.step = 0.0005f;
    return options;
}

TEST(RouteProgressTest, FixesArePlacedInDrivingOrderOnRoutesThatDoubleBack) {
    TextRoute town(kTown, Small());
    ASSERT_TRUE(town.fixture.loaded);
    struct Case {
        const char* name;
        const char* path;
        bool turnAround;
    } cases[] = {{"through the ring", "acdpure", false},
                 {"back along the first road", "sacdpure", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RouteSteps steps = RouteStepReader::Read(
            town.Calculate(c.path, c.turnAround ? 2.0f / 3.0f : 1.0f, c.turnAround).route, nullptr);
        // A fresh object for each case, as the place found for one fix bears on the next. On the
        // road driven out and back a point 20 m from s is passed after about 25 m and again after
        // about 65 m, and only the order tells the two apart.
        RouteProgress progress(steps);
        std::int32_t before = 0;
        for (const ReplayFix& fix : ReplayDrive(steps, 5)) {
            const std::int32_t at = progress.Locate(fix.position);
            EXPECT_LE(std::abs(at - fix.driven), 3) << "fix at " << fix.driven;
            // Small steps back are tolerated up to the same 3 m; a jump to the earlier pass of a
            // road would be larger.
            EXPECT_GE(at, before - 3);
            before = at;
        }
        // After the last fix the progress must have reached the final element, not merely a nearby
        // one.
        EXPECT_EQ(progress.Element(), steps.steps.size() - 1);
    }
    // A route without steps has nothing to match, so any position is 0 m along it.
    EXPECT_EQ(RouteProgress(RouteSteps{}).Locate(GeoPointF{13.4f, 52.5f}), 0);
}

TEST(RouteProgressTest, AReplayedDriveHearsTheSpokenDistancesInOrder) {
    TextRoute town(kTown, Small());
    ASSERT_TRUE(town.fixture.loaded);
    const RouteResult result = town.Calculate("sacdpure", 2.0f / 3.0f, true);
    AdviceBuilderPtr builder = CreateAdviceBuilder({}, result, L"", {});
    ASSERT_TRUE(builder);
    AdviceAnnouncer announcer(builder);
    std::vector<std::wstring> heard;
    // The drive is replayed from the builder's own steps, so fixes and advices refer to the same
    // geometry. The announcer gets positions here instead of metres, and returns nothing for a fix
    // at which no announcement is due.
    for (const ReplayFix& fix : ReplayDrive(builder->route(), 10)) {
        if (AdvicePtr advice = announcer.update(fix.position)) {
            heard.push_back(advice->buildOutput()->getTokenText());
        }
    }
    // The U-turn 45 m ahead with the right turn 135 m behind it; the right turn again on the
    // way back; left after 222 m; the roundabout 516 m on; the target 270 m after it.
    const std::vector<std::wstring> expected = {L"[Now] [UTurn] [Then] [TurnRight]",
                                                L"[In] [150m] [TurnRight]",
                                                L"[Now] [TurnRight]",
                                                L"[In] [200m] [TurnLeft]",
                                                L"[Now] [TurnLeft]",
                                                L"[In] [500m] [Roundabout] [Exit2]",
                                                L"[In] [300m] [Roundabout] [Exit2]",
                                                L"[Now] [Roundabout] [Exit2]",
                                                L"[In] [250m] [Destination]",
                                                L"[DestinationReached]@"};
    EXPECT_EQ(heard, expected);
}

} // namespace
