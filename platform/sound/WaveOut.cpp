// waveOut* over the sound sink: each open device plays its queued blocks in order on a
// thread of its own.

#include "platform/kernel/Kernel.h"
#include "platform/sound/Sound.h"
#include "platform/sound/detail/SoundSink.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <set>
#include <thread>

// Plays queued wave headers in order through the sound sink, with one thread per open device.
// waveOutWrite appends a header and wakes Run, which plays the front block and lets Finish mark it
// done and signal the caller's event. The queue holds the caller's own headers, so header and
// buffer must stay alive until WHDR_DONE is set. A global set tells which handles are open, and
// its mutex is not held together with a device's. To shut down early, waveOutReset empties the
// queue and waveOutClose then ends the thread.
struct WaveOutDevice {
    WAVEFORMATEX format{};
    HANDLE doneEvent = nullptr; // CALLBACK_EVENT's event, or null
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<WAVEHDR*> queue;
    bool playing = false; // the thread is playing the queue's first block
    bool closing = false;
    std::thread thread;

    void Run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return closing || !queue.empty(); });
            // The wait also ends for closing, so an empty queue here means the device is closing;
            // blocks still queued would be played first.
            if (queue.empty()) {
                return;
            }
            // The header stays at the front while it plays, so waveOutClose still finds the queue
            // occupied.
            WAVEHDR* header = queue.front();
            playing = true;
            // Play can last as long as the sound does; without the unlock, waveOutWrite could not
            // queue the next block meanwhile.
            lock.unlock();
            platform::sound_detail::Play(format, header->lpData, header->dwBufferLength);
            lock.lock();
            // Clearing playing and removing the block happen under one hold of the mutex, so a
            // waiting waveOutReset cannot see one without the other.
            playing = false;
            if (!queue.empty() && queue.front() == header) {
                queue.pop_front();
                Finish(header);
            }
        }
    }
    // Caller holds the mutex.
    void Finish(WAVEHDR* header) {
        // The flags change before the event is set, so a thread woken by the event finds
        // WHDR_DONE. The header is not touched after this line.
        header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
        changed.notify_all();
        if (doneEvent != nullptr) {
            SetEvent(doneEvent);
        }
    }
};

namespace {

std::mutex devicesMutex;
std::set<WaveOutDevice*> devices;

// Looks the handle up by value without following it, so a null or made-up pointer is simply not
// found.
bool IsOpen(HWAVEOUT device) {
    std::lock_guard<std::mutex> lock(devicesMutex);
    return devices.count(device) != 0;
}

bool HeaderArgumentsValid(HWAVEOUT device, LPWAVEHDR header, UINT size) {
    return IsOpen(device) && header != nullptr && size >= sizeof(WAVEHDR);
}

} // namespace

MMRESULT waveOutOpen(LPHWAVEOUT device, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                     DWORD_PTR, DWORD flags) {
    if (device != nullptr) {
        *device = nullptr;
    }
    if (deviceId != 0 && deviceId != WAVE_MAPPER) {
        return MMSYSERR_BADDEVICEID;
    }
    if (device == nullptr || format == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    // Keeps the bits that name the callback kind; other flags are ignored, and a kind other than
    // none or event is refused.
    const DWORD callbackKind = flags & 0x00070000u;
    if (callbackKind != CALLBACK_NULL && callbackKind != CALLBACK_EVENT) {
        return MMSYSERR_INVALFLAG;
    }
    if (!platform::sound_detail::IsPlayablePcm(*format)) {
        return WAVERR_BADFORMAT;
    }
    auto* opened = new (std::nothrow) WaveOutDevice();
    if (opened == nullptr) {
        return MMSYSERR_NOMEM;
    }
    opened->format = *format;
    opened->doneEvent =
        callbackKind == CALLBACK_EVENT ? reinterpret_cast<HANDLE>(callback) : nullptr;
    opened->thread = std::thread([opened] { opened->Run(); });
    {
        // The handle counts as open from here on, once its format, event and thread are in place.
        std::lock_guard<std::mutex> lock(devicesMutex);
        devices.insert(opened);
    }
    *device = opened;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size) {
    if (!HeaderArgumentsValid(device, header, size) || header->lpData == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT size) {
    if (!HeaderArgumentsValid(device, header, size)) {
        return MMSYSERR_INVALPARAM;
    }
    if ((header->dwFlags & WHDR_PREPARED) == 0) {
        return WAVERR_UNPREPARED;
    }
    std::lock_guard<std::mutex> lock(device->mutex);
    // Set under the mutex and before the push: otherwise the thread could finish the block first,
    // and WHDR_INQUEUE would then stay set.
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    device->queue.push_back(header);
    device->changed.notify_all();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size) {
    if (!HeaderArgumentsValid(device, header, size)) {
        return MMSYSERR_INVALPARAM;
    }
    if ((header->dwFlags & WHDR_INQUEUE) != 0) {
        return WAVERR_STILLPLAYING;
    }
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT device) {
    if (!IsOpen(device)) {
        return MMSYSERR_INVALHANDLE;
    }
    std::unique_lock<std::mutex> lock(device->mutex);
    // The block playing now ends with its play; the others end unplayed.
    while (device->queue.size() > (device->playing ? 1u : 0u)) {
        // Blocks end from the back: with three queued and the first playing, the third and then
        // the second are marked done.
        WAVEHDR* header = device->queue.back();
        device->queue.pop_back();
        device->Finish(header);
    }
    // The call can therefore last as long as the block being played.
    device->changed.wait(lock, [&] { return !device->playing; });
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT device) {
    if (!IsOpen(device)) {
        return MMSYSERR_INVALHANDLE;
    }
    {
        std::lock_guard<std::mutex> lock(device->mutex);
        if (!device->queue.empty()) {
            return WAVERR_STILLPLAYING;
        }
        device->closing = true;
        device->changed.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(devicesMutex);
        // The handle is withdrawn before the join, so later calls refuse it, and the delete waits
        // for the join because Run uses the members until it returns.
        devices.erase(device);
    }
    device->thread.join();
    delete device;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutSetVolume(HWAVEOUT device, DWORD volume) {
    // Null passes as device id 0. An open handle is checked but selects nothing, since the level
    // is shared by all devices.
    if (device != nullptr && !IsOpen(device)) {
        return MMSYSERR_INVALHANDLE;
    }
    platform::sound_detail::SetVolume(volume);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetVolume(HWAVEOUT device, LPDWORD volume) {
    if (device != nullptr && !IsOpen(device)) {
        return MMSYSERR_INVALHANDLE;
    }
    if (volume == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    *volume = platform::sound_detail::Volume();
    return MMSYSERR_NOERROR;
}
