#include "guidance/AdviceBuilder.h"

#include "framework/core/ErrorInfo.h"
#include "guidance/AdviceKind.h"
#include "guidance/GuidanceErrors.h"
#include "tests/support/guidance/StepRoute.h"

#include <gtest/gtest.h>

namespace {

constexpr float kLon = 13.40f;
constexpr float kLat = 52.52f;
constexpr float d = 0.001f;

// North 400 m, right into Mill Lane, 100 m on and left into High Street (close behind the
// first turn), 500 m to the target.
RouteSteps TwoTurns() {
    return MakeStepRoute(kLon, kLat,
                         {{kLon, kLat + d, 400, L"Station Road", {}},
                          {kLon + d, kLat + d, 100, L"Mill Lane", {0.0f}},
                          {kLon + d, kLat + 2 * d, 500, L"High Street", {90.0f}}});
}

struct Listed {
    std::wstring tokens;
    std::wstring list;
    std::int32_t step;
    std::int32_t kind;
    std::uint8_t followUp;
};

std::vector<Listed> Walk(AdviceBuilder& builder) {
    std::vector<Listed> out;
    AdvicePtr advice = builder.nextAdvice();
    while (advice && advice->getFlag()) {
        AdviceSentencePtr s = advice->buildOutput();
        out.push_back({s->getTokenText(), s->getListText(), s->getStepValue(), s->getKind(),
                       s->getFollowUpFlag()});
        advice->nextIndex();
    }
    return out;
}

TEST(AdviceBuilderTest, TheAdviceWalksEveryManoeuvreToTheArrival) {
    AdviceBuilderPtr builder = AdviceBuilder::FromSteps(TwoTurns(), {3, 1, 0, 0});
    ASSERT_TRUE(builder);
    const std::vector<Listed> walk = Walk(*builder);
    ASSERT_EQ(walk.size(), 3u);
    EXPECT_EQ(walk[0].tokens, L"[TurnRight] [Then] [TurnLeft]");
    EXPECT_EQ(walk[0].list, L"Turn right into Mill Lane");
    EXPECT_EQ(walk[0].step, 400);
    EXPECT_EQ(walk[0].kind, AdviceKind::Right);
    EXPECT_EQ(walk[0].followUp, 1);
    EXPECT_EQ(walk[1].tokens, L"[TurnLeft]");
    EXPECT_EQ(walk[1].list, L"Turn left into High Street");
    EXPECT_EQ(walk[1].step, 100);
    EXPECT_EQ(walk[1].followUp, 0);
    EXPECT_EQ(walk[2].tokens, L"[DestinationReached]@");
    EXPECT_EQ(walk[2].list, L"Destination reached@");
    EXPECT_EQ(walk[2].step, 500);
    EXPECT_EQ(walk[2].kind, AdviceKind::Arrival);
    // The step values add up to the route's length.
    EXPECT_EQ(walk[0].step + walk[1].step + walk[2].step, 1000);
}

TEST(AdviceBuilderTest, ASentenceCarriesItsItemsAndTheFollowingOnesPicture) {
    AdviceBuilderPtr builder = AdviceBuilder::FromSteps(TwoTurns(), {});
    ASSERT_TRUE(builder);
    AdvicePtr advice = builder->nextAdvice();
    ASSERT_TRUE(advice);
    AdviceSentencePtr first = advice->buildOutput();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->hasFollowing());
    EXPECT_EQ(first->getSentenceNumber(), 0u);
    const std::vector<AdviceItemPtr> items = first->getAdviceItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->type, AdviceItem::kJunction);
    EXPECT_NEAR(items[0]->exitAngle, 90.0f, 0.01f);
    ASSERT_EQ(items[0]->armAngles.size(), 1u);
    EXPECT_NEAR(items[0]->armAngles[0], 0.0f, 0.01f);
    EXPECT_NEAR(items[1]->exitAngle, 270.0f, 0.01f);
    EXPECT_EQ(first->getPrimaryText(), L"Turn right");
    EXPECT_EQ(first->getSecondaryText(), L"Mill Lane");
    EXPECT_EQ(first->getNextStreet(), L"Mill Lane");
    EXPECT_EQ(first->getManoeuvreDistance(), 400);
    EXPECT_EQ(first->getStopDistance(), 1000);
    EXPECT_EQ(first->getStopTime(), 100);
    EXPECT_EQ(first->getApproachLevel(), 0);
    EXPECT_FALSE(first->getRoute()); // no cursors for a route read from steps

    advice->nextIndex();
    AdviceSentencePtr second = advice->buildOutput();
    EXPECT_EQ(second->getSentenceNumber(), 1u);
    EXPECT_FALSE(second->hasFollowing());
    EXPECT_EQ(second->getAdviceItems().size(), 1u);
}

