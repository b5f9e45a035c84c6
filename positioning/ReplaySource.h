#pragma once
// The receiver source of a replay file (or handle), or of the device's own receiver: the
// bytes are fed to the channel and every complete input set is published as a fix. A
// file is paced at the channel's rate in sentences per second and starts over at its
// end; the device is read as fast as it delivers. With auto-detection the format is
// chosen from the candidates when a file is installed (or when reading the device
// starts).

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "platform/kernel/Kernel.h"
#include "positioning/GpsSourceBase.h"
#include "positioning/ReceiverChannel.h"
#include "positioning/ReceiverDevice.h"

#include <cstdint>
#include <memory>
#include <string>

class ReplaySource : public GpsSourceBase {
public:
    // Chunk size of file and device reads.
    static constexpr DWORD kChunkBytes = 32;
    // Chunks a file may take before detection gives up.
    static constexpr int kDetectionChunks = 250;

    explicit ReplaySource(const std::wstring& configPath);
    ~ReplaySource() override;

    void Run() override;
    void Stop() override;
    void SetRate(float rate) override { channel_.SetRate(rate); }
    float GetRate() override { return channel_.GetRate(); }
    bool BuildInputSentence(std::int32_t inputIndex, std::wstring& out) override {
        return channel_.BuildInputSentence(inputIndex, out);
    }
    std::int32_t InputCount() override { return channel_.InputCount(); }
    void OpenRawLog(const std::wstring& path) override { channel_.OpenRawLog(path); }
    void CloseRawLog() override { channel_.CloseRawLog(); }
    void SetPaused(std::uint8_t paused) override;
    void AnnounceReader(bool reading) override;
    void ApplySettings(const GPSReceiverSettingsPtr& settings) override;

    // Takes over the handle (a file already installed is closed first).
    virtual void SetFileHandle(HANDLE file);
    virtual void OpenFile(const std::wstring& path);
    virtual void UseDevice();
    virtual void Seek(LONG offset);
    virtual LONG Tell();
    virtual void WriteFix(const GPSFix& fix, std::wstring& out) { channel_.WriteFix(fix, out); }

    ReceiverChannel& Channel() { return channel_; }

private:
    void DropDevice();
    void CloseFile();
    bool AtEndOfFile();
    void AfterInstall();
    ReceiverValue DetectInFile();
    ReceiverValue DetectOnDevice();
    // (code, count): 0 with bytes, 18 stopped, 19 try again, 20 nothing yet.
    ReceiverValue ReadDeviceChunk(char* buffer, std::int32_t& count);
    std::int32_t ReadFileChunk(char* buffer);
    bool HandleReadResult(std::int32_t count);
    bool Pace(bool useStart, DWORD start);
    // On the reader thread (or before it starts): tells the device it now reads (null:
    // none) that it reads.
    void ReadFrom(const std::shared_ptr<ReceiverDevice>& device);

    CountedCriticalSection lock_;
    HANDLE dataEvent_;
    HANDLE stopEvent_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::wstring configPath_;
    ReceiverChannel channel_;
    std::shared_ptr<ReceiverDevice> device_;
    std::shared_ptr<ReceiverDevice> readingFrom_; // the reader thread's own
    std::uint8_t paused_ = 0;
    std::uint8_t autoDetect_ = 0;
    std::int32_t detectionTimeout_ = 0;
    std::uint8_t detectionInfinite_ = 0;
};

using ReplaySourcePtr = vexo::RefCntPtr<ReplaySource, vexo::MTModel>;

// Empty when the source cannot be allocated.
ReplaySourcePtr CreateReplaySource(const std::wstring& configPath);
