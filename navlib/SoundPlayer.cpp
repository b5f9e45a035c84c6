/*
 * Speaks sentences by playing recorded prompts from a mounted pack on a background thread. open
 * picks and mounts the pack, builds a fresh State and starts the thread. say turns a sentence into
 * prompt file names, appends them to the queue and sets the wake event; the thread then takes them
 * off one by one in passes, a pass ending at an end marker, at an empty queue or when the player
 * stops. Queue, beep flag, volume and playing flag are shared under the lock in State. close must
 * join the thread before State is destroyed and the pack unmounted.
 */
#include "navlib/SoundPlayer.h"

#include "framework/core/CriticalSectionGuard.h"
#include "framework/storage/Sfs.h"
#include "framework/storage/SfsFileApi.h"
#include "framework/storage/SfsHandle.h"
#include "framework/storage/SfsMountRegistry.h"
#include "navlib/OggSoundPlayer.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/sound/Sound.h"
#include "platform/user/MessageBox.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

namespace {

constexpr wchar_t kBeepToken[] = L"[Beep]";
// parseSentence adds the extension to each token, so [EOF] becomes "EOF.wav" or "EOF.ogg". The dot
// lets this one text be found in both, and stop queues it bare.
constexpr wchar_t kEndMarker[] = L"EOF.";

bool IsEndMarker(const std::wstring& entry) {
    return entry.find(kEndMarker) != std::wstring::npos;
}

bool FileExists(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(find);
    return true;
}

// Reads a little-endian number: the bytes 24 08 00 00 give 0x24 + 0x800 = 2084. The top byte is
// made unsigned first, because shifting 0x80 or more by 24 would overflow a signed int.
std::uint32_t Get32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

// What the thread works on, built anew for each pack. Moving the unique_ptr into state_ does not
// move the object, so the raw pointer given to the thread holds until close has joined it.
struct SoundPlayer::State {
    std::wstring packFolder;
    WorkerThread thread;
    std::list<std::wstring> queue;
    CountedCriticalSection lock;
    HANDLE wake = nullptr;
    std::uint8_t beep = 0;
    // Holds one prompt's file image at a time. Once the thread runs, it alone touches the buffer,
    // so no lock is needed.
    std::vector<std::uint8_t> buffer;
    PackKind kind = kWavePack;
    DWORD volume = 0;
    // Atomic because the thread polls it without taking the lock.
    std::atomic<bool> stopping{false};
    bool playing = false; // a pass is under way (under the lock)

    ~State() {
        if (wake != nullptr) {
            CloseHandle(wake);
        }
    }
};

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer() {
    close();
}

void CreateSoundPlayer(SoundPlayerPtr& out) {
    out = SoundPlayerPtr(new (std::nothrow) SoundPlayer());
}

SoundPlayer::PackKind SoundPlayer::packKind() const {
    return state_ ? state_->kind : kWavePack;
}

bool SoundPlayer::open(std::uint32_t, const std::wstring& folder, const std::wstring& name) {
    if (folder.empty()) {
        return false;
    }
    std::wstring base = folder;
    if (base.back() != L'\\' && base.back() != L'/') {
        base += L'\\';
    }
    std::wstring pack = base + name + L"_waves.sfs";
    PackKind kind = kWavePack;
    // A missing pack is noticed before close is called, so the pack already open stays in use. A
    // failure after that point leaves the player closed.
    if (!FileExists(pack)) {
        pack = base + name + L"_sound.sfs";
        kind = kOggPack;
        if (!FileExists(pack)) {
            return false;
        }
    }
    // The old state goes before the new pack is mounted: closing unmounts what the mount
    // object holds, which must not take the new pack with it.
    close();
    if (!mount_.Mount(pack.c_str())) {
        return false;
    }
    auto state = std::unique_ptr<State>(new (std::nothrow) State());
    if (!state) {
        mount_.UnmountAll();
        return false;
    }
    state->kind = kind;
    state->volume = lastVolume_;
    // Manual reset and initially unset: the thread sleeps until the first say, and the event then
    // stays set until Run or stop resets it.
    state->wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    try {
        state->buffer.resize(kind == kWavePack ? kWaveBufferBytes : kOggBufferBytes);
    } catch (const std::bad_alloc&) {
        mount_.UnmountAll();
        return false;
    }
    // Prompts are opened as if they lay beside the pack: for "\Voice\x_waves.sfs" the folder is
    // "\Voice" and a prompt is "\Voice\lauter.wav".
    const std::size_t cut = pack.find_last_of(L"/\\");
    state->packFolder = cut == std::wstring::npos ? std::wstring() : pack.substr(0, cut);
    if (state->wake == nullptr) {
        mount_.UnmountAll();
        return false;
    }
    state->thread.thread =
        CreateThread(nullptr, 0, &SoundPlayer::ThreadMain, state.get(), 0, &state->thread.threadId);
    if (state->thread.thread == nullptr) {
        mount_.UnmountAll();
        return false;
    }
    // Set last, so the player counts as open only once its thread has been created.
    state_ = std::move(state);
    return true;
}

// Cuts the text at each "]". "[Beep] [lauter][EOF]" sets the flag and leaves "[lauter][EOF]",
// which for a wave pack gives "lauter.wav" and "EOF.wav"; the second is what IsEndMarker
// recognises.
std::vector<std::wstring> SoundPlayer::parseSentence(const std::wstring& sentence, PackKind kind,
                                                     bool& beep) {
    std::wstring text = sentence;
    beep = text.compare(0, std::wcslen(kBeepToken), kBeepToken) == 0;
    if (beep) {
        text.erase(0, std::wcslen(kBeepToken) + 1); // the token and the blank after it
    }
    const wchar_t* extension = kind == kWavePack ? L".wav" : L".ogg";
    std::vector<std::wstring> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t close = text.find(L']', start);
        if (close == std::wstring::npos) {
            break; // what follows the last "]" is ignored
        }
        std::wstring piece = text.substr(start, close - start);
        start = close + 1;
        // For a piece of nothing but blanks the search gives npos, the erase empties it and the
        // sentence ends there too.
        piece.erase(0, piece.find_first_not_of(L' '));
        if (piece.empty()) {
            break; // two "]" in a row end the sentence
        }
        names.push_back(piece.substr(1) + extension);
    }
    return names;
}

