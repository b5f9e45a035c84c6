#pragma once
// A connection that calls a member function of its target with a copy of the event's
// argument. An event whose argument is a std::pair calls handlers that take the two
// words separately as well as handlers that take the pair.

#include "framework/core/Connection.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace vexo {

template <class Arg, class T, class MemberFunction>
class MemberCallback final : public Connection<Arg, T> {
public:
    MemberCallback(Event<Arg>* source, T* target, MemberFunction memberFunction)
        : Connection<Arg, T>(source, target), memberFunction_(memberFunction) {}

    void invoke(const EventValue<Arg>* argument) override {
        T* target = this->target_;
        if constexpr (std::is_void_v<Arg>) {
            std::invoke(memberFunction_, target);
        } else if constexpr (std::is_invocable_v<MemberFunction, T*, const Arg&>) {
            std::invoke(memberFunction_, target, *argument);
        } else {
            std::invoke(memberFunction_, target, argument->first, argument->second);
        }
    }

private:
    MemberFunction memberFunction_;
};

} // namespace vexo
