// Threads: each runs on a detached std::thread that holds a reference to its record;
// the record is signalled when the routine returns. Closing the handle only drops the
// handle's reference.

#include "platform/kernel/Kernel.h"
#include "platform/kernel/detail/HandleTable.h"
#include "platform/kernel/detail/WaitDispatcher.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<DWORD> nextThreadId{0x100};
std::atomic<bool> creationFails{false};
thread_local DWORD currentThreadId = 0;

class KernelThread : public platform::Waitable {
public:
    explicit KernelThread(DWORD id) : id_(id) {}

    bool IsSignalledFor(DWORD) const override { return ended_; }

    void End(DWORD exitCode) {
        auto& dispatcher = platform::WaitDispatcher::Instance();
        std::lock_guard<std::mutex> lock(dispatcher.Lock());
        exitCode_ = exitCode;
        ended_ = true;
        dispatcher.WakeWaiters();
    }

    DWORD ExitCode() {
        std::lock_guard<std::mutex> lock(platform::WaitDispatcher::Instance().Lock());
        return ended_ ? exitCode_ : STILL_ACTIVE;
    }

    DWORD Id() const { return id_; }
    std::atomic<int> priority{THREAD_PRIORITY_NORMAL};

private:
    const DWORD id_;
    bool ended_ = false;
    DWORD exitCode_ = 0;
};

} // namespace

DWORD GetCurrentThreadId() {
    if (currentThreadId == 0)
        currentThreadId = nextThreadId.fetch_add(1);
    return currentThreadId;
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE startAddress,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId) {
    if (startAddress == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (creationFlags & CREATE_SUSPENDED) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (creationFails) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto record = std::make_shared<KernelThread>(nextThreadId.fetch_add(1));
    HANDLE handle = platform::HandleTable::Instance().Insert(record);
    try {
        std::thread([record, startAddress, parameter] {
            currentThreadId = record->Id();
            record->End(startAddress(parameter));
        }).detach();
    } catch (const std::system_error&) {
        CloseHandle(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId != nullptr)
        *threadId = record->Id();
    return handle;
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
    auto thread = platform::FindHandle<KernelThread>(handle);
    if (!thread)
        return FALSE;
    if (exitCode != nullptr)
        *exitCode = thread->ExitCode();
    return TRUE;
}

BOOL SetThreadPriority(HANDLE handle, int priority) {
    auto thread = platform::FindHandle<KernelThread>(handle);
    if (!thread)
        return FALSE;
    thread->priority = priority;
    return TRUE;
}

int GetThreadPriority(HANDLE handle) {
    auto thread = platform::FindHandle<KernelThread>(handle);
    return thread ? thread->priority.load() : THREAD_PRIORITY_ERROR_RETURN;
}

DWORD ResumeThread(HANDLE handle) {
    return platform::FindHandle<KernelThread>(handle) ? 0 : 0xFFFFFFFFu;
}

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void platform::SetThreadCreationFails(bool fail) {
    creationFails = fail;
}
