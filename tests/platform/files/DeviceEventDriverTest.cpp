// The simulated device event driver "GID1:".

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class DeviceEventDriverTest : public ::testing::Test {
protected:
    void TearDown() override { platform::InstallDeviceEventDriver(false); }
    static HANDLE Open() {
        return CreateFileW(L"GID1:", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    static BOOL Call(HANDLE device, DWORD code) {
        DWORD returned = 0;
        return DeviceIoControl(device, code, nullptr, 0, nullptr, 0, &returned, nullptr);
    }
};
RUVATO_THREADED_SUITE(DeviceEventDriverTest);

TEST_F(DeviceEventDriverTest, WithoutTheDriverTheDeviceDoesNotOpen) {
    EXPECT_EQ(Open(), INVALID_HANDLE_VALUE);
}

TEST_F(DeviceEventDriverTest, EachEventEndsOneWait) {
    platform::InstallDeviceEventDriver(true);
    HANDLE device = Open();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    platform::FireDeviceEvent();
    platform::FireDeviceEvent();
    EXPECT_TRUE(Call(device, platform::kDeviceEventWait));
    EXPECT_TRUE(Call(device, platform::kDeviceEventWait));
    EXPECT_EQ(platform::DeviceEventWaitCalls(), 2u);
    EXPECT_FALSE(Call(device, 7));
    CloseHandle(device);
}

TEST_F(DeviceEventDriverTest, ReleaseFromAnotherHandleEndsAPendingWait) {
    platform::InstallDeviceEventDriver(true);
    HANDLE device = Open();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<BOOL> answer{FALSE};
    std::thread waiter([&] {
        answer = Call(device, platform::kDeviceEventWait);
        SetEvent(done);
    });
    HANDLE other = Open();
    EXPECT_TRUE(Call(other, platform::kDeviceEventRelease));
    EXPECT_EQ(WaitForSingleObject(done, 10000), WAIT_OBJECT_0);
    waiter.join();
    EXPECT_TRUE(answer.load());
    CloseHandle(other);
    CloseHandle(device);
    CloseHandle(done);
}

TEST_F(DeviceEventDriverTest, AFailingDriverAnswersAtOnce) {
    platform::InstallDeviceEventDriver(true);
    platform::SetDeviceEventFailure(true);
    HANDLE device = Open();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Call(device, platform::kDeviceEventWait));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));
    CloseHandle(device);
}

} // namespace
