#include "framework/core/EventPublisher.h"

#include "platform/kernel/Kernel.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr DWORD Generous = 10000; // ms

class Signal {
public:
    Signal() : handle_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Signal() { CloseHandle(handle_); }
    void Set() { SetEvent(handle_); }
    bool Wait(DWORD ms) const { return WaitForSingleObject(handle_, ms) == WAIT_OBJECT_0; }

private:
    HANDLE handle_;
};

// The first subscriber blocks the firing until released.
class Blocker {
public:
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    void OnValue(int) {
        entered.Set();
        EXPECT_TRUE(release.Wait(Generous));
    }
    Signal entered;
    Signal release;

private:
    vexo::ConnectionList connections_;
};

class Victim {
public:
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    void OnValue(int) {
        if (destroyed) {
            ADD_FAILURE() << "called after its disconnect had returned";
        }
        ++calls;
    }
    std::atomic<bool> destroyed = false;
    std::atomic<int> calls = 0;

private:
    vexo::ConnectionList connections_;
};

// The last subscriber: marks that the firing has run through its list.
class Tail {
public:
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    void OnValue(int) { ran = true; }
    std::atomic<bool> ran = false;

private:
    vexo::ConnectionList connections_;
};

// A subscriber whose handler blocks until released, and which must not be called once
// a disconnect of it has returned.
class BlockingVictim {
public:
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    void OnValue(int) {
        if (destroyed) {
            ADD_FAILURE() << "called after its disconnect had returned";
        }
        ++calls;
        entered.Set();
        EXPECT_TRUE(release.Wait(Generous));
        returned = true;
    }
    Signal entered;
    Signal release;
    std::atomic<bool> returned = false;
    std::atomic<bool> destroyed = false;
    std::atomic<int> calls = 0;

private:
    vexo::ConnectionList connections_;
};

RUVATO_THREADED_SUITE(EventCrossThreadTest);

// The use-after-free case: a disconnect on another thread while the subscriber's own
// handler runs returns only after that handler has returned, and the subscriber is
// called no more.
TEST(EventCrossThreadTest, DisconnectOnOtherThreadWaitsWhileItsOwnHandlerRuns) {
    vexo::EventPublisher<int> publisher;
    BlockingVictim victim;
    Tail tail;
    publisher.connect(&victim, &BlockingVictim::OnValue);
    publisher.connect(&tail, &Tail::OnValue);

    std::thread firing([&] { publisher.emit(1); });
    ASSERT_TRUE(victim.entered.Wait(Generous));

    Signal disconnected;
    std::atomic<bool> handlerHadReturned = false;
    std::thread other([&] {
        publisher.disconnect(&victim);
        handlerHadReturned = victim.returned.load();
        // The subscriber may now be destroyed: no firing may reach it any more.
        victim.destroyed = true;
        disconnected.Set();
    });

    // While its own handler blocks, the disconnect must not return.
    EXPECT_FALSE(disconnected.Wait(100));
    victim.release.Set();
    EXPECT_TRUE(disconnected.Wait(Generous));
    firing.join();
    other.join();

    EXPECT_TRUE(handlerHadReturned);
    EXPECT_EQ(victim.calls, 1);
    EXPECT_TRUE(tail.ran);
    EXPECT_TRUE(victim.GetConnectionList().empty());
    publisher.emit(2);
    EXPECT_EQ(victim.calls, 1);
    publisher.disconnect(&tail);
}

// A disconnect on another thread while another subscriber's handler runs does not wait
// for the firing, and the firing then skips the disconnected subscriber, which may be
// destroyed at once: nothing of the event reaches it afterwards.
TEST(EventCrossThreadTest, DisconnectOnOtherThreadSkipsAConnectionNotYetReached) {
    vexo::EventPublisher<int> publisher;
    Blocker blocker;
    auto victim = std::make_unique<Victim>();
    Tail tail;
    publisher.connect(&blocker, &Blocker::OnValue);
    publisher.connect(victim.get(), &Victim::OnValue);
    publisher.connect(&tail, &Tail::OnValue);

    std::thread firing([&] { publisher.emit(1); });
    ASSERT_TRUE(blocker.entered.Wait(Generous));

    Signal disconnected;
    std::atomic<bool> listEmpty = false;
    std::atomic<int> calls = -1;
    std::thread other([&] {
        publisher.disconnect(victim.get());
        listEmpty = victim->GetConnectionList().empty();
        calls = victim->calls.load();
        victim.reset(); // destroyed while the firing still runs
        disconnected.Set();
    });
    // Returns while the first handler still blocks.
    EXPECT_TRUE(disconnected.Wait(Generous));
    EXPECT_FALSE(tail.ran);
    blocker.release.Set();
    firing.join();
    other.join();

    EXPECT_TRUE(tail.ran);
    EXPECT_TRUE(listEmpty);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(publisher.event()->connectionCount(), 2u);
    publisher.emit(2);
    publisher.disconnect(&tail);
    publisher.disconnect(&blocker);
}

