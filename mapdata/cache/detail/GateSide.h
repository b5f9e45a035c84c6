#pragma once
// One side of a dataset gate: the readers (queries) or the writer (opening or closing
// a map). A side counts the operations inside it; its event is a manual-reset event
// that is signalled exactly when that count is 0.
//
// Entering is one atomic step under the GateLock: a side is entered only when the
// other side is empty, and the check and the counting-in happen under the lock, so a
// reader and a writer are never inside at once. Writers are also exclusive among
// themselves, and a writer that waits holds back new readers, so a stream of readers
// cannot starve it. A thread that is inside a side may enter it again (nested
// operations count once more each), and a thread inside the writer side may also
// enter the reader side. A thread inside the reader side must not enter the writer
// side of the same gate: the writer waits until every reader has left, itself included.

#include "platform/kernel/Kernel.h"

#include <cstdint>
#include <vector>

class GateSide {
public:
    enum class Role { Readers, Writer };

    explicit GateSide(Role role);
    ~GateSide();
    GateSide(const GateSide&) = delete;
    GateSide& operator=(const GateSide&) = delete;

    Role GetRole() const { return role_; }
    // Operations inside this side (nested entries count each), read under the GateLock.
    std::uint32_t GetCount() const;
    // Threads that wait to enter this side.
    std::uint32_t GetWaiting() const;
    // Signalled exactly when the count is 0.
    HANDLE GetEvent() const { return event_; }
    bool IsHeldByCurrentThread() const;

private:
    friend void EnterGateSide(GateSide& self, GateSide& other);
    friend void LeaveGateSide(GateSide& self);

    struct Holder {
        DWORD thread;
        std::uint32_t depth;
    };

    Holder* FindHolder(DWORD thread);
    const Holder* FindHolder(DWORD thread) const;
    void CountIn(DWORD thread);
    // False when the thread is not inside this side (nothing changes).
    bool CountOut(DWORD thread);
    void UpdateClearEvent();

    Role role_;
    std::uint32_t count_ = 0;
    HANDLE event_ = nullptr;
    // Threads waiting to enter. On the writer side a second event is signalled exactly
    // when no writer is inside or waiting; new readers wait on it.
    std::uint32_t waiting_ = 0;
    HANDLE clearEvent_ = nullptr;
    // The threads inside this side and how deeply each is nested.
    std::vector<Holder> holders_;
};

// Enters self once the other side is empty (see above). Does nothing after program exit
// has begun.
void EnterGateSide(GateSide& self, GateSide& other);

// Leaves self; when its count becomes 0 its event is set. Only a thread inside self may
// leave it: a leave by any other thread is refused loudly (a line on the debug output,
// and in debug builds the program stops there) and changes nothing. Does nothing after
// program exit has begun.
void LeaveGateSide(GateSide& self);
