#pragma once
// The interpolation thread of the map control: each matched position brings ten points for
// the coming second; the thread moves the map to one point after the other, about every
// 100 ms, waits for each paint to be confirmed and drops points that are already late.
//
// The position lock guards the queues, the deadline and force-move. The move callback runs
// on the thread under the position lock (the map control then takes its window lock: the
// lock order is position lock, then window lock).
//
// While the tick count is fake (a script's clock), the thread's waits follow that clock and
// it tells the idle test that it is busy while a point is due and not yet drawn, so a script
// that moves its clock and waits for the idle test sees the map at the same place each time.

#include "framework/core/CountedCriticalSection.h"
#include "framework/geo/GeoPointF.h"
#include "platform/kernel/Kernel.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>

class MapInterpolation {
public:
    // Time and waits of the thread; tests pass a clock of their own.
    class Clock {
    public:
        virtual ~Clock() = default;
        virtual DWORD Now() = 0;
        // WaitForMultipleObjects for any of the handles.
        virtual DWORD Wait(DWORD count, const HANDLE* handles, DWORD milliseconds) = 0;
    };
    using MoveFunction = std::function<void(const GeoPointF& point, std::int16_t heading)>;

    static constexpr DWORD kPointIntervalMs = 100;
    static constexpr DWORD kQueueSpanMs = 1000;
    static constexpr DWORD kPaintWaitMs = 1000;

    // Null clock: GetTickCount and WaitForMultipleObjects.
    MapInterpolation(MoveFunction move, Clock* clock = nullptr);
    ~MapInterpolation();
    MapInterpolation(const MapInterpolation&) = delete;
    MapInterpolation& operator=(const MapInterpolation&) = delete;

    bool Start();
    // Signals the stop event and joins the thread; idle when not running.
    void Stop();

    // Replaces the queue by the points and headings (the same count) due within a second.
    void Queue(const GeoPointF* points, const std::int16_t* headings, std::size_t count);
    // The next point moves the map even when it equals the last drawn one.
    void ForceMove();
    // The paint of the last move is done.
    void PaintingDone() {
        awaitingPaint_ = false;
        SetEvent(paintingDone_);
    }
    CountedCriticalSection& PositionLock() { return positionLock_; }

private:
    static DWORD ThreadEntry(LPVOID self);
    void Run();
    DWORD Now() { return clock_ != nullptr ? clock_->Now() : GetTickCount(); }
    DWORD Wait(DWORD count, const HANDLE* handles, DWORD milliseconds);
    // Under the position lock: when the queue's front point becomes due.
    void UpdateDue();
    bool IdleBusy();

    MoveFunction move_;
    Clock* clock_;
    CountedCriticalSection positionLock_;
    std::deque<GeoPointF> points_;
    std::deque<std::int16_t> headings_;
    DWORD deadline_ = 0;
    bool forceMove_ = false;
    HANDLE newPositions_;
    HANDLE paintingDone_;
    HANDLE stop_;
    HANDLE thread_ = nullptr;
    // The tick count at which the front point is due; hasDue_ false while the queue is empty.
    std::atomic<DWORD> dueAt_{0};
    std::atomic<bool> hasDue_{false};
    std::atomic<bool> awaitingPaint_{false};
};
