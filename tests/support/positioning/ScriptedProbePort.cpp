#include "tests/support/positioning/ScriptedProbePort.h"

#include <algorithm>
#include <cstring>

bool ScriptedProbePort::Open(const GpsPortSettings& settings) {
    if (!openable_ || open_)
        return false;
    open_ = true;
    baud_ = settings.baudRate > 0 ? settings.baudRate : 1;
    timeoutMs_ = static_cast<DWORD>(std::max(settings.timeout, 0)) * 1000u;
    opens_.push_back(settings.baudRate);
    return true;
}

std::int32_t ScriptedProbePort::Read(void* buffer, std::int32_t count) {
    if (!open_)
        return -1;
    const std::size_t n =
        std::min<std::size_t>({static_cast<std::size_t>(std::max(count, 0)),
                               static_cast<std::size_t>(chunk_), bytes_.size() - at_});
    if (n == 0) {
        now_ += std::max<DWORD>(timeoutMs_, 1); // a line without a time-out still runs on
        return 0;
    }
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    now_ += static_cast<DWORD>(n * 10000u / static_cast<std::size_t>(baud_));
    return static_cast<std::int32_t>(n);
}

bool ScriptedProbePort::Write(const void* bytes, std::int32_t count) {
    if (!open_)
        return false;
    written_.append(static_cast<const char*>(bytes), static_cast<std::size_t>(std::max(count, 0)));
    return true;
}
