#include "guidance/SpokenDistances.h"

#include "guidance/VoiceTokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

TEST(SpokenDistancesTest, DistancesAreSpokenAsTheNearestValue) {
    struct Case {
        std::int32_t metres;
        std::int32_t spoken;
    } cases[] = {{0, 50},    {74, 50},   {75, 50},   {76, 100},   {260, 250},
                 {350, 300}, {351, 400}, {799, 800}, {5000, 800}, {-10, 50}};
    for (const Case& c : cases) {
        EXPECT_EQ(SpokenDistances::Spoken(c.metres), c.spoken) << c.metres;
    }
}

TEST(SpokenDistancesTest, StagesFallDueAtTheirDistances) {
    struct Case {
        std::int32_t remaining;
        bool arrival;
        AdviceStage stage;
    } cases[] = {
        {801, false, AdviceStage::Listed}, {800, false, AdviceStage::Far},
        {301, false, AdviceStage::Far},    {300, false, AdviceStage::Near},
        {51, false, AdviceStage::Near},    {50, false, AdviceStage::AtHand},
        {-5, false, AdviceStage::AtHand},  {50, true, AdviceStage::Near},
        {25, true, AdviceStage::AtHand},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpokenDistances::StageAt(c.remaining, c.arrival), c.stage)
            << c.remaining << (c.arrival ? " arrival" : "");
    }
}

TEST(VoiceTokensTest, EveryPackHoldsEachTokenOnceWithTheLibrarysOwn) {
    const std::vector<std::wstring> all = VoiceTokens::All();
    const std::set<std::wstring> unique(all.begin(), all.end());
    EXPECT_EQ(unique.size(), all.size());
    for (const std::wstring& t : all) {
        ASSERT_GE(t.size(), 3u);
        EXPECT_EQ(t.front(), L'[');
        EXPECT_EQ(t.back(), L']');
        // A prompt name holds neither a blank nor a bracket.
        EXPECT_EQ(t.find_first_of(L" []", 1), t.size() - 1) << t;
    }
    for (const wchar_t* own :
         {L"[Beep]", L"[lauter]", L"[leiser]", L"[Attention]", L"[EOF]",
          L"[DestinationInPedestrianZone]", L"[TrafficJamCollideWithRoute]", L"[TMCOnRoute]"}) {
        EXPECT_TRUE(unique.count(own)) << own;
    }
    for (std::int32_t metres : SpokenDistances::Values()) {
        EXPECT_TRUE(unique.count(VoiceTokens::DistanceToken(metres)));
    }
    EXPECT_EQ(VoiceTokens::ExitToken(0), L"");
    EXPECT_EQ(VoiceTokens::ExitToken(VoiceTokens::kLastExitToken + 1), L"");
    EXPECT_EQ(VoiceTokens::ExitToken(3), L"[Exit3]");
}

} // namespace
