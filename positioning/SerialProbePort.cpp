#include "positioning/SerialProbePort.h"

bool SerialProbePort::Open(const GpsPortSettings& settings) {
    return port_.OpenAndConfigure(settings);
}

std::int32_t SerialProbePort::Read(void* buffer, std::int32_t count) {
    return port_.Read(buffer, count);
}

bool SerialProbePort::Write(const void* bytes, std::int32_t count) {
    return port_.Write(bytes, count);
}

void SerialProbePort::Close() {
    port_.Close();
}

void SerialProbePort::Abort() {
    port_.Abort();
}

DWORD SerialProbePort::Now() {
    return GetTickCount();
}
