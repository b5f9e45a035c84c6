#include "platform/kernel/Kernel.h"

#include <gtest/gtest.h>

TEST(MemoryStatusTest, ReportsAvailableMemoryWithinTheTotals) {
    MEMORYSTATUS status{};
    status.dwLength = sizeof(status);
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, sizeof(status));
    EXPECT_GT(status.dwTotalPhys, 0u);
    EXPECT_GT(status.dwAvailPhys, 0u);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
    EXPECT_LE(status.dwAvailVirtual, status.dwTotalVirtual);
    EXPECT_LE(status.dwMemoryLoad, 100u);
}
