/*
 * Checks the HAL calls that store and return touch calibration data, and the record kept of them.
 * A write has to begin with a marker, which MarkedBlock puts in front of the data, while the size
 * passed counts the data alone. The stored data, the list of calls and the count of calibrations
 * start afresh with a device root, so each test opens a TempDeviceRoot first.
 */
#include "platform/kernel/Hal.h"

#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<BYTE> MarkedBlock(const std::vector<BYTE>& data) {
    const DWORD marker = HAL_TOUCH_CALIBRATION_MARKER;
    std::vector<BYTE> block;
    // The marker goes in lowest byte first: shifts of 0, 8, 16 and 24 give its four bytes.
    for (int shift = 0; shift < 32; shift += 8)
        block.push_back(static_cast<BYTE>(marker >> shift));
    for (BYTE byte : data)
        block.push_back(byte);
    return block;
}

TEST(HalTest, AMarkedWriteIsKeptAndReadBack) {
    TempDeviceRoot root;
    std::vector<BYTE> buffer(262144, 0xEE);
    // Starts at a value other than the expected one, so the 0 checked below has to be written by
    // the call.
    DWORD returned = 99;
    EXPECT_TRUE(KernelIoControl(IOCTL_HAL_GET_TOUCH_CALIBRATION, nullptr, 0, buffer.data(),
                                static_cast<DWORD>(buffer.size()), &returned));
    EXPECT_EQ(returned, 0u) << "nothing kept yet";
    EXPECT_TRUE(TouchCalibrate());

    const std::vector<BYTE> data = {'1', '2', '3', ' ', '4', '5'};
    std::vector<BYTE> block = MarkedBlock(data);
    block.push_back('!'); // beyond the size given: not the HAL's
    // The block holds 4 + 6 + 1 = 11 bytes but the size passed is 6: the marker comes on top of
    // it, and the last byte must be left out.
    EXPECT_TRUE(KernelIoControl(IOCTL_HAL_SET_TOUCH_CALIBRATION, block.data(),
                                static_cast<DWORD>(data.size()), nullptr, 0, &returned));
    EXPECT_EQ(platform::HalTouchCalibration(), data);

    std::vector<BYTE> out(4, 0);
    EXPECT_TRUE(
        KernelIoControl(IOCTL_HAL_GET_TOUCH_CALIBRATION, nullptr, 0, out.data(), 4, &returned));
    EXPECT_EQ(returned, 4u) << "bounded by the output buffer";
    EXPECT_EQ(out, std::vector<BYTE>(data.begin(), data.begin() + 4));

    const std::vector<platform::HalCall> calls = platform::HalCalls();
    // These are the two reads and the write; TouchCalibrate is not listed here but has a count of
    // its own.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].code, IOCTL_HAL_GET_TOUCH_CALIBRATION);
    EXPECT_EQ(calls[0].outputSize, 262144u);
    EXPECT_EQ(calls[1].code, IOCTL_HAL_SET_TOUCH_CALIBRATION);
    EXPECT_EQ(calls[1].inputSize, 6u);
    EXPECT_EQ(calls[1].input, MarkedBlock(data));
    EXPECT_TRUE(calls[1].succeeded);
    EXPECT_EQ(platform::TouchCalibrationCount(), 1);
}

TEST(HalTest, WritesWithoutTheMarkerAndUnknownCodesAreRefused) {
    TempDeviceRoot root;
    std::vector<BYTE> block = MarkedBlock({1, 2, 3});
    // One flipped bit in the first byte is enough to spoil the marker.
    block[0] ^= 1;
    DWORD returned = 0;
    EXPECT_FALSE(
        KernelIoControl(IOCTL_HAL_SET_TOUCH_CALIBRATION, block.data(), 3, nullptr, 0, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(
        KernelIoControl(IOCTL_HAL_SET_TOUCH_CALIBRATION, nullptr, 3, nullptr, 0, &returned));
    EXPECT_FALSE(KernelIoControl(0x01010000u, nullptr, 0, nullptr, 0, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_TRUE(platform::HalTouchCalibration().empty());
    // Refused calls are recorded as well, marked as not succeeded.
    const std::vector<platform::HalCall> calls = platform::HalCalls();
    ASSERT_EQ(calls.size(), 3u);
    for (const platform::HalCall& call : calls)
        EXPECT_FALSE(call.succeeded);
}

TEST(HalTest, ANewDeviceRootStartsWithAnEmptyRecord) {
    {
        TempDeviceRoot first;
        const std::vector<BYTE> block = MarkedBlock({7});
        EXPECT_TRUE(KernelIoControl(IOCTL_HAL_SET_TOUCH_CALIBRATION,
                                    const_cast<BYTE*>(block.data()), 1, nullptr, 0, nullptr));
        TouchCalibrate();
    }
    // The first root has been destroyed, and the byte, the call and the calibration made under it
    // must not carry over.
    TempDeviceRoot second;
    EXPECT_TRUE(platform::HalCalls().empty());
    EXPECT_EQ(platform::TouchCalibrationCount(), 0);
    EXPECT_TRUE(platform::HalTouchCalibration().empty());
}

} // namespace
