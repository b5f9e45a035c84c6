#include "mapdata/cache/detail/GateSide.h"

#include "mapdata/cache/detail/GateLock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

GateSide::GateSide(Role role) : role_(role) {
    event_ = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    if (role_ == Role::Writer) {
        clearEvent_ = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    }
    holders_.reserve(4);
}

GateSide::~GateSide() {
    if (event_ != nullptr) {
        CloseHandle(event_);
    }
    if (clearEvent_ != nullptr) {
        CloseHandle(clearEvent_);
    }
}

std::uint32_t GateSide::GetCount() const {
    GateLock& lock = GateLock::Instance();
    if (!lock.IsAlive()) {
        return count_;
    }
    lock.Enter();
    const std::uint32_t count = count_;
    lock.Leave();
    return count;
}

std::uint32_t GateSide::GetWaiting() const {
    GateLock& lock = GateLock::Instance();
    if (!lock.IsAlive()) {
        return waiting_;
    }
    lock.Enter();
    const std::uint32_t waiting = waiting_;
    lock.Leave();
    return waiting;
}

bool GateSide::IsHeldByCurrentThread() const {
    GateLock& lock = GateLock::Instance();
    if (!lock.IsAlive()) {
        return false;
    }
    lock.Enter();
    const bool held = FindHolder(GetCurrentThreadId()) != nullptr;
    lock.Leave();
    return held;
}

GateSide::Holder* GateSide::FindHolder(DWORD thread) {
    auto it = std::find_if(holders_.begin(), holders_.end(),
                           [thread](const Holder& h) { return h.thread == thread; });
    return it != holders_.end() ? &*it : nullptr;
}

const GateSide::Holder* GateSide::FindHolder(DWORD thread) const {
    return const_cast<GateSide*>(this)->FindHolder(thread);
}

// Both run under the GateLock.
void GateSide::CountIn(DWORD thread) {
    if (Holder* holder = FindHolder(thread)) {
        ++holder->depth;
    } else {
        holders_.push_back({thread, 1});
    }
    if (++count_ == 1) {
        EventModify(event_, EVENT_RESET);
    }
    UpdateClearEvent();
}

bool GateSide::CountOut(DWORD thread) {
    auto it = std::find_if(holders_.begin(), holders_.end(),
                           [thread](const Holder& h) { return h.thread == thread; });
    if (it == holders_.end()) {
        return false;
    }
    if (--it->depth == 0) {
        holders_.erase(it);
    }
    if (--count_ == 0) {
        EventModify(event_, EVENT_SET);
    }
    UpdateClearEvent();
    return true;
}

void GateSide::UpdateClearEvent() {
    if (clearEvent_ == nullptr) {
        return;
    }
    EventModify(clearEvent_, count_ == 0 && waiting_ == 0 ? EVENT_SET : EVENT_RESET);
}

void EnterGateSide(GateSide& self, GateSide& other) {
    GateLock& lock = GateLock::Instance();
    if (!lock.IsAlive()) {
        return;
    }
    const DWORD me = GetCurrentThreadId();
    const bool writer = self.role_ == GateSide::Role::Writer;
    bool waitingCounted = false;
    for (;;) {
        lock.Enter();
        HANDLE blockedBy = nullptr;
        if (self.FindHolder(me) == nullptr) {
            if (!writer) {
                // A reader waits while a writer is inside or waiting, unless that
                // writer is this thread.
                if (other.FindHolder(me) == nullptr && (other.count_ != 0 || other.waiting_ != 0)) {
                    blockedBy = other.clearEvent_;
                }
            } else if (other.count_ != 0) {
                blockedBy = other.event_;
            } else if (self.count_ != 0) {
                blockedBy = self.event_;
            }
        }
        if (blockedBy == nullptr) {
            if (waitingCounted) {
                --self.waiting_;
            }
            self.CountIn(me);
            lock.Leave();
            return;
        }
        if (!waitingCounted) {
            ++self.waiting_;
            waitingCounted = true;
            self.UpdateClearEvent();
        }
        lock.Leave();
        // The event mirrors the state that blocked us; the test is repeated under the
        // lock when it is signalled.
        if (WaitForSingleObject(blockedBy, INFINITE) == WAIT_FAILED) {
            Sleep(1);
        }
    }
}

void LeaveGateSide(GateSide& self) {
    GateLock& lock = GateLock::Instance();
    if (!lock.IsAlive()) {
        return;
    }
    lock.Enter();
    const bool counted = self.CountOut(GetCurrentThreadId());
    lock.Leave();
    if (!counted) {
        // Each side counts its threads (so that one thread may nest), and only a thread
        // inside a side can leave it: a leave by any other thread would take a count
        // that is not its own. It changes nothing; debug builds stop right here, where
        // the caller's fault is, rather than at the writer that would wait for ever.
        static const wchar_t kRefused[] = L"LeaveGateSide: refused, this thread is not inside "
                                          L"the side it leaves\n";
        OutputDebugStringW(kRefused);
#ifndef NDEBUG
        std::fputws(kRefused, stderr);
        std::abort();
#endif
    }
}
