#pragma once
// A GPS manager for the routing manager's tests, over the server's real GPS receiver: the
// position is the last one the server matched.
//
// A replay is driven by the test, one sentence set at a time, through the receiver's feed
// source (mode 3): startReplayAndWait reads the file and feeds sets until one is matched;
// drive feeds the rest, each once the receiver has reported the one before and the server
// has taken it, so every fix is a position of its own however fast or loaded the machine is.
// Restoring the settings (the simulation's end) ends the replay; the server may still get
// the one set fed while its worker was announcing the arrival, as a car drives on.

#include "navlib/IGPSManager.h"
#include "onboardserver/IOnboardServer.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

class ReceiverGpsManager : public IGPSManager {
public:
    ReceiverGpsManager(const OnboardServerPtr& server, const TempDeviceRoot* root = nullptr)
        : server_(server), root_(root) {
        server_->GetGPSReceiver(receiver_);
        server_->positionEvent.connect(this, &ReceiverGpsManager::OnPosition);
        receiver_->positionEvent.connect(this, &ReceiverGpsManager::OnReport);
    }
    ~ReceiverGpsManager() override {
        receiver_->positionEvent.disconnect(this);
        server_->positionEvent.disconnect(this);
        receiver_->stop();
    }
    ReceiverGpsManager(const ReceiverGpsManager&) = delete;
    ReceiverGpsManager& operator=(const ReceiverGpsManager&) = delete;

    bool hasValidFix() override { return handled() > 0; }
    void getPosition(GPSPosition& out) override {
        std::lock_guard<std::mutex> lock(mutex_);
        out = position_;
    }
    bool isPortOpen() override { return false; }
    void reapplySettings() override {
        note("reapplySettings");
        std::lock_guard<std::mutex> feed(feedMutex_);
        sets_.clear();
        receiver_->setMode(0);
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true; // a set fed last may never be reported
        changed_.notify_all();
    }
    DWORD startReplayAndWait(const std::wstring& path, DWORD) override {
        note("startReplay");
        std::vector<std::string> sets;
        if (root_ != nullptr) {
            std::ifstream in(root_->HostPath(path), std::ios::binary);
            for (std::string line; std::getline(in, line);) {
                if (line.rfind("$GPGGA,", 0) == 0 || sets.empty()) {
                    sets.emplace_back();
                }
                sets.back() += line + "\n";
            }
        }
        std::size_t before = 0;
        {
            std::lock_guard<std::mutex> feed(feedMutex_);
            receiver_->setMode(3);
            sets_ = std::move(sets);
            next_ = 0;
            std::lock_guard<std::mutex> lock(mutex_);
            ended_ = false;
            before = handled_;
        }
        while (handled() == before) {
            if (!step()) {
                return WAIT_TIMEOUT;
            }
        }
        return WAIT_OBJECT_0;
    }
    std::int32_t seekReplay(double) override {
        note("seekReplay");
        return receiver_->getMode() == 3 ? 0 : 12;
    }
    std::int32_t setReplayState(std::int32_t state) override {
        note("setReplayState " + std::to_string(state));
        return 12; // a fed replay has no pause
    }

    // Feeds the rest of the replay one sentence set at a time, until its file or the
    // simulation ends; answers how many sets were fed.
    std::size_t drive() {
        std::size_t n = 0;
        while (step()) {
            ++n;
        }
        return n;
    }
    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    std::size_t handled() {
        std::lock_guard<std::mutex> lock(mutex_);
        return handled_;
    }
    // Feeds the next set and waits (bounded) until the receiver reported it and, when it was
    // matched, the server handled it; false at the replay's end.
    bool step() {
        std::size_t reports = 0;
        {
            std::lock_guard<std::mutex> feed(feedMutex_);
            if (next_ >= sets_.size()) {
                return false;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                reports = reports_;
            }
            const std::string& text = sets_[next_++];
            if (receiver_->feedSentence(std::wstring(text.begin(), text.end())) !=
                GpsReceiver::kSuccess) {
                return false;
            }
        }
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] {
            return ended_ || (reports_ > reports && handled_ >= matched_);
        }) && !ended_;
    }
    void OnReport(const GPSPosition* p) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++reports_;
        matched_ += p->matchFlag != 0 ? 1 : 0;
        changed_.notify_all();
    }
    void OnPosition(const GPSPosition* p) {
        std::lock_guard<std::mutex> lock(mutex_);
        position_ = *p;
        ++handled_;
        changed_.notify_all();
    }
    void note(const std::string& call) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
    }

    OnboardServerPtr server_;
    const TempDeviceRoot* root_;
    GpsReceiverPtr receiver_;
    std::mutex feedMutex_; // the feed and the receiver's mode changes
    std::vector<std::string> sets_;
    std::size_t next_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    GPSPosition position_;
    std::size_t reports_ = 0;
    std::size_t matched_ = 0;
    std::size_t handled_ = 0;
    bool ended_ = false;
    std::vector<std::string> calls_;
    vexo::ConnectionList connections_;
};
