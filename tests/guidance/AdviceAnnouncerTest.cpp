#include "guidance/AdviceAnnouncer.h"

#include "tests/support/guidance/StepRoute.h"

#include <gtest/gtest.h>

namespace {

constexpr float kLon = 13.40f;
constexpr float kLat = 52.52f;
constexpr float d = 0.001f;

// The token texts announced while the car drives the whole route in steps of `every` metres.
std::vector<std::wstring> Drive(const RouteSteps& route, std::int32_t every,
                                std::int32_t beyond = 0) {
    AdviceBuilderPtr builder = AdviceBuilder::FromSteps(route, {});
    EXPECT_TRUE(builder);
    std::int32_t total = 0;
    for (const RouteStep& s : route.steps) {
        total += s.length;
    }
    AdviceAnnouncer announcer(builder);
    std::vector<std::wstring> heard;
    for (std::int32_t driven = 0; driven <= total + beyond; driven += every) {
        if (AdvicePtr advice = announcer.update(driven)) {
            EXPECT_TRUE(advice->getFlag());
            heard.push_back(advice->buildOutput()->getTokenText());
        }
    }
    return heard;
}

TEST(AdviceAnnouncerTest, DistancesAreAnnouncedInTheOrderADriverHearsThem) {
    // 1200 m to a right turn, 1000 m on to the target.
    const RouteSteps route = MakeStepRoute(
        kLon, kLat, {{kLon, kLat + d, 1200, L"", {}}, {kLon + d, kLat + d, 1000, L"", {0.0f}}});
    const std::vector<std::wstring> expected = {
        L"[In] [800m] [TurnRight]",   L"[In] [300m] [TurnRight]",   L"[Now] [TurnRight]",
        L"[In] [800m] [Destination]", L"[In] [300m] [Destination]", L"[DestinationReached]@"};
    EXPECT_EQ(Drive(route, 10), expected);
    // Fixes far apart announce each stage due once, with the distance actually left; a stage
    // passed between two fixes is left out, but the arrival is not.
    const std::vector<std::wstring> sparse = {
        L"[In] [700m] [TurnRight]", L"[In] [200m] [TurnRight]", L"[In] [700m] [Destination]",
        L"[In] [200m] [Destination]", L"[DestinationReached]@"};
    EXPECT_EQ(Drive(route, 500, 500), sparse);
}

TEST(AdviceAnnouncerTest, AManoeuvreCloseBehindIsAnnouncedWithTheFirst) {
    const RouteSteps route = MakeStepRoute(kLon, kLat,
                                           {{kLon, kLat + d, 1000, L"", {}},
                                            {kLon + d, kLat + d, 100, L"", {0.0f}},
                                            {kLon + d, kLat + 2 * d, 400, L"", {90.0f}}});
    const std::vector<std::wstring> expected = {L"[In] [800m] [TurnRight] [Then] [TurnLeft]",
                                                L"[In] [300m] [TurnRight] [Then] [TurnLeft]",
                                                L"[Now] [TurnRight] [Then] [TurnLeft]",
                                                L"[In] [100m] [TurnLeft]",
                                                L"[Now] [TurnLeft]",
                                                L"[In] [400m] [Destination]",
                                                L"[In] [300m] [Destination]",
                                                L"[DestinationReached]@"};
    EXPECT_EQ(Drive(route, 5), expected);
}

TEST(AdviceAnnouncerTest, DrivingBackAnnouncesNothingAgain) {
    const RouteSteps route = MakeStepRoute(
        kLon, kLat, {{kLon, kLat + d, 500, L"", {}}, {kLon + d, kLat + d, 500, L"", {0.0f}}});
    AdviceAnnouncer announcer(AdviceBuilder::FromSteps(route, {}));
    ASSERT_TRUE(announcer.update(250));
    EXPECT_FALSE(announcer.update(260));
    EXPECT_FALSE(announcer.update(100));
    AdvicePtr atHand = announcer.update(460);
    ASSERT_TRUE(atHand);
    EXPECT_EQ(atHand->buildOutput()->getTokenText(), L"[Now] [TurnRight]");
    EXPECT_EQ(atHand->buildOutput()->getManoeuvreDistance(), 40);
    EXPECT_EQ(atHand->buildOutput()->getStopDistance(), 540);
    EXPECT_EQ(atHand->buildOutput()->getStopTime(), 54);
    EXPECT_FALSE(AdviceAnnouncer(AdviceBuilderPtr()).update(0));
}

} // namespace
