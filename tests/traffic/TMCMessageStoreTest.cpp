#include "traffic/TMCMessageStore.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/traffic/StoreEventRecorder.h"
#include "tests/support/traffic/TestTrafficClock.h"
#include "tests/support/traffic/TrafficFixture.h"
#include "tools/writers/traffic/RdsGroupWriter.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// 2026-12-27 12:00:00 on the local clock.
constexpr std::int64_t kNoon = 1798372800;

using Strings = std::vector<std::string>;

AlertCMessage Message(std::uint16_t event, std::uint16_t location, std::uint8_t extent,
                      bool negative, std::uint8_t duration = 0) {
    AlertCMessage m;
    m.event = event;
    m.location = location;
    m.extent = extent;
    m.negativeDirection = negative;
    m.duration = duration;
    return m;
}

std::uint32_t Element(std::uint32_t direction, std::uint32_t id) {
    return direction << 30 | id;
}

std::vector<std::uint32_t> ElementWords(const DecodedTMCMessage& m) {
    std::vector<std::uint32_t> words;
    for (const Item16& item : m.GetLocationElements()) {
        words.push_back(item.word0);
        EXPECT_EQ(item.positions[0], -1);
    }
    return words;
}

// Feeds a broadcast of group lines to the store; answers how many lines were no group.
int Receive(TMCMessageStore& store, std::string_view lines) {
    int bad = 0;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        if (!store.ReceiveLine(lines.substr(0, end))) {
            ++bad;
        }
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
    return bad;
}

class TMCMessageStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture_.Write(root_);
        ASSERT_TRUE(store_.Open(TrafficFixture::kTmcFolder, L"en"));
    }

    TempDeviceRoot root_;
    TrafficFixture fixture_;
    TestTrafficClock clock_{kNoon};
    TMCMessageStore store_{&clock_};
    StoreEventRecorder events_{store_};
    RdsGroupWriter service_{TrafficFixture::kPi};
};

RUVATO_THREADED_SUITE(TMCMessageStoreTest);

