#pragma once
// The callback of a queued timer, and the timer queue's member-function form of it.

#include "platform/WinTypes.h"

#include <functional>

namespace vexo {

class TimerCallback {
public:
    virtual ~TimerCallback() = default;
    virtual void invoke() = 0;
};

// Calls a member function of the owner that takes one flag byte; its result is unused.
template <class T, class MemberFunction> class TimerQueueCallback final : public TimerCallback {
public:
    TimerQueueCallback(T* target, MemberFunction memberFunction, BYTE argument)
        : target_(target), memberFunction_(memberFunction), argument_(argument) {}

    void invoke() override { std::invoke(memberFunction_, target_, argument_); }

private:
    T* target_;
    MemberFunction memberFunction_;
    BYTE argument_;
};

} // namespace vexo
