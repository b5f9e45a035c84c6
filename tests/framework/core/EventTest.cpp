#include "framework/core/Event.h"

#include "framework/core/EventPublisher.h"
#include "framework/core/NullLock.h"
#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A subscriber that logs its calls and can run an action from inside a handler.
class Listener {
public:
    Listener(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}

    vexo::ConnectionList& GetConnectionList() { return connections_; }

    void OnValue(int value) {
        log_->push_back(name_ + ":" + std::to_string(value));
        if (action_) {
            action_(value);
        }
    }
    void OnValueAgain(int value) { log_->push_back(name_ + "+" + std::to_string(value)); }
    void OnNothing() { log_->push_back(name_); }
    void OnPair(unsigned code, unsigned value) {
        log_->push_back(name_ + ":" + std::to_string(code) + "/" + std::to_string(value));
    }

    std::function<void(int)> action_;

private:
    std::string name_;
    std::vector<std::string>* log_;
    vexo::ConnectionList connections_;
};

using Log = std::vector<std::string>;

TEST(EventTest, FiresConnectionsInOrderOfConnecting) {
    Log log;
    Listener a("a", &log);
    Listener b("b", &log);
    vexo::EventPublisher<int> publisher;
    publisher.connect(&a, &Listener::OnValue);
    publisher.connect(&b, &Listener::OnValue);
    publisher.connect(&a, &Listener::OnValueAgain); // a second connection of a
    publisher.emit(7);
    EXPECT_EQ(log, (Log{"a:7", "b:7", "a+7"}));
    EXPECT_EQ(a.GetConnectionList().size(), 2u);

    publisher.disconnect(&a); // every connection of a
    log.clear();
    publisher.emit(8);
    EXPECT_EQ(log, (Log{"b:8"}));
    EXPECT_TRUE(a.GetConnectionList().empty());
}

TEST(EventTest, FiringWithoutConnectionsOnlyMarksTheFiring) {
    vexo::Event<int>* event = nullptr;
    vexo::Event<int>::create(event);
    ASSERT_NE(event, nullptr);
    NullLock lock;
    const int value = 1;
    event->fire(&value, lock);
    EXPECT_FALSE(event->isFiring());
    EXPECT_EQ(event->connectionCount(), 0u);
    vexo::Event<int>::destroy(event);
    EXPECT_EQ(event, nullptr);
}

TEST(EventTest, HandlerDisconnectingItselfIsRemovedWhenFiringEnds) {
    Log log;
    Listener a("a", &log);
    Listener b("b", &log);
    vexo::EventPublisher<int> publisher;
    publisher.connect(&a, &Listener::OnValue);
    publisher.connect(&b, &Listener::OnValue);
    size_t connectionsDuringOwnCall = 0;
    a.action_ = [&](int) {
        publisher.disconnect(&a);
        publisher.disconnect(&a); // asked twice: still removed once
        connectionsDuringOwnCall = a.GetConnectionList().size();
    };
    publisher.emit(1);
    EXPECT_EQ(connectionsDuringOwnCall, 1u); // not deleted during its own call
    EXPECT_TRUE(a.GetConnectionList().empty());
    EXPECT_EQ(publisher.event()->connectionCount(), 1u);

    publisher.emit(2);
    EXPECT_EQ(log, (Log{"a:1", "b:1", "b:2"}));
}

TEST(EventTest, DisconnectingAnotherBeforeItsTurnStillCallsItInThisFiring) {
    Log log;
    Listener a("a", &log);
    Listener b("b", &log);
    vexo::EventPublisher<int> publisher;
    publisher.connect(&a, &Listener::OnValue);
    publisher.connect(&b, &Listener::OnValue);
    a.action_ = [&](int) { publisher.disconnect(&b); };
    publisher.emit(1);
    publisher.emit(2);
    EXPECT_EQ(log, (Log{"a:1", "b:1", "a:2"}));
    EXPECT_TRUE(b.GetConnectionList().empty());
}

TEST(EventTest, ConnectionMadeByHandlerRunsInSameFiring) {
    Log log;
    Listener a("a", &log);
    Listener b("b", &log);
    vexo::EventPublisher<int> publisher;
    publisher.connect(&a, &Listener::OnValue);
    a.action_ = [&](int value) {
        if (value == 1) {
            publisher.connect(&b, &Listener::OnValue);
        }
    };
    publisher.emit(1);
    publisher.emit(2);
    EXPECT_EQ(log, (Log{"a:1", "b:1", "a:2", "b:2"}));
}

TEST(EventTest, DestroyedSubscriberListLeavesEveryEvent) {
    Log log;
    Listener b("b", &log);
    vexo::EventPublisher<int> first;
    vexo::EventPublisher<void> second;
    {
        Listener a("a", &log);
        first.connect(&a, &Listener::OnValue);
        second.connect(&a, &Listener::OnNothing);
        first.connect(&b, &Listener::OnValue);
    }
    first.emit(3);
    second.emit();
    EXPECT_EQ(log, (Log{"b:3"}));
    EXPECT_EQ(first.event()->connectionCount(), 1u);
    EXPECT_EQ(second.event()->connectionCount(), 0u);
}