TEST(AdviceBuilderTest, ACloneWalksOnItsOwn) {
    AdviceBuilderPtr builder = AdviceBuilder::FromSteps(TwoTurns(), {});
    ASSERT_TRUE(builder);
    AdvicePtr advice = builder->nextAdvice();
    AdvicePtr copy = advice->clone();
    ASSERT_TRUE(copy);
    copy->nextIndex();
    EXPECT_EQ(advice->buildOutput()->getSentenceNumber(), 0u);
    EXPECT_EQ(copy->buildOutput()->getSentenceNumber(), 1u);
    copy->nextIndex();
    copy->nextIndex();
    EXPECT_FALSE(copy->getFlag());
    EXPECT_FALSE(copy->buildOutput());
    EXPECT_TRUE(advice->getFlag());
}

TEST(AdviceBuilderTest, NextAdviceHandsOutEachManoeuvreOnce) {
    AdviceBuilderPtr builder = AdviceBuilder::FromSteps(TwoTurns(), {});
    ASSERT_TRUE(builder);
    for (std::uint32_t i = 0; i < 3; ++i) {
        AdvicePtr advice = builder->nextAdvice();
        ASSERT_TRUE(advice);
        EXPECT_EQ(advice->buildOutput()->getSentenceNumber(), i);
    }
    EXPECT_FALSE(builder->nextAdvice());
}

TEST(AdviceBuilderTest, BadParametersAndEmptyRoutesGiveNoBuilder) {
    struct Case {
        const char* name;
        AdviceParameters parameters;
        bool empty;
        std::uint32_t code;
    } cases[] = {
        {"language 19", {3, 19, 0, 0}, false, GuidanceError::BadLanguage},
        {"language -1", {3, -1, 0, 0}, false, GuidanceError::BadLanguage},
        {"mode 6", {3, 0, 6, 0}, false, GuidanceError::BadMode},
        {"no steps", {3, 0, 0, 0}, true, GuidanceError::EmptyRoute},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdviceBuilderPtr builder =
            AdviceBuilder::FromSteps(c.empty ? RouteSteps{} : TwoTurns(), c.parameters);
        EXPECT_FALSE(builder);
        ASSERT_NE(GetThreadErrorInfo(), nullptr);
        EXPECT_EQ(GetThreadErrorInfo()->GetModuleId(), GuidanceError::kModuleId);
        EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), c.code);
    }
    EXPECT_TRUE(AdviceBuilder::FromSteps(TwoTurns(), {0, 18, 5, 7}));
}

TEST(AdviceBuilderTest, RoundaboutExitsAndUTurnsAreSpokenWithTheirTokens) {
    const RouteSteps ring = MakeStepRoute(kLon, kLat,
                                          {{kLon + d, kLat, 300, L"", {}},
                                           {kLon + 2 * d, kLat - d, 40, L"", {0.0f}, true},
                                           {kLon + 3 * d, kLat, 40, L"", {180.0f}, true},
                                           {kLon + 4 * d, kLat, 300, L"East Road", {0.0f}}});
    AdviceBuilderPtr builder = AdviceBuilder::FromSteps(ring, {});
    ASSERT_TRUE(builder);
    AdviceSentencePtr s = builder->nextAdvice()->buildOutput();
    EXPECT_EQ(s->getTokenText(), L"[Roundabout] [Exit2]");
    EXPECT_EQ(s->getListText(), L"At the roundabout take exit 2 into East Road");
    EXPECT_EQ(s->getAdviceItems()[0]->type, AdviceItem::kRoundabout);
    EXPECT_EQ(s->getAdviceItems()[0]->roundaboutDirection, 1);

    const RouteSteps back = MakeStepRoute(
        kLon, kLat,
        {{kLon, kLat + d, 300, L"", {}, false, 102}, {kLon, kLat, 300, L"", {}, false, 103}});
    builder = AdviceBuilder::FromSteps(back, {});
    ASSERT_TRUE(builder);
    s = builder->nextAdvice()->buildOutput();
    EXPECT_EQ(s->getTokenText(), L"[UTurn]");
    EXPECT_EQ(s->getAdviceItems()[0]->type, AdviceItem::kUTurn);
    EXPECT_LT(s->getAdviceItems()[0]->uTurnValue, 0.0f);
}

} // namespace