// The deadlock probe: a handler waits for a thread (as a message sent to the window
// thread does) that disconnects another subscriber meanwhile. The disconnect must not
// wait for the handler, or neither ever returns.
class WaitsForOtherThread {
public:
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    void OnValue(int) {
        go.Set();
        otherThreadFinished = done.Wait(Generous);
    }
    Signal go;
    Signal done;
    std::atomic<bool> otherThreadFinished = false;

private:
    vexo::ConnectionList connections_;
};

TEST(EventCrossThreadTest, HandlerWaitingForTheDisconnectingThreadDoesNotDeadlock) {
    vexo::EventPublisher<int> publisher;
    WaitsForOtherThread waiter;
    Victim victim;
    publisher.connect(&waiter, &WaitsForOtherThread::OnValue);
    publisher.connect(&victim, &Victim::OnValue);

    std::thread other([&] {
        if (waiter.go.Wait(Generous)) {
            publisher.disconnect(&victim);
            victim.destroyed = true;
        }
        waiter.done.Set();
    });
    publisher.emit(1);
    other.join();

    EXPECT_TRUE(waiter.otherThreadFinished) << "the disconnect waited for the firing";
    EXPECT_EQ(victim.calls, 0);
    publisher.disconnect(&waiter);
}

// A handler on the firing thread that disconnects a subscriber whose handler is further
// up the same thread's stack (a nested firing) must not wait for itself.
class NestedFirer {
public:
    explicit NestedFirer(vexo::EventPublisher<int>& publisher) : publisher_(publisher) {}
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    void OnValue(int value) {
        ++calls;
        if (value == 1) {
            publisher_.emit(2);
        } else {
            publisher_.disconnect(this);
        }
    }
    std::atomic<int> calls = 0;

private:
    vexo::EventPublisher<int>& publisher_;
    vexo::ConnectionList connections_;
};

TEST(EventCrossThreadTest, DisconnectFromANestedHandlerOfTheFiringThreadDoesNotWait) {
    vexo::EventPublisher<int> publisher;
    NestedFirer firer(publisher);
    publisher.connect(&firer, &NestedFirer::OnValue);
    Signal fired;
    std::thread firing([&] {
        publisher.emit(1);
        fired.Set();
    });
    const bool returned = fired.Wait(Generous);
    if (!returned) {
        firing.detach();
        FAIL() << "the firing thread waits for its own call";
    }
    firing.join();
    EXPECT_EQ(firer.calls, 2);
    EXPECT_TRUE(firer.GetConnectionList().empty());
    publisher.emit(1);
    EXPECT_EQ(firer.calls, 2);
}

TEST(EventCrossThreadTest, ConnectOnOtherThreadWaitsForRunningFiring) {
    vexo::EventPublisher<int> publisher;
    Blocker blocker;
    Victim late;
    publisher.connect(&blocker, &Blocker::OnValue);

    std::thread firing([&] { publisher.emit(1); });
    ASSERT_TRUE(blocker.entered.Wait(Generous));
    Signal connected;
    std::thread other([&] {
        publisher.connect(&late, &Victim::OnValue);
        connected.Set();
    });
    EXPECT_FALSE(connected.Wait(100));
    blocker.release.Set();
    EXPECT_TRUE(connected.Wait(Generous));
    firing.join();
    other.join();
    EXPECT_EQ(late.calls, 0); // connected after that firing

    publisher.emit(2);
    EXPECT_EQ(late.calls, 1);
    publisher.disconnect(&late);
    publisher.disconnect(&blocker);
}

} // namespace