TEST_F(TMCMessageStoreTest, BroadcastBecomesMessagesWithTextsAndLocationsOnTheMap) {
    std::vector<RdsGroup> broadcast;
    // 1: queue at Eastgate growing east over two steps, single group.
    broadcast.push_back(service_.Single(Message(101, 5003, 2, false, 2)));
    // 2: slow traffic at Kingsbridge Centre growing west, with a quantifier, roadworks as a
    //    second event and the diversion set by control code.
    const auto slow = service_.Multi(Message(102, 5002, 1, true), 1,
                                     {{AlertC::kQuantifier5, 3},
                                      {AlertC::kAdditionalEvent, 701},
                                      {AlertC::kControlCode, AlertC::kDiversionSet},
                                      {AlertC::kDuration, 1}});
    broadcast.insert(broadcast.end(), slow.begin(), slow.end());
    // A three-group message whose second group is lost: nothing comes of it.
    const auto lost = service_.Multi(Message(701, 5004, 1, false), 2,
                                     {{AlertC::kAdditionalEvent, 101},
                                      {AlertC::kAdditionalEvent, 102},
                                      {AlertC::kAdditionalEvent, 401}});
    ASSERT_EQ(lost.size(), 3u);
    broadcast.push_back(lost[0]);
    broadcast.push_back(lost[2]);
    // 3: road closed both ways between Kingsbridge Centre and Eastgate.
    broadcast.push_back(service_.Single(Message(401, 5002, 1, false, 3)));
    // The queue of message 1 again, now lasting longer: it replaces message 1 as 4.
    broadcast.push_back(service_.Single(Message(101, 5003, 2, false, 4)));
    // The closure is lifted: message 3 is cancelled.
    broadcast.push_back(service_.Single(Message(402, 5002, 1, false)));

    // Broadcast as the receivers hand it over: every group twice, one line each, and a
    // line of noise that is no group.
    const std::string lines = RdsGroupWriter::Lines(broadcast, true) + "not a group\n";
    EXPECT_EQ(Receive(store_, lines), 1);

    EXPECT_EQ(events_.Take(),
              (Strings{"added 1", "added 2", "added 3", "replaced 1>4", "removed 3"}));
    EXPECT_EQ(store_.LostMessages(), 1u);
    const auto messages = store_.GetSnapshot();
    ASSERT_EQ(messages.size(), 2u);

    const DecodedTMCMessage& slowMessage = *messages[0];
    EXPECT_EQ(slowMessage.GetId(), 2u);
    EXPECT_EQ(slowMessage.GetText(), L"B7 Westgate - Kingsbridge Centre\n"
                                     L"slow traffic for 3 km, roadworks. Follow the diversion");
    EXPECT_EQ(slowMessage.GetSignNames().GetSet(),
              (std::set<std::wstring>{L"slow.bmp", L"works.bmp"}));
    // Growing west, the queue covers West Road, driven eastwards along its points.
    EXPECT_EQ(ElementWords(slowMessage),
              (std::vector<std::uint32_t>{Element(1, fixture_.IdOf("West Road"))}));
    EXPECT_EQ(slowMessage.GetEventClassFlag(), 1);
    EXPECT_EQ(slowMessage.GetBothDirectionsFlag(), 0);
    EXPECT_EQ(slowMessage.GetDiversionFlag(), 1);
    EXPECT_EQ(slowMessage.GetSummary(), L"B7: slow traffic for 3 km");

    const DecodedTMCMessage& queue = *messages[1];
    EXPECT_EQ(queue.GetId(), 4u);
    EXPECT_EQ(queue.GetText(), L"B7 Harbour - Eastgate\nqueuing traffic");
    // Growing east, the queue is of westbound traffic: East Road against its points, then
    // Quay Lane, whose points run westwards, along them.
    EXPECT_EQ(ElementWords(queue),
              (std::vector<std::uint32_t>{Element(3, fixture_.IdOf("East Road")),
                                          Element(1, fixture_.IdOf("Quay Lane"))}));
    EXPECT_EQ(queue.GetAlertC().duration, 4);
}

TEST_F(TMCMessageStoreTest, ClosureCoversBothDirectionsAndCarriesItsSigns) {
    const auto texts = [&] {
        Receive(store_, RdsGroupWriter::Lines({service_.Single(Message(401, 5002, 1, false))}));
        return events_.TakeTexts();
    }();
    ASSERT_EQ(texts.size(), 1u);
    const auto messages = store_.GetSnapshot();
    ASSERT_EQ(messages.size(), 1u);
    const DecodedTMCMessage& closure = *messages[0];
    EXPECT_EQ(closure.GetText(), L"B7 Eastgate - Kingsbridge Centre\nroad closed");
    EXPECT_EQ(texts[0], closure.GetText());
    EXPECT_EQ(closure.GetBothDirectionsFlag(), 1);
    EXPECT_EQ(closure.GetEventClassFlag(), 0);
    EXPECT_EQ(ElementWords(closure),
              (std::vector<std::uint32_t>{Element(2, fixture_.IdOf("Bridge Street"))}));
    EXPECT_EQ(closure.GetSignNames().GetSet(),
              (std::set<std::wstring>{L"closed.bmp", L"detour.bmp"}));
}

TEST_F(TMCMessageStoreTest, UnknownLocationsAndEventsStillGiveAMessage) {
    struct Case {
        AlertCMessage message;
        const wchar_t* text;
        std::size_t elements;
        std::size_t signs;
    };
    const Case cases[] = {
        {Message(101, 4711, 2, false), L"4711\nqueuing traffic", 0, 1},
        {Message(1999, 5003, 1, false), L"B7 Quayside - Eastgate\ntraffic problem 1999", 1, 0},
        // The walk stops at the end of the road.
        {Message(102, 5004, 5, false), L"B7 Harbour - Quayside\nslow traffic", 1, 1},
        {Message(102, 5001, 3, true), L"B7 Westgate\nslow traffic", 0, 1},
    };
    for (const Case& c : cases) {
        TestTrafficClock clock(kNoon);
        TMCMessageStore store(&clock);
        ASSERT_TRUE(store.Open(TrafficFixture::kTmcFolder, L"en"));
        store.ReceiveMessage(c.message);
        const auto messages = store.GetSnapshot();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0]->GetText(), c.text);
        EXPECT_EQ(messages[0]->GetLocationElements().size(), c.elements) << c.message.location;
        EXPECT_EQ(messages[0]->GetSignNames().GetSet().size(), c.signs) << c.message.location;
    }
}

