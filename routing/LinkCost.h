#pragma once
// How the route search turns a link into a cost: the link's speed from the cost model, the
// graph's live speed entries, the special speeds of some links, and a cost in metres per
// km/h that mixes travel time and distance by the route type's distance weight.
//
// Live speed entry byte: bits 0-6 value v, bit 7 kind. v = 0 closes the link; kind 1 sets
// the speed to 2 x v km/h, kind 0 scales it to 2 x v percent.

#include "routing/RoutingParameters.h"

#include <cstdint>
#include <vector>

class LinkCost {
public:
    // The cost of a link that must not be used.
    static constexpr float kUnusable = 3.4028235e38f;
    static constexpr std::uint32_t kNoEntryLink = 0xFFFFFFFF;

    // What the expansion step knows of the link it evaluates.
    struct Link {
        std::uint32_t costClass = 0;
        float length = 0.0f; // metres
        // The graph's live speed entry for the link in the search direction; null: none.
        const std::uint8_t* liveEntry = nullptr;
        // The crossing has an extra block and the link's direction code differs between its
        // two mode views.
        bool modeRestricted = false;
        // Cost class of the link the path entered the crossing by; kNoEntryLink: none.
        std::uint32_t entryCostClass = kNoEntryLink;
        bool backward = false;
    };

    // Live speed entries are used only with liveSpeeds.
    LinkCost(const RoutingParameters& parameters, bool liveSpeeds)
        : parameters_(parameters), liveSpeeds_(liveSpeeds) {}

    // The cost table speed of the class, times its speed factor with the preference flag.
    float BaseSpeed(std::uint32_t costClass, bool preference) const;
    // BaseSpeed; with the preference flag bounded (kind 1) or scaled (kind 0) by a live entry.
    float LinkSpeed(std::uint32_t costClass, const std::uint8_t* liveEntry, bool preference) const;
    bool IsLinkClosed(std::uint32_t costClass, const std::uint8_t* liveEntry) const;
    // The cost of the whole link, or kUnusable.
    float Cost(const Link& link) const {
        // Held parameters: a class met before costs one product (and the surcharge).
        if (link.costClass < perMetre_.size() && !link.modeRestricted &&
            !(liveSpeeds_ && link.liveEntry)) {
            const float perMetre = perMetre_[link.costClass];
            if (perMetre == kUnusable) {
                return kUnusable;
            }
            if (perMetre != kUnknown) {
                const float cost = perMetre * link.length;
                return SurchargeKey(link) < 16
                           ? static_cast<float>(static_cast<double>(cost) + heldSurcharge_)
                           : cost;
            }
        }
        return FullCost(link);
    }
    // Cost of a link without a live speed entry, on a crossing whose link directions agree
    // between the mode views: the same answer, with the held parameters read once.
    float PlainCost(std::uint32_t costClass, float length, std::uint32_t entryCostClass,
                    bool backward) const {
        if (costClass < heldClasses_) {
            const float perMetre = perMetre_[costClass];
            if (perMetre == kUnusable) {
                return kUnusable;
            }
            if (perMetre != kUnknown) {
                const float cost = perMetre * length;
                const std::uint32_t key =
                    heldEntryKey_ && backward && entryCostClass != kNoEntryLink ? entryCostClass
                                                                                : costClass;
                return key < 16 ? static_cast<float>(static_cast<double>(cost) + heldSurcharge_)
                                : cost;
            }
        }
        Link link;
        link.costClass = costClass;
        link.length = length;
        link.entryCostClass = entryCostClass;
        link.backward = backward;
        return FullCost(link);
    }
    // Promises that the parameters stay as they are while this cost lives: from then on the
    // cost per metre of each class is worked out once, the first time Cost meets the class.
    // The search calls it; a cost whose parameters a caller changes must not.
    void HoldParameters();
    // Time and distance cost of a length at a speed, with the per-link surcharge of plain
    // road classes (key below 16) on all but pure shortest routes.
    float TimeDistanceCost(std::uint32_t key, float length, float speed) const;
    // The cost of a piece of a link, without the surcharge.
    float PartCost(float length, float speed) const;
    // The least cost a metre of any link can have without live speed entries: the time at the
    // fastest class speed (with its speed factor) mixed with the distance part.
    float LeastCostPerMetre() const;
    // The expected cost of a route over a straight-line distance, the 100 % mark of the
    // progress.
    float CostEstimate(float distance) const;

private:
    static constexpr float kUnknown = -1.0f;

    // The speed Cost takes for the class before live entries, 0 when the class is unusable.
    float ClassSpeed(std::uint32_t costClass, bool modeRestricted) const;
    // The time and distance cost of a metre at the speed.
    float PerMetre(float speed) const;
    float Surcharged(std::uint32_t key, float cost) const;
    float FullCost(const Link& link) const;
    // The surcharge belongs to the later link in route order: backwards on mixed routes that
    // is the link the path came in by.
    std::uint32_t SurchargeKey(const Link& link) const {
        return parameters_.routeType == 2 && link.backward && link.entryCostClass != kNoEntryLink
                   ? link.entryCostClass
                   : link.costClass;
    }

    const RoutingParameters& parameters_;
    bool liveSpeeds_;
    // Held parameters: the cost per metre of each class (kUnknown until met, kUnusable).
    mutable std::vector<float> perMetre_;
    double heldSurcharge_ = 0.0;    // the surcharge of the held distance weight
    std::uint32_t heldClasses_ = 0; // classes with a held cost per metre; 0: none held
    bool heldEntryKey_ = false; // held route type 2: SurchargeKey may take the entry link's class
    mutable float heldLeast_ = kUnknown; // LeastCostPerMetre with held parameters
};
