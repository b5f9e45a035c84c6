/*
 * Runs the touch calibration and checks how its result travels from the registry to the HAL.
 * RunScreen comes first; HandOver then takes the CalibrationData string, narrows it to bytes and
 * sends it behind a marker, answering false when there is no usable value. The platform records
 * the screen runs and the HAL calls, and the checks read those records.
 */
#include "ui/shell/TouchCalibration.h"

#include "platform/kernel/Hal.h"
#include "tests/support/platform/RegistryFileWriter.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::wstring kTouch = std::wstring(L"HKEY_LOCAL_MACHINE\\") + TouchCalibration::kTouchKey;

// "1234 5678 ..." as the calibration leaves it: count characters.
std::wstring CalibrationText(size_t count) {
    std::wstring text;
    // Every fifth character is a blank and the others are the last digit of their index, so ten
    // characters give 0123, blank, 5678, blank.
    for (size_t i = 0; i < count; ++i)
        text += static_cast<wchar_t>(i % 5 == 4 ? L' ' : L'0' + i % 10);
    return text;
}

// The string without its terminator, as a raw REG_SZ value of the registry file.
std::string UnterminatedValue(const std::wstring& text) {
    std::string line = "\"CalibrationData\"=hex(1):";
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint32_t>(text[i]);
        // The bytes of a character go low byte first, as many as WCHAR has: with two bytes the
        // digit 1 becomes 31,00. The type hex(1) is REG_SZ given as raw bytes, which allows a
        // string without a terminator.
        for (int shift = 0; shift < static_cast<int>(sizeof(WCHAR)) * 8; shift += 8) {
            char digits[4];
            std::snprintf(digits, sizeof(digits), "%02x", (c >> shift) & 0xFF);
            line += (i > 0 || shift > 0 ? "," : "") + std::string(digits);
        }
    }
    return line;
}

std::vector<BYTE> Marked(const std::wstring& text) {
    std::vector<BYTE> bytes;
    // The marker's four bytes come first, lowest byte first, followed by one byte for each
    // character and no terminator.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<BYTE>(HAL_TOUCH_CALIBRATION_MARKER >> shift));
    for (wchar_t c : text)
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
    return bytes;
}

TEST(TouchCalibrationTest, TheScreenRunsAndTheDataGoesToTheHalBehindItsMarker) {
    struct Case {
        const char* what;
        RegistryFileWriter registry;
        bool handedOver;
        std::wstring data; // what the HAL gets after the marker
    };
    const std::wstring forty = CalibrationText(40);
    // The longest text that fits. Without a terminator it is handed over whole; stored as an
    // ordinary string, the same text is too long and is refused.
    const std::wstring full = CalibrationText(TouchCalibration::kValueChars);
    // The high character 0x0132 keeps only its low byte 0x32, the digit 2, so the HAL gets 12 3.
    Case cases[] = {
        {"40 characters", RegistryFileWriter().Key(kTouch).String(L"CalibrationData", forty), true,
         forty},
        {"high characters keep their low byte",
         RegistryFileWriter().Key(kTouch).String(L"CalibrationData",
                                                 std::wstring(L"1") + wchar_t{0x0132} + L" 3"),
         true, L"12 3"},
        {"126 characters without a terminator",
         RegistryFileWriter().Key(kTouch).Raw(UnterminatedValue(full)), true, full},
        {"a value longer than its room",
         RegistryFileWriter().Key(kTouch).String(L"CalibrationData", full), false, L""},
        {"no value", RegistryFileWriter().Key(kTouch), false, L""},
        {"no key", RegistryFileWriter().Key(L"HKEY_LOCAL_MACHINE\\HARDWARE"), false, L""},
        {"not a string", RegistryFileWriter().Key(kTouch).Dword(L"CalibrationData", 40), false,
         L""},
    };
    for (Case& c : cases) {
        // A new root for each case; the expected count of one screen run relies on the records
        // starting again with it.
        TempDeviceRoot root;
        c.registry.WriteTo(root);
        TouchCalibration calibration;
        calibration.RunScreen();
        EXPECT_EQ(platform::TouchCalibrationCount(), 1) << c.what;
        EXPECT_EQ(calibration.HandOver(), c.handedOver) << c.what;

        const std::vector<platform::HalCall> calls = platform::HalCalls();
        // An assertion, because the calls are indexed below. A refused value leaves just the first
        // call, the one that gets the calibration.
        ASSERT_EQ(calls.size(), c.handedOver ? 2u : 1u) << c.what;
        EXPECT_EQ(calls[0].code, IOCTL_HAL_GET_TOUCH_CALIBRATION);
        EXPECT_EQ(calls[0].outputSize, TouchCalibration::kBufferBytes);
        if (!c.handedOver)
            continue;
        EXPECT_EQ(calls[1].code, IOCTL_HAL_SET_TOUCH_CALIBRATION);
        // The size counts the data without the marker: 40 characters give 40, while the recorded
        // input has 44 bytes.
        EXPECT_EQ(calls[1].inputSize, c.data.size()) << c.what;
        EXPECT_EQ(calls[1].input, Marked(c.data)) << c.what;
        EXPECT_TRUE(calls[1].succeeded) << c.what;
    }
}

TEST(TouchCalibrationTest, EachRunHandsOverAgain) {
    TempDeviceRoot root;
    RegistryFileWriter().Key(kTouch).String(L"CalibrationData", L"12 34").WriteTo(root);
    for (int run = 0; run < 2; ++run) {
        TouchCalibration calibration;
        calibration.RunScreen();
        EXPECT_TRUE(calibration.HandOver());
    }
    EXPECT_EQ(platform::TouchCalibrationCount(), 2);
    EXPECT_EQ(platform::HalCalls().size(), 4u);
    // The HAL keeps the data without the marker.
    EXPECT_EQ(platform::HalTouchCalibration(), std::vector<BYTE>({'1', '2', ' ', '3', '4'}));
}

} // namespace
