#include "positioning/NmeaPortProbe.h"

#include "onboardserver/geometry/EventHolder.h"
#include "platform/kernel/Kernel.h"
#include "positioning/SerialProbePort.h"

NmeaPortProbe::NmeaPortProbe(std::int32_t port, EventHolder* foundEvent, EventHolder* silentEvent,
                             EventHolder* failedEvent)
    : foundEvent_(foundEvent), silentEvent_(silentEvent), failedEvent_(failedEvent),
      ownPort_(std::make_unique<SerialProbePort>()), port_(ownPort_.get()) {
    SetPort(port);
}

NmeaPortProbe::NmeaPortProbe(std::int32_t port, EventHolder* foundEvent, EventHolder* silentEvent,
                             EventHolder* failedEvent, IProbePort& line)
    : foundEvent_(foundEvent), silentEvent_(silentEvent), failedEvent_(failedEvent), port_(&line) {
    SetPort(port);
}

void NmeaPortProbe::SetPort(std::int32_t port) {
    portSettings_.portNumber = port;
    portSettings_.dataBits = 8;
    portSettings_.parity = L"N";
    portSettings_.stopBits = L"1";
    portSettings_.prefix = L"COM";
    baudRate_ = portSettings_.baudRate;
}

NmeaPortProbe::NmeaPortProbe(const NmeaPortProbe& other)
    : WorkerThread(), foundEvent_(other.foundEvent_), silentEvent_(other.silentEvent_),
      failedEvent_(other.failedEvent_), state_(other.state_.load()), baudRates_(other.baudRates_),
      passes_(other.passes_), ownPort_(std::make_unique<SerialProbePort>()), port_(ownPort_.get()),
      portSettings_(other.portSettings_), baudRate_(other.baudRate_.load()) {}

NmeaPortProbe::~NmeaPortProbe() {
    if (thread != nullptr) {
        stop();
        Join();
    }
}

bool NmeaPortProbe::start() {
    thread = CreateThread(nullptr, 0, &NmeaPortProbe::probeMain, this, 0, &threadId);
    if (thread == nullptr) {
        threadId = 0;
        return false;
    }
    return true;
}

void NmeaPortProbe::stop() {
    SetEvent(event);
    if (thread != nullptr && WaitForSingleObject(thread, kStopWait) != WAIT_OBJECT_0)
        port_->Abort();
}

void NmeaPortProbe::setBaudRates(const std::vector<std::int32_t>& baudRates) {
    baudRates_ = baudRates;
}

std::int32_t NmeaPortProbe::getPort() {
    return portSettings_.portNumber;
}

std::int32_t NmeaPortProbe::getBaudRate() {
    return baudRate_.load();
}

std::int32_t NmeaPortProbe::getState() {
    return state_.load();
}

void NmeaPortProbe::setPasses(std::int32_t passes) {
    passes_ = passes;
}

DWORD NmeaPortProbe::probeMain(LPVOID parameter) {
    auto* self = static_cast<NmeaPortProbe*>(parameter);
    if (self->probe() == kFound)
        SetEvent(self->foundEvent_->Get());
    return 0;
}

std::int32_t NmeaPortProbe::probe() {
    if (baudRates_.empty() || passes_ < 1)
        return kNotFound;
    for (std::int32_t pass = 0; pass < passes_; ++pass) {
        for (const std::int32_t baud : baudRates_) {
            state_ = kProbing;
            portSettings_.baudRate = baud;
            baudRate_ = baud;
            received_.clear();
            if (!port_->Open(portSettings_)) {
                state_ = kStopped;
                SetEvent(failedEvent_->Get());
                return kNotOpenable;
            }
            const DWORD t0 = port_->Now();
            while (port_->Now() - t0 < kListenTime) {
                if (WaitForSingleObject(event, 0) == WAIT_OBJECT_0) {
                    state_ = kStopped;
                    port_->Close();
                    return kStopRequested;
                }
                char bytes[kReadSize];
                const std::int32_t n = port_->Read(bytes, kReadSize);
                if (n > 0) {
                    // Byte for byte: ASCII stays as it is, and a NUL in binary data does
                    // not cut the text short.
                    for (std::int32_t i = 0; i < n; ++i)
                        received_ += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
                    if (received_.find(L"$GP") != std::wstring::npos) {
                        state_ = kDetected;
                        port_->Close();
                        return kFound;
                    }
                } else {
                    port_->Write(kWakeUp, sizeof kWakeUp);
                }
            }
            state_ = kSilent;
            port_->Close();
            SetEvent(silentEvent_->Get());
        }
    }
    return kNotFound;
}
