#pragma once
// The list of connections whose target is one subscriber object, whatever their
// source. A subscribing class embeds one and hands it out through a public member
// function
//     vexo::ConnectionList& GetConnectionList();
// which the connections use to unlink themselves from their target.
//
// Destroying the list ends every connection in it (unlinked from its source, then
// deleted). It takes no lock of the sources: a subscriber disconnects explicitly from
// every locking publisher before it is destroyed, and the list is then empty.

#include "framework/core/ConnectionBase.h"

#include <cstddef>
#include <vector>

namespace vexo {

class ConnectionList {
public:
    ConnectionList() = default;
    ~ConnectionList();
    ConnectionList(const ConnectionList&) = delete;
    ConnectionList& operator=(const ConnectionList&) = delete;

    void append(ConnectionBase* connection);
    // Removes every entry equal to the connection.
    void remove(const ConnectionBase* connection);
    // Ends every connection in list order: unlinked from its source, then deleted.
    void disconnectAll();

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool contains(const ConnectionBase* connection) const;

private:
    std::vector<ConnectionBase*> entries_;
};

} // namespace vexo
