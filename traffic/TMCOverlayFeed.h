#pragma once
// The traffic message store offered to the map overlays: the store's four message events
// passed on with the messages as the overlays read them, and its listing. The events fire
// on the store's threads as the store fires them.
//
// Destroying the feed leaves the store's events; that waits for an event of the store that
// is being passed on at that moment.

#include "framework/core/ConnectionList.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "maprender/ITrafficMessageFeed.h"
#include "traffic/TMCMessageStore.h"

#include <utility>

class TMCOverlayFeed final : public ITrafficMessageFeed {
public:
    using StorePtr = vexo::RefCntPtr<TMCMessageStore, vexo::MTModel>;

    explicit TMCOverlayFeed(const StorePtr& store);
    ~TMCOverlayFeed() override;
    TMCOverlayFeed(const TMCOverlayFeed&) = delete;
    TMCOverlayFeed& operator=(const TMCOverlayFeed&) = delete;

    MessageEvent& MessageAdded() override { return added_; }
    MessageEvent& MessageRemoved() override { return removed_; }
    ReplacedEvent& MessageReplaced() override { return replaced_; }
    MessageEvent& MessageListed() override { return listed_; }
    void GetMessages() override;

    void OnAdded(const DecodedTMCMessage* message);
    void OnRemoved(const DecodedTMCMessage* message);
    void OnReplaced(const DecodedTMCMessage* old, const DecodedTMCMessage* replacement);
    void OnListed(const DecodedTMCMessage* message);

    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    static void Pass(MessageEvent& event, const DecodedTMCMessage* message);

    vexo::ConnectionList connections_;
    StorePtr store_;
    MessageEvent added_;
    MessageEvent removed_;
    ReplacedEvent replaced_;
    MessageEvent listed_;
};

// A feed over the store, counted for the overlay provider; empty when out of memory.
TrafficMessageFeedPtr CreateTMCOverlayFeed(const TMCOverlayFeed::StorePtr& store);
