#pragma once
// The device "INF1:", the device's information driver. Simulated from the registry under
// the device root: the device is there while HKEY_LOCAL_MACHINE holds kInfoDeviceKey, and
// its control code 0 answers the DWORD value kFirmwareVersionValue (the major version in
// the high 16 bits, the minor in the low).

#include "platform/WinTypes.h"

#define IOCTL_INFO_FIRMWARE_VERSION 0u

namespace platform {

inline constexpr wchar_t kInfoDeviceKey[] = L"Drivers\\BuiltIn\\Info";
inline constexpr wchar_t kFirmwareVersionValue[] = L"FirmwareVersion";

// Makes "INF1:" known to CreateFileW (called by CreateFileW itself).
void RegisterInfoDevice();

} // namespace platform
