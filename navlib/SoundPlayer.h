#pragma once
// The program's voice output. A sentence is a text of bracketed tokens ("[Beep] [lauter][EOF]");
// each token names one recorded prompt of a voice pack, an SFS container named after the
// guidance language. The player mounts the pack, queues the prompts of each sentence and
// plays them one after the other on its own thread: wave prompts through PlaySoundW, Ogg
// prompts through the Ogg sound player. A sentence that begins with "[Beep]" is bracketed by
// the control codes 1 and 0 of the amplifier device "NAT1:".

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/core/WorkerThread.h"
#include "framework/storage/SfsMount.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class SoundPlayer {
public:
    enum PackKind { kWavePack = 1, kOggPack = 2 };
    static constexpr std::uint32_t kWaveBufferBytes = 204800;
    static constexpr std::uint32_t kOggBufferBytes = 24576;
    static constexpr DWORD kBeepOn = 1;  // amplifier control code before a beeped sentence
    static constexpr DWORD kBeepOff = 0; // and after it

    SoundPlayer();
    // Closes the player.
    virtual ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Opens the pack folder + name + "_waves.sfs" (wave prompts) or, when that is missing,
    // folder + name + "_sound.sfs" (Ogg prompts), replacing a pack open before. False for an
    // empty folder, a missing pack or one that does not mount. A player that was open keeps
    // its volume; a first open starts silent (volume 0) until setVolume.
    virtual bool open(std::uint32_t unused, const std::wstring& folder, const std::wstring& name);
    // Queues the prompts of the sentence; false while closed.
    virtual bool say(const std::wstring& sentence);
    // "Not OK" while open, "OK" while closed.
    virtual const char* getStatusText() const;
    // Empties the queue of waiting prompts (one playing finishes); false while closed.
    virtual bool stop();
    // Ends the thread and unmounts the pack; false while closed.
    virtual bool close();
    // 0..100; false while closed or out of range.
    virtual bool setVolume(std::int32_t volume);
    // 0..100 (50 set reads back 49: the level is kept in 16 bits); while closed, the volume
    // the next open starts with.
    virtual std::int32_t getVolume() const;
    // The 0..100 value of the last setVolume that succeeded; -1 before the first.
    std::int32_t getRequestedVolume() const { return requestedVolume_.load(); }

    // The prompt file names of a sentence, in order, for a pack of the kind; the flag tells
    // whether the sentence began with "[Beep]".
    static std::vector<std::wstring> parseSentence(const std::wstring& sentence, PackKind kind,
                                                   bool& beep);

    // Every sentence an open player is given to say goes to the record as well (an empty
    // function ends it): what a headless run spoke, whatever the sound output does.
    static void SetSentenceRecord(std::function<void(const std::wstring& sentence)> record);

    bool isOpen() const { return state_ != nullptr; }
    // Open, nothing queued and the thread between passes: everything said has been played.
    bool isIdle() const;
    PackKind packKind() const;

private:
    struct State;
    static DWORD ThreadMain(LPVOID state);
    static void Run(State& state);
    static void PlayPrompt(State& state, const std::wstring& path, bool lastOfSentence);

    SfsMount mount_;
    std::unique_ptr<State> state_;
    // The volume word of the last state, carried into the next one so that reopening the
    // player (a new language) keeps the voice audible; 0 before the first setVolume.
    DWORD lastVolume_ = 0;
    std::atomic<std::int32_t> requestedVolume_{-1};
};

using SoundPlayerPtr = vexo::RefCntPtr<SoundPlayer, vexo::MTModel>;

// A closed player; empty when it cannot be allocated.
void CreateSoundPlayer(SoundPlayerPtr& out);
