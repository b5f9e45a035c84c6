#pragma once
// The receiver source of a GPS receiver on a COM port. It may detect the receiver's
// sentence format first, turns every complete input set into a fix stamped with the
// time its first byte arrived, and keeps the port alive: a port that delivers nothing,
// fails or stops delivering complete sets is closed and opened again about once a
// second, with status 40 at each attempt.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "platform/kernel/Kernel.h"
#include "positioning/GpsPortSettings.h"
#include "positioning/GpsSourceBase.h"
#include "positioning/ReceiverChannel.h"
#include "positioning/SerialPort.h"

#include <cstdint>
#include <string>

class SerialSource : public GpsSourceBase {
public:
    // What the source knows of its port.
    struct Snapshot {
        std::int32_t portNumber = 0;
        std::int32_t timeout = 0;
        std::int32_t baudRate = 0;
        std::wstring parity;
        std::wstring stopBits;
        std::wstring receiverName;
        std::int32_t state = 3; // 0 receiving, 2 timed out, 3 closed, 4 failed, 5 closing
    };

    explicit SerialSource(const std::wstring& configPath);
    ~SerialSource() override;

    void Run() override;
    void Stop() override { SetEvent(stopEvent_); }
    void SetRate(float rate) override { channel_.SetRate(rate); }
    float GetRate() override { return channel_.GetRate(); }
    bool BuildInputSentence(std::int32_t inputIndex, std::wstring& out) override {
        return channel_.BuildInputSentence(inputIndex, out);
    }
    std::int32_t InputCount() override { return channel_.InputCount(); }
    void OpenRawLog(const std::wstring& path) override { channel_.OpenRawLog(path); }
    void CloseRawLog() override { channel_.CloseRawLog(); }
    void SetPaused(std::uint8_t paused) override;
    void ApplySettings(const GPSReceiverSettingsPtr& settings) override;

    virtual int Reserved() { return 0; }
    virtual void WriteFix(const GPSFix& fix, std::wstring& out) { channel_.WriteFix(fix, out); }

    Snapshot GetSnapshot();
    ReceiverChannel& Channel() { return channel_; }

private:
    ReceiverValue DetectFormat();
    void SyncState();
    ParserSection Parser();

    HANDLE stopEvent_;
    CountedCriticalSection lock_;
    SerialPort port_;
    GpsPortSettings portSettings_;
    Snapshot snapshot_;
    std::wstring configPath_;
    ReceiverChannel channel_;
    std::uint8_t paused_ = 0;
    GPSReceiverSettingsPtr settings_;
};

using SerialSourcePtr = vexo::RefCntPtr<SerialSource, vexo::MTModel>;

SerialSourcePtr CreateSerialSource(const std::wstring& configPath);
