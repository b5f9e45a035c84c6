#include "platform/sound/detail/SoundSink.h"

#include <SDL.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// The WAV file the blocks go to: a 44-byte header whose sizes are brought up to date after
// every block, so that the file is complete whenever the program stops.
class WavFile {
public:
    ~WavFile() { Close(); }

    bool Open(const std::string& path) {
        Close();
        file_ = std::fopen(path.c_str(), "wb");
        haveFormat_ = false;
        dataBytes_ = 0;
        return file_ != nullptr;
    }
    void Close() {
        if (file_ != nullptr) {
            std::fclose(file_);
            file_ = nullptr;
        }
    }
    bool IsOpen() const { return file_ != nullptr; }

    // Appends the block when it has the file's format (the first block sets it).
    void Append(const WAVEFORMATEX& format, const std::uint8_t* data, DWORD size) {
        if (file_ == nullptr) {
            return;
        }
        if (!haveFormat_) {
            format_ = format;
            format_.cbSize = 0;
            haveFormat_ = true;
            WriteHeader();
        }
        if (format.nChannels != format_.nChannels ||
            format.nSamplesPerSec != format_.nSamplesPerSec ||
            format.wBitsPerSample != format_.wBitsPerSample) {
            return;
        }
        std::fseek(file_, 0, SEEK_END);
        std::fwrite(data, 1, size, file_);
        dataBytes_ += size;
        WriteHeader();
    }
    // The format of the file, or 16-bit mono at 22050 Hz before the first block.
    WAVEFORMATEX Format() const {
        if (haveFormat_) {
            return format_;
        }
        return WAVEFORMATEX{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    }

private:
    static void Put32(std::uint8_t* p, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            p[i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }
    static void Put16(std::uint8_t* p, std::uint16_t v) {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
    }
    void WriteHeader() {
        std::uint8_t h[44];
        std::memcpy(h, "RIFF", 4);
        Put32(h + 4, 36 + dataBytes_);
        std::memcpy(h + 8, "WAVEfmt ", 8);
        Put32(h + 16, 16);
        Put16(h + 20, WAVE_FORMAT_PCM);
        Put16(h + 22, format_.nChannels);
        Put32(h + 24, format_.nSamplesPerSec);
        Put32(h + 28, format_.nAvgBytesPerSec);
        Put16(h + 32, format_.nBlockAlign);
        Put16(h + 34, format_.wBitsPerSample);
        std::memcpy(h + 36, "data", 4);
        Put32(h + 40, dataBytes_);
        std::fseek(file_, 0, SEEK_SET);
        std::fwrite(h, 1, sizeof h, file_);
        std::fflush(file_);
    }

    std::FILE* file_ = nullptr;
    WAVEFORMATEX format_{};
    bool haveFormat_ = false;
    std::uint32_t dataBytes_ = 0;
};

struct Sink {
    std::mutex mutex;
    WavFile file;
    std::vector<SoundEvent> log;
    std::function<void(const SoundEvent&)> hook;
    DWORD volume = 0xFFFFFFFF;
    bool settingRead = false;
};

Sink& TheSink() {
    static Sink* sink = new Sink(); // lives to the very end: playing threads may outlast exit
    return *sink;
}

// Caller holds the sink's mutex.
void ReadSettingLocked(Sink& sink) {
    if (sink.settingRead) {
        return;
    }
    sink.settingRead = true;
    if (const char* path = std::getenv("RUVATO_SOUND_FILE"); path != nullptr && *path != 0) {
        sink.file.Open(path);
    }
}

// The samples at the volume: 16-bit samples scaled by the channel's level, 8-bit ones
// around their middle value.
std::vector<std::uint8_t> AtVolume(const WAVEFORMATEX& format, const std::uint8_t* data, DWORD size,
                                   DWORD volume) {
    std::vector<std::uint8_t> out(data, data + size);
    const std::uint32_t levels[2] = {volume & 0xFFFF, volume >> 16};
    if (levels[0] == 0xFFFF && levels[1] == 0xFFFF) {
        return out;
    }
    const int channels = format.nChannels == 2 ? 2 : 1;
    if (format.wBitsPerSample == 16) {
        for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
            const std::uint32_t level = levels[(i / 2) % channels];
            const auto sample = static_cast<std::int16_t>(out[i] | (out[i + 1] << 8));
            const auto scaled =
                static_cast<std::int16_t>(sample * static_cast<std::int64_t>(level) / 0xFFFF);
            out[i] = static_cast<std::uint8_t>(scaled & 0xFF);
            out[i + 1] = static_cast<std::uint8_t>((scaled >> 8) & 0xFF);
        }
    } else {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const std::uint32_t level = levels[i % channels];
            const int centred = static_cast<int>(out[i]) - 128;
            out[i] = static_cast<std::uint8_t>(128 +
                                               centred * static_cast<std::int64_t>(level) / 0xFFFF);
        }
    }
    return out;
}

