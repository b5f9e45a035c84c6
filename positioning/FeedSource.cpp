#include "positioning/FeedSource.h"

#include "framework/config/ProfileFunctions.h"
#include "framework/core/CriticalSectionGuard.h"
#include "platform/crt/WideText.h"

#include <atomic>
#include <new>
#include <vector>

FeedSourcePtr CreateFeedSource(const std::wstring& configPath) {
    return FeedSourcePtr(new (std::nothrow) FeedSource(configPath));
}

FeedSource::FeedSource(const std::wstring& configPath)
    : stopEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      textEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)), configPath_(configPath) {
    std::wstring type;
    GetIniString(type, L"Default GPS", L"GPS", configPath_, L"NMEA");
    channel_.LoadFormat(configPath_, type);
    timeout_ = GetIniInt(L"Default GPS", L"NmeaTimeOut", configPath_, kDefaultTimeout);
}

FeedSource::~FeedSource() {
    CloseHandle(stopEvent_);
    CloseHandle(textEvent_);
}

void FeedSource::SetPaused(std::uint8_t paused) {
    CriticalSectionGuard guard(lock_);
    paused_ = paused;
}

void FeedSource::PushText(const std::wstring& text) {
    CriticalSectionGuard guard(lock_);
    pending_ = text;
    SetEvent(textEvent_);
}

void FeedSource::SetTimeout(std::int32_t milliseconds) {
    std::atomic_ref<std::int32_t>(timeout_).store(milliseconds);
}

int FeedSource::Reconfigure(const wchar_t* configPath, const std::wstring& typeName) {
    std::wstring path;
    {
        CriticalSectionGuard guard(lock_);
        if (configPath != nullptr)
            configPath_ = configPath;
        path = configPath_;
    }
    channel_.LoadFormat(path, typeName);
    SetTimeout(GetIniInt(typeName.c_str(), L"NmeaTimeOut", path, kDefaultTimeout));
    return 1;
}

void FeedSource::Run() {
    auto timeout = [this] {
        const std::int32_t t = std::atomic_ref<std::int32_t>(timeout_).load();
        return static_cast<DWORD>(t < 0 ? 0 : t);
    };
    DWORD window = timeout();
    DWORD windowStart = GetTickCount();
    HANDLE events[2] = {stopEvent_, textEvent_};
    for (;;) {
        const DWORD wait = WaitForMultipleObjects(2, events, FALSE, window);
        if (wait == WAIT_OBJECT_0 || wait == WAIT_FAILED)
            return;
        if (wait == WAIT_TIMEOUT) {
            channel_.ResetCounters();
            PublishEmptyFix(ReceiverStatus::kNothingArrived);
            window = timeout();
            windowStart = GetTickCount();
        } else {
            {
                CriticalSectionGuard guard(lock_);
                // The text as the bytes a receiver would have sent, at most 256 of them.
                std::vector<char> bytes(kMaxPushChars + 1);
                const std::size_t n = WideToAnsi(bytes.data(), pending_.c_str(), kMaxPushChars);
                channel_.WriteRawLog(bytes.data(), n);
                if (paused_ != 0) {
                    channel_.ResetCounters();
                    window = timeout();
                    windowStart = GetTickCount();
                } else {
                    channel_.Feed(bytes.data(), n);
                }
            }
            if (channel_.HasCompleteSet()) {
                GPSFix fix;
                channel_.ReadFix(fix);
                channel_.ResetCounters();
                PublishFix(fix);
                window = timeout();
                windowStart = GetTickCount();
            }
        }
        // The next wait gets what is left of the current window.
        const DWORD now = GetTickCount();
        const DWORD elapsed = now - windowStart;
        window = window > elapsed ? window - elapsed : 0;
        windowStart = now;
    }
}
