#pragma once
// The message queue of one thread: messages sent to it from other threads and waiting
// for it, posted messages, timers and the quit request. Kept under the window layer's
// lock; the condition variable wakes the thread when something arrives for it.

#include "platform/user/User.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace platform::user {

class ThreadQueue;

struct SentMessage {
    MSG message{};
    LRESULT result = 0;
    bool done = false;
    std::shared_ptr<ThreadQueue> sender; // woken when done
};

struct Timer {
    HWND window;
    UINT_PTR id;
    UINT elapse;
    DWORD due; // tick count of the next WM_TIMER
    TIMERPROC procedure;
};

class ThreadQueue {
public:
    explicit ThreadQueue(DWORD threadId) : threadId(threadId) {}

    const DWORD threadId;
    std::condition_variable wake;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<MSG> posted;
    std::vector<Timer> timers;
    bool quit = false;
    int quitCode = 0;
    bool ended = false; // the thread has gone; nothing more is delivered
    UINT_PTR nextTimerId = 1;
    std::array<bool, 256> keysDown{}; // as of the keyboard messages taken from the queue
    bool handling = false;            // took a message and has not waited since
    std::function<bool()> idleHook;   // see platform::SetMessageIdleHook
};

} // namespace platform::user
