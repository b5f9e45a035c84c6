#pragma once
// A GPS manager for the routing manager's tests, over the server's real GPS receiver: the
// replay calls go to the receiver (mode 2), the position is the last one the server matched.
// With a device root given, the replay holds after the file's first fix until resume: it
// replays a copy of the first sentence pair, then the rest from a second copy, so that a test
// starts navigation before the drive goes on, however fast the replay runs.

#include "navlib/IGPSManager.h"
#include "onboardserver/IOnboardServer.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

class ReceiverGpsManager : public IGPSManager {
public:
    // Twenty fixes a second: fast, yet the server matches every fix of the drive.
    static constexpr float kRate = 20.0f;

    explicit ReceiverGpsManager(const OnboardServerPtr& server,
                                const TempDeviceRoot* holdRoot = nullptr)
        : server_(server), holdRoot_(holdRoot) {
        server_->GetGPSReceiver(receiver_);
        server_->positionEvent.connect(this, &ReceiverGpsManager::OnPosition);
    }
    ~ReceiverGpsManager() override {
        server_->positionEvent.disconnect(this);
        receiver_->stop();
    }
    ReceiverGpsManager(const ReceiverGpsManager&) = delete;
    ReceiverGpsManager& operator=(const ReceiverGpsManager&) = delete;

    bool hasValidFix() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return fixes_ > 0;
    }
    void getPosition(GPSPosition& out) override {
        std::lock_guard<std::mutex> lock(mutex_);
        out = position_;
    }
    bool isPortOpen() override { return false; }
    void reapplySettings() override {
        note("reapplySettings");
        receiver_->setMode(0);
    }
    DWORD startReplayAndWait(const std::wstring& path, DWORD timeoutMs) override {
        note("startReplay");
        receiver_->setMode(2);
        receiver_->setPaused(0);
        std::wstring first = path;
        if (holdRoot_ != nullptr) {
            std::ifstream in(holdRoot_->HostPath(path), std::ios::binary);
            std::string line, head, rest;
            for (int n = 0; std::getline(in, line); ++n) {
                (n < 2 ? head : rest) += line + "\n";
            }
            first = path + L".first";
            rest_ = path + L".rest";
            holdRoot_->WriteHostFile(first, head);
            holdRoot_->WriteHostFile(rest_, rest);
        }
        if (receiver_->openReplayFile(first) != GpsReceiver::kSuccess ||
            receiver_->setReplayRate(kRate) != GpsReceiver::kSuccess) {
            return WAIT_FAILED;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return fixes_ > 0; })
                   ? WAIT_OBJECT_0
                   : WAIT_TIMEOUT;
    }
    std::int32_t seekReplay(double) override {
        note("seekReplay");
        return receiver_->getMode() == 2 ? 0 : 12;
    }
    std::int32_t setReplayState(std::int32_t state) override {
        note("setReplayState " + std::to_string(state));
        return receiver_->getMode() == 2 ? receiver_->setPaused(static_cast<std::uint8_t>(state))
                                         : 12;
    }

    // Goes on with the rest of a held drive.
    bool resume() {
        return !rest_.empty() && receiver_->openReplayFile(rest_) == GpsReceiver::kSuccess &&
               receiver_->setReplayRate(kRate) == GpsReceiver::kSuccess;
    }
    // Waits (bounded) for a matched position on the element.
    bool waitForElement(std::int32_t elementId) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] {
            return std::find(elements_.begin(), elements_.end(), elementId) != elements_.end();
        });
    }
    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    void OnPosition(const GPSPosition* p) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (p->matchFlag == 0) {
            return;
        }
        position_ = *p;
        ++fixes_;
        elements_.push_back(p->elementId);
        changed_.notify_all();
    }
    void note(const std::string& call) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
    }

    OnboardServerPtr server_;
    const TempDeviceRoot* holdRoot_;
    std::wstring rest_;
    GpsReceiverPtr receiver_;
    std::mutex mutex_;
    std::condition_variable changed_;
    GPSPosition position_;
    std::size_t fixes_ = 0;
    std::vector<std::int32_t> elements_;
    std::vector<std::string> calls_;
    vexo::ConnectionList connections_;
};
