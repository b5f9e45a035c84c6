#pragma once
// The corrections the fix worker makes to the newest fix of each batch from a live source:
// position prediction (the receiver's latency made up by moving the fix ahead) and dead
// reckoning while the receiver has no usable fix. The state carries over from batch to
// batch; one worker per receiver.

#include "navlib/records/GPSFix.h"

#include <cstdint>

class FixWorker {
public:
    static constexpr double kNone = -6000.0; // no previous position
    static constexpr std::int32_t kDifferencePrediction = 2;

    // Not 'Y' (the record's initial value), 'Z' or '0', and the speed is present.
    static bool IsValidFix(const GPSFix& fix);
    // A valid fix with a speed, a velocity code other than 1 and a positive HDOP.
    static bool IsUsableFix(const GPSFix& fix);

    // New prediction offsets (degrees) for the fix: algorithm 2 from the difference to the
    // previous fix, any other from speed and course; `delay` in seconds.
    void ComputeOffsets(const GPSFix& fix, std::int32_t algo, float delay, double& offsetLon,
                        double& offsetLat);
    // Adds the offsets and wraps the coordinates back into range.
    static void ApplyOffsets(GPSFix& fix, double offsetLon, double offsetLat);
    // Marks the fix dead-reckoned when it is not usable; `smoothTime` batches long the
    // travelled distance grows at the last usable speed, after that the HDOP says unknown.
    void DeadReckon(GPSFix& fix, std::int32_t smoothTime);

private:
    double previousLat_ = kNone;
    double previousLon_ = kNone;
    std::int16_t lastUsableSpeed_ = 0;
    float travelled_ = 0.0f;
    std::int16_t reckonedBatches_ = 0;
};
