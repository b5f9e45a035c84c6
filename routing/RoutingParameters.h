#pragma once
// The cost model of a route search: a speed per road class, speed reductions for link
// attributes, a preference level and a routing factor per road class, the route type, and a
// table of 4096 speeds by link attribute key. A plain block without pointers or padding, so
// that records can be compared byte by byte.
//
// Link attribute key: bits 0-4 road class, bit 5 (32) a link with its own preference level
// and factor (entry 17), bits 6-10 (64 ... 1024) attributes with their own speed reduction,
// bit 11 (2048) a link that takes routing factor 18.

#include <cstdint>

class RouteCalculationParameters;

class RoutingParameters {
public:
    static constexpr std::uint32_t kFormatTag = 0x15061999;
    static constexpr std::uint32_t kKeys = 4096;
    static constexpr std::int32_t kNoFloorProfile = 12;

    // The defaults, with the cost table built.
    RoutingParameters();

    // Rebuilds the cost table from the class speeds and attribute factors.
    void BuildCostTable();
    // Takes the caller's speeds (a speed of 0 keeps the default), factors, preference levels,
    // route type, preference factor 5, mixed weight and vehicle profile; rebuilds the table.
    void Apply(const RouteCalculationParameters& p);

    // 1.0 for shortest routes, the mixed weight for mixed ones, 0.0 otherwise (fastest).
    float GetDistanceWeight() const;
    float GetMixedWeight() const { return mixedWeight; }
    void SetMixedWeight(float weight) { mixedWeight = weight; }

    // The table speed of a key as a float, raised to 10 km/h unless the vehicle profile is 12.
    float BaseSpeed(std::uint32_t key) const;
    // The preference factor times the routing factor that applies to a key. Preference
    // levels outside 0..5 count as the nearest valid level.
    float SpeedFactor(std::uint32_t key) const;

    std::uint32_t formatTag;
    float classSpeeds[32];
    std::uint32_t spare[2];
    std::int32_t routeType; // 0 shortest, 1 fastest, 2 mixed
    float mixedWeight;
    float floatValue;
    std::int32_t thresholdSet;
    float attributeFactors[5]; // for attribute bits 64, 128, 256, 512, 1024
    float lastFactorCopy;      // routing factor 18, refreshed by every table build
    float classValues[32];
    std::int16_t costTable[kKeys];
    std::int32_t value60;
    std::int32_t vehicleProfile;
    std::int32_t preferenceLevels[19];
    float preferenceFactors[6];
    float routingFactors[19];

private:
    float Preference(std::uint32_t entry) const;
};

static_assert(sizeof(RoutingParameters) == 8684, "the record is one plain block");
