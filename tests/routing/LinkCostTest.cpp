#include "routing/LinkCost.h"

#include <gtest/gtest.h>

namespace {

// Fastest routes with plain factors; the key's table speed is set by each test.
RoutingParameters Fastest() {
    RoutingParameters p;
    p.routeType = 1;
    return p;
}

LinkCost::Link Link(std::uint32_t costClass, float length, const std::uint8_t* live = nullptr) {
    LinkCost::Link link;
    link.costClass = costClass;
    link.length = length;
    link.liveEntry = live;
    return link;
}

} // namespace

TEST(LinkCostTest, BaseSpeedIsRaisedToTenUnlessTheProfileSaysNot) {
    RoutingParameters p = Fastest();
    p.costTable[5] = 6;
    const LinkCost cost(p, false);
    EXPECT_EQ(cost.BaseSpeed(5, false), 10.0f);
    p.vehicleProfile = 12;
    EXPECT_EQ(cost.BaseSpeed(5, false), 6.0f);
    // The preference factor of the class's level applies with the flag only.
    p.preferenceLevels[5] = 1; // factor 1.3
    EXPECT_FLOAT_EQ(cost.BaseSpeed(5, true), 6.0f * 1.3f);
    EXPECT_EQ(cost.BaseSpeed(5, false), 6.0f);
}

TEST(LinkCostTest, FastestRoutesPayTheSurchargeOnPlainClassesOnly) {
    RoutingParameters p = Fastest();
    p.costTable[3] = 100;
    p.costTable[3 + 64] = 100;
    const LinkCost cost(p, false);
    EXPECT_FLOAT_EQ(cost.Cost(Link(3, 1000)), 10.2f);
    EXPECT_FLOAT_EQ(cost.Cost(Link(3 + 64, 1000)), 10.0f);
    EXPECT_FLOAT_EQ(cost.PartCost(500, 100), 5.0f);
}

TEST(LinkCostTest, ShortestRoutesCountOnlyTheLength) {
    RoutingParameters p = Fastest();
    p.routeType = 0;
    const LinkCost cost(p, false);
    for (std::uint32_t k : {0u, 3u, 15u, 67u, 200u}) {
        EXPECT_FLOAT_EQ(cost.Cost(Link(k, 900)), 900.0f / 30.0f) << k;
    }
    // Mixed routes weigh both parts.
    p.routeType = 2;
    p.mixedWeight = 0.5f;
    p.costTable[3 + 64] = 60;
    EXPECT_FLOAT_EQ(cost.Cost(Link(3 + 64, 600)), (0.5f / 60.0f + 0.5f / 30.0f) * 600.0f);
}

TEST(LinkCostTest, LiveSpeedEntriesSetScaleOrCloseTheLink) {
    struct Case {
        std::int16_t tableSpeed;
        std::uint8_t entry;
        float costSpeed; // the speed the cost is computed with
        float linkSpeed; // LinkSpeed with the preference flag
        bool closed;
    };
    const Case cases[] = {
        {100, 0x80 | 40, 80, 80, false}, {60, 0x80 | 40, 80, 60, false}, {100, 50, 100, 100, false},
        {100, 25, 50, 50, false},        {100, 0x80, 0, 0, true},        {100, 0x00, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.entry) << " on " << c.tableSpeed);
        RoutingParameters p = Fastest();
        p.costTable[3 + 64] = c.tableSpeed;
        const LinkCost live(p, true);
        EXPECT_EQ(live.IsLinkClosed(3 + 64, &c.entry), c.closed);
        if (c.closed) {
            EXPECT_EQ(live.Cost(Link(3 + 64, 1000, &c.entry)), LinkCost::kUnusable);
        } else {
            EXPECT_FLOAT_EQ(live.Cost(Link(3 + 64, 1000, &c.entry)), 1000.0f / c.costSpeed);
            EXPECT_FLOAT_EQ(live.LinkSpeed(3 + 64, &c.entry, true), c.linkSpeed);
        }
        EXPECT_EQ(live.LinkSpeed(3 + 64, &c.entry, false), c.tableSpeed);
        // Without the live speed flag the entry is not looked at.
        const LinkCost plain(p, false);
        EXPECT_FLOAT_EQ(plain.Cost(Link(3 + 64, 1000, &c.entry)), 1000.0f / c.tableSpeed);
        EXPECT_FALSE(plain.IsLinkClosed(3 + 64, &c.entry));
    }
}

