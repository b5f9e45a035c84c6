#pragma once
// A connection between a message window's handler map and a target object, as the map
// holds it.

#include "framework/core/ConnectionBase.h"
#include "framework/core/MessageParameters.h"

class MessageConnectionBase : public vexo::ConnectionBase {
public:
    // Calls the handler with the message's parameters.
    virtual void invoke(MessageParameters* parameters) = 0;
    // The object whose member function handles the message.
    virtual void* target() const = 0;
};
