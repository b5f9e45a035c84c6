// Window and thread timers. Their WM_TIMER messages are made by the message loop calls
// when nothing else is waiting (see Messages.cpp).

#include "platform/user/User.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/detail/UserState.h"

#include <algorithm>

using platform::user::ThreadQueue;
using platform::user::Timer;
using platform::user::UserState;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
    UserState& state = UserState::Instance();
    if (window != nullptr) {
        auto record = state.FindWindowRecord(window);
        if (!record)
            return 0;
        if (record->threadId != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    std::shared_ptr<ThreadQueue> queue = state.CurrentQueue();
    elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    const DWORD due = GetTickCount() + elapse;

    auto existing = std::find_if(queue->timers.begin(), queue->timers.end(),
                                 [&](const Timer& t) { return t.window == window && t.id == id; });
    if (window == nullptr && existing == queue->timers.end()) {
        // A thread timer gets a new id of its own.
        auto used = [&](UINT_PTR candidate) {
            return std::any_of(queue->timers.begin(), queue->timers.end(), [&](const Timer& t) {
                return t.window == nullptr && t.id == candidate;
            });
        };
        while (queue->nextTimerId == 0 || used(queue->nextTimerId))
            ++queue->nextTimerId;
        id = queue->nextTimerId++;
    }
    if (existing != queue->timers.end()) {
        existing->elapse = elapse;
        existing->due = due;
        existing->procedure = procedure;
    } else {
        queue->timers.push_back(Timer{window, id, elapse, due, procedure});
    }
    queue->wake.notify_all();
    return window != nullptr && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
    UserState& state = UserState::Instance();
    std::shared_ptr<ThreadQueue> queue;
    if (window != nullptr) {
        auto record = state.FindWindowRecord(window);
        if (!record)
            return FALSE;
        queue = state.QueueOf(record->threadId);
    } else {
        queue = state.CurrentQueue();
    }
    if (!queue)
        return FALSE;
    const size_t removed = std::erase_if(
        queue->timers, [&](const Timer& t) { return t.window == window && t.id == id; });
    if (removed == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
