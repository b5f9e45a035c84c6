// Sent, posted and timer messages and the message loop calls.

#include "platform/user/User.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/Controls.h"
#include "platform/user/DisplayBackend.h"
#include "platform/user/detail/RemoteWindows.h"
#include "platform/user/detail/UserState.h"

#include <atomic>
#include <chrono>
#include <map>

using platform::user::SentMessage;
using platform::user::ThreadQueue;
using platform::user::Timer;
using platform::user::UserState;

namespace {

using Lock = std::unique_lock<std::mutex>;

// A posted queue beyond this is a runaway poster; further posts fail, as on the device.
constexpr size_t kMaxPosted = 10000;

// The filter window value that takes only messages posted to the thread itself.
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

struct Filter {
    HWND window;
    UINT first;
    UINT last;

    bool Matches(HWND target, UINT message) const {
        if (window == kThreadMessagesOnly) {
            if (target != nullptr)
                return false;
        } else if (window != nullptr && target != window) {
            return false;
        }
        return (first == 0 && last == 0) || (message >= first && message <= last);
    }
};

bool Due(const Timer& timer, DWORD now) {
    return static_cast<LONG>(now - timer.due) >= 0;
}

// Runs the procedures of the messages other threads have sent to this one.
void HandleSent(Lock& lock, ThreadQueue& queue) {
    UserState& state = UserState::Instance();
    while (!queue.sent.empty()) {
        std::shared_ptr<SentMessage> item = queue.sent.front();
        queue.sent.pop_front();
        LRESULT result = 0;
        auto window = state.FindWindowRecord(item->message.hwnd);
        if (window && !window->destroying) {
            WNDPROC procedure = window->procedure;
            lock.unlock();
            result = procedure(item->message.hwnd, item->message.message, item->message.wParam,
                               item->message.lParam);
            lock.lock();
        }
        item->result = result;
        item->done = true;
        item->sender->wake.notify_all();
    }
}

// Keeps the thread's key state as keyboard messages leave the queue.
void NoteKey(ThreadQueue& queue, const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP)
        return;
    if (message.wParam < queue.keysDown.size())
        queue.keysDown[message.wParam] = message.message == WM_KEYDOWN;
}

// The next message the filter lets through, in the order sent, posted, quit, timers.
bool Take(Lock& lock, ThreadQueue& queue, const Filter& filter, bool remove, MSG& out,
          bool handleSent = true) {
    if (handleSent)
        HandleSent(lock, queue);
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (filter.Matches(it->hwnd, it->message)) {
            out = *it;
            if (remove) {
                queue.posted.erase(it);
                NoteKey(queue, out);
            }
            return true;
        }
    }
    // WM_QUIT comes whatever the filter.
    if (queue.quit) {
        out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), {}};
        if (remove)
            queue.quit = false;
        return true;
    }
    // WM_PAINT stays until the window validates its update area.
    if (filter.window != kThreadMessagesOnly && filter.Matches(filter.window, WM_PAINT)) {
        if (auto window = UserState::Instance().FirstToPaint(queue.threadId, filter.window)) {
            out = MSG{window->handle, WM_PAINT, 0, 0, GetTickCount(), {}};
            return true;
        }
    }
    const DWORD now = GetTickCount();
    for (Timer& timer : queue.timers) {
        if (Due(timer, now) && filter.Matches(timer.window, WM_TIMER)) {
            out = MSG{timer.window, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.procedure),
                      now,          {}};
            if (remove)
                timer.due = now + timer.elapse;
            return true;
        }
    }
    return false;
}

// Something for the thread that a wait should not sleep through.
bool Pending(const ThreadQueue& queue) {
    if (!queue.sent.empty() || !queue.posted.empty() || queue.quit)
        return true;
    if (UserState::Instance().FirstToPaint(queue.threadId, nullptr))
        return true;
    const DWORD now = GetTickCount();
    for (const Timer& timer : queue.timers)
        if (Due(timer, now))
            return true;
    return false;
}

void Pump(Lock& lock) {
    if (auto backend = platform::GetDisplayBackend()) {
        lock.unlock();
        backend->PumpEvents();
        lock.lock();
    }
}

