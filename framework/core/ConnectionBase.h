#pragma once
// The abstract base of every connection between a source (an event, a window's
// handler map) and a target object. A connection sits in the source's list and in the
// target's ConnectionList, so either side can end it.

namespace vexo {

class ConnectionBase {
public:
    // Frees the connection; it unlinks nothing.
    virtual ~ConnectionBase() = default;
    // Removes every entry equal to this connection from its source's list.
    virtual void unlinkFromSource() = 0;
    // Removes every entry equal to this connection from the target's ConnectionList.
    virtual void unlinkFromTarget() = 0;
};

} // namespace vexo
