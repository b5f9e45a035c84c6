#pragma once
// A lock object that locks nothing: for publishers whose users never overlap.

#include "framework/core/LockHandle.h"

class NullLock : public LockHandle {
public:
    NullLock() = default;
    std::uint32_t Lock() override { return 0; }
    void Unlock() override {}
};
