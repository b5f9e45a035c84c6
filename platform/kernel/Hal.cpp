#include "platform/kernel/Hal.h"

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace {

constexpr DWORD kMarkerBytes = 4;
// More than any touch controller's calibration takes; a larger size is a caller's fault.
constexpr DWORD kMaxCalibrationBytes = 4096;

struct HalState {
    std::string root; // the device root the state belongs to
    std::vector<platform::HalCall> calls;
    int calibrations = 0;
    std::vector<BYTE> calibration;
};

std::mutex stateMutex;
HalState state;

// Caller holds stateMutex.
HalState& Current() {
    const std::string root = platform::GetDeviceRoot();
    if (root != state.root)
        state = HalState{root, {}, 0, {}};
    return state;
}

} // namespace

BOOL KernelIoControl(DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                     DWORD outBufferSize, LPDWORD bytesReturned) {
    std::lock_guard<std::mutex> lock(stateMutex);
    HalState& hal = Current();
    platform::HalCall call{ioControlCode, {}, inBufferSize, outBufferSize, false};
    DWORD returned = 0;
    DWORD error = ERROR_SUCCESS;
    switch (ioControlCode) {
    case IOCTL_HAL_GET_TOUCH_CALIBRATION:
        if (outBuffer == nullptr && outBufferSize > 0) {
            error = ERROR_INVALID_PARAMETER;
            break;
        }
        returned = static_cast<DWORD>(
            std::min<size_t>(hal.calibration.size(), static_cast<size_t>(outBufferSize)));
        if (returned > 0)
            std::memcpy(outBuffer, hal.calibration.data(), returned);
        break;
    case IOCTL_HAL_SET_TOUCH_CALIBRATION: {
        if (inBuffer == nullptr || inBufferSize > kMaxCalibrationBytes) {
            error = ERROR_INVALID_PARAMETER;
            break;
        }
        const auto* bytes = static_cast<const BYTE*>(inBuffer);
        call.input.assign(bytes, bytes + kMarkerBytes + inBufferSize);
        DWORD marker = 0;
        for (DWORD i = 0; i < kMarkerBytes; ++i)
            marker |= static_cast<DWORD>(bytes[i]) << (8 * i);
        if (marker != HAL_TOUCH_CALIBRATION_MARKER) {
            error = ERROR_INVALID_PARAMETER;
            break;
        }
        hal.calibration.assign(bytes + kMarkerBytes, bytes + kMarkerBytes + inBufferSize);
        break;
    }
    default:
        error = ERROR_NOT_SUPPORTED;
        break;
    }
    call.succeeded = error == ERROR_SUCCESS;
    hal.calls.push_back(std::move(call));
    if (bytesReturned != nullptr)
        *bytesReturned = returned;
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL TouchCalibrate() {
    std::lock_guard<std::mutex> lock(stateMutex);
    ++Current().calibrations;
    return TRUE;
}

std::vector<platform::HalCall> platform::HalCalls() {
    std::lock_guard<std::mutex> lock(stateMutex);
    return Current().calls;
}

int platform::TouchCalibrationCount() {
    std::lock_guard<std::mutex> lock(stateMutex);
    return Current().calibrations;
}

std::vector<BYTE> platform::HalTouchCalibration() {
    std::lock_guard<std::mutex> lock(stateMutex);
    return Current().calibration;
}
