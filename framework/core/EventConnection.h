#pragma once
// A connection to an event of one argument type, as the event's list holds it.

#include "framework/core/ConnectionBase.h"

#include <type_traits>

namespace vexo {

// The argument of an event without one.
struct NoArgument {};

template <class Arg> using EventValue = std::conditional_t<std::is_void_v<Arg>, NoArgument, Arg>;

template <class Arg> class EventConnection : public ConnectionBase {
public:
    // Calls the handler with a copy of the argument.
    virtual void invoke(const EventValue<Arg>* argument) = 0;
    // The subscriber object this connection calls.
    virtual void* target() const = 0;
};

} // namespace vexo
