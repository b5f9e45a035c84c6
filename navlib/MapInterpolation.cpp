/*
 * Moves the map through a queue of timed points on one worker thread. Queue sets a deadline one
 * second ahead, and a point's due time is counted back from that deadline, 100 ms per point still
 * queued. Run wakes on new positions, hands the front point to the move callback, waits for the
 * paint to be confirmed, then drops the points whose time has begun and sleeps until the next is
 * due. The queue, the deadline and the force flag change under the position lock; the idle test
 * reads atomics instead.
 */
#include "navlib/MapInterpolation.h"

#include "framework/core/CriticalSectionGuard.h"
#include "platform/user/User.h"

#include <cmath>

// The events reset themselves, so one wait uses up one signal.
MapInterpolation::MapInterpolation(MoveFunction move, Clock* clock)
    : move_(std::move(move)), clock_(clock),
      newPositions_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      paintingDone_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      stop_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

MapInterpolation::~MapInterpolation() {
    // The thread waits on the three events, so it has to be joined before they are closed.
    Stop();
    CloseHandle(newPositions_);
    CloseHandle(paintingDone_);
    CloseHandle(stop_);
}

bool MapInterpolation::Start() {
    if (thread_ != nullptr)
        return true;
    // A stop signal still set would end the new thread at its first wait.
    ResetEvent(stop_);
    thread_ = CreateThread(nullptr, 0, &MapInterpolation::ThreadEntry, this, 0, nullptr);
    // IdleBusy reads GetTickCount directly, so it is registered only when no clock was passed in.
    if (thread_ != nullptr && clock_ == nullptr)
        platform::AddIdleCheck(this, [this] { return IdleBusy(); });
    return thread_ != nullptr;
}

void MapInterpolation::Stop() {
    if (thread_ == nullptr)
        return;
    platform::RemoveIdleCheck(this);
    SetEvent(stop_);
    // Must not be called from the move callback, which runs on this thread, nor with the position
    // lock held, which the thread may need to reach its next wait.
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
}

void MapInterpolation::Queue(const GeoPointF* points, const std::int16_t* headings,
                             std::size_t count) {
    CriticalSectionGuard guard(positionLock_);
    deadline_ = Now() + kQueueSpanMs;
    points_.assign(points, points + count);
    headings_.assign(headings, headings + count);
    UpdateDue();
    SetEvent(newPositions_);
}

// Does not wake the thread; the flag stays set until a point is really moved to.
void MapInterpolation::ForceMove() {
    CriticalSectionGuard guard(positionLock_);
    forceMove_ = true;
}

DWORD MapInterpolation::ThreadEntry(LPVOID self) {
    static_cast<MapInterpolation*>(self)->Run();
    return 0;
}

DWORD MapInterpolation::Wait(DWORD count, const HANDLE* handles, DWORD milliseconds) {
    if (clock_ != nullptr)
        return clock_->Wait(count, handles, milliseconds);
    if (milliseconds == INFINITE || milliseconds == 0 || !platform::UsesFakeTickCount())
        return WaitForMultipleObjects(count, handles, FALSE, milliseconds);
    // A time-out on the script's clock: looks at it again every millisecond.
    const DWORD end = GetTickCount() + milliseconds;
    // The signed difference keeps working when the tick count wraps past zero.
    while (static_cast<std::int32_t>(end - GetTickCount()) > 0) {
        const DWORD woken = WaitForMultipleObjects(count, handles, FALSE, 1);
        if (woken != WAIT_TIMEOUT)
            return woken;
    }
    return WAIT_TIMEOUT;
}

// Ten points queued at 5000 have the deadline 6000 and are due from 5000; with seven left the
// front one is due at 5300.
void MapInterpolation::UpdateDue() {
    hasDue_ = !points_.empty();
    dueAt_ = deadline_ - kPointIntervalMs * static_cast<DWORD>(points_.size());
}

bool MapInterpolation::IdleBusy() {
    return platform::UsesFakeTickCount() && hasDue_ && !awaitingPaint_ &&
           static_cast<std::int32_t>(GetTickCount() - dueAt_) >= 0;
}

void MapInterpolation::Run() {
    DWORD timeout = INFINITE;
    bool drawn = false; // the first point is always drawn
    std::int32_t lastX = 0;
    std::int32_t lastY = 0;
    std::int16_t lastHeading = 0;
    for (;;) {
        if (timeout != 0) {
            const HANDLE waits[] = {stop_, newPositions_};
            if (Wait(2, waits, timeout) == WAIT_OBJECT_0)
                return;
        }
        {
            CriticalSectionGuard guard(positionLock_);
            // The queue is read under the lock just below, so a signal for it is already served.
            ResetEvent(newPositions_);
            if (points_.empty()) {
                hasDue_ = false;
                timeout = INFINITE;
                continue;
            }
            const GeoPointF point = points_.front();
            const std::int16_t heading = headings_.front();
            // Clears a late confirmation of an earlier move. It comes before move_, which may
            // confirm its own paint before it returns.
            ResetEvent(paintingDone_);
            // Positions are compared in steps of 0.00001: 8.403211 and 8.403214 both become 840321
            // and count as the same place.
            const auto x = static_cast<std::int32_t>(std::trunc(point.x * 100000.0));
            const auto y = static_cast<std::int32_t>(std::trunc(point.y * 100000.0));
            if (drawn && x == lastX && y == lastY && heading == lastHeading && !forceMove_) {
                // Also the way on after a paint that was not confirmed in time: the same front
                // point comes round again, and this signal lets the thread go on to drop it.
                SetEvent(paintingDone_); // nothing to draw
            } else {
                awaitingPaint_ = true;
                move_(point, heading);
                lastX = x;
                lastY = y;
                drawn = true;
                forceMove_ = false;
            }
            lastHeading = heading;
        }
        const HANDLE waits[] = {stop_, paintingDone_, newPositions_};
        const DWORD woken = Wait(3, waits, kPaintWaitMs);
        awaitingPaint_ = false;
        if (woken == WAIT_OBJECT_0)
            return;
        if (woken != WAIT_OBJECT_0 + 1) {
            timeout = 0; // new positions, or no paint within the wait
            continue;
        }
        CriticalSectionGuard guard(positionLock_);
        const DWORD now = Now();
        const DWORD remaining =
            static_cast<std::int32_t>(deadline_ - now) > 0 ? deadline_ - now : 0;
        // A point whose slot has begun is dropped too (<=): the time-out left is then never
        // 0 while points wait, so a point shown before is not looked at again in a spin.
        while (!points_.empty() && remaining <= kPointIntervalMs * points_.size()) {
            points_.pop_front();
            headings_.pop_front();
        }
        UpdateDue();
        timeout = remaining - kPointIntervalMs * static_cast<DWORD>(points_.size());
    }
}
