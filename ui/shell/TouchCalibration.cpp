#include "ui/shell/TouchCalibration.h"

#include "platform/kernel/Hal.h"
#include "platform/kernel/Kernel.h"
#include "platform/registry/Registry.h"

#include <algorithm>

namespace {

constexpr DWORD kMarkerBytes = 4;

// The value's characters as read: false when the key or the value is missing or is no
// string that fits the room.
bool ReadCalibrationValue(std::vector<WCHAR>& value) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, TouchCalibration::kTouchKey, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return false;
    value.assign(TouchCalibration::kValueChars, 0);
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(value.size() * sizeof(WCHAR));
    const LONG result = RegQueryValueExW(key, TouchCalibration::kCalibrationValue, nullptr, &type,
                                         reinterpret_cast<BYTE*>(value.data()), &bytes);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return false;
    // A value stored without its terminator ends with the characters returned.
    value.resize(bytes / sizeof(WCHAR));
    return true;
}

} // namespace

TouchCalibration::TouchCalibration() : buffer_(kBufferBytes) {}

void TouchCalibration::RunScreen() {
    DWORD returned = 0;
    KernelIoControl(IOCTL_HAL_GET_TOUCH_CALIBRATION, nullptr, 0, buffer_.data(),
                    static_cast<DWORD>(buffer_.size()), &returned); // the screen runs anyway
    TouchCalibrate();
}

bool TouchCalibration::HandOver() {
    const DWORD marker = HAL_TOUCH_CALIBRATION_MARKER;
    for (DWORD i = 0; i < kMarkerBytes; ++i)
        buffer_[i] = static_cast<BYTE>(marker >> (8 * i));
    std::vector<WCHAR> value;
    if (!ReadCalibrationValue(value))
        return false;
    const size_t room = buffer_.size() - kMarkerBytes;
    const size_t end =
        std::min<size_t>(std::find(value.begin(), value.end(), WCHAR{0}) - value.begin(), room);
    for (size_t i = 0; i < end; ++i)
        buffer_[kMarkerBytes + i] = static_cast<BYTE>(value[i] & 0xFF);
    Sleep(kHandOverDelayMs);
    DWORD returned = 0;
    // A refusal leaves the device with its earlier data; the calibration itself has
    // already taken effect.
    KernelIoControl(IOCTL_HAL_SET_TOUCH_CALIBRATION, buffer_.data(), static_cast<DWORD>(end),
                    nullptr, 0, &returned);
    return true;
}
