#include "platform/files/InfoDevice.h"

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/registry/Registry.h"
#include "tests/support/platform/RegistryFileWriter.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

HANDLE OpenInfo(const wchar_t* name = L"INF1:") {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

const std::wstring kKey = std::wstring(L"HKEY_LOCAL_MACHINE\\") + platform::kInfoDeviceKey;

TEST(InfoDeviceTest, ControlCodeZeroAnswersTheFirmwareVersion) {
    TempDeviceRoot root;
    RegistryFileWriter().Key(kKey).Dword(platform::kFirmwareVersionValue, 0x00010002).WriteTo(root);
    HANDLE device = OpenInfo(L"inf1:");
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    DWORD version = 0;
    DWORD returned = 0;
    EXPECT_TRUE(DeviceIoControl(device, IOCTL_INFO_FIRMWARE_VERSION, nullptr, 0, &version,
                                sizeof(version), &returned, nullptr));
    EXPECT_EQ(version, 0x00010002u);
    EXPECT_EQ(returned, 4u);

    BYTE small[2];
    EXPECT_FALSE(DeviceIoControl(device, IOCTL_INFO_FIRMWARE_VERSION, nullptr, 0, small,
                                 sizeof(small), &returned, nullptr));
    EXPECT_FALSE(
        DeviceIoControl(device, 7, nullptr, 0, &version, sizeof(version), &returned, nullptr));
    DWORD read = 0;
    EXPECT_FALSE(ReadFile(device, &version, sizeof(version), &read, nullptr));
    EXPECT_TRUE(CloseHandle(device));
}

TEST(InfoDeviceTest, WithoutItsKeyThereIsNoDevice) {
    struct Case {
        const char* what;
        RegistryFileWriter registry;
        const wchar_t* name;
        bool opens;
        bool answers;
    };
    Case cases[] = {
        {"no key", RegistryFileWriter().Key(L"HKEY_LOCAL_MACHINE\\Drivers"), L"INF1:", false,
         false},
        {"second unit", RegistryFileWriter().Key(kKey).Dword(platform::kFirmwareVersionValue, 1),
         L"INF2:", false, false},
        {"no value", RegistryFileWriter().Key(kKey), L"INF1:", true, false},
        {"value not a number",
         RegistryFileWriter().Key(kKey).String(platform::kFirmwareVersionValue, L"1.2"), L"INF1:",
         true, false},
    };
    for (Case& c : cases) {
        TempDeviceRoot root;
        c.registry.WriteTo(root);
        HANDLE device = OpenInfo(c.name);
        EXPECT_EQ(device != INVALID_HANDLE_VALUE, c.opens) << c.what;
        if (device == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << c.what;
            continue;
        }
        DWORD version = 0;
        DWORD returned = 0;
        EXPECT_EQ(DeviceIoControl(device, IOCTL_INFO_FIRMWARE_VERSION, nullptr, 0, &version,
                                  sizeof(version), &returned, nullptr) != FALSE,
                  c.answers)
            << c.what;
        CloseHandle(device);
    }
}

} // namespace
