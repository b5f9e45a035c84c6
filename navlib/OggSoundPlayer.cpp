/*
 * Turns one compressed prompt in memory into PCM and sends it to the sound device through a single
 * lazily created player. The static play creates the player and its thread on first use, then Play
 * decodes on the caller's thread and posts the format to Run, which works on one prompt at a time.
 * The two sides share buffers_, fill_ and current_, and meet through three events: ready_ once the
 * queue exists, formatTaken_ once a prompt is picked up, done_ once it is finished. A waitDone
 * call belongs after the play it asks about.
 */
#include "navlib/OggSoundPlayer.h"

#include "framework/core/CriticalSectionGuard.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/MessageBox.h"
#include "platform/user/User.h"

#include <tremor/ivorbisfile.h>

#include <cstring>
#include <mutex>
#include <new>

namespace {

using PlayerPtr = SharedPtr<OggSoundPlayer, vexo::MTModel>;

// Released at exit, which ends the playback thread.
PlayerPtr thePlayer;
std::mutex thePlayerMutex;

// The prompt in memory as the decoder reads it.
struct MemorySource {
    // Borrowed from the caller of play. Decoding ends before play returns, so no copy is made.
    const std::uint8_t* data;
    // May lie past length after a seek; ReadSource then reports nothing left.
    std::uint64_t position;
    std::uint64_t length;
};

size_t ReadSource(void* destination, size_t size, size_t count, void* source) {
    auto* s = static_cast<MemorySource*>(source);
    if (size == 0) {
        return 0;
    }
    const std::uint64_t wanted = static_cast<std::uint64_t>(size) * count;
    // The comparison keeps the unsigned subtraction from wrapping: position 120 in a prompt of 100
    // bytes gives 0, not a huge count.
    const std::uint64_t left = s->position < s->length ? s->length - s->position : 0;
    const std::uint64_t copied = wanted < left ? wanted : left;
    std::memcpy(destination, s->data + s->position, copied);
    s->position += copied;
    // Whole items are reported, as fread does, though the position moves by bytes. With size 4 and
    // 10 bytes left, 10 are copied and 2 is returned.
    return copied / size;
}

int SeekSource(void* source, ogg_int64_t offset, int origin) {
    auto* s = static_cast<MemorySource*>(source);
    std::int64_t position = 0;
    switch (origin) {
    case SEEK_SET:
        position = offset;
        break;
    case SEEK_CUR:
        position = static_cast<std::int64_t>(s->position) + offset;
        break;
    case SEEK_END:
        // The offset counts from the end and is normally negative: -10 in a prompt of 100 bytes
        // gives position 90.
        position = static_cast<std::int64_t>(s->length) + offset;
        break;
    default:
        return -1;
    }
    // Reads stop at the length, so a position past it reads nothing; before the start is
    // refused.
    if (position < 0) {
        return -1;
    }
    s->position = static_cast<std::uint64_t>(position);
    return 0;
}

// The decoder calls this from ov_clear. The bytes belong to the caller, so there is nothing to
// release.
int CloseSource(void*) {
    return 0;
}

long TellSource(void* source) {
    return static_cast<long>(static_cast<MemorySource*>(source)->position);
}

} // namespace

OggSoundPlayer::OggSoundPlayer() {
    formatTaken_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    done_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ready_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // A failed allocation or event stays null here and is detected by Start. The trailing
    // parentheses zero the buffer, which Play relies on when it clears only the part used before.
    for (std::uint8_t*& buffer : buffers_) {
        buffer = new (std::nothrow) std::uint8_t[kBufferBytes]();
    }
}

bool OggSoundPlayer::Start() {
    if (formatTaken_ == nullptr || done_ == nullptr || ready_ == nullptr ||
        buffers_[0] == nullptr || buffers_[1] == nullptr) {
        return false;
    }
    thread_.thread =
        CreateThread(nullptr, 0, &OggSoundPlayer::ThreadMain, this, 0, &thread_.threadId);
    // With no thread handle the destructor skips the end message and the join, so play can simply
    // delete the object.
    if (thread_.thread == nullptr) {
        return false;
    }
    // Messages can be posted to the thread once its queue exists.
    WaitForSingleObject(ready_, INFINITE);
    return true;
}

OggSoundPlayer::~OggSoundPlayer() {
    if (thread_.thread != nullptr) {
        // The end message queues behind prompts already posted, so Run handles those first. The
        // buffers and events are freed only after the join because the thread uses them until it
        // ends.
        PostThreadMessageW(thread_.threadId, kEndMessage, 0, 0);
        thread_.Join();
    }
    for (std::uint8_t* buffer : buffers_) {
        delete[] buffer;
    }
    for (HANDLE event : {formatTaken_, done_, ready_}) {
        if (event != nullptr) {
            CloseHandle(event);
        }
    }
}

OggSoundPlayer* OggSoundPlayer::instance() {
    std::lock_guard<std::mutex> lock(thePlayerMutex);
    return thePlayer.get();
}

int OggSoundPlayer::play(const void* data, std::uint32_t length) {
    PlayerPtr player;
    {
        std::lock_guard<std::mutex> lock(thePlayerMutex);
        if (!thePlayer) {
            auto* made = new (std::nothrow) OggSoundPlayer();
            if (made == nullptr) {
                return 0;
            }
            if (!made->Start()) {
                delete made;
                return 0;
            }
            thePlayer = PlayerPtr(made);
            if (!thePlayer) {
                delete made;
                return 0;
            }
        }
        // The local reference keeps the player alive while the mutex is released. Play can block
        // for the length of a prompt, and instance must not have to wait for that.
        player = thePlayer;
    }
    return player->Play(data, length);
}

