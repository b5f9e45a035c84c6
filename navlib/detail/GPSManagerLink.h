#pragma once
// The routing manager's view of the GPS manager: the fix, the position, the port state and
// the replay of a simulated drive, forwarded to the one GPS manager, which it keeps.

#include "navlib/GPSManagerImpl.h"
#include "navlib/IGPSManager.h"

class GPSManagerLink final : public IGPSManager {
public:
    explicit GPSManagerLink(GPSManagerPtr manager) : manager_(std::move(manager)) {}

    bool hasValidFix() override { return manager_->hasValidFix(); }
    void getPosition(GPSPosition& out) override { manager_->getPosition(out); }
    bool isPortOpen() override { return manager_->isPortOpen(); }
    void reapplySettings() override { manager_->reapplySettings(); }
    DWORD startReplayAndWait(const std::wstring& path, DWORD timeoutMs) override {
        return manager_->startReplayAndWait(path, timeoutMs);
    }
    std::int32_t seekReplay(double value) override {
        return manager_->seekReplay(static_cast<LONG>(value));
    }
    std::int32_t setReplayState(std::int32_t state) override {
        return manager_->setReplayState(static_cast<std::uint8_t>(state));
    }

private:
    GPSManagerPtr manager_;
};
