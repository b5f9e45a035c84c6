#pragma once
// The probe's line over a real COM port (SerialPort), timed by the tick count.

#include "positioning/IProbePort.h"
#include "positioning/SerialPort.h"

class SerialProbePort : public IProbePort {
public:
    bool Open(const GpsPortSettings& settings) override;
    std::int32_t Read(void* buffer, std::int32_t count) override;
    bool Write(const void* bytes, std::int32_t count) override;
    void Close() override;
    void Abort() override;
    DWORD Now() override;

private:
    SerialPort port_;
};
