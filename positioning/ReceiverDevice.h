#pragma once
// The device's own GPS receiver as the replay source reads it. The navigation library,
// which owns the device library, installs the provider; without one there is no device.

#include <cstdint>
#include <functional>
#include <memory>

class ReceiverDevice {
public:
    virtual ~ReceiverDevice() = default;
    // -1 when the device is not open; 0 when nothing came within its own wait; otherwise
    // the bytes copied (at most count).
    virtual std::int32_t readGPS(void* buffer, std::int32_t count) = 0;
    // The device's time-out bookkeeping; true when reading may go on.
    virtual bool poll() = 0;
    // The reader announces that it starts (true) or has stopped (false) reading. While a
    // reader reads, the device may count the chunk it handed out last as in work until the
    // reader asks again, so that the program is idle only once what came has been used.
    virtual void setReading(bool reading) { static_cast<void>(reading); }

    using Provider = std::function<std::shared_ptr<ReceiverDevice>()>;
    // An empty provider removes it.
    static void SetProvider(Provider provider);
    // The device of the provider, or null.
    static std::shared_ptr<ReceiverDevice> getInstance();
};