namespace {
std::mutex recordMutex;
std::function<void(const std::wstring&)>& SentenceRecord() {
    static std::function<void(const std::wstring&)> record;
    return record;
}
} // namespace

void SoundPlayer::SetSentenceRecord(std::function<void(const std::wstring&)> record) {
    std::lock_guard<std::mutex> guard(recordMutex);
    SentenceRecord() = std::move(record);
}

bool SoundPlayer::say(const std::wstring& sentence) {
    if (!state_) {
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(recordMutex);
        // The record function runs with recordMutex held, so it must not call say or
        // SetSentenceRecord itself. It gets the sentence unparsed, even when the volume is 0.
        if (SentenceRecord())
            SentenceRecord()(sentence);
    }
    bool beep = false;
    const std::vector<std::wstring> names = parseSentence(sentence, state_->kind, beep);
    {
        CriticalSectionGuard guard(state_->lock);
        state_->beep = beep ? 1 : 0;
        state_->queue.insert(state_->queue.end(), names.begin(), names.end());
    }
    // The event is set after the names are queued. Run tests for an empty queue and resets the
    // event under the lock, so it either sees the new names or this call comes after its reset.
    // Setting the event first could leave prompts queued with the thread asleep.
    SetEvent(state_->wake);
    return true;
}

const char* SoundPlayer::getStatusText() const {
    return state_ ? "Not OK" : "OK";
}

bool SoundPlayer::stop() {
    if (!state_) {
        return false;
    }
    ResetEvent(state_->wake);
    CriticalSectionGuard guard(state_->lock);
    state_->queue.clear();
    // The marker ends a pass under way, so what is said next belongs to a new pass. With no pass
    // running, Run drops it from the front of the queue on its next wake.
    state_->queue.push_back(kEndMarker);
    return true;
}

bool SoundPlayer::close() {
    if (!state_) {
        return false;
    }
    // The flag goes first, so that the thread finds it set when it wakes. It sleeps on the wake
    // event alone, which is why that one must be set as well. Join waits for a prompt in progress,
    // since the thread still uses State and the mounted pack.
    state_->stopping = true;
    SetEvent(state_->thread.event);
    SetEvent(state_->wake);
    state_->thread.Join();
    state_.reset();
    mount_.UnmountAll();
    return true;
}

bool SoundPlayer::isIdle() const {
    if (!state_) {
        return false;
    }
    CriticalSectionGuard guard(state_->lock);
    // A prompt leaves the queue before it is played, so an empty queue alone does not mean
    // silence.
    if (state_->playing) {
        return false;
    }
    for (const std::wstring& entry : state_->queue) {
        if (!IsEndMarker(entry)) {
            return false;
        }
    }
    return true;
}

bool SoundPlayer::setVolume(std::int32_t volume) {
    if (!state_ || volume < 0 || volume > 100) {
        return false;
    }
    // Scales 0..100 to 0..65535, rounding down: 50 gives 32767, which getVolume turns into 49. The
    // level is stored in both halves of the word, and getVolume reads the lower one.
    const DWORD level = static_cast<DWORD>(volume) * 65535u / 100u;
    CriticalSectionGuard guard(state_->lock);
    state_->volume = level | (level << 16);
    lastVolume_ = state_->volume;
    requestedVolume_ = volume;
    return true;
}

std::int32_t SoundPlayer::getVolume() const {
    DWORD word = lastVolume_;
    if (state_) {
        CriticalSectionGuard guard(state_->lock);
        word = state_->volume;
    }
    return static_cast<std::int32_t>((word & 0xFFFF) * 100u / 65535u);
}

