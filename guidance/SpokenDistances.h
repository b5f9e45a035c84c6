#pragma once
// When advices are announced and how their distances are spoken. A manoeuvre is announced at
// most three times as the car approaches it: at the far distance, at the near distance, and
// when it is at hand; an announcement that falls due after a later one's distance is already
// reached is left out. Distances are spoken as the nearest of a fixed set of values.

#include <cstdint>
#include <vector>

enum class AdviceStage : std::int32_t {
    Listed = 0, // not an announcement: the advice as the route description lists it
    Far = 1,
    Near = 2,
    AtHand = 3,
};

class SpokenDistances {
public:
    static constexpr std::int32_t kFar = 800;  // metres before the manoeuvre
    static constexpr std::int32_t kNear = 300; // metres
    static constexpr std::int32_t kAtHand = 50;
    // The arrival is announced as reached this close to the target.
    static constexpr std::int32_t kArrived = 25;

    // The stage due at this distance before a manoeuvre (Listed when none is due yet).
    static AdviceStage StageAt(std::int32_t remaining, bool arrival);
    // The spoken value nearest to the distance (the smaller of two equally near).
    static std::int32_t Spoken(std::int32_t metres);
    // The values distances are spoken as, ascending.
    static const std::vector<std::int32_t>& Values();
};
