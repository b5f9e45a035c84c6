// PlaySoundW over WAV images and files, and MessageBeep.

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/sound/Sound.h"
#include "platform/sound/detail/SoundSink.h"

#include <cstring>
#include <vector>

namespace {

// Turns a WAV image, taken from memory or read from a file, into one block of PCM and hands it to
// the sound sink. PlaySoundW finds the image and its size, ParseWave walks the RIFF chunks with
// the little-endian readers until it reaches the samples, and the sink plays them on the calling
// thread. MessageBeep passes its type straight to the sink, and nothing here is kept between
// calls.
std::uint32_t Get32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The format and samples of a RIFF WAVE image: every chunk is checked against the image's
// size before it is read. False for a format the layer does not play.
bool ParseWave(const std::uint8_t* image, std::size_t size, WAVEFORMATEX& format,
               const std::uint8_t*& samples, DWORD& sampleBytes) {
    if (size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0) {
        return false;
    }
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= size) {
        const std::uint8_t* chunk = image + at;
        const std::uint32_t length = Get32(chunk + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within size, so this subtraction cannot wrap; adding
        // length to body first could, where size_t has 32 bits.
        if (length > size - body) {
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) {
                return false;
            }
            // Just the 16 basic bytes of the chunk are used; an extension after them is skipped
            // and cbSize is 0.
            format = WAVEFORMATEX{Get16(chunk + 8),
                                  Get16(chunk + 10),
                                  Get32(chunk + 12),
                                  Get32(chunk + 16),
                                  Get16(chunk + 20),
                                  Get16(chunk + 22),
                                  0};
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The samples are measured by the format, so a data chunk that comes before the fmt
            // chunk is refused.
            if (!haveFormat || !platform::sound_detail::IsPlayablePcm(format)) {
                return false;
            }
            samples = chunk + 8;
            // Drops a partial frame at the end: with a block align of 4, a length of 10 gives 8
            // bytes.
            sampleBytes = length - length % format.nBlockAlign;
            return true;
        }
        at = body + length + (length & 1); // chunks are padded to even sizes
    }
    return false;
}

bool ReadWholeFile(LPCWSTR path, std::vector<std::uint8_t>& bytes) {
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const DWORD size = GetFileSize(file, nullptr);
    bool ok = size != INVALID_FILE_SIZE;
    if (ok) {
        bytes.resize(size);
        DWORD read = 0;
        // A short read is a failure, so the unfilled rest of the buffer is not parsed as sound.
        ok = ReadFile(file, bytes.data(), size, &read, nullptr) && read == size;
    }
    CloseHandle(file);
    return ok;
}

} // namespace

BOOL PlaySoundW(LPCWSTR sound, HMODULE, DWORD flags) {
    if (sound == nullptr) {
        return TRUE; // stops nothing: no sound plays after a call returns
    }
    // Lives at function scope because image, and then samples, point into it until Play returns.
    std::vector<std::uint8_t> file;
    const std::uint8_t* image = nullptr;
    std::size_t size = 0;
    if ((flags & SND_MEMORY) != 0) {
        // The image tells its own size; the RIFF size field bounds it.
        image = reinterpret_cast<const std::uint8_t*>(sound);
        size = 8 + static_cast<std::size_t>(Get32(image + 4));
    } else {
        if (!ReadWholeFile(sound, file)) {
            return FALSE;
        }
        image = file.data();
        size = file.size();
    }
    WAVEFORMATEX format{};
    const std::uint8_t* samples = nullptr;
    DWORD sampleBytes = 0;
    if (!ParseWave(image, size, format, samples, sampleBytes)) {
        return FALSE;
    }
    // Derived from the checked fields instead of taken from the image: 22050 frames of 2 bytes
    // give 44100.
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    platform::sound_detail::Play(format, samples, sampleBytes);
    return TRUE;
}

// The type ends up in the log entry and does not change the tone.
BOOL MessageBeep(UINT type) {
    platform::sound_detail::Beep(type);
    return TRUE;
}