// Sleeps until woken, the next timer is due or the backend wants to pump again (at most
// limit milliseconds). The thread no longer handles a message.
void Wait(Lock& lock, ThreadQueue& queue, DWORD limit = INFINITE) {
    queue.handling = false;
    DWORD timeout = limit;
    const DWORD now = GetTickCount();
    for (const Timer& timer : queue.timers) {
        const DWORD left = Due(timer, now) ? 0 : timer.due - now;
        timeout = std::min(timeout, left);
    }
    if (auto backend = platform::GetDisplayBackend())
        timeout = std::min(timeout, backend->PumpIntervalMs());
    if (timeout == INFINITE)
        queue.wake.wait(lock);
    else
        queue.wake.wait_for(lock, std::chrono::milliseconds(timeout));
}

std::atomic<int> pendingWork{0};

// Never destroyed: owners that live in static storage (the process-wide receiver device)
// remove their checks while the program's statics are destroyed.
std::mutex& IdleCheckMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::map<const void*, std::function<bool()>>& IdleChecks() {
    static auto* checks = new std::map<const void*, std::function<bool()>>;
    return *checks;
}

// With an idle hook, calls it when the program is idle; false when the thread should wait
// (as it has no hook), else the loop looks at its queue again.
bool RunIdleHook(Lock& lock, ThreadQueue& queue) {
    queue.handling = false;
    if (!queue.idleHook)
        return false;
    const std::function<bool()> hook = queue.idleHook;
    lock.unlock();
    const bool acted = platform::IsMessageIdle() && hook();
    lock.lock();
    if (!acted)
        Wait(lock, queue, 1);
    return true;
}

bool ValidFilterWindow(HWND window) {
    return window == nullptr || window == kThreadMessagesOnly ||
           UserState::Instance().FindWindowRecord(window) != nullptr;
}

BOOL Post(const std::shared_ptr<ThreadQueue>& queue, HWND window, UINT message, WPARAM wParam,
          LPARAM lParam) {
    if (queue->posted.size() >= kMaxPosted) {
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return FALSE;
    }
    queue->posted.push_back(MSG{window, message, wParam, lParam, GetTickCount(), {}});
    queue->wake.notify_all();
    return TRUE;
}

} // namespace

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (platform::user::IsRemoteWindow(handle))
        return platform::user::SendRemoteMessage(handle, message, wParam, lParam);
    Lock lock(UserState::Instance().Mutex());
    UserState& state = UserState::Instance();
    auto window = state.FindWindowRecord(handle);
    if (!window)
        return 0;
    if (window->threadId == GetCurrentThreadId()) {
        WNDPROC procedure = window->procedure;
        lock.unlock();
        return procedure(handle, message, wParam, lParam);
    }
    auto target = state.QueueOf(window->threadId);
    if (!target || target->ended)
        return 0;
    auto self = state.CurrentQueue();
    auto item = std::make_shared<SentMessage>();
    item->message = MSG{handle, message, wParam, lParam, GetTickCount(), {}};
    item->sender = self;
    target->sent.push_back(item);
    target->wake.notify_all();
    // While waiting, messages sent to this thread are handled, so two threads sending to
    // each other do not lock up.
    while (!item->done) {
        HandleSent(lock, *self);
        if (!item->done)
            self->wake.wait(lock);
    }
    return item->result;
}

BOOL PostMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Lock lock(UserState::Instance().Mutex());
    UserState& state = UserState::Instance();
    if (handle == nullptr)
        return Post(state.CurrentQueue(), nullptr, message, wParam, lParam);
    auto window = state.FindWindowRecord(handle);
    if (!window)
        return FALSE;
    auto queue = state.QueueOf(window->threadId);
    if (!queue || queue->ended) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return Post(queue, handle, message, wParam, lParam);
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    Lock lock(UserState::Instance().Mutex());
    auto queue = UserState::Instance().QueueOf(threadId);
    if (!queue || queue->ended) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return Post(queue, nullptr, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    Lock lock(UserState::Instance().Mutex());
    auto queue = UserState::Instance().CurrentQueue();
    queue->quit = true;
    queue->quitCode = exitCode;
    queue->wake.notify_all();
}

BOOL GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
    Lock lock(UserState::Instance().Mutex());
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!ValidFilterWindow(window))
        return -1;
    auto queue = UserState::Instance().CurrentQueue();
    const Filter filter{window, filterMin, filterMax};
    for (;;) {
        if (Take(lock, *queue, filter, true, *message) ||
            (Pump(lock), Take(lock, *queue, filter, true, *message))) {
            queue->handling = message->message != WM_QUIT;
            return message->message != WM_QUIT;
        }
        if (!RunIdleHook(lock, *queue))
            Wait(lock, *queue);
    }
}

