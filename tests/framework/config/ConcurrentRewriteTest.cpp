// Rewrites of settings files from several threads at once.

#include "framework/config/CProfileManager.h"
#include "framework/config/ProfileFunctions.h"
#include "platform/kernel/Kernel.h"
#include "tests/framework/config/IniTestFolder.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

namespace {

constexpr int kRounds = 100;
constexpr DWORD kJoinTimeoutMs = 120000;

// Runs the bodies on threads of their own and waits for all of them.
void RunTogether(const std::vector<std::function<void()>>& bodies) {
    std::vector<HANDLE> threads;
    for (const auto& body : bodies) {
        auto routine = [](LPVOID parameter) -> DWORD {
            (*static_cast<const std::function<void()>*>(parameter))();
            return 0;
        };
        HANDLE thread = CreateThread(nullptr, 0, routine, const_cast<std::function<void()>*>(&body),
                                     0, nullptr);
        ASSERT_NE(thread, nullptr);
        threads.push_back(thread);
    }
    for (HANDLE thread : threads) {
        EXPECT_EQ(WaitForSingleObject(thread, kJoinTimeoutMs), WAIT_OBJECT_0);
        CloseHandle(thread);
    }
}

std::string Number(int n) {
    return std::to_string(n);
}
std::wstring WideNumber(int n) {
    return std::to_wstring(n);
}

RUVATO_THREADED_SUITE(ConcurrentRewriteTest);

TEST(ConcurrentRewriteTest, BothFamiliesRewritingAtOnceKeepEachFileTheirOwn) {
    TempDeviceRoot root;
    const std::wstring ui = L"\\Settings\\prefs.ini";
    const std::wstring engine = L"\\Settings\\duzed.ini";
    root.WriteHostFile(ui, "[Map]\r\nZoom=0\r\nName=start\r\n");
    root.WriteHostFile(engine, "[Default GPS]\r\nPort=0\r\nName=start\r\n");
    CProfileManager::Pointer manager = CProfileManager::GetInstance();
    ASSERT_TRUE(manager->OpenFile(ui, false));

    std::atomic<int> failedPuts = 0;
    RunTogether({
        [&] {
            for (int i = 1; i <= kRounds; ++i) {
                manager->WriteInt(ui, L"Map", L"Zoom", i);
                manager->WriteString(ui, L"Map", L"Name", L"ui" + WideNumber(i));
                manager->FlushFile(ui);
            }
        },
        [&] {
            for (int i = 1; i <= kRounds; ++i) {
                if (!PutIniInt(L"Default GPS", L"Port", i, engine) ||
                    !PutIniString(L"Default GPS", L"Name", (L"gps" + WideNumber(i)).c_str(),
                                  engine))
                    ++failedPuts;
            }
        },
    });
    manager->CloseFile(ui);

    EXPECT_EQ(failedPuts, 0);
    EXPECT_EQ(root.ReadHostFile(ui),
              "[Map]\r\nZoom = " + Number(kRounds) + "\r\nName = ui" + Number(kRounds) + "\r\n");
    EXPECT_EQ(root.ReadHostFile(engine), "[Default GPS]\r\nPort=" + Number(kRounds) +
                                             "\r\nName=gps" + Number(kRounds) + "\r\n");
    EXPECT_EQ(TemporaryFilesIn(L"\\Settings"), 0u);
}

TEST(ConcurrentRewriteTest, LockedGetsAndPutsOfTwoThreadsOnOneFile) {
    TempDeviceRoot root;
    const std::wstring file = L"\\Settings\\tmc.ini";
    root.WriteHostFile(file, "[Tuner]\r\n");

    std::atomic<int> wrongReads = 0;
    auto worker = [&](const wchar_t* key) {
        return [&, key] {
            for (int i = 1; i <= kRounds; ++i) {
                if (!PutIniInt(L"Tuner", key, i, file) || GetIniInt(L"Tuner", key, file, -1) != i)
                    ++wrongReads;
            }
        };
    };
    RunTogether({worker(L"Frequency"), worker(L"Station")});

    EXPECT_EQ(wrongReads, 0);
    EXPECT_EQ(GetIniInt(L"Tuner", L"Frequency", file, -1), kRounds);
    EXPECT_EQ(GetIniInt(L"Tuner", L"Station", file, -1), kRounds);
    EXPECT_EQ(TemporaryFilesIn(L"\\Settings"), 0u);
}

} // namespace
