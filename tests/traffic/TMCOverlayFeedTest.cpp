#include "traffic/TMCOverlayFeed.h"

#include "maprender/OverlayProvider.h"
#include "tests/support/maprender/FakeOverlayWindow.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/traffic/TestTrafficClock.h"
#include "tests/support/traffic/TrafficFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// 2026-12-27 12:00:00 on the local clock.
constexpr std::int64_t kNoon = 1798372800;

AlertCMessage Queue(std::uint16_t location) {
    AlertCMessage m;
    m.event = 101;
    m.location = location;
    m.extent = 1;
    m.duration = 2;
    return m;
}

// What a subscriber of the feed saw, copied while the event ran.
struct Seen {
    std::uint32_t id;
    std::wstring text;
    std::vector<std::uint32_t> elements;
};

class FeedRecorder {
public:
    explicit FeedRecorder(ITrafficMessageFeed& feed) : feed_(feed) {
        feed_.MessageAdded().connect(this, &FeedRecorder::OnAdded);
        feed_.MessageListed().connect(this, &FeedRecorder::OnListed);
        feed_.MessageReplaced().connect(this, &FeedRecorder::OnReplaced);
    }
    ~FeedRecorder() {
        feed_.MessageAdded().disconnect(this);
        feed_.MessageListed().disconnect(this);
        feed_.MessageReplaced().disconnect(this);
    }
    void OnAdded(const ITrafficMessage* m) { added.push_back(Copy(*m)); }
    void OnListed(const ITrafficMessage* m) { listed.push_back(Copy(*m)); }
    void OnReplaced(const ITrafficMessage* old, const ITrafficMessage* replacement) {
        replaced.emplace_back(old->GetId(), replacement->GetId());
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    std::vector<Seen> added, listed;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> replaced;

private:
    static Seen Copy(const ITrafficMessage& m) {
        return Seen{m.GetId(), m.GetText(), m.GetLocationElements()};
    }
    vexo::ConnectionList connections_;
    ITrafficMessageFeed& feed_;
};

class TMCOverlayFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture_.Write(root_);
        store_ = TMCOverlayFeed::StorePtr(new TMCMessageStore(&clock_));
        ASSERT_TRUE(store_->Open(TrafficFixture::kTmcFolder, L"en"));
    }

    TempDeviceRoot root_;
    TrafficFixture fixture_;
    TestTrafficClock clock_{kNoon};
    TMCOverlayFeed::StorePtr store_;
};

TEST_F(TMCOverlayFeedTest, PassesTheStoresMessagesOnAsTheOverlaysReadThem) {
    TrafficMessageFeedPtr feed = CreateTMCOverlayFeed(store_);
    ASSERT_FALSE(feed.IsEmpty());
    FeedRecorder recorder(*feed);
    store_->ReceiveMessage(Queue(5003));
    ASSERT_EQ(recorder.added.size(), 1u);
    const TMCMessageStore::MessagePtr stored = store_->GetSnapshot().at(0);
    EXPECT_EQ(recorder.added[0].id, stored->GetId());
    EXPECT_EQ(recorder.added[0].text, stored->GetText());
    ASSERT_FALSE(recorder.added[0].elements.empty());
    EXPECT_EQ(recorder.added[0].elements[0], stored->GetLocationElements()[0].word0);

    feed->GetMessages();
    ASSERT_EQ(recorder.listed.size(), 1u);
    EXPECT_EQ(recorder.listed[0].id, stored->GetId());

    // The same location with another event of the update class replaces the message.
    AlertCMessage slow = Queue(5003);
    slow.event = 102;
    store_->ReceiveMessage(slow);
    ASSERT_EQ(recorder.replaced.size(), 1u);
    EXPECT_EQ(recorder.replaced[0].first, stored->GetId());
}

TEST_F(TMCOverlayFeedTest, TheOverlayProviderTakesTheStoredMessagesAndLeavesTheStore) {
    store_->ReceiveMessage(Queue(5003));
    store_->ReceiveMessage(Queue(5001));
    FakeOverlayWindow window(13.0f, 53.0f, 1000.0, 100, 100);
    TrafficMessageFeedPtr feed = CreateTMCOverlayFeed(store_);
    {
        OverlayProvider provider(nullptr);
        provider.AttachMapWindow(&window);
        provider.AttachTMCStore(feed);
        EXPECT_EQ(provider.GetStore().GetTrafficItemCount(), 2u);
        store_->ReceiveMessage(Queue(5004));
        EXPECT_EQ(provider.GetStore().GetTrafficItemCount(), 3u);
        provider.DetachTMCStore(feed);
        store_->ReceiveMessage(Queue(5002));
        EXPECT_EQ(provider.GetStore().GetTrafficItemCount(), 3u);
    }
    feed.release();
    EXPECT_EQ(store_->MessageAdded().event()->connectionCount(), 0u);
}

} // namespace
