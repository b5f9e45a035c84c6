#pragma once
// Wave output, PlaySoundW and MessageBeep. Every block played goes to the sound sink: to SDL's
// audio device when the setting RUVATO_SOUND is "sdl" and StartSoundOutput has started it (the
// block ends once it has been heard), to a WAV file when one is set (the setting
// RUVATO_SOUND_FILE or SetSoundFile), and into the sound log, beside the control codes the
// device "NAT1:" (the device's audio amplifier) is sent. Without SDL a block ends as soon as it
// is written, unless a test installs a block hook that holds it.

#include "platform/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using MMRESULT = UINT;
struct WaveOutDevice;
using HWAVEOUT = WaveOutDevice*;
using LPHWAVEOUT = HWAVEOUT*;

#define MMSYSERR_NOERROR 0u
#define MMSYSERR_ERROR 1u
#define MMSYSERR_BADDEVICEID 2u
#define MMSYSERR_INVALHANDLE 5u
#define MMSYSERR_NOMEM 7u
#define MMSYSERR_INVALFLAG 10u
#define MMSYSERR_INVALPARAM 11u
#define WAVERR_BADFORMAT 32u
#define WAVERR_STILLPLAYING 33u
#define WAVERR_UNPREPARED 34u

#define WAVE_MAPPER static_cast<UINT>(-1)
#define WAVE_FORMAT_PCM 1

#define CALLBACK_NULL 0x00000000u
#define CALLBACK_EVENT 0x00050000u

#define WHDR_DONE 0x00000001u
#define WHDR_PREPARED 0x00000002u
#define WHDR_INQUEUE 0x00000010u

#define SND_SYNC 0x0000u
#define SND_ASYNC 0x0001u
#define SND_NODEFAULT 0x0002u
#define SND_MEMORY 0x0004u
#define SND_FILENAME 0x00020000u

#pragma pack(push, 1)
// The 18-byte format record of a PCM stream.
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);
using LPCWAVEFORMATEX = const WAVEFORMATEX*;

struct WAVEHDR {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    WAVEHDR* lpNext;
    DWORD_PTR reserved;
};
using LPWAVEHDR = WAVEHDR*;

// Device 0 is the one output device. With CALLBACK_EVENT the callback is an event handle,
// set each time a block is done. Only 8- and 16-bit PCM of one or two channels is taken, with a
// block align of one frame.
MMRESULT waveOutOpen(LPHWAVEOUT device, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags);
MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size);
// Queues the block; it plays on the device's own thread.
MMRESULT waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT size);
MMRESULT waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size);
// Ends the blocks still queued (they are marked done without playing).
MMRESULT waveOutReset(HWAVEOUT device);
// WAVERR_STILLPLAYING while a block is queued.
MMRESULT waveOutClose(HWAVEOUT device);
// The volume of every output: left level in the low word, right in the high word. The
// device argument may be an open device or the device id 0 cast to a handle.
MMRESULT waveOutSetVolume(HWAVEOUT device, DWORD volume);
MMRESULT waveOutGetVolume(HWAVEOUT device, LPDWORD volume);

// Plays a WAV image (SND_MEMORY) or file (SND_FILENAME, a device path) to its end; with
// SND_ASYNC it returns at once and plays on a thread of its own. FALSE for a missing file
// or an image whose format waveOutOpen would refuse.
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);
// The system's beep for the type (MB_ICONEXCLAMATION and the others): a short tone.
BOOL MessageBeep(UINT type);

namespace platform {

// One entry of the sound log: a block played, a beep, or a control code the "NAT1:" device
// was sent.
struct SoundEvent {
    enum Kind { Played, Beep, DeviceCode };
    Kind kind;
    DWORD value;                   // DeviceCode: the code; Beep: the beep type
    WAVEFORMATEX format;           // Played
    const void* data;              // Played: the block's buffer
    std::vector<std::uint8_t> pcm; // Played: the block's bytes when it started playing
    bool changedWhilePlaying;      // Played: the buffer differed when the block ended
};

// Every event since the last call, in order; the log is emptied.
std::vector<SoundEvent> TakeSoundEvents();
// Appends every block played from now on to a WAV file at the host path (16-bit PCM in the
// format of the first block; blocks of another format are logged, not written). An empty path
// ends the file. False when the file cannot be made.
bool SetSoundFile(const std::string& hostPath);
// Starts the output to SDL's audio device when the setting RUVATO_SOUND is "sdl": SDL's audio
// subsystem, on the calling thread, which is the program's main thread (a playing thread never
// starts SDL). False when SDL's audio does not start: the sound stays silent and one line on
// stderr says why. True when the setting is not "sdl".
bool StartSoundOutput();
// Closes SDL's audio device and ends the subsystem that StartSoundOutput started.
void StopSoundOutput();
// Called on the playing thread as each block starts, before it is marked done: a test
// holds a block there to play it "slowly". An empty function removes it.
void SetSoundBlockHook(std::function<void(const SoundEvent&)> hook);
// Puts "NAT1:" into CreateFileW's device table (CreateFileW does so before it looks a device
// name up).
void RegisterSoundDevices();

} // namespace platform
