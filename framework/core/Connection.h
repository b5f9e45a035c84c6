#pragma once
// A connection of one subscriber class to one event type: {source event, target}.
// Made with a source it links itself into the event's list and the target's
// ConnectionList; made without one it is the search key of Event::disconnect.

#include "framework/core/ConnectionList.h"
#include "framework/core/EventConnection.h"

namespace vexo {

template <class Arg> class Event;

template <class Arg, class T> class Connection : public EventConnection<Arg> {
public:
    Connection(Event<Arg>* source, T* target) : source_(source), target_(target) {
        if (source_ != nullptr) {
            source_->append(this);
            target_->GetConnectionList().append(this);
        }
    }

    void unlinkFromSource() override {
        if (source_ != nullptr) {
            source_->unlink(this);
        }
    }

    void unlinkFromTarget() override { target_->GetConnectionList().remove(this); }

    void invoke(const EventValue<Arg>*) override {}

    void* target() const override { return static_cast<void*>(target_); }

protected:
    Event<Arg>* source_;
    T* target_;
};

} // namespace vexo

#include "framework/core/Event.h"
