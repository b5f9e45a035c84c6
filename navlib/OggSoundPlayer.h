#pragma once
// Decodes one Ogg Vorbis prompt held in memory into 16-bit PCM (Tremor, the integer decoder)
// and plays it on wave-out device 0. One process-wide player with two PCM buffers used in
// turn, so the next prompt is decoded while the previous one plays, and a playback thread
// that owns the device. Only the sound player's thread calls it.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/MTModel.h"
#include "framework/core/SharedPtr.h"
#include "framework/core/WorkerThread.h"
#include "platform/sound/Sound.h"

#include <atomic>
#include <cstdint>

class OggSoundPlayer {
public:
    static constexpr std::uint32_t kBufferBytes = 255340; // longer prompts are cut there
    static constexpr std::uint32_t kReadBytes = 4096;     // at most this per decoder call
    static constexpr UINT kPlayMessage = 1125;            // lParam: the WAVEFORMATEX
    static constexpr UINT kEndMessage = 1126;
    static constexpr DWORD kDoneTimeoutMs = 10000;

    // Decodes the prompt into the buffer the last prompt did not use and hands it to the
    // playback thread; returns once the thread has taken it (it may then still wait for the
    // previous prompt to end). A prompt the decoder cannot open shows the message box
    // "ov_open_callbacks FAILED!" and is not played. Always 0.
    static int play(const void* data, std::uint32_t length);
    // Waits at most 10 s for the end of the prompt played last; true when it came.
    static bool waitDone();

    // The process-wide player (null before the first prompt), for the tests.
    static OggSoundPlayer* instance();
    const std::uint8_t* buffer(int index) const { return buffers_[index]; }
    // Prompts decoded and posted so far.
    std::uint32_t promptsPosted() const { return posted_.load(); }

    ~OggSoundPlayer();
    OggSoundPlayer(const OggSoundPlayer&) = delete;
    OggSoundPlayer& operator=(const OggSoundPlayer&) = delete;

private:
    OggSoundPlayer();
    bool Start();
    int Play(const void* data, std::uint32_t length);
    static DWORD ThreadMain(LPVOID self);
    void Run();
    void PlayCurrent(const WAVEFORMATEX& format);

    std::uint8_t* buffers_[2] = {nullptr, nullptr};
    std::uint32_t fill_[2] = {0, 0};
    int current_ = 0;
    WorkerThread thread_;
    CountedCriticalSection lock_;
    HANDLE formatTaken_ = nullptr; // auto-reset
    HANDLE done_ = nullptr;        // manual-reset
    HANDLE ready_ = nullptr;       // the thread's message queue exists
    std::atomic<std::uint32_t> posted_{0};
};
