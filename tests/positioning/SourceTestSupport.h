#pragma once
// Helpers of the receiver source tests: a recorder of a source's fixes and statuses with
// bounded waits, and a reader thread that runs a source until the test ends.

#include "positioning/GpsSourceBase.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class SourceRecorder {
public:
    explicit SourceRecorder(GpsSourceBase& source) : source_(source) {
        source_.fixEvent.connect(this, &SourceRecorder::OnFix);
        source_.statusEvent.connect(this, &SourceRecorder::OnStatus);
    }
    ~SourceRecorder() {
        source_.fixEvent.disconnect(this);
        source_.statusEvent.disconnect(this);
    }
    SourceRecorder(const SourceRecorder&) = delete;
    SourceRecorder& operator=(const SourceRecorder&) = delete;

    void OnFix(const GPSFix* fix) {
        std::lock_guard<std::mutex> lock(mutex_);
        fixes_.push_back(*fix);
        changed_.notify_all();
    }
    void OnStatus(ReceiverValue status) {
        std::lock_guard<std::mutex> lock(mutex_);
        statuses_.push_back(status);
        changed_.notify_all();
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    // Waits (at most the time-out) until the condition holds on (fixes, statuses).
    template <class Condition>
    bool WaitFor(Condition condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return condition(fixes_, statuses_); });
    }
    bool WaitForFixes(std::size_t count) {
        return WaitFor([&](const auto& fixes, const auto&) { return fixes.size() >= count; });
    }
    bool WaitForStatus(ReceiverValue status, std::size_t after = 0) {
        return WaitFor([&](const auto&, const auto& statuses) {
            for (std::size_t i = after; i < statuses.size(); ++i)
                if (statuses[i] == status)
                    return true;
            return false;
        });
    }
    std::vector<GPSFix> Fixes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return fixes_;
    }
    std::vector<ReceiverValue> Statuses() {
        std::lock_guard<std::mutex> lock(mutex_);
        return statuses_;
    }

private:
    GpsSourceBase& source_;
    vexo::ConnectionList connections_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<GPSFix> fixes_;
    std::vector<ReceiverValue> statuses_;
};

// Polls the condition until it holds or the time-out passes (for state outside the
// events, such as a log file); answers the last result.
template <class Condition>
bool PollUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs the source's reader loop on a thread of its own; stops and joins it at the end.
class SourceThread {
public:
    explicit SourceThread(GpsSource& source) : source_(source), thread_([&] { source_.Run(); }) {}
    ~SourceThread() { Join(); }
    void Join() {
        if (thread_.joinable()) {
            source_.Stop();
            thread_.join();
        }
    }
    // Waits for the loop to end by itself.
    void WaitForEnd() {
        if (thread_.joinable())
            thread_.join();
    }

private:
    GpsSource& source_;
    std::thread thread_;
};