DWORD SoundPlayer::ThreadMain(LPVOID state) {
    auto* s = static_cast<State*>(state);
    Run(*s);
    s->thread.threadId = 0;
    return 0;
}

void SoundPlayer::Run(State& state) {
    while (WaitForSingleObject(state.thread.event, 0) != WAIT_OBJECT_0 && !state.stopping) {
        WaitForSingleObject(state.wake, INFINITE);
        if (state.stopping) {
            break;
        }
        {
            CriticalSectionGuard guard(state.lock);
            // Tested once per pass, so setting the volume to 0 during a pass does not cut it
            // short.
            if (state.volume == 0) {
                // Silent: what was said is dropped.
                state.queue.clear();
                ResetEvent(state.wake);
                continue;
            }
        }
        HANDLE amplifier = INVALID_HANDLE_VALUE;
        bool beep = false;
        {
            CriticalSectionGuard guard(state.lock);
            // End markers in front (left by stop, or by a sentence already played) end
            // passes that would play nothing: they are consumed here, so that the
            // amplifier is switched on only around prompts.
            while (!state.queue.empty() && IsEndMarker(state.queue.front())) {
                state.queue.pop_front();
            }
            if (state.queue.empty()) {
                ResetEvent(state.wake);
                continue;
            }
            // Set under the same lock that found a prompt waiting, so isIdle cannot see the queue
            // emptied before the pass is marked. The beep flag is copied here too: a say during
            // the pass may change it, but the on and off codes must stay paired.
            state.playing = true;
            beep = state.beep != 0;
            if (beep) {
                amplifier = CreateFileW(L"NAT1:", GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        0, nullptr);
                if (amplifier != INVALID_HANDLE_VALUE) {
                    DeviceIoControl(amplifier, kBeepOn, nullptr, 0, nullptr, 0, nullptr, nullptr);
                }
            }
        }
        bool endedAtMarker = false;
        while (!state.stopping) {
            std::wstring entry;
            bool last = false;
            {
                CriticalSectionGuard guard(state.lock);
                if (state.queue.empty() || state.queue.front().empty()) {
                    break;
                }
                entry = state.queue.front();
                state.queue.pop_front();
                if (IsEndMarker(entry)) {
                    endedAtMarker = true;
                    break;
                }
                // Decided when the prompt is taken: it is the last if nothing or an end marker
                // follows.
                last = state.queue.empty() || IsEndMarker(state.queue.front());
            }
            PlayPrompt(state, state.packFolder + L"\\" + entry, last);
        }
        {
            CriticalSectionGuard guard(state.lock);
            // Only an empty queue lets the thread sleep: a sentence said while the last
            // prompt played has set the event again, and that must stay set.
            if (!endedAtMarker && state.queue.empty()) {
                ResetEvent(state.wake);
            }
            state.playing = false;
            if (beep && amplifier != INVALID_HANDLE_VALUE) {
                DeviceIoControl(amplifier, kBeepOff, nullptr, 0, nullptr, 0, nullptr, nullptr);
                CloseHandle(amplifier);
            }
        }
    }
}

// Loads one prompt whole into the shared buffer and plays it on the calling thread. A prompt that
// cannot be read is passed over, and the pass goes on with the next.
void SoundPlayer::PlayPrompt(State& state, const std::wstring& path, bool lastOfSentence) {
    if (!SfsMountRegistry::Instance()) {
        return;
    }
    SfsHandle file;
    file.Reset(
        SfsOpen(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsOpen()) {
        return; // a prompt missing from the pack is skipped
    }
    const std::uint32_t size = SfsFileApi::GetSize(file);
    if (size == 0 || size == 0xFFFFFFFFu) {
        return;
    }
    // The buffer grows to the largest prompt met and keeps that size. If memory runs out it is
    // released and a system beep replaces the prompt; the next prompt then tries to allocate
    // again.
    if (size > state.buffer.size()) {
        try {
            state.buffer.resize(size);
        } catch (const std::bad_alloc&) {
            state.buffer.clear();
            state.buffer.shrink_to_fit();
        }
    }
    if (state.buffer.empty()) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    std::uint32_t read = 0;
    if (!SfsRead(file.Get(), state.buffer.data(), size, &read, nullptr) || read == 0) {
        return;
    }
    if (state.kind == kWavePack) {
        // PlaySoundW takes the image's length from its RIFF header: a header claiming more
        // than the file holds would make it read past the prompt.
        if (read < 12 || Get32(state.buffer.data() + 4) > read - 8) {
            return;
        }
        // SND_SYNC returns only when the sound has ended, so the buffer is not overwritten by the
        // next prompt while it plays.
        PlaySoundW(reinterpret_cast<LPCWSTR>(state.buffer.data()), nullptr, SND_MEMORY | SND_SYNC);
    } else {
        OggSoundPlayer::play(state.buffer.data(), read);
        // Waiting here keeps the pass, and with it the beep-off code and the idle state, from
        // ending before the sentence has.
        if (lastOfSentence) {
            OggSoundPlayer::waitDone();
        }
    }
}
