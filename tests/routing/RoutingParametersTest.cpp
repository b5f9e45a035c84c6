#include "routing/RoutingParameters.h"

#include "navlib/records/RouteCalculationParameters.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(RoutingParametersTest, CostTableOfTheDefaults) {
    const RoutingParameters p;
    struct Case {
        std::uint32_t key;
        std::int16_t speed;
    };
    const Case cases[] = {
        {0, 120},            // class 0
        {64, 90},            // 120 x 0.75
        {64 + 128, 72},      // 120 x 0.6: the smallest factor counts
        {1024 + 5, 39},      // 65 x 0.6
        {256 + 512 + 1, 75}, // 100 x 0.75
        {32 + 3, 85},        // bit 32 leaves the table alone
        {2048 + 3, 85},      // so does bit 2048
        {16, 10},
        {31, 10},
        {15 + 64, 7}, // 10 x 0.75 truncates to 7
    };
    for (const Case& c : cases) {
        EXPECT_EQ(p.costTable[c.key], c.speed) << c.key;
    }
    EXPECT_EQ(p.formatTag, 0x15061999u);
    EXPECT_EQ(p.GetDistanceWeight(), 0.0f) << "fastest";
}

TEST(RoutingParametersTest, SlowAndZeroClassSpeeds) {
    RoutingParameters p;
    p.classSpeeds[2] = 0.0f;
    p.classSpeeds[3] = 1.9f;
    p.BuildCostTable();
    EXPECT_EQ(p.costTable[2], 0);
    EXPECT_EQ(p.costTable[2 + 32], 0);
    EXPECT_EQ(p.costTable[2 + 64], 1) << "raised to 1 from key 64 up";
    EXPECT_EQ(p.costTable[2 + 2048], 1);
    EXPECT_EQ(p.costTable[3], 1) << "1.9 truncates";
    EXPECT_EQ(p.costTable[3 + 128], 1) << "1 x 0.6 floors at 1";
    for (std::uint32_t k = 64; k < 2048; ++k) {
        ASSERT_EQ(p.costTable[k + 2048], p.costTable[k]) << k;
    }
    // The lookup raises slow links to 10 km/h, except for vehicle profile 12.
    EXPECT_EQ(p.BaseSpeed(3), 10.0f);
    p.vehicleProfile = 12;
    EXPECT_EQ(p.BaseSpeed(3), 1.0f);
}

TEST(RoutingParametersTest, CalculationParametersApplyOnTop) {
    RouteCalculationParameters request(2, 7);
    request.speedsB[0] = 50; // class 0
    request.speedsA[2] = 33; // class 10
    request.factors[4] = 0.5f;
    request.factors[18] = 0.8f;
    request.reservedA[4] = 1; // preference level 1: factor 1.3
    request.valueD = 3;       // bit-32 links: level 3, factor 0.05
    request.weightA = 0.7f;   // preference factor 5
    request.weightB = 0.4f;   // mixed weight
    RoutingParameters p;
    p.Apply(request);
    EXPECT_EQ(p.classSpeeds[0], 50.0f);
    EXPECT_EQ(p.classSpeeds[1], 100.0f) << "a speed of 0 keeps the default";
    EXPECT_EQ(p.classSpeeds[10], 33.0f);
    EXPECT_EQ(p.costTable[0], 50);
    EXPECT_EQ(p.costTable[64 + 10], 24) << "33 x 0.75, rebuilt";
    EXPECT_EQ(p.routeType, 2);
    EXPECT_EQ(p.vehicleProfile, 7);
    EXPECT_EQ(p.preferenceFactors[5], 0.7f);
    EXPECT_EQ(p.GetDistanceWeight(), 0.4f);
    EXPECT_EQ(p.lastFactorCopy, 0.8f);
    struct Case {
        std::uint32_t key;
        float factor;
    };
    const Case cases[] = {
        {4, 1.3f * 0.5f},        // class 4: its level and factor
        {4 + 32, 0.05f},         // bit 32: the smaller of class 4's and entry 17's
        {4 + 2048, 1.3f * 0.8f}, // bit 2048: routing factor 18
        {16, 1.0f},              // class 16: entry 16
        {20, 1.3f},              // class 20: the preference of entry 4 alone
        {1, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(p.SpeedFactor(c.key), c.factor) << c.key;
    }
    p.routeType = 0;
    EXPECT_EQ(p.GetDistanceWeight(), 1.0f);
    p.routeType = 3;
    EXPECT_EQ(p.GetDistanceWeight(), 0.0f);
}

TEST(RoutingParametersTest, PreferenceLevelsOutsideTheTableAreClamped) {
    RoutingParameters p;
    p.preferenceLevels[4] = 99;
    EXPECT_EQ(p.SpeedFactor(4), 0.5f) << "level 5";
    p.preferenceLevels[4] = -3;
    EXPECT_EQ(p.SpeedFactor(4), 1.0f) << "level 0";
}

TEST(RoutingParametersTest, EqualSettingsGiveEqualBlocks) {
    RoutingParameters a;
    RoutingParameters b;
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
    b.SetMixedWeight(0.5f);
    EXPECT_NE(std::memcmp(&a, &b, sizeof(a)), 0);
    b.SetMixedWeight(a.GetMixedWeight());
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
}
