#pragma once
// The observer a caller may hand to a route calculation: asked whether to stop, told how far
// the calculation has come.

#include <cstdint>

class IRouteProgress {
public:
    virtual ~IRouteProgress() = default;
    virtual bool IsCancelled() = 0;
    // Percent of the calculation done, 1 to 100.
    virtual void SetProgress(std::int32_t percent) = 0;
};
