#pragma once
// The receiver source of sentence text pushed by the receiver object: the text of the
// last push is parsed on the reader thread, and every complete input set is published as
// a fix. When nothing usable arrives within the time-out ("NmeaTimeOut", 5000 ms by
// default) it publishes status 8 and an empty fix, and again after every further
// time-out.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "platform/kernel/Kernel.h"
#include "positioning/GpsSourceBase.h"
#include "positioning/ReceiverChannel.h"

#include <cstdint>
#include <string>

class FeedSource : public GpsSourceBase {
public:
    static constexpr std::int32_t kDefaultTimeout = 5000;
    // Characters of one push that are parsed.
    static constexpr std::size_t kMaxPushChars = 256;

    explicit FeedSource(const std::wstring& configPath);
    ~FeedSource() override;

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
    // Takes nothing from the settings: this source detects no formats.
    void ApplySettings(const GPSReceiverSettingsPtr&) override {}

    // A push that was not taken yet is replaced.
    virtual void PushText(const std::wstring& text);
    virtual void SetTimeout(std::int32_t milliseconds);
    virtual void WriteFix(const GPSFix& fix, std::wstring& out) { channel_.WriteFix(fix, out); }
    // Loads another receiver type (from another file when a path is given). Answers 1.
    virtual int Reconfigure(const wchar_t* configPath, const std::wstring& typeName);

    ReceiverChannel& Channel() { return channel_; }

private:
    CountedCriticalSection lock_;
    std::wstring pending_;
    HANDLE stopEvent_;
    HANDLE textEvent_;
    std::wstring configPath_;
    ReceiverChannel channel_;
    std::int32_t timeout_ = kDefaultTimeout;
    std::uint8_t paused_ = 0;
};

using FeedSourcePtr = vexo::RefCntPtr<FeedSource, vexo::MTModel>;

FeedSourcePtr CreateFeedSource(const std::wstring& configPath);
