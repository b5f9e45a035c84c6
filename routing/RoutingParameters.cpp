#include "routing/RoutingParameters.h"

#include "navlib/records/RouteCalculationParameters.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr float kDefaultClassSpeeds[16] = {120, 100, 95, 85, 75, 65, 40, 30,
                                           90,  45,  35, 30, 25, 20, 15, 10};
constexpr float kAttributeFactors[5] = {0.75f, 0.6f, 0.75f, 0.75f, 0.6f};
constexpr float kPreferenceFactors[6] = {1.0f, 1.3f, 0.25f, 0.05f, 0.0f, 0.5f};
constexpr float kSpeedFloor = 10.0f;

} // namespace

RoutingParameters::RoutingParameters() {
    // Every byte is set, so that records compare equal exactly when their values do.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    formatTag = kFormatTag;
    for (int i = 0; i < 32; ++i) {
        classSpeeds[i] = i < 16 ? kDefaultClassSpeeds[i] : 10.0f;
        classValues[i] = 10.0f;
    }
    routeType = 1;
    mixedWeight = 0.3f;
    floatValue = 1.0f;
    thresholdSet = 1;
    std::copy(std::begin(kAttributeFactors), std::end(kAttributeFactors), attributeFactors);
    value60 = 60;
    vehicleProfile = 1;
    std::copy(std::begin(kPreferenceFactors), std::end(kPreferenceFactors), preferenceFactors);
    std::fill(std::begin(routingFactors), std::end(routingFactors), 1.0f);
    BuildCostTable();
}

void RoutingParameters::BuildCostTable() {
    lastFactorCopy = routingFactors[18];
    for (std::uint32_t k = 0; k < kKeys; ++k) {
        const auto s = static_cast<std::int16_t>(static_cast<std::int32_t>(classSpeeds[k & 31]));
        if (k < 64) {
            costTable[k] = s;
            continue;
        }
        float f = 1.0f;
        for (int bit = 0; bit < 5; ++bit) {
            if (k & (64u << bit)) {
                f = std::min(f, attributeFactors[bit]);
            }
        }
        const auto entry = static_cast<std::int16_t>(static_cast<std::int32_t>(s * f));
        costTable[k] = entry < 1 ? static_cast<std::int16_t>(1) : entry;
    }
}

void RoutingParameters::Apply(const RouteCalculationParameters& p) {
    for (int i = 0; i < 8; ++i) {
        if (p.speedsB[i] != 0) {
            classSpeeds[i] = static_cast<float>(static_cast<std::int16_t>(p.speedsB[i]));
        }
        if (p.speedsA[i] != 0) {
            classSpeeds[8 + i] = static_cast<float>(static_cast<std::int16_t>(p.speedsA[i]));
        }
        preferenceLevels[i] = p.reservedA[i];
        preferenceLevels[8 + i] = p.reservedB[i];
    }
    std::copy(std::begin(p.factors), std::end(p.factors), routingFactors);
    preferenceLevels[16] = p.valueC;
    preferenceLevels[17] = p.valueD;
    routeType = p.mode;
    preferenceFactors[5] = p.weightA;
    mixedWeight = p.weightB;
    vehicleProfile = p.profileFlag;
    BuildCostTable();
}

float RoutingParameters::GetDistanceWeight() const {
    if (routeType == 0) {
        return 1.0f;
    }
    return routeType == 2 ? mixedWeight : 0.0f;
}

float RoutingParameters::BaseSpeed(std::uint32_t key) const {
    const float base = static_cast<float>(costTable[key & (kKeys - 1)]);
    return vehicleProfile != kNoFloorProfile && base < kSpeedFloor ? kSpeedFloor : base;
}

float RoutingParameters::Preference(std::uint32_t entry) const {
    // The levels come from user settings: one outside the table must not read past it.
    const std::int32_t level = std::clamp<std::int32_t>(preferenceLevels[entry], 0, 5);
    return preferenceFactors[level];
}

float RoutingParameters::SpeedFactor(std::uint32_t key) const {
    const std::uint32_t roadClass = key & 31;
    const std::uint32_t entry = key & 15;
    if (roadClass == 16) {
        return Preference(16) * routingFactors[16];
    }
    if (key & 32) {
        return std::min(Preference(entry) * routingFactors[entry],
                        Preference(17) * routingFactors[17]);
    }
    if (key & 2048) {
        return Preference(entry) * routingFactors[18];
    }
    if (roadClass >= 17) {
        return Preference(entry);
    }
    return Preference(entry) * routingFactors[entry];
}
