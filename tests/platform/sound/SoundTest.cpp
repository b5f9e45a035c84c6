/*
 * Plays small wave images and wave-out blocks through the Windows-style sound calls, then checks
 * what came out in a log of sound events, in a recorded file or in SDL's audio state. Images are
 * built byte by byte in memory, handed to PlaySoundW or waveOutWrite, and read back from the log
 * with TakeSoundEvents, which also empties it. The log, the volume, the sound file and two
 * environment variables are shared by the whole process, so the fixture puts them back after a
 * test. The SDL tests set their variables before they start the output.
 */
#include "platform/sound/Sound.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/platform/WavWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Appends the value with its low byte first, as RIFF fields are stored, whatever the byte order of
// the host. For 8000, which is 0x1F40, the bytes are 40 1F 00 00.
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        s += static_cast<char>(v >> (8 * i));
    }
}
// The cast to char keeps the low eight bits, so the first byte is the low half and the shifted one
// the high half.
void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v);
    s += static_cast<char>(v >> 8);
}

// A 16-bit mono WAV image of the samples at 8000 Hz, with a chunk the reader must skip.
std::string Wave(const std::vector<std::int16_t>& samples) {
    // The body starts at the form type because the RIFF size counts everything behind the size
    // field, these four letters included.
    std::string body = "WAVE";
    body += "LIST";
    // The chunk's size says 3 although four bytes follow: RIFF pads a chunk to an even length and
    // leaves the pad byte out of the size. A reader that steps by the bare size lands one byte
    // early and misses the format chunk.
    Put32(body, 3);
    body += std::string("abc\0", 4); // odd size, padded
    body += "fmt ";
    Put32(body, 16);
    // The 16 bytes of the format chunk start here: PCM tag 1, then one channel, 8000 samples a
    // second, 16000 bytes a second (8000 * 2), 2 bytes a frame and 16 bits a sample. The fields
    // depend on each other, so a change to one needs the derived ones changed too.
    Put16(body, 1);
    Put16(body, 1);
    Put32(body, 8000);
    Put32(body, 16000);
    Put16(body, 2);
    Put16(body, 16);
    body += "data";
    Put32(body, static_cast<std::uint32_t>(samples.size() * 2));
    for (std::int16_t s : samples) {
        Put16(body, static_cast<std::uint16_t>(s));
    }
    std::string image = "RIFF";
    // For three samples the body is 4 + 12 + 24 + 8 + 6 = 54 bytes, so the size field says 54 and
    // the whole image has 62.
    Put32(image, static_cast<std::uint32_t>(body.size()));
    return image + body;
}

