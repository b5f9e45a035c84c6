#include "platform/kernel/Kernel.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD kLong = 10000;

struct Job {
    HANDLE go;
    DWORD seenId;
};

DWORD RunJob(LPVOID parameter) {
    auto* job = static_cast<Job*>(parameter);
    job->seenId = GetCurrentThreadId();
    if (WaitForSingleObject(job->go, kLong) != WAIT_OBJECT_0)
        return 1;
    return 77;
}

RUVATO_THREADED_SUITE(ThreadTest);

TEST(ThreadTest, HandleIsSignalledWhenTheThreadEnds) {
    Job job{CreateEventW(nullptr, TRUE, FALSE, nullptr), 0};
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, RunJob, &job, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());

    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);

    SetEvent(job.go);
    EXPECT_EQ(WaitForSingleObject(thread, kLong), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "stays signalled";
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 77u);
    EXPECT_EQ(job.seenId, id);
    EXPECT_TRUE(CloseHandle(thread));
    CloseHandle(job.go);
}

struct Finish {
    HANDLE go;
    HANDLE done;
};

DWORD SignalDone(LPVOID parameter) {
    auto* finish = static_cast<Finish*>(parameter);
    WaitForSingleObject(finish->go, kLong);
    SetEvent(finish->done);
    return 0;
}

TEST(ThreadTest, ClosingTheHandleLeavesTheThreadRunning) {
    Finish finish{CreateEventW(nullptr, TRUE, FALSE, nullptr),
                  CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE thread = CreateThread(nullptr, 0, SignalDone, &finish, 0, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_FALSE(CloseHandle(thread)) << "a handle closes once";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetEvent(finish.go);
    EXPECT_EQ(WaitForSingleObject(finish.done, kLong), WAIT_OBJECT_0);
    CloseHandle(finish.go);
    CloseHandle(finish.done);
}

TEST(ThreadTest, PriorityIsKeptAndCreationFailureIsReported) {
    Job job{CreateEventW(nullptr, TRUE, TRUE, nullptr), 0};
    HANDLE thread = CreateThread(nullptr, 0, RunJob, &job, 0, nullptr);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_ABOVE_NORMAL));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ABOVE_NORMAL);
    EXPECT_EQ(ResumeThread(thread), 0u);
    EXPECT_EQ(WaitForSingleObject(thread, kLong), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ERROR_RETURN);

    platform::SetThreadCreationFails(true);
    DWORD id = 5;
    EXPECT_EQ(CreateThread(nullptr, 0, RunJob, &job, 0, &id), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    platform::SetThreadCreationFails(false);
    EXPECT_EQ(CreateThread(nullptr, 0, RunJob, &job, CREATE_SUSPENDED, nullptr), nullptr);
    CloseHandle(job.go);
}

DWORD RecordLastError(LPVOID parameter) {
    SetLastError(ERROR_ACCESS_DENIED);
    *static_cast<DWORD*>(parameter) = GetLastError();
    return 0;
}

TEST(ThreadTest, LastErrorIsPerThread) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    DWORD seen = 0;
    HANDLE thread = CreateThread(nullptr, 0, RecordLastError, &seen, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, kLong), WAIT_OBJECT_0);
    EXPECT_EQ(seen, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    CloseHandle(thread);
}

} // namespace
