#include "positioning/SerialSource.h"

#include "framework/config/ProfileFunctions.h"
#include "framework/core/CriticalSectionGuard.h"
#include "positioning/SerialFormatDetector.h"
#include "positioning/detail/FormatPool.h"

#include <cmath>
#include <new>

namespace {
constexpr DWORD kReopenWait = 1000;
constexpr std::int32_t kChunkBytes = 32;
constexpr std::int32_t kStateReceiving = 0;
constexpr std::int32_t kStateTimedOut = 2;
constexpr std::int32_t kStateClosed = 3;
constexpr std::int32_t kStateFailed = 4;
constexpr std::int32_t kStateClosing = 5;
} // namespace

SerialSourcePtr CreateSerialSource(const std::wstring& configPath) {
    return SerialSourcePtr(new (std::nothrow) SerialSource(configPath));
}

SerialSource::SerialSource(const std::wstring& configPath)
    : stopEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)), configPath_(configPath) {
    std::wstring type;
    GetIniString(type, L"Default GPS", L"GPS", configPath_, L"NMEA");
    channel_.LoadFormat(configPath_, type);
    GetIniString(snapshot_.receiverName, type.c_str(), L"Name", configPath_, type.c_str());
    snapshot_.state = kStateClosed;
}

SerialSource::~SerialSource() {
    {
        CriticalSectionGuard guard(lock_);
        port_.Close();
    }
    settings_.release();
    CloseHandle(stopEvent_);
}

void SerialSource::ApplySettings(const GPSReceiverSettingsPtr& settings) {
    settings_ = settings;
    if (!settings_)
        return;
    SerialPortSection port;
    settings_->getSerialPort(port);
    CriticalSectionGuard guard(lock_);
    portSettings_.portNumber = port.portNum;
    portSettings_.baudRate = port.baudRate;
    portSettings_.timeout = port.timeout;
    portSettings_.prefix = port.prefix;
}

void SerialSource::SetPaused(std::uint8_t paused) {
    CriticalSectionGuard guard(lock_);
    paused_ = paused;
}

SerialSource::Snapshot SerialSource::GetSnapshot() {
    CriticalSectionGuard guard(lock_);
    return snapshot_;
}

ParserSection SerialSource::Parser() {
    ParserSection parser;
    if (settings_)
        settings_->getParser(parser);
    return parser;
}

void SerialSource::SyncState() {
    snapshot_.portNumber = portSettings_.portNumber;
    snapshot_.timeout = portSettings_.timeout;
    snapshot_.baudRate = portSettings_.baudRate;
    snapshot_.parity = portSettings_.parity;
    snapshot_.stopBits = portSettings_.stopBits;
    switch (port_.State()) {
    case SerialPortState::Ready:
        snapshot_.state = kStateReceiving;
        break;
    case SerialPortState::Closed:
        snapshot_.state = kStateClosed;
        break;
    case SerialPortState::NoData:
        snapshot_.state = kStateTimedOut;
        break;
    case SerialPortState::Failed:
        snapshot_.state = kStateFailed;
        break;
    case SerialPortState::Overrun:
        break;
    }
}

ReceiverValue SerialSource::DetectFormat() {
    lock_.Enter();
    ReceiverValue result = ReceiverStatus::kNoWinner;
    {
        SerialFormatDetector detector(configPath_);
        const DWORD start = GetTickCount();
        const ParserSection parser = Parser();
        auto expired = [&] {
            return parser.autoDetectInfinite == 0 &&
                   GetTickCount() - start > static_cast<DWORD>(parser.autoDetectTimeout);
        };
        while (!expired()) {
            if (port_.State() == SerialPortState::Closed) {
                if (!port_.OpenAndConfigure(portSettings_)) {
                    PublishStatus(ReceiverStatus::kPortOpenFailed);
                } else if (detector.Detect(port_, portSettings_.timeout * 1000, &stopEvent_)) {
                    SentenceFormatPtr winner;
                    const bool taken = detector.Candidates().GetWinner(winner) == 0;
                    if (taken)
                        channel_.SetFormat(winner);
                    FormatPool::Release(winner);
                    if (taken) {
                        result = ReceiverStatus::kFormatDetected;
                        break;
                    }
                    result = ReceiverStatus::kNoWinner;
                    PublishStatus(result);
                } else {
                    result = ReceiverStatus::kNoWinner;
                    PublishStatus(result);
                    port_.Close();
                }
            }
            if (expired()) {
                result = ReceiverStatus::kDetectionTimedOut;
                break;
            }
            lock_.Leave();
            const bool stopped = WaitForSingleObject(stopEvent_, kReopenWait) == WAIT_OBJECT_0;
            lock_.Enter();
            if (stopped) {
                result = ReceiverStatus::kDetectionStopped;
                break;
            }
        }
        if (result == ReceiverStatus::kNoWinner && expired())
            result = ReceiverStatus::kDetectionTimedOut;
    }
    PublishStatus(result);
    SyncState();
    lock_.Leave();
    return result;
}

