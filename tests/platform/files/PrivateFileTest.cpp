#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

unsigned PermissionsOf(const std::string& hostPath) {
    struct stat info {};
    return ::stat(hostPath.c_str(), &info) == 0 ? (info.st_mode & 0777u) : 0xFFFFu;
}

} // namespace

TEST(PrivateFileTest, ADescriptorMakesTheFileTheOwnersAlone) {
    TempDeviceRoot root;
    char descriptor = 0;
    SECURITY_ATTRIBUTES owner{sizeof(SECURITY_ATTRIBUTES), &descriptor, FALSE};
    SECURITY_ATTRIBUTES plain{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    struct Case {
        const wchar_t* name;
        LPSECURITY_ATTRIBUTES attributes;
        bool existed;
        unsigned permissions;
    };
    const Case cases[] = {
        {L"\\new.log", &owner, false, 0600u},
        {L"\\old.log", &owner, true, 0600u}, // an existing file loses the others' rights
        {L"\\plain.log", &plain, false, 0666u},
    };
    // Without a mask, plain files get every read and write right.
    struct NoMask {
        mode_t previous = ::umask(0);
        ~NoMask() { ::umask(previous); }
    } noMask;
    for (const Case& c : cases) {
        if (c.existed) {
            root.WriteHostFile(c.name, "old");
            ::chmod(root.HostPath(c.name).c_str(), 0644);
        }
        HANDLE file = CreateFileW(c.name, GENERIC_WRITE, 0, c.attributes, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
        EXPECT_EQ(PermissionsOf(root.HostPath(c.name)), c.permissions);
    }
}

TEST(PrivateFileTest, TheNoLinkFlagRefusesALinkAndOpensAFile) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\target.txt", "keep");
    ASSERT_EQ(::symlink(root.HostPath(L"\\target.txt").c_str(),
                        (root.Root() + "/link.txt").c_str()),
              0);
    HANDLE viaLink = CreateFileW(L"\\link.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    EXPECT_EQ(viaLink, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(root.ReadHostFile(L"\\target.txt"), "keep");

    HANDLE followed = CreateFileW(L"\\link.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(followed, INVALID_HANDLE_VALUE) << "without the flag a link is followed";
    CloseHandle(followed);
    HANDLE file = CreateFileW(L"\\target.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << "a plain file opens as ever";
    CloseHandle(file);
}
