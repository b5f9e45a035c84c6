#include "guidance/SpokenDistances.h"

#include <cstdlib>

AdviceStage SpokenDistances::StageAt(std::int32_t remaining, bool arrival) {
    if (remaining <= (arrival ? kArrived : kAtHand)) {
        return AdviceStage::AtHand;
    }
    if (remaining <= kNear) {
        return AdviceStage::Near;
    }
    if (remaining <= kFar) {
        return AdviceStage::Far;
    }
    return AdviceStage::Listed;
}

std::int32_t SpokenDistances::Spoken(std::int32_t metres) {
    const std::vector<std::int32_t>& values = Values();
    std::int32_t best = values.front();
    for (std::int32_t v : values) {
        if (std::abs(v - metres) < std::abs(best - metres)) {
            best = v;
        }
    }
    return best;
}

const std::vector<std::int32_t>& SpokenDistances::Values() {
    static const std::vector<std::int32_t> values = {50,  100, 150, 200, 250, 300,
                                                     400, 500, 600, 700, 800};
    return values;
}
