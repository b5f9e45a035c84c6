#include "mapdata/cache/detail/CacheLockGuard.h"

#include "platform/user/MessageBox.h"

#include <vector>

namespace {

thread_local unsigned t_heldCacheLocks = 0;
thread_local std::vector<std::wstring> t_pendingMessages;

void ShowNow(const std::wstring& text) {
    MessageBoxW(nullptr, text.c_str(), nullptr, MB_OK);
}

void ShowPending() {
    while (!t_pendingMessages.empty()) {
        std::vector<std::wstring> pending;
        pending.swap(t_pendingMessages);
        for (const std::wstring& text : pending)
            ShowNow(text);
    }
}

} // namespace

CacheLockGuard::CacheLockGuard(CountedCriticalSection& lock) : lock_(&lock), held_(true) {
    lock_->Enter();
    ++t_heldCacheLocks;
}

CacheLockGuard::~CacheLockGuard() {
    Unlock();
}

void CacheLockGuard::Unlock() {
    if (!held_)
        return;
    held_ = false;
    lock_->Leave();
    if (--t_heldCacheLocks == 0)
        ShowPending();
}

void ShowDataFileMessage(const std::wstring& text) {
    if (t_heldCacheLocks == 0) {
        ShowNow(text);
        return;
    }
    t_pendingMessages.push_back(text);
}

unsigned HeldCacheLockCount() {
    return t_heldCacheLocks;
}
