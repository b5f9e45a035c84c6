#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DevicePathTest, CaseInsensitiveOpenFindsTheStoredName) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\Storage Card\\Ruvato\\duzed.ini", "[GPS]\r\nPort=3\r\n");

    HANDLE file = CreateFileW(L"\\storage card\\RUVATO\\DUZED.ini", GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char bytes[32] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, bytes, sizeof bytes, &read, nullptr));
    EXPECT_EQ(std::string(bytes, read), "[GPS]\r\nPort=3\r\n");
    CloseHandle(file);

    EXPECT_EQ(platform::ResolveDevicePath(L"/STORAGE CARD/ruvato/Duzed.INI"),
              root.Root() + "/Storage Card/Ruvato/duzed.ini");
}

TEST(DevicePathTest, ResolutionKeepsMissingComponentsAndStaysUnderTheRoot) {
    TempDeviceRoot root;
    root.MakeHostFolder(L"\\Windows");
    struct Case {
        const wchar_t* device;
        std::string host; // below the root
    };
    const Case cases[] = {
        {L"\\", ""},
        {L"", ""},
        {L"\\windows\\New Folder\\File.TXT", "/Windows/New Folder/File.TXT"},
        {L"/WINDOWS//x.dll", "/Windows/x.dll"},
        {L"\\Windows\\.\\x.dll", "/Windows/x.dll"},
        {L"\\..\\..\\etc\\passwd", "/etc/passwd"},
        {L"\\Windows\\..\\..\\x", "/x"},
        {L"relative\\name", "/relative/name"},
        {L"\\Gr\u00FC\u00DFe\\\u00C4rger", "/Gr\xC3\xBC\xC3\x9F"
                                           "e/\xC3\x84"
                                           "rger"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ResolveDevicePath(c.device), root.Root() + c.host);
}

TEST(DevicePathTest, LatinOneNamesMatchAcrossCase) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\M\u00FCnchen.txt", "x"); // stored as UTF-8 "München.txt"
    EXPECT_EQ(GetFileAttributesW(L"\\M\u00DCNCHEN.TXT"), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(platform::ResolveDevicePath(L"\\M\u00DCNCHEN.TXT"), root.Root() + "/M\xC3\xBC"
                                                                                "nchen.txt");
}

TEST(DevicePathTest, RootIsRestoredAfterTheTemporaryRoot) {
    platform::SetDeviceRoot("/tmp/ruvato-some-root/");
    EXPECT_EQ(platform::GetDeviceRoot(), "/tmp/ruvato-some-root");
    {
        TempDeviceRoot root;
        EXPECT_EQ(platform::GetDeviceRoot(), root.Root());
    }
    EXPECT_EQ(platform::GetDeviceRoot(), "/tmp/ruvato-some-root");
}

TEST(DevicePathTest, ModuleFileNameIsSettableAndCut) {
    wchar_t buffer[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, MAX_PATH), 31u);
    EXPECT_STREQ(buffer, L"\\Storage Card\\Ruvato\\ruvato.exe");
    platform::SetModuleFileName(L"\\Windows\\prog.exe");
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, MAX_PATH), 17u);
    EXPECT_STREQ(buffer, L"\\Windows\\prog.exe");
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 5), 5u);
    EXPECT_STREQ(buffer, L"\\Win");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // The program's name is the process's: the next test finds the one it starts with.
    platform::SetModuleFileName(L"\\Storage Card\\Ruvato\\ruvato.exe");
}

} // namespace