TEST_F(TMCMessageStoreTest, MessagesExpireByTheirDurationSinceTheLastReception) {
    store_.ReceiveMessage(Message(101, 5003, 1, false, 0)); // 15 minutes
    store_.ReceiveMessage(Message(401, 5002, 1, false, 3)); // 1 hour
    store_.ReceiveMessage(Message(701, 5001, 1, false, 7)); // to the end of the day
    EXPECT_EQ(events_.Take(), (Strings{"added 1", "added 2", "added 3"}));

    clock_.Advance(10 * 60);
    store_.ReceiveMessage(Message(101, 5003, 1, false, 0)); // received again: lives longer
    EXPECT_TRUE(events_.Take().empty());
    EXPECT_EQ(store_.GetExpiry(1), kNoon + 25 * 60);

    clock_.Set(kNoon + 25 * 60 - 1);
    store_.ExpireMessages();
    EXPECT_TRUE(events_.Take().empty());
    clock_.Set(kNoon + 25 * 60);
    store_.ExpireMessages();
    EXPECT_EQ(events_.Take(), (Strings{"removed 1"}));

    clock_.Set(kNoon + 60 * 60);
    store_.ExpireMessages();
    EXPECT_EQ(events_.Take(), (Strings{"removed 2"}));

    clock_.Set(kNoon + 12 * 60 * 60 - 1); // 23:59:59
    store_.ExpireMessages();
    EXPECT_EQ(store_.GetCount(), 1u);
    clock_.Set(kNoon + 12 * 60 * 60);
    store_.ExpireMessages();
    EXPECT_EQ(events_.Take(), (Strings{"removed 3"}));
    EXPECT_EQ(store_.GetCount(), 0u);
}

// A station whose cycle carries one message sends the same group again and again: each
// transmission after the repetition window renews the message's life, whatever came between.
TEST_F(TMCMessageStoreTest, AGroupReceivedAgainLaterRenewsTheMessage) {
    const RdsGroup jam = service_.Single(Message(101, 5003, 1, false, 0)); // 15 minutes
    const RdsGroup other = service_.Single(Message(401, 5002, 1, false, 3));
    const RdsGroup basic = service_.OtherGroup(0, 0x4142, 0x4344);
    struct Case {
        const char* what;
        std::vector<RdsGroup> between;
        std::int64_t later; // seconds after the first transmission
        std::int64_t expiry;
        Strings events;
    };
    const Case cases[] = {
        {"nothing between", {}, 10 * 60, kNoon + 25 * 60, {"added 1"}},
        {"only basic groups between", {basic, basic, basic}, 10 * 60, kNoon + 25 * 60, {"added 1"}},
        {"another traffic group between",
         {other},
         10 * 60,
         kNoon + 25 * 60,
         {"added 1", "added 2"}},
        {"the repetition of one transmission",
         {basic},
         RdsGroupDecoder::kRepetitionWindowSeconds,
         kNoon + 15 * 60,
         {"added 1"}},
        {"just after the repetition window",
         {},
         RdsGroupDecoder::kRepetitionWindowSeconds + 1,
         kNoon + RdsGroupDecoder::kRepetitionWindowSeconds + 1 + 15 * 60,
         {"added 1"}},
    };
    for (const Case& c : cases) {
        TestTrafficClock clock(kNoon);
        TMCMessageStore store(&clock);
        ASSERT_TRUE(store.Open(TrafficFixture::kTmcFolder, L"en"));
        StoreEventRecorder events(store);
        store.ReceiveGroup(jam);
        store.ReceiveGroup(jam); // sent twice in a row: one reception
        for (const RdsGroup& group : c.between) {
            store.ReceiveGroup(group);
        }
        clock.Set(kNoon + c.later);
        store.ReceiveGroup(jam);
        EXPECT_EQ(store.GetExpiry(1), c.expiry) << c.what;
        EXPECT_EQ(events.Take(), c.events) << c.what;
    }
}

