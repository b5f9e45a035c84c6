// The power status the layer reports and the simulated backlight driver "PWM1:".

#include "platform/power/Power.h"

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <gtest/gtest.h>

namespace {

class PowerTest : public ::testing::Test {
protected:
    // The platform layer holds both states outside the fixture, so they would carry over; the
    // status test needs this reset to find the status unknown.
    void TearDown() override {
        platform::RemoveSimulatedBacklight();
        platform::ResetSimulatedPowerStatus();
    }
    static HANDLE OpenDriver() {
        return CreateFileW(L"PWM1:", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    static bool Control(HANDLE device, DWORD code, DWORD in, DWORD& out) {
        DWORD returned = 0;
        // Preset to all ones, so a caller can tell a driver that filled nothing from one that
        // answered 0.
        out = 0xFFFFFFFF;
        return DeviceIoControl(device, code, &in, sizeof in, &out, sizeof out, &returned,
                               nullptr) != FALSE;
    }
};

TEST_F(PowerTest, StatusIsUnknownUntilSet) {
    SYSTEM_POWER_STATUS_EX status{};
    ASSERT_TRUE(GetSystemPowerStatusEx(&status, FALSE));
    EXPECT_EQ(status.ACLineStatus, AC_LINE_UNKNOWN);
    EXPECT_EQ(status.BatteryFlag, BATTERY_FLAG_UNKNOWN);
    platform::SetSimulatedPowerStatus(AC_LINE_ONLINE, BATTERY_FLAG_CHARGING);
    ASSERT_TRUE(GetSystemPowerStatusEx(&status, TRUE));
    EXPECT_EQ(status.ACLineStatus, AC_LINE_ONLINE);
    EXPECT_EQ(status.BatteryFlag, BATTERY_FLAG_CHARGING);
    EXPECT_FALSE(GetSystemPowerStatusEx(nullptr, FALSE));
}

TEST_F(PowerTest, BacklightDriverOpensOnlyWhileInstalled) {
    // Without an installed driver the device name fails like that of a missing file.
    EXPECT_EQ(OpenDriver(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // Setting 7 and ambient value 4 are what the two queries below give back.
    platform::InstallSimulatedBacklight(7, 4);
    HANDLE device = OpenDriver();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    DWORD value = 0;
    ASSERT_TRUE(Control(device, platform::kBacklightGetSetting, 0, value));
    EXPECT_EQ(value, 7u);
    ASSERT_TRUE(Control(device, platform::kBacklightGetAmbient, 0, value));
    EXPECT_EQ(value, 4u);
    EXPECT_TRUE(Control(device, platform::kBacklightSetSetting, 0, value));
    EXPECT_EQ(platform::GetSimulatedBacklightSetting(), 0u);
    // 8 is just past the range: the call fails, the setting stays 0 and the counter stays 1, so a
    // refused change is not counted.
    EXPECT_FALSE(Control(device, platform::kBacklightSetSetting, 8, value)) << "settings 0 to 7";
    EXPECT_EQ(platform::GetSimulatedBacklightSetting(), 0u);
    EXPECT_EQ(platform::SimulatedBacklightSetCount(), 1u);
    EXPECT_FALSE(Control(device, 0x1234, 0, value));
    EXPECT_EQ(value, 0xFFFFFFFFu) << "an unknown code fills nothing";
    CloseHandle(device);
    // The driver is still installed here, so it is the creation mode that makes this open fail;
    // PWM2: below fails with the right mode because no such device was installed.
    EXPECT_EQ(CreateFileW(L"PWM1:", GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileW(L"PWM2:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
}

} // namespace
