#pragma once
// The RDS data source's receiver over the one receiver device: the device is opened and
// closed by the TMC manager; the data source only reads its TMC buffer and tunes it.

#include "navlib/GNSDevice.h"
#include "traffic/IRdsReceiver.h"

class DeviceRdsReceiver final : public IRdsReceiver {
public:
    explicit DeviceRdsReceiver(GNSDevice::Pointer device) : device_(std::move(device)) {}

    bool Open() override { return device_ && device_->IsOpen(); }
    void Close() override {}
    int ReadTMC(char* buffer, int size) override {
        return device_ && device_->IsOpen() ? device_->readTMC(buffer, size) : -1;
    }
    bool ControlTuner(DWORD command, DWORD, DWORD value) override {
        return device_ && device_->controlTuner(command, value);
    }
    DWORD GetRdsHealth() override { return device_ ? device_->getRdsHealth() : 0; }

private:
    GNSDevice::Pointer device_;
};
