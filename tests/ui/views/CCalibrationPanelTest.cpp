// The touch calibration panel on a simulated HAL: the button runs the calibration screen,
// redraws the settings screen and hands the registry's calibration data to the HAL behind
// its marker, bounded by the characters read; without the data nothing is handed over.

#include "ui/views/CCalibrationPanel.h"

#include "platform/kernel/Hal.h"
#include "platform/mfc/CWinApp.h"
#include "tests/support/platform/RegistryFileWriter.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/ControlHost.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/RecordingPanelOwner.h"
#include "ui/shell/TouchCalibration.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using test_support::RecordingPanelOwner;
using test_support::TextModule;

// Presses the panel's button through OnCommand and reads back what the simulated HAL recorded. The
// calibration text is written into the registry under this key before the press; the panel reads
// it there and passes it on. One test varies the stored value, including a missing one and one
// without a terminator, and compares the HAL calls. The other checks the texts shown and repeated
// presses.
const std::wstring kTouch = std::wstring(L"HKEY_LOCAL_MACHINE\\") + TouchCalibration::kTouchKey;

// The digits run 0 to 9 and start over, so Digits(12) is "012345678901". A character lost or
// shifted on the way to the HAL then shows in the comparison.
std::wstring Digits(std::size_t count) {
    std::wstring text;
    for (std::size_t i = 0; i < count; ++i)
        text += static_cast<wchar_t>(L'0' + i % 10);
    return text;
}

// The value's characters without a terminator, as a raw string value of the registry file.
std::string Unterminated(const std::wstring& text) {
    // The hex(1) form stores a string value as raw bytes, so the text can end without the zero
    // that a normal string entry would have.
    std::string line = "\"CalibrationData\"=hex(1):";
    for (std::size_t i = 0; i < text.size(); ++i)
        for (std::size_t byte = 0; byte < sizeof(WCHAR); ++byte) {
            char digits[4];
            std::snprintf(
                digits, sizeof(digits), "%02x",
                static_cast<unsigned>((static_cast<std::uint32_t>(text[i]) >> (8 * byte)) & 0xFF));
            // Bytes go low one first, with a comma before every byte but the very first: with
            // two-byte characters "12" becomes 31,00,32,00.
            line += (i > 0 || byte > 0 ? "," : "") + std::string(digits);
        }
    return line;
}

// Builds the expected HAL input: the four marker bytes, lowest first, then one byte for each
// character. Forty digits give 44 bytes.
std::vector<BYTE> Marked(const std::wstring& data) {
    std::vector<BYTE> bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<BYTE>(HAL_TOUCH_CALIBRATION_MARKER >> shift));
    for (wchar_t c : data)
        bytes.push_back(static_cast<BYTE>(c));
    return bytes;
}

class CCalibrationPanelTest : public ::testing::Test {
protected:
    TempDeviceRoot root_;
    CWinApp app_;
    TextModule texts_{"309 Calibrate\n777 Tap the crosses\n790 Touch screen\n"};
    test_support::RecordingParent window_;
    // Holds the address of window_, so it must be declared after it.
    RecordingPanelOwner owner_{&window_};
};

TEST_F(CCalibrationPanelTest, TheButtonRunsTheScreenAndHandsTheDataToTheHal) {
    struct Case {
        const char* what;
        RegistryFileWriter registry;
        bool handedOver;
        std::wstring data;
    };
    const std::wstring forty = Digits(40);
    const std::wstring full = Digits(TouchCalibration::kValueChars);
    Case cases[] = {
        {"40 characters", RegistryFileWriter().Key(kTouch).String(L"CalibrationData", forty), true,
         forty},
        {"no value", RegistryFileWriter().Key(kTouch), false, L""},
        {"126 characters without a terminator",
         RegistryFileWriter().Key(kTouch).Raw(Unterminated(full)), true, full},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a device of its own. The count of one calibration run expected below
        // holds in each pass only if nothing is left over from the case before.
        TempDeviceRoot root;
        c.registry.WriteTo(root);
        CCalibrationPanel panel(&owner_);
        panel.SetResourceModule(texts_.Handle());
        panel.Show(true);
        // Drops the messages caused by showing the panel, so a WM_PAINT found later belongs to the
        // button press.
        window_.messages.clear();
        panel.OnCommand(CCalibrationPanel::kCalibrateId);

        EXPECT_EQ(platform::TouchCalibrationCount(), 1);
        EXPECT_FALSE(window_.Of(WM_PAINT).empty()) << "the settings screen was not redrawn";
        // A count of zero means that every wait cursor begun during the run was also ended.
        EXPECT_EQ(app_.m_nWaitCursorCount, 0);
        const std::vector<platform::HalCall> calls = platform::HalCalls();
        // Asserted, not just expected, because the lines below index into the calls. Without data
        // only the query for the present calibration is made.
        ASSERT_EQ(calls.size(), c.handedOver ? 2u : 1u);
        EXPECT_EQ(calls[0].code, IOCTL_HAL_GET_TOUCH_CALIBRATION);
        EXPECT_EQ(calls[0].outputSize, TouchCalibration::kBufferBytes);
        if (!c.handedOver)
            continue;
        EXPECT_EQ(calls[1].code, IOCTL_HAL_SET_TOUCH_CALIBRATION);
        // The size counts the characters alone, 40 in the first case, while the recorded input
        // also has the marker in front.
        EXPECT_EQ(calls[1].inputSize, c.data.size());
        EXPECT_EQ(calls[1].input, Marked(c.data));
    }
}

TEST_F(CCalibrationPanelTest, ShowsItsTextsHasNoApplyButtonAndRunsAgainOnEveryPress) {
    RegistryFileWriter().Key(kTouch).String(L"CalibrationData", L"12 34").WriteTo(root_);
    CCalibrationPanel panel(&owner_);
    panel.SetResourceModule(texts_.Handle());
    EXPECT_EQ(panel.GetTitle(), L"Touch screen");
    panel.Show(true);
    CString caption;
    panel.Button().GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption), L"Calibrate");
    EXPECT_EQ(std::wstring(panel.Explanation().GetText()), L"Tap the crosses");
    EXPECT_FALSE(panel.HasApplyButton());
    EXPECT_EQ(panel.GetFirstRowName(), L"setCalibration");

    panel.OnCommand(CCalibrationPanel::kCalibrateId);
    panel.OnCommand(CCalibrationPanel::kCalibrateId);
    // An id that is not the button's must do nothing: the two presses before it account for both
    // runs and for all four HAL calls, two each.
    panel.OnCommand(1201);
    EXPECT_EQ(platform::TouchCalibrationCount(), 2);
    EXPECT_EQ(platform::HalCalls().size(), 4u);
    // The HAL keeps the characters without the marker.
    EXPECT_EQ(platform::HalTouchCalibration(), std::vector<BYTE>({'1', '2', ' ', '3', '4'}));
    EXPECT_TRUE(owner_.changes.empty());
}

} // namespace