// Joins two bytes, low one first, into a signed sample: 18 FC gives 0xFC18, which the cast turns
// into -1000. The index counts 16-bit values and not frames, so in stereo data the even ones are
// left and the odd ones right. Nothing checks the index; callers assert the size first.
std::int16_t SampleAt(const std::vector<std::uint8_t>& bytes, std::size_t i) {
    return static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

class SoundTest : public ::testing::Test {
protected:
    // Events left by an earlier test are dropped here, since the tests compare exact event counts.
    SoundTest() { platform::TakeSoundEvents(); }
    // Undoes the process-wide settings even when an ASSERT has left the test early.
    // StopSoundOutput also runs for tests that never started the output or have stopped it
    // already, so it must accept both.
    ~SoundTest() override {
        platform::StopSoundOutput();
        unsetenv("RUVATO_SOUND");
        unsetenv("SDL_AUDIODRIVER");
        platform::SetSoundFile("");
        platform::SetSoundBlockHook({});
        // The low word is the left channel's volume and the high word the right's, so this is full
        // volume on both.
        waveOutSetVolume(nullptr, 0xFFFFFFFF);
        platform::TakeSoundEvents();
    }
    TempDeviceRoot root;
};

RUVATO_THREADED_SUITE(SoundTest);

TEST_F(SoundTest, TheAmplifierDeviceLogsItsControlCodesBetweenTheSoundsPlayed) {
    HANDLE device =
        CreateFileW(L"NAT1:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    // Starts at a value other than zero, so the check below shows that the call itself wrote the
    // 0.
    DWORD returned = 7;
    EXPECT_TRUE(DeviceIoControl(device, 1, nullptr, 0, nullptr, 0, &returned, nullptr));
    EXPECT_EQ(returned, 0u);
    const std::string wave = Wave({1000, -1000, 2000});
    // SND_MEMORY makes the first argument the address of an image instead of a name, hence the
    // cast. Without SND_ASYNC the call returns after the sound, which puts its event between the
    // two control codes.
    EXPECT_TRUE(PlaySoundW(reinterpret_cast<LPCWSTR>(wave.data()), nullptr, SND_MEMORY));
    EXPECT_TRUE(DeviceIoControl(device, 0, nullptr, 0, nullptr, 0, nullptr, nullptr));
    CloseHandle(device);
    EXPECT_EQ(CreateFileW(L"NAT2:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);

    const std::vector<platform::SoundEvent> events = platform::TakeSoundEvents();
    // This has to stop the test on failure, because the lines below index three events.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, platform::SoundEvent::DeviceCode);
    EXPECT_EQ(events[0].value, 1u);
    EXPECT_EQ(events[1].kind, platform::SoundEvent::Played);
    EXPECT_EQ(events[1].format.nSamplesPerSec, 8000u);
    ASSERT_EQ(events[1].pcm.size(), 6u);
    EXPECT_EQ(SampleAt(events[1].pcm, 1), -1000);
    EXPECT_EQ(events[2].kind, platform::SoundEvent::DeviceCode);
    EXPECT_EQ(events[2].value, 0u);

    // A host file refuses control codes.
    root.WriteHostFile(L"\\plain.txt", "x");
    HANDLE file = CreateFileW(L"\\plain.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_FALSE(DeviceIoControl(file, 1, nullptr, 0, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
    CloseHandle(file);
}

TEST_F(SoundTest, MalformedWavesAreRefusedWithoutReadingPastTheirEnd) {
    std::string truncated = Wave({1, 2, 3, 4});
    truncated[4] = 60; // RIFF size still fits, the data chunk claims more than follows
    const std::string cases[] = {
        "RIFF\x04\0\0\0WAVE",                              // no chunks
        std::string("RIFF\x0c\0\0\0WAVEdata\0\0\0\0", 20), // data before fmt
        truncated.substr(0, truncated.size() - 4),
    };
    for (const std::string& image : cases) {
        // The copy has no terminator behind it as a std::string has, so a read past the end leaves
        // the vector's bytes.
        std::vector<char> bytes(image.begin(), image.end());
        // Fewer than 8 bytes would make the unsigned subtraction below wrap to a huge size.
        bytes.resize(std::max<std::size_t>(bytes.size(), 8));
        // The RIFF size is bounded by the bytes given, as a caller checks before playing.
        std::uint32_t riff = static_cast<std::uint32_t>(bytes.size() - 8);
        // Overwrites the size field with the real length, so the fault left to find lies in the
        // chunks. The cut image has 60 bytes and gets the size 52, while its data chunk claims 8
        // bytes and only 4 follow.
        std::memcpy(bytes.data() + 4, &riff, 4);
        EXPECT_FALSE(PlaySoundW(reinterpret_cast<LPCWSTR>(bytes.data()), nullptr, SND_MEMORY));
    }
    EXPECT_TRUE(platform::TakeSoundEvents().empty());
}

// A voice pack's prompt is any WAV image: PlaySoundW takes only what waveOutOpen takes, and
// refuses the rest before it counts the samples in blocks.
TEST_F(SoundTest, WavesOfAFormatWaveOutRefusesAreNotPlayed) {
    // Twelve bytes hold whole blocks for each nonzero block align below (2, 3, 4 and 6), so a
    // refusal can't come from a leftover part of a block.
    const std::string data(12, '\x20');
    struct Case {
        const char* what;
        test_support::WavFormat format;
    };
    // A matching block align is channels * bits / 8. For 16-bit stereo that is 4, so 2 is half a
    // frame; for 16-bit mono it is 2, so 4 is two frames. The rows for three channels and for 24
    // bits have matching aligns, 6 and 3, and so test the channel count and sample width alone.
    const Case cases[] = {
        {"block align 0", {1, 1, 8000, 0, 16}},
        {"block align 0, 8-bit stereo", {1, 2, 22050, 0, 8}},
        {"block align of half a frame", {1, 2, 8000, 2, 16}},
        {"block align of two frames", {1, 1, 8000, 4, 16}},
        {"no channel", {1, 0, 8000, 0, 16}},
        {"three channels", {1, 3, 8000, 6, 16}},
        {"24-bit samples", {1, 1, 8000, 3, 24}},
        {"not PCM", {2, 1, 8000, 2, 16}},
        {"no sample rate", {1, 1, 0, 2, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string image = test_support::WavImage(c.format, data);
        EXPECT_FALSE(PlaySoundW(reinterpret_cast<LPCWSTR>(image.data()), nullptr, SND_MEMORY));
        // The same fields go to waveOutOpen, which shows that both entry points refuse the same
        // formats. The byte rate is derived from the row, for example 8000 * 6 = 48000 for three
        // channels.
        const WAVEFORMATEX format{c.format.tag,
                                  c.format.channels,
                                  c.format.rate,
                                  c.format.rate * c.format.blockAlign,
                                  c.format.blockAlign,
                                  c.format.bitsPerSample,
                                  0};
        HWAVEOUT device = nullptr;
        EXPECT_EQ(waveOutOpen(&device, 0, &format, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT);
    }
    EXPECT_TRUE(platform::TakeSoundEvents().empty());

    // The same writer's well-formed image plays.
    const std::string good = test_support::WavImage(test_support::WavFormat{}, data);
    // Without this control the refusals above could as well come from the writer or the data.
    EXPECT_TRUE(PlaySoundW(reinterpret_cast<LPCWSTR>(good.data()), nullptr, SND_MEMORY));
    const std::vector<platform::SoundEvent> events = platform::TakeSoundEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].pcm, std::vector<std::uint8_t>(data.begin(), data.end()));
}

TEST_F(SoundTest, WaveOutPlaysBlocksIntoTheFileAtTheVolumeAndSignalsTheirEnd) {
    const std::string path = root.Root() + "/out.wav";
    ASSERT_TRUE(platform::SetSoundFile(path));
    // 0xFFFF in the low word leaves the left channel at full volume, and 0x8000 in the high word
    // is about half of that.
    ASSERT_EQ(waveOutSetVolume(nullptr, 0x8000FFFF), MMSYSERR_NOERROR); // right channel half
    DWORD volume = 0;
    ASSERT_EQ(waveOutGetVolume(nullptr, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0x8000FFFFu);

    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // One frame is 2 channels * 2 bytes = 4 bytes, and 8000 frames a second make 32000 bytes.
    const WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 8000, 32000, 4, 16, 0};
    HWAVEOUT device = nullptr;
    ASSERT_EQ(
        waveOutOpen(&device, 0, &format, reinterpret_cast<DWORD_PTR>(done), 0, CALLBACK_EVENT),
        MMSYSERR_NOERROR);
    // Two stereo frames, with left and right interleaved and equal within a frame, so a difference
    // in the output can only come from the volume.
    std::int16_t samples[4] = {20000, 20000, -20000, -20000};
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(samples);
    header.dwBufferLength = sizeof samples;
    // A block must be prepared before it is written. The refused write must leave the header
    // usable for the proper order that follows.
    EXPECT_EQ(waveOutWrite(device, &header, sizeof header), WAVERR_UNPREPARED);
    ASSERT_EQ(waveOutPrepareHeader(device, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(device, &header, sizeof header), MMSYSERR_NOERROR);
    // The header and the samples live on this stack and belong to the device until the block is
    // done, so the test must wait before it unprepares or leaves.
    ASSERT_EQ(WaitForSingleObject(done, 30000), WAIT_OBJECT_0);
    EXPECT_NE(header.dwFlags & WHDR_DONE, 0u);
    EXPECT_EQ(waveOutUnprepareHeader(device, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    CloseHandle(done);
    platform::SetSoundFile("");

    const std::string wav = root.ReadHostFile(L"\\out.wav");
    // The 44 bytes are 12 of RIFF header, 24 of format chunk and 8 of data chunk header, which
    // puts the "data" tag at offset 36. The 8 sample bytes follow.
    ASSERT_EQ(wav.size(), 44u + sizeof samples);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(36, 4), "data");
    std::vector<std::uint8_t> data(wav.begin() + 44, wav.end());
    EXPECT_EQ(SampleAt(data, 0), 20000); // left at full volume
    EXPECT_EQ(SampleAt(data, 1), 10000); // right at half
    EXPECT_EQ(SampleAt(data, 3), -10000);

    // The sizes agree with each other (3 bytes a frame, 24000 a second), so the sample width is
    // what gets refused. The next call has a good format and fails for its device number instead.
    const WAVEFORMATEX bad{WAVE_FORMAT_PCM, 1, 8000, 24000, 3, 24, 0};
    EXPECT_EQ(waveOutOpen(&device, 0, &bad, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT);
    EXPECT_EQ(waveOutOpen(&device, 1, &format, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
}

} // namespace

namespace {

TEST_F(SoundTest, WithSdlAudioABlockEndsOnceTheDeviceHasConsumedIt) {
    // SDL's dummy driver consumes queued sound at its real rate, without any hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("RUVATO_SOUND", "sdl", 1);
    ASSERT_TRUE(platform::StartSoundOutput());
    const std::vector<std::int16_t> samples(800, 1000); // 0.1 s at 8000 Hz
    // The 800 samples make 1600 bytes of sound data, the size expected in the log below.
    const std::string wave = Wave(samples);
    EXPECT_TRUE(PlaySoundW(reinterpret_cast<LPCWSTR>(wave.data()), nullptr, SND_MEMORY));
    const std::vector<platform::SoundEvent> events = platform::TakeSoundEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].pcm.size(), samples.size() * 2);
    // The block went through SDL's audio device.
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    ASSERT_NE(SDL_GetCurrentAudioDriver(), nullptr);
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    platform::StopSoundOutput();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// Plays one block of 10 ms on a wave-out device, that is on the device's own thread, and
// waits until it is done.
void PlayOnADevice() {
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, 0};
    HWAVEOUT device = nullptr;
    ASSERT_EQ(
        waveOutOpen(&device, 0, &format, reinterpret_cast<DWORD_PTR>(done), 0, CALLBACK_EVENT),
        MMSYSERR_NOERROR);
    // 80 samples at 8000 Hz last 10 ms and fill 160 bytes. The vector must outlive the block,
    // which the wait below ensures.
    std::vector<std::int16_t> samples(80, 1000);
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(samples.data());
    header.dwBufferLength = static_cast<DWORD>(samples.size() * 2);
    ASSERT_EQ(waveOutPrepareHeader(device, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(device, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(WaitForSingleObject(done, 30000), WAIT_OBJECT_0);
    waveOutUnprepareHeader(device, &header, sizeof header);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    CloseHandle(done);
}

// Counts newline characters, so a last line without one isn't counted.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// SDL's audio starts only where the program starts it, on its main thread. A block played
// before that leaves SDL alone: the sound is silent, with one line on stderr. A driver that SDL
// does not have fails the start the same way, and the blocks still play into the log.
TEST_F(SoundTest, SdlAudioStartsOnlyOnTheStartingThreadAndOtherwiseStaysSilent) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("RUVATO_SOUND", "sdl", 1);
    // One capture spans both blocks: the single line expected below shows that the second silent
    // block doesn't repeat the message.
    testing::internal::CaptureStderr();
    PlayOnADevice();
    PlayOnADevice();
    const std::string notStarted = testing::internal::GetCapturedStderr();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(Lines(notStarted), 1u) << notStarted;
    EXPECT_NE(notStarted.find("no sound (SDL's audio was not started)"), std::string::npos)
        << notStarted;
    EXPECT_EQ(platform::TakeSoundEvents().size(), 2u);

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The capture covers the failed start and the block after it, which together may write one
    // line. The message of the first half must not suppress this one, as the reason is now a
    // different one.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::StartSoundOutput());
    PlayOnADevice();
    const std::string failed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(Lines(failed), 1u) << failed;
    EXPECT_NE(failed.find("no sound ("), std::string::npos) << failed;
    EXPECT_NE(failed.find("no-such-driver"), std::string::npos) << failed;
    // The earlier two events were taken out above, so this counts only the block played after the
    // failed start.
    EXPECT_EQ(platform::TakeSoundEvents().size(), 1u);
}

} // namespace
