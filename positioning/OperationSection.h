#pragma once
// [Operation] of the GPS configuration: detection wait, prediction values, smoothing and
// the log folders, and the run-time pause flag that is never stored.

#include "positioning/GpsSettingsSection.h"

#include <cstdint>
#include <string>

class OperationSection : public GpsSettingsSection {
public:
    OperationSection();
    OperationSection(const OperationSection&) = default;
    OperationSection& operator=(const OperationSection&) = default;

    void read() override;
    void write() override;

    std::int32_t operationTimeOut = 1000; // milliseconds
    float speed = 2.0f;
    float predictionDelay = 1.5f; // seconds
    std::int32_t attemptsNum = 3;
    std::int32_t algo = 1;       // 1 speed and course prediction, 2 difference prediction
    std::int32_t smoothTime = 7; // batches
    std::wstring logDir;
    std::wstring matcherLogDir;
    std::uint8_t paused = 0;
    std::uint8_t predictionActive = 1;
};
