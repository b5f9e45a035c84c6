#pragma once
// One junction picture of an advice sentence: what the schematic view draws for a manoeuvre.
// Angles are degrees clockwise from straight up on the screen, seen from the arm the driver
// comes from (which lies at 180): 0 straight on, 90 right, 270 left.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"

#include <cstdint>
#include <vector>

struct AdviceItem {
    // Type codes: the junction picture the schematic view draws.
    static constexpr std::int32_t kJunction = 0;
    static constexpr std::int32_t kRoundabout = 10;
    static constexpr std::int32_t kNoArms = 11; // a manoeuvre without a junction (arrival)
    static constexpr std::int32_t kUTurn = 12;

    std::int32_t type = kNoArms;
    float exitAngle = 0.0f;
    std::vector<float> armAngles;          // the other roads the driver may take
    std::vector<float> forbiddenArmAngles; // roads the turn into is not allowed
    // Roundabouts: 1 when the ring runs counter-clockwise (driving on the right), 0 otherwise.
    std::uint8_t roundaboutDirection = 0;
    float uTurnValue = 0.0f; // U-turns: negative turns to the left
};

using AdviceItemPtr = vexo::RefCntPtr<AdviceItem, vexo::MTModel>;
