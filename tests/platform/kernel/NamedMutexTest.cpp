// Named mutexes across processes: a name another live process holds "already exists"; a
// name whose holder was killed does not.

#include "platform/kernel/Kernel.h"
#include "platform/kernel/detail/NameLocks.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class NamedMutexTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ruvato-locktest-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        if (const char* previous = std::getenv("RUVATO_LOCK_DIR"))
            previous_ = previous;
        setenv("RUVATO_LOCK_DIR", folder_.c_str(), 1);
    }
    void TearDown() override {
        if (previous_.empty())
            unsetenv("RUVATO_LOCK_DIR");
        else
            setenv("RUVATO_LOCK_DIR", previous_.c_str(), 1);
        std::filesystem::remove_all(folder_);
    }

    // Creates the mutex in a child process and answers whether the child was told that it
    // already existed.
    static bool ExistsForAnotherProcess(const wchar_t* name) {
        pid_t child = fork();
        if (child == 0) {
            HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
            _exit(mutex == nullptr ? 2 : GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 2);
        return WEXITSTATUS(status) == 1;
    }

    std::string folder_;
    std::string previous_;
};

TEST_F(NamedMutexTest, ANameExistsForOtherProcessesWhileAHandleIsOpen) {
    const wchar_t* name = L"/Storage Card/Ruvato/ruvato.exe_STARTUP";
    EXPECT_FALSE(ExistsForAnotherProcess(name));
    HANDLE held = CreateMutexW(nullptr, FALSE, name);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(ExistsForAnotherProcess(name));
    EXPECT_FALSE(ExistsForAnotherProcess(L"/Storage Card/Ruvato/ruvato.exe_ENDUP"));
    CloseHandle(held);
    EXPECT_FALSE(ExistsForAnotherProcess(name)) << "the lock file left behind means nothing";
}

TEST_F(NamedMutexTest, AKilledHolderBlocksNoLaterCreation) {
    const wchar_t* name = L"/Storage Card/Ruvato/ruvato.exe";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    if (holder == 0) {
        CreateMutexW(nullptr, TRUE, name);
        char byte = 1;
        (void)!write(ready[1], &byte, 1);
        for (;;)
            pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    HANDLE whileHeld = CreateMutexW(nullptr, FALSE, name);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(whileHeld);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    HANDLE after = CreateMutexW(nullptr, FALSE, name);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(after);
}

TEST_F(NamedMutexTest, AWaitEndsWhenAnotherProcessReleasesOrEnds) {
    const wchar_t* name = L"/Storage Card/Ruvato/ruvato.exe_ENDUP";
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "released");
        int ready[2], go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        pid_t holder = fork();
        if (holder == 0) {
            HANDLE mutex = CreateMutexW(nullptr, TRUE, name);
            char byte = 1;
            (void)!write(ready[1], &byte, 1);
            (void)!read(go[0], &byte, 1);
            ReleaseMutex(mutex);
            for (;;)
                pause();
        }
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        HANDLE mutex = CreateMutexW(nullptr, TRUE, name);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
        EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_TIMEOUT))
            << "owned in the other process, and opening it took no ownership";
        EXPECT_EQ(WaitForSingleObject(mutex, 20), static_cast<DWORD>(WAIT_TIMEOUT));
        if (killed)
            kill(holder, SIGKILL);
        else
            (void)!write(go[1], &byte, 1);
        // Bounded by a generous limit; the wait ends as soon as the owner lets go.
        EXPECT_EQ(WaitForSingleObject(mutex, 20000), WAIT_OBJECT_0);
        EXPECT_TRUE(ReleaseMutex(mutex));
        CloseHandle(mutex);
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
        for (int fd : {ready[0], ready[1], go[0], go[1]})
            close(fd);
    }
}

TEST(NameLocksTest, EveryNameBecomesOneFileName) {
    struct Case {
        std::wstring name;
        std::string file;
    } cases[] = {
        {L"/Storage Card/Ruvato/ruvato.exe_ENDUP",
         "%2FStorage%20Card%2FRuvato%2Fruvato.exe_ENDUP.lock"},
        {L"..", "%2E..lock"},
        {L"a\\b", "a%5Cb.lock"},
        {L"\u00e4", "%C3%A4.lock"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::LockFileName(c.name), c.file);
    std::string longName = platform::LockFileName(std::wstring(300, L'/'));
    EXPECT_LE(longName.size(), 255u);
    EXPECT_NE(longName, platform::LockFileName(std::wstring(301, L'/')));
}

} // namespace
