#include "framework/core/MessageHandlerMap.h"

MessageHandlerMap::~MessageHandlerMap() {
    // Taken out first: the handlers must find no node of theirs while they go.
    Entries entries = std::exchange(entries_, {});
    for (auto& [message, handler] : entries) {
        handler->unlinkFromTarget();
        delete handler;
    }
}

void MessageHandlerMap::insert(UINT message, MessageConnectionBase* handler) {
    // A multimap places a new entry after those with an equal key.
    entries_.emplace(message, handler);
}

void MessageHandlerMap::dispatch(UINT message, MessageParameters* parameters) {
    auto [first, last] = entries_.equal_range(message);
    for (auto it = first; it != last; ++it)
        it->second->invoke(parameters);
}
