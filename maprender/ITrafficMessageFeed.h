#pragma once
// The traffic message store as the overlays attach to it: its four message events and
// the listing that fires message listed once per stored message. The events fire on the
// store's threads (reception, expiry) or on the thread that asks for the listing.
// The message an event passes is valid while the event runs.
// The traffic subsystem implements it over its message store; it lies above the map
// rendering, so the overlays know the store only through this interface.

#include "framework/core/EventPublisher.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "maprender/ITrafficMessage.h"

#include <utility>

class ITrafficMessageFeed {
public:
    using MessageEvent = vexo::EventPublisher<const ITrafficMessage*>;
    // (old message, new message)
    using ReplacedEvent =
        vexo::EventPublisher<std::pair<const ITrafficMessage*, const ITrafficMessage*>>;

    virtual ~ITrafficMessageFeed() = default;

    virtual MessageEvent& MessageAdded() = 0;
    virtual MessageEvent& MessageRemoved() = 0;
    virtual ReplacedEvent& MessageReplaced() = 0;
    virtual MessageEvent& MessageListed() = 0;
    // Fires message listed for every stored message, on the calling thread, before it
    // returns.
    virtual void GetMessages() = 0;
};

using TrafficMessageFeedPtr = vexo::RefCntPtr<ITrafficMessageFeed, vexo::MTModel>;
