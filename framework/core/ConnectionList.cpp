#include "framework/core/ConnectionList.h"

#include <algorithm>
#include <utility>

namespace vexo {

ConnectionList::~ConnectionList() {
    disconnectAll();
}

void ConnectionList::append(ConnectionBase* connection) {
    entries_.push_back(connection);
}

void ConnectionList::remove(const ConnectionBase* connection) {
    std::erase(entries_, connection);
}

void ConnectionList::disconnectAll() {
    // Taken out first: nothing below may touch a list that is being walked.
    std::vector<ConnectionBase*> entries = std::exchange(entries_, {});
    for (ConnectionBase* connection : entries) {
        connection->unlinkFromSource();
        delete connection;
    }
}

bool ConnectionList::contains(const ConnectionBase* connection) const {
    return std::find(entries_.begin(), entries_.end(), connection) != entries_.end();
}

} // namespace vexo