// The audio device of SDL, when the setting RUVATO_SOUND is "sdl": each block is queued to
// it and the block ends when SDL has consumed it. SDL's audio is started by Start on the
// program's main thread, never on a playing thread: SDL's start-up is not safe beside the main
// thread's use of SDL's video. The device opens on the first block and reopens when the format
// changes. Audio that was not started or a device that does not open leaves the output silent,
// with one line on stderr, until the next start; the blocks are still logged and written.
class SdlOutput {
public:
    static bool Wanted() {
        const char* setting = std::getenv("RUVATO_SOUND");
        return setting != nullptr && std::strcmp(setting, "sdl") == 0;
    }

    bool Start() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!Wanted() || started_) {
            return true;
        }
        reported_ = false;
        silent_ = SDL_InitSubSystem(SDL_INIT_AUDIO) != 0;
        if (silent_) {
            ReportSilenceLocked(SDL_GetError());
            return false;
        }
        started_ = true;
        return true;
    }

    void Stop() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (device_ != 0) {
            SDL_CloseAudioDevice(device_);
            device_ = 0;
        }
        if (started_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        started_ = false;
        silent_ = false;
        reported_ = false;
    }

    void Play(const WAVEFORMATEX& format, const std::vector<std::uint8_t>& pcm) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (silent_) {
            return;
        }
        if (!started_) {
            silent_ = true;
            ReportSilenceLocked("SDL's audio was not started");
            return;
        }
        if (device_ == 0 || format.nSamplesPerSec != format_.nSamplesPerSec ||
            format.nChannels != format_.nChannels ||
            format.wBitsPerSample != format_.wBitsPerSample) {
            if (device_ != 0) {
                SDL_CloseAudioDevice(device_);
            }
            SDL_AudioSpec wanted{};
            wanted.freq = static_cast<int>(format.nSamplesPerSec);
            wanted.format = format.wBitsPerSample == 16 ? AUDIO_S16LSB : AUDIO_U8;
            wanted.channels = static_cast<Uint8>(format.nChannels);
            wanted.samples = 1024;
            SDL_AudioSpec got{};
            device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
            if (device_ == 0) {
                silent_ = true;
                ReportSilenceLocked(SDL_GetError());
                return;
            }
            format_ = format;
            SDL_PauseAudioDevice(device_, 0);
        }
        if (SDL_QueueAudio(device_, pcm.data(), static_cast<Uint32>(pcm.size())) != 0) {
            return;
        }
        // The block ends when it has been heard; SDL gives no event for that.
        while (SDL_GetQueuedAudioSize(device_) > 0) {
            SDL_Delay(5);
        }
    }

private:
    void ReportSilenceLocked(const char* reason) {
        if (!reported_) {
            reported_ = true;
            std::fprintf(stderr, "%s: no sound (%s): running silent\n",
                         program_invocation_short_name, reason);
        }
    }

    std::mutex mutex_;
    bool started_ = false;  // SDL's audio subsystem is ours
    bool silent_ = false;   // nothing goes to SDL until the next start
    bool reported_ = false; // the line on stderr is written
    SDL_AudioDeviceID device_ = 0;
    WAVEFORMATEX format_{};
};

