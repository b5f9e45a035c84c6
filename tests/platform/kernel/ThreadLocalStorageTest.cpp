#include "platform/kernel/Kernel.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr DWORD kLong = 10000;

struct Probe {
    DWORD slot;
    LPVOID before; // the slot's value when the thread starts
    LPVOID after;  // after the thread set its own value
};

DWORD ProbeSlot(LPVOID parameter) {
    auto* probe = static_cast<Probe*>(parameter);
    probe->before = TlsGetValue(probe->slot);
    TlsSetValue(probe->slot, probe);
    probe->after = TlsGetValue(probe->slot);
    return 0;
}

RUVATO_THREADED_SUITE(ThreadLocalStorageTest);

TEST(ThreadLocalStorageTest, ValuesArePerThread) {
    DWORD slot = TlsAlloc();
    ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
    int mine = 0;
    EXPECT_EQ(TlsGetValue(slot), nullptr);
    EXPECT_TRUE(TlsSetValue(slot, &mine));

    Probe probe{slot, &mine, nullptr};
    HANDLE thread = CreateThread(nullptr, 0, ProbeSlot, &probe, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, kLong), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(probe.before, nullptr);
    EXPECT_EQ(probe.after, &probe);
    EXPECT_EQ(TlsGetValue(slot), &mine);
    EXPECT_TRUE(TlsFree(slot));
}

TEST(ThreadLocalStorageTest, FreedSlotsForgetTheirValuesAndRunOut) {
    DWORD slot = TlsAlloc();
    int value = 0;
    TlsSetValue(slot, &value);
    EXPECT_TRUE(TlsFree(slot));
    EXPECT_FALSE(TlsFree(slot));
    EXPECT_FALSE(TlsSetValue(slot, &value));
    DWORD again = TlsAlloc();
    EXPECT_EQ(again, slot) << "the lowest free slot is reused";
    EXPECT_EQ(TlsGetValue(again), nullptr) << "no value of the freed slot shows through";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

    std::vector<DWORD> taken{again};
    for (DWORD next = TlsAlloc(); next != TLS_OUT_OF_INDEXES; next = TlsAlloc())
        taken.push_back(next);
    EXPECT_EQ(taken.size(), static_cast<size_t>(TLS_MINIMUM_AVAILABLE));
    // The slots go back, so the process's later users find them free.
    for (DWORD each : taken)
        EXPECT_TRUE(TlsFree(each));
    const DWORD freed = TlsAlloc();
    EXPECT_NE(freed, TLS_OUT_OF_INDEXES);
    TlsFree(freed);
}

} // namespace