bool OggSoundPlayer::waitDone() {
    OggSoundPlayer* player = instance();
    if (player == nullptr) {
        return false;
    }
    const bool came = WaitForSingleObject(player->done_, kDoneTimeoutMs) == WAIT_OBJECT_0;
    // done_ is manual-reset, so it is cleared by hand. Once an end has been reported, a second
    // call with no new prompt in between waits out the 10 s and returns false.
    ResetEvent(player->done_);
    return came;
}

int OggSoundPlayer::Play(const void* data, std::uint32_t length) {
    MemorySource source{static_cast<const std::uint8_t*>(data), 0, length};
    OggVorbis_File file;
    const ov_callbacks callbacks{ReadSource, SeekSource, CloseSource, TellSource};
    // Null data is tested first, so the decoder never sees it. On this path nothing is posted and
    // current_ keeps its value.
    if (data == nullptr || ov_open_callbacks(&source, &file, nullptr, 0, callbacks) < 0) {
        MessageBoxW(nullptr, L"ov_open_callbacks FAILED!", nullptr,
                    MB_ICONEXCLAMATION | MB_TOPMOST);
        return 0;
    }
    // The info belongs to the open file, so the format is filled in before ov_clear.
    const vorbis_info* info = ov_info(&file, -1);
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(info != nullptr ? info->channels : 1);
    format.nSamplesPerSec = static_cast<DWORD>(info != nullptr ? info->rate : 22050);
    format.wBitsPerSample = 16;
    // Two bytes per sample and channel: 44100 Hz stereo gives a block of 4 bytes and 176400 bytes
    // per second.
    format.nBlockAlign = static_cast<WORD>(format.nChannels * 2);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nChannels * 2;
    format.cbSize = 0;

    // The buffer the playback thread does not hold: the thread took the other one (the
    // last prompt's) before the last call returned.
    const int next = 1 - current_;
    // Only the bytes the buffer held last time need clearing; those after them are still zero from
    // the allocation or from earlier rounds.
    std::memset(buffers_[next], 0, fill_[next]);
    fill_[next] = 0;
    std::uint8_t* buffer = buffers_[next];
    std::uint32_t& fill = fill_[next];
    while (fill < kBufferBytes) {
        // Caps the request at the space left. After 253952 bytes only 1388 remain, so the decoder
        // is asked for 1388 instead of 4096.
        const std::uint32_t room = kBufferBytes - fill;
        int stream = 0;
        const long got = ov_read(&file, reinterpret_cast<char*>(buffer + fill),
                                 static_cast<int>(room < kReadBytes ? room : kReadBytes), &stream);
        // Both codes report a damaged stretch the decoder can step over, so reading goes on with
        // what follows.
        if (got == OV_HOLE || got == OV_EBADLINK) {
            continue;
        }
        if (got <= 0) {
            // The end of the stream, or damage the decoder cannot get past: what was decoded
            // so far is played.
            break;
        }
        fill += static_cast<std::uint32_t>(got);
    }
    ov_clear(&file);
    {
        // Run reads current_ and the matching fill under the same lock, so the switch comes after
        // the buffer and its fill are complete.
        CriticalSectionGuard guard(lock_);
        current_ = next;
    }
    ++posted_;
    if (!PostThreadMessageW(thread_.threadId, kPlayMessage, 0, reinterpret_cast<LPARAM>(&format))) {
        return 0;
    }
    // The format lives on this stack until the thread has copied it.
    WaitForSingleObject(formatTaken_, INFINITE);
    return 0;
}

DWORD OggSoundPlayer::ThreadMain(LPVOID self) {
    static_cast<OggSoundPlayer*>(self)->Run();
    return 0;
}

void OggSoundPlayer::Run() {
    HANDLE waveDone = CreateEventW(nullptr, FALSE, FALSE, L"DONE_EVENT");
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // makes the queue
    SetEvent(ready_);
    // Only the two player messages are fetched. A result of 0 (quit) or -1 (error) ends the loop
    // as well.
    while (GetMessageW(&message, nullptr, kPlayMessage, kEndMessage) > 0) {
        if (message.message == kEndMessage) {
            break;
        }
        WAVEFORMATEX format;
        // lParam points into the stack frame of Play, which stays blocked until formatTaken_ is
        // set below.
        std::memcpy(&format, reinterpret_cast<const void*>(message.lParam), sizeof format);
        WAVEHDR header{};
        {
            CriticalSectionGuard guard(lock_);
            header.lpData = reinterpret_cast<LPSTR>(buffers_[current_]);
            header.dwBufferLength = fill_[current_];
        }
        // The end of this prompt is waited for once play returns: the end of the one
        // before must not count for it.
        ResetEvent(done_);
        SetEvent(formatTaken_);
        HWAVEOUT device = nullptr;
        if (waveDone != nullptr &&
            waveOutOpen(&device, 0, &format, reinterpret_cast<DWORD_PTR>(waveDone), 0,
                        CALLBACK_EVENT) == MMSYSERR_NOERROR) {
            waveOutPrepareHeader(device, &header, sizeof header);
            if (waveOutWrite(device, &header, sizeof header) == MMSYSERR_NOERROR) {
                WaitForSingleObject(waveDone, INFINITE);
            }
            waveOutUnprepareHeader(device, &header, sizeof header);
            waveOutClose(device);
            // Also set when the write was refused, so a waiter is not held up. If the device did
            // not open, done_ stays unset and waitDone runs to its timeout.
            SetEvent(done_);
        }
    }
    if (waveDone != nullptr) {
        CloseHandle(waveDone);
    }
    thread_.threadId = 0;
}