TEST(LinkCostTest, SpecialClassesAndUnusableSpeeds) {
    RoutingParameters p = Fastest();
    const LinkCost cost(p, false);
    // Class 24 goes at 0.5 km/h with routing factor 18 at 1.0.
    EXPECT_FLOAT_EQ(cost.Cost(Link(24 + 64, 100)), 200.0f);
    p.routingFactors[18] = 0.9f;
    EXPECT_FLOAT_EQ(cost.Cost(Link(24 + 64, 100)), 10.0f); // the 10 km/h floor
    p.routingFactors[18] = 1.0f;
    // With preference level 4 (factor 0) a link cannot be used, unless it is of class 24.
    p.preferenceLevels[8] = 4;
    EXPECT_EQ(cost.Cost(Link(24 + 64, 100)), 200.0f);
    EXPECT_EQ(cost.Cost(Link(8 + 64, 100)), LinkCost::kUnusable);
    EXPECT_FALSE(cost.IsLinkClosed(8 + 64, nullptr));
    // Mode-restricted links go at 1 km/h for profiles that do not see modes.
    LinkCost::Link restricted = Link(3 + 64, 100);
    restricted.modeRestricted = true;
    EXPECT_FLOAT_EQ(cost.Cost(restricted), 100.0f);
    p.vehicleProfile = 3;
    EXPECT_FLOAT_EQ(cost.Cost(restricted), 100.0f / p.costTable[3 + 64]);
}

TEST(LinkCostTest, MixedBackwardSearchesChargeTheEntryLinksSurcharge) {
    RoutingParameters p = Fastest();
    p.routeType = 2;
    p.mixedWeight = 0.0f;
    p.costTable[3 + 64] = 100;
    const LinkCost cost(p, false);
    LinkCost::Link link = Link(3 + 64, 1000);
    link.entryCostClass = 2; // a plain class: it carries the surcharge
    EXPECT_FLOAT_EQ(cost.Cost(link), 10.0f);
    link.backward = true;
    EXPECT_FLOAT_EQ(cost.Cost(link), 10.2f);
    p.routeType = 1;
    EXPECT_FLOAT_EQ(cost.Cost(link), 10.0f);
}

TEST(LinkCostTest, EstimateUsesTheSpeedOfClassTwo) {
    RoutingParameters p = Fastest();
    const LinkCost cost(p, false);
    EXPECT_FLOAT_EQ(cost.CostEstimate(9500), 9500.0f / 95.0f * 1.25f);
    p.routeType = 0;
    EXPECT_FLOAT_EQ(cost.CostEstimate(3000), 3000.0f / 30.0f * 1.25f);
}

// The least cost a metre can have bounds every link's cost from below: the fastest class for
// fastest routes, the distance part for shortest ones, both mixed.
TEST(LinkCostTest, TheLeastCostPerMetreBoundsEveryClass) {
    for (const std::int32_t routeType : {0, 1, 2}) {
        RoutingParameters parameters;
        parameters.routeType = routeType;
        parameters.preferenceLevels[3] = 1; // class 3 preferred: 85 km/h x 1.3
        const LinkCost cost(parameters, false);
        const float least = cost.LeastCostPerMetre();
        EXPECT_GT(least, 0.0f);
        bool reached = false;
        for (std::uint32_t k = 0; k < RoutingParameters::kKeys; ++k) {
            LinkCost::Link link;
            link.costClass = k;
            link.length = 1000.0f;
            const float c = cost.Cost(link);
            if (c != LinkCost::kUnusable) {
                EXPECT_GE(c, least * 1000.0f * (1.0f - 1e-5f)) << routeType << ", class " << k;
                reached = reached || c <= least * 1000.0f * (1.0f + 1e-3f) + 0.2f;
            }
        }
        EXPECT_TRUE(reached) << "some class costs the least, route type " << routeType;
    }
}

TEST(LinkCostTest, PlainCostAnswersAsCostHeldOrNot) {
    for (const std::int32_t routeType : {0, 1, 2}) {
        RoutingParameters p = Fastest();
        p.routeType = routeType;
        p.mixedWeight = 0.25f;
        p.preferenceLevels[8] = 4; // class 8 cannot be used
        LinkCost fresh(p, false);
        LinkCost held(p, false);
        held.HoldParameters();
        for (std::uint32_t k = 0; k < 200; k += 3) {
            for (const std::uint32_t entry : {LinkCost::kNoEntryLink, 2u, 20u + 64u}) {
                for (const bool backward : {false, true}) {
                    LinkCost::Link link = Link(k, 137.0f);
                    link.entryCostClass = entry;
                    link.backward = backward;
                    // Asked twice: the first answer of a held cost works the class out.
                    for (int i = 0; i < 2; ++i) {
                        EXPECT_EQ(held.PlainCost(k, 137.0f, entry, backward), held.Cost(link))
                            << routeType << ", class " << k << ", entry " << entry;
                        EXPECT_EQ(fresh.PlainCost(k, 137.0f, entry, backward), fresh.Cost(link))
                            << routeType << ", class " << k << ", entry " << entry;
                    }
                }
            }
        }
        EXPECT_EQ(held.PlainCost(8, 100.0f, LinkCost::kNoEntryLink, false), LinkCost::kUnusable);
        // Mixed routes backwards charge the surcharge of the entry link's class.
        if (routeType == 2) {
            EXPECT_NE(held.PlainCost(3 + 64, 1000.0f, 2, true),
                      held.PlainCost(3 + 64, 1000.0f, 2, false));
        }
    }
}
