#pragma once
// What the receiver object asks of every receiver source: a reader loop for its own
// thread, rate, pause and raw log, the input sentences of the last fix, and the settings.

#include "positioning/GPSReceiverSettings.h"

#include <cstdint>
#include <string>

class GpsSource {
public:
    virtual ~GpsSource() = default;
    // The reader loop; returns once Stop was called (or the source gave up).
    virtual void Run() = 0;
    virtual void Stop() = 0;
    virtual void SetRate(float rate) = 0;
    virtual float GetRate() = 0;
    virtual bool BuildInputSentence(std::int32_t inputIndex, std::wstring& out) = 0;
    virtual std::int32_t InputCount() = 0;
    virtual void OpenRawLog(const std::wstring& path) = 0;
    virtual void CloseRawLog() = 0;
    virtual void SetPaused(std::uint8_t paused) = 0;
    virtual void ApplySettings(const GPSReceiverSettingsPtr& settings) = 0;
};
