#include "navlib/records/AdviceDistanceInfo.h"
#include "navlib/records/AdviceInfo.h"

#include <gtest/gtest.h>

TEST(AdviceRecordsTest, SignpostAndSpeedLimitRecordsClearToNone) {
    AdviceInfo sign;
    EXPECT_EQ(sign.colorSet, 17);
    EXPECT_EQ(sign.elementId, -1);
    EXPECT_EQ(sign.signObjectId, -1);
    EXPECT_EQ(sign.roadClass, AdviceInfo::kBasicSign);
    sign.nameText = L"Hamburg";
    sign.listTexts = {L"Kiel"};
    sign.elementId = 4;
    sign.signObjectId = 9;
    AdviceInfo other;
    other.elementId = 4;
    other.signObjectId = 9;
    EXPECT_TRUE(sign == other); // equal by element and sign object alone
    other.signObjectId = 8;
    EXPECT_FALSE(sign == other);
    sign.clear();
    EXPECT_TRUE(sign.nameText.empty());
    EXPECT_TRUE(sign.listTexts.empty());
    EXPECT_EQ(sign.elementId, -1);

    AdviceDistanceInfo limit;
    EXPECT_EQ(limit.speedLimit, -1);
    EXPECT_EQ(limit.excess, -1);
    EXPECT_EQ(limit.countryCode, 17);
    AdviceDistanceInfo measured;
    measured.elementId = 3;
    measured.speedLimit = 50;
    measured.currentSpeed = 62;
    measured.excess = 12;
    measured.milesCountry = 1;
    limit.currentSpeed = 40;
    limit = measured;
    EXPECT_EQ(limit.speedLimit, 50);
    EXPECT_EQ(limit.excess, 12);
    EXPECT_EQ(limit.milesCountry, 1);
    EXPECT_EQ(limit.currentSpeed, 40); // assignment leaves the current speed
}
