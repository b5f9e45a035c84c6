/*
 * Checks the system's error texts, the redirection of debug output and the refusal of unknown
 * handles. Refused messages and handles are judged by the last error as well as by the result.
 */
#include "platform/kernel/Kernel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DiagnosticsTest, FormatMessageGivesTheSystemTextOfAnError) {
    wchar_t buffer[512];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, ERROR_FILE_NOT_FOUND,
                                  MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, 512, nullptr);
    // Stops here on a short text, since the substr below counts back two characters from the end.
    ASSERT_GT(length, 2u);
    std::wstring text(buffer, length);
    EXPECT_NE(text.find(L"not found"), std::wstring::npos);
    EXPECT_EQ(text.substr(text.size() - 2), L"\r\n");

    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0xDEAD, 0, buffer, 512, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, buffer,
                             5, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(DiagnosticsTest, DebugOutputReachesTheSink) {
    std::vector<std::wstring> seen;
    // The sink writes to seen by reference, so it has to be removed before seen goes out of scope.
    platform::SetDebugOutputSink([&](const wchar_t* text) { seen.emplace_back(text); });
    OutputDebugStringW(L"NO_MEMORY_IN_CACHE");
    OutputDebugStringW(nullptr);
    platform::SetDebugOutputSink(nullptr);
    OutputDebugStringW(L"not captured");
    // Of the three calls only the first counts: the null text and the one sent after the sink was
    // removed leave no entry.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], L"NO_MEMORY_IN_CACHE");
}

TEST(DiagnosticsTest, CloseHandleRefusesUnknownHandles) {
    const HANDLE unknown[] = {nullptr, INVALID_HANDLE_VALUE,
                              reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(0x10004))};
    for (HANDLE handle : unknown) {
        // Clears the last error so that a code from the previous round cannot pass the check.
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(handle));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_FALSE(SetEvent(event)) << "a closed handle is never reused";
}

} // namespace
