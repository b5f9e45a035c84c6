/*
 * Answers power status queries from held values and simulates a backlight driver behind the device
 * file interface. InstallSimulatedBacklight registers OpenBacklight for the "PWM" prefix, and each
 * successful open gives a new BacklightDevice. These objects hold no state of their own: their
 * control codes work on atomics shared with the functions at the end, through which a test plays
 * the hardware and sees what the program set.
 */
#include "platform/power/Power.h"

#include "platform/files/Files.h"
#include "platform/files/detail/FileObject.h"
#include "platform/kernel/Kernel.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

std::atomic<BYTE> acLine{AC_LINE_UNKNOWN};
std::atomic<BYTE> batteryFlag{BATTERY_FLAG_UNKNOWN};

// The simulated driver's state, shared by every handle on it.
std::atomic<bool> backlightInstalled{false};
std::atomic<DWORD> backlightSetting{0};
std::atomic<DWORD> ambientLight{0};
std::atomic<std::size_t> backlightSets{0};

class BacklightDevice final : public platform::FileObject {
public:
    bool Read(void*, DWORD, DWORD& read) override {
        read = 0;
        return Unsupported();
    }
    bool Write(const void*, DWORD, DWORD& written) override {
        written = 0;
        return Unsupported();
    }
    // The two reading codes only pick a value and share the copy-out after the switch; the setting
    // code has no output and returns from inside it.
    bool IoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize,
                   DWORD& returned) override {
        returned = 0;
        DWORD value = 0;
        switch (code) {
        case platform::kBacklightGetSetting:
            value = backlightSetting.load();
            break;
        case platform::kBacklightGetAmbient:
            value = ambientLight.load();
            break;
        case platform::kBacklightSetSetting: {
            if (in == nullptr || inSize < sizeof(DWORD)) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return false;
            }
            // memcpy works for a caller's buffer of any alignment; bytes beyond the first DWORD
            // are ignored.
            std::memcpy(&value, in, sizeof value);
            // The constant is a count, not the highest setting: 7 passes and 8 is refused. The
            // value is unsigned, so a caller's -1 is refused too.
            if (value >= platform::kBacklightSettings) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return false;
            }
            backlightSetting = value;
            // Counts accepted requests, even one that repeats the current setting.
            ++backlightSets;
            return true;
        }
        default:
            return Unsupported();
        }
        if (out == nullptr || outSize < sizeof(DWORD)) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return false;
        }
        std::memcpy(out, &value, sizeof value);
        returned = sizeof value;
        return true;
    }
};

std::shared_ptr<platform::FileObject> OpenBacklight(LPCWSTR name, DWORD, DWORD, DWORD creation,
                                                    DWORD) {
    // One unit, opened as an existing file while the driver is there.
    if (name == nullptr || name[3] != L'1' || name[4] != L':' || !backlightInstalled) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (creation != OPEN_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return std::make_shared<BacklightDevice>();
}

} // namespace

BOOL GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX status, BOOL) {
    if (status == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Clearing the whole structure first gives the reserved bytes a defined value of 0.
    std::memset(status, 0, sizeof *status);
    status->ACLineStatus = acLine.load();
    status->BatteryFlag = batteryFlag.load();
    status->BatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
    status->BatteryLifeTime = BATTERY_LIFE_UNKNOWN;
    status->BatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
    status->BackupBatteryFlag = BATTERY_FLAG_UNKNOWN;
    status->BackupBatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
    status->BackupBatteryLifeTime = BATTERY_LIFE_UNKNOWN;
    status->BackupBatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
    return TRUE;
}

namespace platform {

void SetSimulatedPowerStatus(BYTE acLineStatus, BYTE flag) {
    // Two separate stores: a query on another thread may see the new line status with the old
    // battery flag.
    acLine = acLineStatus;
    batteryFlag = flag;
}

void ResetSimulatedPowerStatus() {
    SetSimulatedPowerStatus(AC_LINE_UNKNOWN, BATTERY_FLAG_UNKNOWN);
}

void InstallSimulatedBacklight(DWORD setting, DWORD ambient) {
    static std::once_flag once;
    // The opener is registered once per process and stays; later installs and removals only switch
    // backlightInstalled.
    std::call_once(once, [] { RegisterDeviceOpener(L"PWM", OpenBacklight); });
    backlightSetting = setting;
    ambientLight = ambient;
    backlightSets = 0;
    // Set last, so an open that sees the driver appear also finds its starting values in place.
    backlightInstalled = true;
}

void RemoveSimulatedBacklight() {
    // The setting and the counter stay readable after removal, until the next install resets them.
    backlightInstalled = false;
}

void SetSimulatedAmbientLight(DWORD ambient) {
    ambientLight = ambient;
}

DWORD GetSimulatedBacklightSetting() {
    return backlightSetting.load();
}

std::size_t SimulatedBacklightSetCount() {
    return backlightSets.load();
}

} // namespace platform
