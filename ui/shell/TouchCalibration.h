#pragma once
// The touch calibration of the settings: the system's calibration screen runs, and the new
// calibration data, which the system keeps in the registry, is then handed to the device's
// HAL so that the device keeps it. The settings panel redraws itself and shows the wait
// cursor between the two steps.

#include "platform/WinTypes.h"

#include <vector>

class TouchCalibration {
public:
    static constexpr DWORD kBufferBytes = 262144;
    // The value is read into room for 126 characters (253 bytes of the device's two-byte
    // characters): a longer value is not read.
    static constexpr DWORD kValueChars = 126;
    static constexpr DWORD kHandOverDelayMs = 600;
    static constexpr wchar_t kTouchKey[] = L"HARDWARE\\DEVICEMAP\\TOUCH";
    static constexpr wchar_t kCalibrationValue[] = L"CalibrationData";

    TouchCalibration();

    // Reads the HAL's calibration block into the working buffer and runs the calibration
    // screen until the driver has finished.
    void RunScreen();
    // Puts the HAL's marker at the start of the buffer, the value's characters after it
    // (the low byte of each, up to its terminator but never beyond the characters read or
    // the buffer) and, after a short wait, writes the block to the HAL with the number of
    // characters as its size. Without the value nothing is handed over: false.
    bool HandOver();

private:
    std::vector<BYTE> buffer_;
};
