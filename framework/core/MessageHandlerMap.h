#pragma once
// The handlers of one message window by message number (compared unsigned). Handlers of
// one number keep the order they were added in. The map has no lock: handlers are added
// before the window exists and removed while it is torn down, never while one of its
// messages is being dispatched.

#include "framework/core/MessageConnectionBase.h"
#include "framework/core/MessageParameters.h"
#include "platform/WinTypes.h"

#include <map>
#include <utility>

class MessageHandlerMap {
public:
    using Entries = std::multimap<UINT, MessageConnectionBase*>;
    using Iterator = Entries::iterator;

    MessageHandlerMap() = default;
    // Ends every remaining handler: unlinked from its target, then deleted.
    ~MessageHandlerMap();
    MessageHandlerMap(const MessageHandlerMap&) = delete;
    MessageHandlerMap& operator=(const MessageHandlerMap&) = delete;

    // After the handlers already there for the message.
    void insert(UINT message, MessageConnectionBase* handler);
    Iterator erase(Iterator node) { return entries_.erase(node); }
    std::pair<Iterator, Iterator> equalRange(UINT message) { return entries_.equal_range(message); }
    Iterator begin() { return entries_.begin(); }
    Iterator end() { return entries_.end(); }
    bool empty() const { return entries_.empty(); }

    // Calls every handler of the message in map order, whether or not an earlier one has
    // marked it handled.
    void dispatch(UINT message, MessageParameters* parameters);

private:
    Entries entries_;
};
