#include "mapdata/cache/CacheLockGuard.h"

#include "platform/kernel/Kernel.h"

#include <vector>

namespace {

thread_local unsigned t_heldCacheLocks = 0;
thread_local std::vector<std::wstring> t_pendingMessages;

void ShowInMessageBox(const std::wstring& text)
{
    OutputDebugStringW(text.c_str());
}

DataFileMessageSink g_sink = nullptr;

void ShowNow(const std::wstring& text)
{
    DataFileMessageSink sink = g_sink;
    if (sink != nullptr)
        sink(text);
    else
        ShowInMessageBox(text);
}

void ShowPending()
{
    while (!t_pendingMessages.empty()) {
        std::vector<std::wstring> pending;
        pending.swap(t_pendingMessages);
        for (const std::wstring& text : pending)
            ShowNow(text);
    }
}

} // namespace

CacheLockGuard::CacheLockGuard(CountedCriticalSection& lock) : lock_(&lock), held_(true)
{
    lock_->Enter();
    ++t_heldCacheLocks;
}

CacheLockGuard::~CacheLockGuard()
{
    Unlock();
}

void CacheLockGuard::Unlock()
{
    if (!held_)
        return;
    held_ = false;
    lock_->Leave();
    if (--t_heldCacheLocks == 0)
        ShowPending();
}

void ShowDataFileMessage(const std::wstring& text)
{
    if (t_heldCacheLocks == 0) {
        ShowNow(text);
        return;
    }
    t_pendingMessages.push_back(text);
}

void SetDataFileMessageSink(DataFileMessageSink sink)
{
    g_sink = sink;
}

unsigned HeldCacheLockCount()
{
    return t_heldCacheLocks;
}
