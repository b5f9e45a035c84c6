#pragma once
// The callback of a DelayedCallTimer: a member function of the owner without
// arguments that answers the next time-out in milliseconds (0: no further call).

#include "platform/WinTypes.h"

class TimeoutCallbackBase {
public:
    virtual ~TimeoutCallbackBase() = default;
    virtual DWORD invoke() = 0;
};

template <class T> class TimeoutCallback final : public TimeoutCallbackBase {
public:
    using MemberFunction = DWORD (T::*)();

    TimeoutCallback(T* target, MemberFunction memberFunction)
        : target_(target), memberFunction_(memberFunction) {}

    DWORD invoke() override { return (target_->*memberFunction_)(); }

private:
    T* target_;
    MemberFunction memberFunction_;
};
