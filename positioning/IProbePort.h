#pragma once
// The line a port probe listens on: the receiver's COM port, or a stand-in that serves given
// bytes on a clock of its own (tests, fuzzing), so that listening out a silent line takes
// no real time.

#include "platform/kernel/Kernel.h"
#include "positioning/GpsPortSettings.h"

#include <cstdint>

class IProbePort {
public:
    virtual ~IProbePort() = default;
    // Opens and configures the port; false when it cannot be opened or configured.
    virtual bool Open(const GpsPortSettings& settings) = 0;
    // Bytes read; 0 when nothing came within the port's read time-out; -1 when closed.
    virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;
    virtual bool Write(const void* bytes, std::int32_t count) = 0;
    virtual void Close() = 0;
    // From another thread: ends a blocked read.
    virtual void Abort() = 0;
    // Milliseconds on the port's clock, against which the probe measures its listening.
    virtual DWORD Now() = 0;
};
