#pragma once
// Records the status and health values an RDS data source fires, from its worker thread,
// and lets a test wait for a status, a health value or any condition with a time-out.

#include "traffic/RDSDataSource.h"

#include "framework/core/ConnectionList.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

class SourceEventRecorder {
public:
    explicit SourceEventRecorder(RDSDataSource& source) : source_(source) {
        source.StatusEvent().connect(this, &SourceEventRecorder::OnStatus);
        source.HealthEvent().connect(this, &SourceEventRecorder::OnHealth);
    }
    ~SourceEventRecorder() {
        source_.StatusEvent().disconnect(this);
        source_.HealthEvent().disconnect(this);
    }

    bool WaitForStatus(DWORD status, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> guard(lock_);
        return changed_.wait_for(guard, timeout, [&] {
            return std::find(statuses_.begin(), statuses_.end(), status) != statuses_.end();
        });
    }
    // Waits until this many status values were fired.
    bool WaitForCount(std::size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> guard(lock_);
        return changed_.wait_for(guard, timeout, [&] { return statuses_.size() >= count; });
    }
    bool WaitForHealth(DWORD health, std::chrono::milliseconds timeout) {
        return WaitFor(
            [&](const std::vector<DWORD>&, const std::vector<DWORD>& healths) {
                return std::find(healths.begin(), healths.end(), health) != healths.end();
            },
            timeout);
    }
    // Waits until the condition holds for (statuses, healths) fired so far.
    template <class Condition>
    bool WaitFor(Condition condition, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> guard(lock_);
        return changed_.wait_for(guard, timeout, [&] { return condition(statuses_, healths_); });
    }
    std::vector<DWORD> Statuses() {
        std::lock_guard<std::mutex> guard(lock_);
        return statuses_;
    }
    std::vector<DWORD> Healths() {
        std::lock_guard<std::mutex> guard(lock_);
        return healths_;
    }

    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    void OnStatus(DWORD status) {
        std::lock_guard<std::mutex> guard(lock_);
        statuses_.push_back(status);
        changed_.notify_all();
    }
    void OnHealth(DWORD health) {
        std::lock_guard<std::mutex> guard(lock_);
        healths_.push_back(health);
        changed_.notify_all();
    }

    RDSDataSource& source_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<DWORD> statuses_;
    std::vector<DWORD> healths_;
    vexo::ConnectionList connections_;
};