BOOL PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    Lock lock(UserState::Instance().Mutex());
    if (message == nullptr || !ValidFilterWindow(window))
        return FALSE;
    auto queue = UserState::Instance().CurrentQueue();
    const Filter filter{window, filterMin, filterMax};
    const bool removing = (remove & PM_REMOVE) != 0;
    const bool sent = (remove & 0xFFFF0000u) == 0 || (remove & PM_QS_SENDMESSAGE) != 0;
    if (Take(lock, *queue, filter, removing, *message, sent) ||
        (Pump(lock), Take(lock, *queue, filter, removing, *message, sent))) {
        if (removing)
            queue->handling = message->message != WM_QUIT;
        return TRUE;
    }
    queue->handling = false; // looked and found nothing: not handling a message
    return FALSE;
}

BOOL WaitMessage() {
    Lock lock(UserState::Instance().Mutex());
    auto queue = UserState::Instance().CurrentQueue();
    for (;;) {
        HandleSent(lock, *queue);
        if (Pending(*queue))
            return TRUE;
        Pump(lock);
        if (Pending(*queue))
            return TRUE;
        if (!RunIdleHook(lock, *queue))
            Wait(lock, *queue);
    }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD) {
    if (count != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    Lock lock(UserState::Instance().Mutex());
    auto queue = UserState::Instance().CurrentQueue();
    queue->handling = false;
    const std::size_t before = queue->posted.size();
    const auto arrived = [&] {
        return queue->posted.size() != before || !queue->sent.empty() || queue->quit;
    };
    if (milliseconds == INFINITE)
        queue->wake.wait(lock, arrived);
    else if (!queue->wake.wait_for(lock, std::chrono::milliseconds(milliseconds), arrived))
        return WAIT_TIMEOUT;
    return WAIT_OBJECT_0;
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessageW(const MSG* message) {
    if (message == nullptr)
        return 0;
    WNDPROC procedure = nullptr;
    {
        Lock lock(UserState::Instance().Mutex());
        UserState& state = UserState::Instance();
        if (message->message == WM_TIMER && message->lParam != 0) {
            // Only a live timer of this thread names the procedure to call.
            auto queue = state.CurrentQueue();
            for (const Timer& timer : queue->timers) {
                if (timer.window == message->hwnd && timer.id == message->wParam &&
                    reinterpret_cast<LPARAM>(timer.procedure) == message->lParam) {
                    TIMERPROC timerProcedure = timer.procedure;
                    lock.unlock();
                    timerProcedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
                    return 0;
                }
            }
        }
        if (message->hwnd == nullptr)
            return 0;
        auto window = state.FindWindowRecord(message->hwnd);
        if (!window || window->threadId != GetCurrentThreadId())
            return 0;
        procedure = window->procedure;
    }
    // Taps and keys are dropped at a window that takes no input (one beneath a modal dialog).
    const bool input = (message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST) ||
                       (message->message >= WM_MOUSEFIRST && message->message <= WM_MOUSELAST);
    if (input && !platform::TakesInput(message->hwnd))
        return 0;
    return procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

bool platform::IsMessageIdle() {
    {
        UserState& state = UserState::Instance();
        Lock lock(state.Mutex());
        bool idle = true;
        for (const auto& queue : state.LiveQueues()) {
            if (Pending(*queue)) {
                queue->wake.notify_all(); // a timer may have come due on a fake clock
                idle = false;
            } else if (queue->handling) {
                idle = false;
            }
        }
        if (!idle)
            return false;
    }
    if (pendingWork.load() > 0)
        return false;
    std::vector<std::function<bool()>> checks;
    {
        std::lock_guard<std::mutex> guard(IdleCheckMutex());
        for (const auto& [owner, busy] : IdleChecks())
            checks.push_back(busy);
    }
    for (const auto& busy : checks)
        if (busy())
            return false;
    return true;
}

void platform::BeginPendingWork() {
    ++pendingWork;
}

void platform::EndPendingWork() {
    --pendingWork;
}

void platform::AddIdleCheck(const void* owner, std::function<bool()> busy) {
    std::lock_guard<std::mutex> guard(IdleCheckMutex());
    IdleChecks()[owner] = std::move(busy);
}

void platform::RemoveIdleCheck(const void* owner) {
    std::lock_guard<std::mutex> guard(IdleCheckMutex());
    IdleChecks().erase(owner);
}

void platform::SetMessageIdleHook(std::function<bool()> hook) {
    Lock lock(UserState::Instance().Mutex());
    UserState::Instance().CurrentQueue()->idleHook = std::move(hook);
}
