#include "positioning/SerialFormatDetector.h"

SerialFormatDetector::SerialFormatDetector(const std::wstring& configPath)
    : configPath_(configPath) {
    candidates_.LoadCandidates(configPath_);
}

bool SerialFormatDetector::Detect(SerialPort& port, std::int32_t timeoutMs, HANDLE* stopEvent) {
    const DWORD start = GetTickCount();
    if (timeoutMs < 1)
        return false;
    for (;;) {
        if (stopEvent != nullptr && WaitForSingleObject(*stopEvent, 0) == WAIT_OBJECT_0) {
            SetEvent(*stopEvent);
            return false;
        }
        char buffer[32];
        const std::int32_t n = port.Read(buffer, sizeof(buffer));
        if (n < 1)
            return false;
        if (candidates_.Feed(buffer, static_cast<std::size_t>(n)))
            return true;
        if (GetTickCount() - start >= static_cast<DWORD>(timeoutMs))
            return false;
    }
}