void SerialSource::Run() {
    if (Parser().autoDetectEnabled != 0 && DetectFormat() != ReceiverStatus::kFormatDetected)
        return;
    double byteTime = 0.0;
    DWORD window = 0;
    auto measures = [&] {
        byteTime = portSettings_.baudRate > 0 ? 10000.0 / portSettings_.baudRate : 0.0;
        window = static_cast<DWORD>(portSettings_.timeout) * 1000u;
    };
    {
        CriticalSectionGuard guard(lock_);
        measures();
    }
    channel_.ResetCounters();
    std::uint32_t bytesSinceFix = 0;
    DWORD start = GetTickCount();
    char buffer[kChunkBytes];
    while (WaitForSingleObject(stopEvent_, 0) != WAIT_OBJECT_0) {
        lock_.Enter();
        const std::int32_t state = snapshot_.state;
        if (state != kStateReceiving && state != kStateTimedOut && state != kStateClosing) {
            lock_.Leave();
            if (state == kStateClosed)
                PublishStatus(ReceiverStatus::kPortReopening);
            if (WaitForSingleObject(stopEvent_, kReopenWait) == WAIT_OBJECT_0)
                return;
            lock_.Enter();
            if (port_.State() == SerialPortState::Closed) {
                if (!port_.OpenAndConfigure(portSettings_)) {
                    SyncState();
                    lock_.Leave();
                    continue;
                }
                SyncState();
            }
        }
        if (state != kStateReceiving && state != kStateClosing) {
            channel_.ResetCounters();
            bytesSinceFix = 0;
            start = GetTickCount();
            measures();
        }
        const DWORD before = GetTickCount();
        const std::int32_t n = port_.Read(buffer, kChunkBytes);
        const DWORD took = GetTickCount() - before;
        if (snapshot_.state != kStateClosing)
            SyncState();
        if (n <= 0) {
            port_.Close();
            SyncState();
            lock_.Leave();
            if (n == 0 && took >= window) {
                PublishStatus(ReceiverStatus::kNothingArrived);
                start = GetTickCount();
            } else {
                PublishStatus(ReceiverStatus::kPortReadFailed);
            }
            continue;
        }
        const bool paused = paused_ != 0;
        lock_.Leave();
        channel_.WriteRawLog(buffer, static_cast<std::size_t>(n));
        bytesSinceFix += static_cast<std::uint32_t>(n);
        if (paused) {
            channel_.ResetCounters();
            start = GetTickCount();
        } else {
            channel_.Feed(buffer, static_cast<std::size_t>(n));
        }
        if (channel_.HasCompleteSet()) {
            GPSFix fix;
            channel_.ReadFix(fix);
            // Stamp the fix with the arrival of its first byte, not its last.
            fix.tickCount -= static_cast<std::uint32_t>(std::ceil(bytesSinceFix * byteTime));
            channel_.ResetCounters();
            bytesSinceFix = 0;
            start = GetTickCount();
            {
                CriticalSectionGuard guard(lock_);
                snapshot_.state = kStateReceiving;
            }
            PublishFix(fix);
        } else if (GetTickCount() - start > window) {
            start = GetTickCount();
            PublishStatus(ReceiverStatus::kNoCompleteSet);
            {
                CriticalSectionGuard guard(lock_);
                snapshot_.state = kStateClosing;
                port_.Close();
                SyncState();
            }
            PublishStatus(ReceiverStatus::kPortReadFailed);
        }
    }
}
