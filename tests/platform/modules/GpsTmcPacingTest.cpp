// The simulated receiver on a script's clock: each epoch of the NMEA log comes when the
// fake tick count reaches its time, and the idle test holds a script back until it came.

#include "platform/kernel/Kernel.h"
#include "platform/modules/GpsTmcLibrary.h"
#include "platform/modules/Modules.h"
#include "platform/user/User.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/PumpUntilIdle.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<UINT>* received = nullptr;

LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= GpsTmc::kGgaReady && message <= GpsTmc::kRmcReady) {
        received->push_back(message);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// One epoch: a GGA and a VTG sentence at the time of day.
std::string Epoch(const char* time) {
    return std::string("$GPGGA,") + time +
           ",5218.0000,N,01336.0000,E,1,08,0.9,34.0,M,40.0,M,,*00\r\n"
           "$GPVTG,090.0,T,,M,016.2,N,030.0,K*00\r\n";
}

class GpsTmcPacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        received = &messages_;
        static const bool registered = [] {
            WNDCLASSW wndClass{};
            wndClass.lpfnWndProc = Record;
            wndClass.lpszClassName = L"GpsTmcPacing";
            return RegisterClassW(&wndClass) != 0;
        }();
        ASSERT_TRUE(registered);
        window_ = CreateWindowExW(0, L"GpsTmcPacing", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_NE(window_, nullptr);
        module_ = LoadLibraryW(GpsTmc::kLibraryName);
        ASSERT_NE(module_, nullptr);
        init_ = reinterpret_cast<GpsTmc::InitFunction>(GetProcAddress(module_, "GpsTmc_Init"));
        uninit_ =
            reinterpret_cast<GpsTmc::UninitFunction>(GetProcAddress(module_, "GpsTmc_Uninit"));
        readGga_ =
            reinterpret_cast<GpsTmc::ReadRawFunction>(GetProcAddress(module_, "GpsTmc_ReadRawGGA"));
        platform::SetFakeTickCount(50000);
    }
    void TearDown() override {
        if (uninit_ != nullptr)
            uninit_();
        FreeLibrary(module_);
        DestroyWindow(window_);
        PumpPending();
        platform::UseRealTickCount();
        received = nullptr;
    }

    static void PumpPending() {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    // The GGA sentences taken so far, by their time fields.
    void TakeSentences() {
        char sentence[256];
        while (readGga_(sentence, sizeof sentence) != 0)
            times_.push_back(std::string(sentence).substr(7, 6));
    }

    TempDeviceRoot root_;
    HWND window_ = nullptr;
    HMODULE module_ = nullptr;
    GpsTmc::InitFunction init_ = nullptr;
    GpsTmc::UninitFunction uninit_ = nullptr;
    GpsTmc::ReadRawFunction readGga_ = nullptr;
    std::vector<UINT> messages_;
    std::vector<std::string> times_;
};
RUVATO_THREADED_SUITE(GpsTmcPacingTest);

TEST_F(GpsTmcPacingTest, EachEpochComesWhenTheScriptsClockReachesItsTime) {
    root_.WriteHostFile(GpsTmc::kNmeaLogPath,
                        Epoch("100000") + Epoch("100001") + Epoch("100002") + Epoch("100003"));
    ASSERT_EQ(init_(window_, 0, 38400, 0), 0u);
    // The first epoch comes at once; the receiver is busy until it has posted it.
    ASSERT_TRUE(test_support::PumpUntilIdle());
    TakeSentences();
    EXPECT_EQ(times_, (std::vector<std::string>{"100000"}));
    EXPECT_EQ(messages_, (std::vector<UINT>{GpsTmc::kGgaReady, GpsTmc::kVtgReady}));
    EXPECT_EQ(platform::GpsTmcEpochsPosted(), 1);
    EXPECT_EQ(platform::GpsTmcLastEpochTime(), "100000");

    // However long real time passes, the next epoch waits for the clock.
    platform::SetFakeTickCount(50999);
    ASSERT_TRUE(test_support::PumpUntilIdle());
    TakeSentences();
    EXPECT_EQ(times_.size(), 1u);

    // At its time the epoch is due: the idle test says busy before anything was posted.
    platform::SetFakeTickCount(51000);
    EXPECT_FALSE(platform::IsMessageIdle());
    ASSERT_TRUE(test_support::PumpUntilIdle());
    TakeSentences();
    EXPECT_EQ(times_, (std::vector<std::string>{"100000", "100001"}));
    EXPECT_EQ(platform::GpsTmcLastEpochTime(), "100001");

    // Epochs keep their times from the first one on, however far the clock jumps.
    platform::SetFakeTickCount(53500);
    ASSERT_TRUE(test_support::PumpUntilIdle());
    TakeSentences();
    EXPECT_EQ(times_, (std::vector<std::string>{"100000", "100001", "100002", "100003"}));
    EXPECT_EQ(messages_.size(), 8u);
    EXPECT_TRUE(platform::GpsTmcReplayFinished());
    EXPECT_TRUE(platform::IsMessageIdle()) << "a finished replay is idle";
}

TEST_F(GpsTmcPacingTest, AnUnreadEpochKeepsTheProgramBusyUntilItsMessagesAreTaken) {
    root_.WriteHostFile(GpsTmc::kNmeaLogPath, Epoch("120000") + Epoch("120001"));
    ASSERT_EQ(init_(window_, 0, 38400, 0), 0u);
    ASSERT_TRUE(test_support::PumpUntilIdle());
    platform::SetFakeTickCount(51000);
    // Due, then posted and waiting in this thread's queue: busy all the while.
    bool everIdle = false;
    for (int i = 0; i < 10000 && platform::GpsTmcEpochsPosted() < 2; ++i) {
        everIdle = everIdle || platform::IsMessageIdle();
        Sleep(1);
    }
    ASSERT_EQ(platform::GpsTmcEpochsPosted(), 2);
    EXPECT_FALSE(everIdle || platform::IsMessageIdle());
    ASSERT_TRUE(test_support::PumpUntilIdle());
    EXPECT_EQ(messages_.size(), 4u);
}

} // namespace
