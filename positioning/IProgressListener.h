#pragma once
// Whoever watches a COM port detection: told the progress in percent, asked whether the
// user has cancelled. Called on the detection thread.

#include <cstdint>

class IProgressListener {
public:
    virtual ~IProgressListener() = default;
    virtual bool IsCancelled() = 0;
    virtual void SetProgress(std::int32_t percent) = 0;
};
