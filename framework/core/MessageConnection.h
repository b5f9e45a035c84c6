#pragma once
// A connection of one target class to a message window: {map, target, message}. It sits
// in the window's handler map and in the target's ConnectionList (reached through the
// target's GetConnectionList()), so either side can end it. Its invoke does nothing; made
// with a null map and only a target it is the search key for the target's handlers.

#include "framework/core/ConnectionList.h"
#include "framework/core/MessageConnectionBase.h"
#include "framework/core/MessageHandlerMap.h"

template <class T> class MessageConnection : public MessageConnectionBase {
public:
    MessageConnection(MessageHandlerMap* map, T* target, UINT message)
        : map_(map), target_(target), message_(message) {}

    // Erases this handler's node from its map (the first node of its message that holds
    // it; nothing when there is none).
    void unlinkFromSource() override {
        if (map_ == nullptr)
            return;
        auto [first, last] = map_->equalRange(message_);
        for (auto it = first; it != last; ++it) {
            if (it->second == this) {
                map_->erase(it);
                return;
            }
        }
    }

    void unlinkFromTarget() override { target_->GetConnectionList().remove(this); }

    void invoke(MessageParameters*) override {}

    void* target() const override { return static_cast<void*>(target_); }

protected:
    MessageHandlerMap* map_;
    T* target_;
    UINT message_;
};
