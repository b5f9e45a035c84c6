#include "traffic/TMCOverlayFeed.h"

#include "traffic/TMCOverlayMessage.h"

#include <new>

TMCOverlayFeed::TMCOverlayFeed(const StorePtr& store) : store_(store) {
    if (!store_)
        return;
    store_->MessageAdded().connect(this, &TMCOverlayFeed::OnAdded);
    store_->MessageRemoved().connect(this, &TMCOverlayFeed::OnRemoved);
    store_->MessageReplaced().connect(this, &TMCOverlayFeed::OnReplaced);
    store_->MessageListed().connect(this, &TMCOverlayFeed::OnListed);
}

TMCOverlayFeed::~TMCOverlayFeed() {
    if (!store_)
        return;
    store_->MessageAdded().disconnect(this);
    store_->MessageRemoved().disconnect(this);
    store_->MessageReplaced().disconnect(this);
    store_->MessageListed().disconnect(this);
}

void TMCOverlayFeed::GetMessages() {
    if (store_)
        store_->GetMessages();
}

void TMCOverlayFeed::Pass(MessageEvent& event, const DecodedTMCMessage* message) {
    if (message == nullptr)
        return;
    const TMCOverlayMessage view(*message);
    event.emit(&view);
}

void TMCOverlayFeed::OnAdded(const DecodedTMCMessage* message) {
    Pass(added_, message);
}

void TMCOverlayFeed::OnRemoved(const DecodedTMCMessage* message) {
    Pass(removed_, message);
}

void TMCOverlayFeed::OnListed(const DecodedTMCMessage* message) {
    Pass(listed_, message);
}

void TMCOverlayFeed::OnReplaced(const DecodedTMCMessage* old,
                                const DecodedTMCMessage* replacement) {
    if (old == nullptr || replacement == nullptr)
        return;
    const TMCOverlayMessage oldView(*old);
    const TMCOverlayMessage newView(*replacement);
    replaced_.emit({&oldView, &newView});
}

TrafficMessageFeedPtr CreateTMCOverlayFeed(const TMCOverlayFeed::StorePtr& store) {
    auto* feed = new (std::nothrow) TMCOverlayFeed(store);
    if (feed == nullptr)
        return TrafficMessageFeedPtr();
    TrafficMessageFeedPtr counted(feed);
    if (counted.IsEmpty())
        delete feed;
    return counted;
}
