// SetCommState and the other port calls on an open serial handle.

#include "platform/serial/Serial.h"
#include "platform/serial/detail/SerialDevice.h"

#include "platform/files/detail/HostErrors.h"

BOOL SetCommState(HANDLE file, LPDCB dcb) {
    if (dcb == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    auto device = platform::FindSerialHandle(file);
    return device && device->SetState(*dcb);
}

BOOL GetCommState(HANDLE file, LPDCB dcb) {
    if (dcb == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    auto device = platform::FindSerialHandle(file);
    if (!device)
        return FALSE;
    *dcb = device->GetState();
    return TRUE;
}

BOOL SetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts) {
    if (timeouts == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    auto device = platform::FindSerialHandle(file);
    if (!device)
        return FALSE;
    device->SetTimeouts(*timeouts);
    return TRUE;
}

BOOL GetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts) {
    if (timeouts == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    auto device = platform::FindSerialHandle(file);
    if (!device)
        return FALSE;
    *timeouts = device->GetTimeouts();
    return TRUE;
}
