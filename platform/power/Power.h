#pragma once
// The device's power supply and its backlight driver.
//
// GetSystemPowerStatusEx reports the power status the layer holds: unknown until a test or
// the program sets it (SetSimulatedPowerStatus). The backlight driver "PWM1:" opens only
// while it is installed (InstallSimulatedBacklight); its control codes read the backlight
// setting (1), set it (0x8001) and read the ambient light sensor (3), each a 32-bit value.

#include "platform/WinTypes.h"

#define AC_LINE_OFFLINE 0x00
#define AC_LINE_ONLINE 0x01
#define AC_LINE_UNKNOWN 0xFF
#define BATTERY_FLAG_HIGH 0x01
#define BATTERY_FLAG_LOW 0x02
#define BATTERY_FLAG_CRITICAL 0x04
#define BATTERY_FLAG_CHARGING 0x08
#define BATTERY_FLAG_NO_BATTERY 0x80
#define BATTERY_FLAG_UNKNOWN 0xFF
#define BATTERY_PERCENTAGE_UNKNOWN 0xFF
#define BATTERY_LIFE_UNKNOWN 0xFFFFFFFF

struct SYSTEM_POWER_STATUS_EX {
    BYTE ACLineStatus;
    BYTE BatteryFlag;
    BYTE BatteryLifePercent;
    BYTE Reserved1;
    DWORD BatteryLifeTime;
    DWORD BatteryFullLifeTime;
    BYTE Reserved2;
    BYTE BackupBatteryFlag;
    BYTE BackupBatteryLifePercent;
    BYTE Reserved3;
    DWORD BackupBatteryLifeTime;
    DWORD BackupBatteryFullLifeTime;
};
using PSYSTEM_POWER_STATUS_EX = SYSTEM_POWER_STATUS_EX*;

// Fills the status; FALSE for a null pointer. update asks for a fresh reading, which the
// layer's held status always is.
BOOL GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX status, BOOL update);

namespace platform {

// The status GetSystemPowerStatusEx reports from now on (AC line status and battery flag;
// the rest unknown).
void SetSimulatedPowerStatus(BYTE acLineStatus, BYTE batteryFlag);
// Back to unknown: AC line and battery flag 0xFF.
void ResetSimulatedPowerStatus();

// The backlight driver's control codes.
constexpr DWORD kBacklightGetSetting = 1;
constexpr DWORD kBacklightSetSetting = 0x8001;
constexpr DWORD kBacklightGetAmbient = 3;
// The settings the driver takes: 0 to 7.
constexpr DWORD kBacklightSettings = 8;

// "PWM1:" opens from now on, with the backlight setting and the sensor's value given.
void InstallSimulatedBacklight(DWORD setting, DWORD ambient);
// "PWM1:" no longer opens (ERROR_FILE_NOT_FOUND); handles already open keep working.
void RemoveSimulatedBacklight();
void SetSimulatedAmbientLight(DWORD ambient);
// The backlight setting last set (or installed).
DWORD GetSimulatedBacklightSetting();
// Settings sent with code 0x8001 since the driver was installed, in order.
std::size_t SimulatedBacklightSetCount();

} // namespace platform
