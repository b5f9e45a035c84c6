#include "routing/LinkCost.h"

#include <algorithm>

namespace {

constexpr float kDistancePart = 0.033333335f; // a pure distance cost counts 30 km/h

bool ProfileSeesModes(std::int32_t profile) {
    return profile == 2 || profile == 3 || profile == 4 || profile == 9 || profile == 12;
}

} // namespace

float LinkCost::BaseSpeed(std::uint32_t costClass, bool preference) const {
    const float speed = parameters_.BaseSpeed(costClass);
    return preference ? speed * parameters_.SpeedFactor(costClass) : speed;
}

float LinkCost::LinkSpeed(std::uint32_t costClass, const std::uint8_t* liveEntry,
                          bool preference) const {
    const float speed = BaseSpeed(costClass, preference);
    if (!preference || !liveSpeeds_ || !liveEntry) {
        return speed;
    }
    const std::uint32_t v = *liveEntry & 0x7F;
    if (*liveEntry & 0x80) {
        return std::min(speed, 2.0f * static_cast<float>(v));
    }
    return speed * 2.0f * static_cast<float>(v) * 0.01f;
}

bool LinkCost::IsLinkClosed(std::uint32_t costClass, const std::uint8_t* liveEntry) const {
    if (BaseSpeed(costClass, true) == 0.0f) {
        return false;
    }
    return liveSpeeds_ && liveEntry && (*liveEntry & 0x7F) == 0;
}

float LinkCost::ClassSpeed(std::uint32_t k, bool modeRestricted) const {
    float speed = BaseSpeed(k, true);
    const bool seesModes = ProfileSeesModes(parameters_.vehicleProfile);
    if (!seesModes && modeRestricted) {
        speed = 1.0f;
    }
    const bool slowClass = (k & 31) == 24 && (k & 2048) == 0 &&
                           parameters_.vehicleProfile != RoutingParameters::kNoFloorProfile &&
                           parameters_.routingFactors[18] == 1.0f;
    return slowClass ? 0.5f : speed;
}

void LinkCost::HoldParameters() {
    perMetre_.assign(RoutingParameters::kKeys, kUnknown);
    heldClasses_ = static_cast<std::uint32_t>(perMetre_.size());
    heldEntryKey_ = parameters_.routeType == 2;
    heldSurcharge_ = static_cast<double>(1.0f - parameters_.GetDistanceWeight()) * 0.2;
}

float LinkCost::FullCost(const Link& link) const {
    const std::uint32_t k = link.costClass;
    const bool live = liveSpeeds_ && link.liveEntry;
    const std::uint32_t key = SurchargeKey(link);
    if (!live && !link.modeRestricted && k < perMetre_.size()) {
        float& perMetre = perMetre_[k];
        if (perMetre == kUnknown) {
            const float speed = ClassSpeed(k, false);
            perMetre = speed == 0.0f ? kUnusable : PerMetre(speed);
        }
        return perMetre == kUnusable ? kUnusable : Surcharged(key, perMetre * link.length);
    }
    float speed = ClassSpeed(k, link.modeRestricted);
    if (speed == 0.0f) {
        return kUnusable;
    }
    if (live) {
        const std::uint32_t v = *link.liveEntry & 0x7F;
        if (v == 0) {
            return kUnusable;
        }
        speed = (*link.liveEntry & 0x80) ? 2.0f * static_cast<float>(v)
                                         : speed * 2.0f * static_cast<float>(v) * 0.01f;
    }
    return TimeDistanceCost(key, link.length, speed);
}

float LinkCost::LeastCostPerMetre() const {
    if (heldLeast_ != kUnknown) {
        return heldLeast_;
    }
    // The special speeds of Cost (0.5 and 1 km/h) are slower than any class.
    float fastest = 1.0f;
    for (std::uint32_t k = 0; k < RoutingParameters::kKeys; ++k) {
        fastest = std::max(fastest, BaseSpeed(k, true));
    }
    const float w = parameters_.GetDistanceWeight();
    const float least = (1.0f - w) / fastest + w * kDistancePart;
    if (!perMetre_.empty()) {
        heldLeast_ = least;
    }
    return least;
}

float LinkCost::PerMetre(float speed) const {
    const float w = parameters_.GetDistanceWeight();
    return (1.0f - w) / speed + w * kDistancePart;
}

float LinkCost::Surcharged(std::uint32_t key, float cost) const {
    if (key < 16) {
        const float w = parameters_.GetDistanceWeight();
        return static_cast<float>(static_cast<double>(cost) + static_cast<double>(1.0f - w) * 0.2);
    }
    return cost;
}

float LinkCost::TimeDistanceCost(std::uint32_t key, float length, float speed) const {
    return Surcharged(key, PerMetre(speed) * length);
}

float LinkCost::PartCost(float length, float speed) const {
    const float w = parameters_.GetDistanceWeight();
    return ((1.0f - w) / speed + w * kDistancePart) * length;
}

float LinkCost::CostEstimate(float distance) const {
    const float w = parameters_.GetDistanceWeight();
    const float s2 = BaseSpeed(2, true);
    return ((1.0f - w) / s2 + w * kDistancePart) * distance * 1.25f;
}
