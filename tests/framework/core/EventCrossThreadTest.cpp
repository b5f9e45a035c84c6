#include "framework/core/EventPublisher.h"

#include "platform/kernel/Kernel.h"

#include <gtest/gtest.h>

#include <atomic>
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
    void OnValue(int)
    {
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
    void OnValue(int)
    {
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

TEST(EventCrossThreadTest, DisconnectOnOtherThreadWaitsForRunningFiring)
{
    vexo::EventPublisher<int> publisher;
    Blocker blocker;
    Victim victim;
    publisher.connect(&blocker, &Blocker::OnValue);
    publisher.connect(&victim, &Victim::OnValue);
    Tail tail;
    publisher.connect(&tail, &Tail::OnValue);

    std::thread firing([&] { publisher.emit(1); });
    ASSERT_TRUE(blocker.entered.Wait(Generous));

    Signal disconnected;
    std::atomic<bool> endedWhenDisconnectReturned = false;
    std::thread other([&] {
        publisher.disconnect(&victim);
        endedWhenDisconnectReturned = tail.ran.load();
        // The subscriber may now be destroyed: no firing may reach it any more.
        victim.destroyed = true;
        disconnected.Set();
    });

    // While the handler blocks, the disconnect must not return.
    EXPECT_FALSE(disconnected.Wait(100));
    blocker.release.Set();
    EXPECT_TRUE(disconnected.Wait(Generous));
    firing.join();
    other.join();

    EXPECT_TRUE(endedWhenDisconnectReturned);
    EXPECT_EQ(victim.calls, 1); // reached by the firing that ran during the disconnect
    EXPECT_TRUE(victim.GetConnectionList().empty());
    publisher.emit(2);
    EXPECT_EQ(victim.calls, 1);
    publisher.disconnect(&tail);
    publisher.disconnect(&blocker);
}

TEST(EventCrossThreadTest, ConnectOnOtherThreadWaitsForRunningFiring)
{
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