SdlOutput& TheSdlOutput() {
    static SdlOutput* output = new SdlOutput(); // playing threads may outlast exit
    return *output;
}

} // namespace

namespace sound_detail {

bool IsPlayablePcm(const WAVEFORMATEX& format) {
    return format.wFormatTag == WAVE_FORMAT_PCM && format.nChannels >= 1 && format.nChannels <= 2 &&
           format.nSamplesPerSec != 0 &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
           format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8;
}

void Play(const WAVEFORMATEX& format, const void* data, DWORD size) {
    Sink& sink = TheSink();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    SoundEvent event{
        SoundEvent::Played, 0, format, data, std::vector<std::uint8_t>(bytes, bytes + size), false};
    std::function<void(const SoundEvent&)> hook;
    {
        std::lock_guard<std::mutex> lock(sink.mutex);
        hook = sink.hook;
    }
    if (hook) {
        hook(event);
    }
    if (SdlOutput::Wanted()) {
        TheSdlOutput().Play(format, AtVolume(format, event.pcm.data(), size, Volume()));
    }
    event.changedWhilePlaying = size != 0 && std::memcmp(event.pcm.data(), data, size) != 0;
    std::lock_guard<std::mutex> lock(sink.mutex);
    ReadSettingLocked(sink);
    if (sink.file.IsOpen()) {
        const std::vector<std::uint8_t> scaled =
            AtVolume(format, event.pcm.data(), size, sink.volume);
        sink.file.Append(format, scaled.data(), size);
    }
    sink.log.push_back(std::move(event));
}

void Log(SoundEvent event) {
    Sink& sink = TheSink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    sink.log.push_back(std::move(event));
}

void Beep(UINT type) {
    Sink& sink = TheSink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    ReadSettingLocked(sink);
    sink.log.push_back(SoundEvent{SoundEvent::Beep, type, {}, nullptr, {}, false});
    if (!sink.file.IsOpen()) {
        return;
    }
    // 150 ms of 880 Hz, a third of full scale, in the file's format (16-bit only).
    const WAVEFORMATEX format = sink.file.Format();
    if (format.wBitsPerSample != 16) {
        return;
    }
    const DWORD frames = format.nSamplesPerSec * 150 / 1000;
    std::vector<std::uint8_t> tone(static_cast<std::size_t>(frames) * format.nBlockAlign);
    for (DWORD f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / format.nSamplesPerSec;
        const auto sample = static_cast<std::int16_t>(10000.0 * std::sin(2.0 * M_PI * 880.0 * t));
        for (int c = 0; c < format.nChannels; ++c) {
            const std::size_t at = static_cast<std::size_t>(f) * format.nBlockAlign + 2 * c;
            tone[at] = static_cast<std::uint8_t>(sample & 0xFF);
            tone[at + 1] = static_cast<std::uint8_t>((sample >> 8) & 0xFF);
        }
    }
    const std::vector<std::uint8_t> scaled =
        AtVolume(format, tone.data(), static_cast<DWORD>(tone.size()), sink.volume);
    sink.file.Append(format, scaled.data(), static_cast<DWORD>(scaled.size()));
}

DWORD Volume() {
    Sink& sink = TheSink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    return sink.volume;
}

void SetVolume(DWORD volume) {
    Sink& sink = TheSink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    sink.volume = volume;
}

} // namespace sound_detail

std::vector<SoundEvent> TakeSoundEvents() {
    Sink& sink = TheSink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    std::vector<SoundEvent> events;
    events.swap(sink.log);
    return events;
}

bool SetSoundFile(const std::string& hostPath) {
    Sink& sink = TheSink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    sink.settingRead = true; // a file set here replaces the setting's
    if (hostPath.empty()) {
        sink.file.Close();
        return true;
    }
    return sink.file.Open(hostPath);
}

bool StartSoundOutput() {
    return TheSdlOutput().Start();
}

void StopSoundOutput() {
    TheSdlOutput().Stop();
}

void SetSoundBlockHook(std::function<void(const SoundEvent&)> hook) {
    Sink& sink = TheSink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    sink.hook = std::move(hook);
}

} // namespace platform
