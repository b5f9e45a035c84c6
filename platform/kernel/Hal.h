#pragma once
// The device's hardware abstraction layer, as far as the program calls it: the touch
// calibration block that KernelIoControl reads and writes, and the system's calibration
// screen. Simulated: the HAL keeps the block the program writes and records every call, so
// that tests see what the program handed over. The record and the block belong to the
// device root and start empty under a new one.

#include "platform/WinTypes.h"

#include <vector>

// Reads the touch calibration block into the output buffer.
#define IOCTL_HAL_GET_TOUCH_CALIBRATION 0x01012018u
// Writes the block: the input holds HAL_TOUCH_CALIBRATION_MARKER in its first four bytes
// (little-endian), then the number of data bytes the input size gives.
#define IOCTL_HAL_SET_TOUCH_CALIBRATION 0x01012014u
// The HAL refuses a block write without this marker ("TCAL").
#define HAL_TOUCH_CALIBRATION_MARKER 0x4C414354u

// Answers FALSE with the last error set for an unknown code or a refused write.
BOOL KernelIoControl(DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                     DWORD outBufferSize, LPDWORD bytesReturned);
// Runs the system's calibration screen until the driver has finished (here it returns at
// once: the desktop's pointer needs no calibration).
BOOL TouchCalibrate();

namespace platform {

struct HalCall {
    DWORD code;
    // What the HAL read of the input: for a block write the marker and the data bytes.
    std::vector<BYTE> input;
    DWORD inputSize; // as the caller gave it
    DWORD outputSize;
    bool succeeded;
};

// The KernelIoControl calls under this device root, in their order.
std::vector<HalCall> HalCalls();
// How often the calibration screen ran under this device root.
int TouchCalibrationCount();
// The calibration block the HAL keeps: the data bytes of the last accepted write.
std::vector<BYTE> HalTouchCalibration();

} // namespace platform