TEST(EventTest, DestroyedEventLeavesSubscriberLists) {
    Log log;
    Listener a("a", &log);
    {
        vexo::EventPublisher<int> publisher;
        publisher.connect(&a, &Listener::OnValue);
        EXPECT_EQ(a.GetConnectionList().size(), 1u);
    }
    EXPECT_TRUE(a.GetConnectionList().empty());
}

TEST(EventTest, SubscriberDestroyedByHandlerDuringFiringIsSkipped) {
    Log log;
    Listener a("a", &log);
    auto* b = new Listener("b", &log);
    auto* c = new Listener("c", &log);
    vexo::EventPublisher<int> publisher;
    publisher.connect(&a, &Listener::OnValue);
    publisher.connect(b, &Listener::OnValue);
    publisher.connect(c, &Listener::OnValue);
    a.action_ = [&](int value) {
        if (value == 1) {
            publisher.disconnect(b); // queued ...
            delete b;                // ... and then its subscriber is gone
            delete c;                // not yet reached in this firing
        }
    };
    c->action_ = [&](int) { ADD_FAILURE() << "destroyed subscriber called"; };
    publisher.emit(1);
    publisher.emit(2);
    EXPECT_EQ(log, (Log{"a:1", "a:2"}));
    EXPECT_EQ(publisher.event()->connectionCount(), 1u);
}

TEST(EventTest, HandlerDeletingItsOwnSubscriberEndsItsConnections) {
    Log log;
    auto* a = new Listener("a", &log);
    Listener b("b", &log);
    vexo::EventPublisher<int> publisher;
    publisher.connect(a, &Listener::OnValue);
    publisher.connect(&b, &Listener::OnValue);
    a->action_ = [&](int) {
        publisher.disconnect(&b);
        delete a; // last: the handler's own object is gone afterwards
    };
    publisher.emit(1);
    publisher.emit(2);
    EXPECT_EQ(log, (Log{"a:1", "b:1"}));
    EXPECT_EQ(publisher.event()->connectionCount(), 0u);
}

TEST(EventTest, NestedFiringDefersRemovalsToOutermostEnd) {
    Log log;
    Listener a("a", &log);
    Listener b("b", &log);
    vexo::EventPublisher<int> publisher;
    publisher.connect(&a, &Listener::OnValue);
    publisher.connect(&b, &Listener::OnValue);
    a.action_ = [&](int value) {
        if (value == 1) {
            publisher.emit(2); // nested: a:2 disconnects b, b:2 still runs
        } else {
            publisher.disconnect(&b);
            EXPECT_TRUE(publisher.event()->isFiring());
        }
    };
    publisher.emit(1);
    // The outer firing goes on to b after the nested one has ended.
    EXPECT_EQ(log, (Log{"a:1", "a:2", "b:2", "b:1"}));
    EXPECT_FALSE(publisher.event()->isFiring());
    EXPECT_TRUE(b.GetConnectionList().empty());
}

TEST(EventTest, ArgumentsReachHandlersByKind) {
    Log log;
    Listener a("a", &log);
    vexo::EventPublisher<std::pair<unsigned, unsigned>> pairs;
    pairs.connect(&a, &Listener::OnPair);
    pairs.emit({5, 9});
    vexo::EventPublisher<void> plain;
    plain.connect(&a, &Listener::OnNothing);
    plain.emit();
    EXPECT_EQ(log, (Log{"a:5/9", "a"}));
}

struct Record {
    int id;
    std::string name;
};

class RecordListener {
public:
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    void OnRecord(Record record) {
        record.name += "!"; // a copy: the publisher's record is unchanged
        seen = record;
    }
    void OnCounted(vexo::RefCntPtr<int, vexo::STModel> value) {
        countDuringCall = value.useCount();
        kept = value;
    }

    Record seen{};
    LONG countDuringCall = 0;
    vexo::RefCntPtr<int, vexo::STModel> kept;

private:
    vexo::ConnectionList connections_;
};

TEST(EventTest, RecordsAndCountedPointersArePassedAsCopies) {
    RecordListener listener;
    vexo::EventPublisher<Record> records;
    records.connect(&listener, &RecordListener::OnRecord);
    const Record record{4, "four"};
    records.emit(record);
    EXPECT_EQ(listener.seen.id, 4);
    EXPECT_EQ(listener.seen.name, "four!");
    EXPECT_EQ(record.name, "four");

    vexo::EventPublisher<vexo::RefCntPtr<int, vexo::STModel>> counted;
    counted.connect(&listener, &RecordListener::OnCounted);
    vexo::RefCntPtr<int, vexo::STModel> value(new int(42));
    counted.emit(value);
    EXPECT_EQ(listener.countDuringCall, 2); // the handler's own copy
    EXPECT_EQ(value.useCount(), 2);         // one kept by the handler
    EXPECT_EQ(*listener.kept, 42);
}

TEST(EventTest, UnlockedEventFiresWithNullLock) {
    Log log;
    Listener a("a", &log);
    vexo::Event<int>* event = nullptr;
    vexo::Event<int>::create(event);
    ASSERT_TRUE(event->connect(&a, &Listener::OnValue));
    NullLock lock;
    const int value = 6;
    event->fire(&value, lock);
    event->disconnect(&a);
    event->fire(&value, lock);
    EXPECT_EQ(log, (Log{"a:6"}));
    vexo::Event<int>::destroy(event);
}

} // namespace