TEST(TMCMessageStorePersistenceTest, DurationCodes) {
    const std::int64_t expected[8] = {900, 900, 1800, 3600, 7200, 10800, 14400, 12 * 3600};
    for (std::uint8_t code = 0; code < 8; ++code) {
        EXPECT_EQ(TMCMessageStore::Persistence(code, kNoon), expected[code]) << int(code);
    }
}

TEST_F(TMCMessageStoreTest, ListingAndReformattingFireForEveryMessageInIdOrder) {
    store_.ReceiveMessage(Message(401, 5002, 1, false));
    store_.ReceiveMessage(Message(101, 5003, 1, false));
    events_.Take();
    events_.TakeTexts();

    store_.GetMessages();
    EXPECT_EQ(events_.Take(), (Strings{"listed 1", "listed 2"}));

    ASSERT_TRUE(store_.ReformatMessages(L"de"));
    EXPECT_EQ(events_.Take(), (Strings{"added 1", "added 2"}));
    const auto texts = events_.TakeTexts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[2], L"B7 Eastgate - Kingsbridge Centre\nStraße gesperrt");
    EXPECT_EQ(texts[3], L"B7 Quayside - Eastgate\nStau");

    EXPECT_FALSE(store_.ReformatMessages(L"fr"));
    EXPECT_TRUE(events_.Take().empty());
    EXPECT_EQ(store_.GetSnapshot()[0]->GetText(),
              L"B7 Eastgate - Kingsbridge Centre\nStraße gesperrt");
}

TEST_F(TMCMessageStoreTest, CancellationWithoutAMessageAndOtherServicesStayApart) {
    store_.ReceiveMessage(Message(103, 5003, 1, false)); // nothing to cancel
    EXPECT_TRUE(events_.Take().empty());

    AlertCMessage here = Message(101, 5003, 1, false);
    AlertCMessage otherService = here;
    otherService.pi = 0xD302;
    AlertCMessage otherDirection = here;
    otherDirection.negativeDirection = true;
    store_.ReceiveMessage(here);
    store_.ReceiveMessage(otherService);
    store_.ReceiveMessage(otherDirection);
    // Same service, place, direction and update class: the slow traffic replaces the queue;
    // roadworks are of another class and stand beside it.
    store_.ReceiveMessage(Message(102, 5003, 1, false));
    store_.ReceiveMessage(Message(701, 5003, 1, false));
    store_.ReceiveMessage(Message(103, 5003, 1, false));
    EXPECT_EQ(events_.Take(),
              (Strings{"added 1", "added 2", "added 3", "replaced 1>4", "added 5", "removed 4"}));
}

TEST_F(TMCMessageStoreTest, ExpiryThreadRemovesOnItsOwnThread) {
    HANDLE removed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    struct Waiter {
        HANDLE event;
        vexo::ConnectionList connections;
        vexo::ConnectionList& GetConnectionList() { return connections; }
        void OnRemoved(const DecodedTMCMessage*) { SetEvent(event); }
    } waiter{removed, {}};
    store_.MessageRemoved().connect(&waiter, &Waiter::OnRemoved);
    store_.ReceiveMessage(Message(101, 5003, 1, false, 0));
    ASSERT_TRUE(store_.StartExpiryThread(5));
    clock_.Advance(15 * 60);
    EXPECT_EQ(WaitForSingleObject(removed, 10000), WAIT_OBJECT_0);
    store_.StopExpiryThread();
    store_.MessageRemoved().disconnect(&waiter);
    CloseHandle(removed);
    EXPECT_EQ(store_.GetCount(), 0u);
}

} // namespace
