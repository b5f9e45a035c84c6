#include "framework/core/DelayedCallTimer.h"

DelayedCallTimer::DelayedCallTimer()
    : idleEvent_(CreateEventW(nullptr, TRUE, TRUE, nullptr)),
      stopEvent_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {
    if (WaitForSingleObject(idleEvent_, 0) != WAIT_TIMEOUT) {
        target_ = this;
    }
}

DelayedCallTimer::~DelayedCallTimer() {
    Stop();
    CloseHandle(stopEvent_);
    CloseHandle(idleEvent_);
}

bool DelayedCallTimer::IsRunning() const {
    return WaitForSingleObject(idleEvent_, 0) == WAIT_TIMEOUT;
}

bool DelayedCallTimer::StartThread(DWORD milliseconds, TimeoutCallbackBase* callback) {
    timeout_ = milliseconds;
    callback_ = callback;
    ResetEvent(stopEvent_);
    Stop(); // no thread runs: returns at once
    ResetEvent(idleEvent_);
    DWORD threadId = 0;
    HANDLE thread = CreateThread(nullptr, 0, &DelayedCallTimer::ThreadRoutine, this, 0, &threadId);
    if (thread == nullptr) {
        // No thread will set idleEvent: set it here, so a later Stop does not wait
        // for ever, and drop the callback that no thread will delete.
        delete callback_;
        callback_ = nullptr;
        SetEvent(idleEvent_);
        return false;
    }
    CloseHandle(thread);
    return true;
}

DWORD DelayedCallTimer::ThreadRoutine(LPVOID parameter) {
    auto* timer = static_cast<DelayedCallTimer*>(parameter);
    timer->target_->ThreadMain();
    SetEvent(timer->idleEvent_);
    return 0;
}

void DelayedCallTimer::ThreadMain() {
    DWORD result = WaitForSingleObject(stopEvent_, timeout_);
    while (result == WAIT_TIMEOUT) {
        const DWORD next = callback_->invoke();
        timeout_ = next;
        if (next == 0) {
            break;
        }
        result = WaitForSingleObject(stopEvent_, next);
    }
    if (callback_ != nullptr) {
        delete callback_;
        callback_ = nullptr;
    }
}

void DelayedCallTimer::Stop() {
    if (IsRunning()) {
        SetEvent(target_->stopEvent_);
    }
    WaitForSingleObject(idleEvent_, INFINITE);
}
