// The one include that stands for <windows.h> brings every part of the platform layer.
#include "platform/Windows.h"

#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsHeaderTest, OneIncludeServesEveryPartOfTheLayer) {
    TempDeviceRoot root;

    // Kernel and files.
    HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    CloseHandle(event);
    EXPECT_EQ(GetFileAttributesW(L"\\missing.txt"), INVALID_FILE_ATTRIBUTES);

    // Text helpers.
    wchar_t text[16];
    EXPECT_EQ(WideFormat(text, 16, L"%s%d", L"COM", 3), 4);
    EXPECT_STREQ(text, L"COM3");

    // GDI.
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_NE(GetStockObject(WHITE_BRUSH), nullptr);
    DeleteDC(dc);

    // Windows and messages.
    WNDCLASSW wndClass{};
    EXPECT_FALSE(GetClassInfoW(nullptr, L"NoSuchClass", &wndClass));

    // Registry: no registry file under this root, so the key is missing.
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"\\Drivers\\Active", 0, 0, &key),
              ERROR_FILE_NOT_FOUND);

    // Dialogs.
    OPENFILENAMEW dialog{};
    EXPECT_FALSE(GetOpenFileNameW(&dialog));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

} // namespace
