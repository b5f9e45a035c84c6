#pragma once
// What the routing manager needs of the GPS manager: the fix, the position, the port state
// and the replay of a recorded drive. The GPS manager implements it.

#include "navlib/records/GPSPosition.h"
#include "platform/kernel/Kernel.h"

#include <cstdint>
#include <string>

class IGPSManager {
public:
    virtual ~IGPSManager() = default;
    virtual bool hasValidFix() = 0;
    // Copies the current position; callable from any thread.
    virtual void getPosition(GPSPosition& out) = 0;
    virtual bool isPortOpen() = 0;
    // Applies the stored port settings again and clears the open flag.
    virtual void reapplySettings() = 0;
    // Starts replaying the file and waits up to the time-out for a valid fix; answers the
    // wait's result (WAIT_OBJECT_0 when a fix came).
    virtual DWORD startReplayAndWait(const std::wstring& path, DWORD timeoutMs) = 0;
    // The replay forwards; 12 when the current input has no replay.
    virtual std::int32_t seekReplay(double value) = 0;
    virtual std::int32_t setReplayState(std::int32_t state) = 0;
};
