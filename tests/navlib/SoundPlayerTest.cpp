/*
 * Drives SoundPlayer end to end: a test writes a pack of spoken prompts below a temporary device
 * root, opens the player on it, says a bracketed sentence and reads back what reached the
 * platform's sound log. Sentences may still be playing when say() returns, so results are polled
 * for with a time limit instead of being read at once. The sound log, the block hook and the
 * message box handler are reached through free functions and outlive a test, so the fixture resets
 * them on both sides. A player takes a volume or a sentence only after a successful open.
 */
#include "navlib/SoundPlayer.h"
#include "navlib/OggSoundPlayer.h"
#include "platform/kernel/Kernel.h"
#include "platform/sound/Sound.h"
#include "platform/user/MessageBox.h"
#include "tests/support/navlib/VoicePackWriter.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using platform::SoundEvent;

// The samples of a WAV file espeak-ng wrote (its data chunk follows a 44-byte header).
std::vector<std::uint8_t> WaveSamples(const std::vector<std::uint8_t>& wav) {
    // Needs at least 44 bytes, since the iterator would otherwise start beyond the end. Everything
    // after the header counts as samples, so the result can be compared byte for byte with a
    // played buffer.
    return std::vector<std::uint8_t>(wav.begin() + 44, wav.end());
}

// Holds one closed player per test and gathers everything it causes: sound events in events_,
// message boxes in boxes_ and boxTypes_.
class SoundPlayerTest : public ::testing::Test {
protected:
    SoundPlayerTest() {
        // The result is dropped on purpose: it empties the log, so events left by an earlier test
        // cannot be counted in this one.
        platform::TakeSoundEvents();
        // The handler stands in for a real box and answers IDOK at once, so a failing decoder
        // cannot block the run. It captures this, which is why the destructor has to take it out
        // again.
        platform::SetMessageBoxHandler([this](LPCWSTR text, LPCWSTR, UINT type) {
            std::lock_guard<std::mutex> lock(mutex_);
            boxes_.push_back(text);
            boxTypes_.push_back(type);
            return IDOK;
        });
    }
    ~SoundPlayerTest() override {
        // Closing comes first, while the handler and the members it writes to still exist. Members
        // die in reverse order of declaration, so mutex_ and boxes_ would be gone before the
        // player's own destructor ran. On a player that is already closed the call just returns
        // false.
        player.close();
        platform::SetSoundBlockHook({});
        platform::SetMessageBoxHandler({});
        platform::TakeSoundEvents();
    }

    // A pack of spoken prompts at "\sound\<name>_sound.sfs" (Ogg) or "_waves.sfs".
    VoicePackWriter WritePack(const std::wstring& name, VoicePackWriter::Kind kind,
                              const std::vector<std::wstring>& prompts) {
        VoicePackWriter pack;
        for (const std::wstring& prompt : prompts) {
            // EXPECT is used because ASSERT needs a function returning void. A prompt that could
            // not be made is therefore reported, but the pack is still written without stopping
            // the test here.
            EXPECT_TRUE(pack.AddSpoken(prompt, kind)) << "espeak-ng or oggenc failed";
        }
        // The file name suffix follows the kind. WritePack(L"deutsch", Wave, ...) gives
        // "\sound\deutsch_waves.sfs", which open(0, L"\\sound", L"deutsch") then finds and reports
        // as kWavePack.
        pack.WriteTo(root,
                     L"\\sound\\" + name +
                         (kind == VoicePackWriter::Kind::Ogg ? L"_sound.sfs" : L"_waves.sfs"));
        return pack;
    }

    // Collects the sound log until the predicate holds on everything collected (30 s at most).
    std::vector<SoundEvent>
    CollectUntil(const std::function<bool(const std::vector<SoundEvent>&)>& done) {
        // The steady clock keeps the limit true even if the system time is changed during the
        // wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done(events_) && std::chrono::steady_clock::now() < end) {
            // Each batch is appended to what earlier calls gathered, so the predicate sees all
            // events since the test began and a second call in one test must count from there.
            for (SoundEvent& e : platform::TakeSoundEvents()) {
                events_.push_back(std::move(e));
            }
            if (!done(events_)) {
                Sleep(2);
            }
        }
        // After a timeout this returns what has arrived so far without failing. The caller has to
        // check the size, and does so before indexing.
        return events_;
    }
    static std::size_t Count(const std::vector<SoundEvent>& events, SoundEvent::Kind kind) {
        std::size_t n = 0;
        for (const SoundEvent& e : events) {
            n += e.kind == kind ? 1 : 0;
        }
        return n;
    }
    std::vector<SoundEvent> CollectPlayed(std::size_t n) {
        // Only Played events are counted towards n, but device codes stay in the returned list. A
        // size check of exactly n therefore also shows that no amplifier code was logged among
        // them.
        return CollectUntil([&](const auto& e) { return Count(e, SoundEvent::Played) >= n; });
    }
    std::vector<std::wstring> Boxes() {
        // Returns a copy made under the lock, so a box shown from another thread cannot change the
        // vector while a test compares it.
        std::lock_guard<std::mutex> lock(mutex_);
        return boxes_;
    }

    // Declared before the player so that it is destroyed after it: the pack files' directory
    // outlasts the player that opened them.
    TempDeviceRoot root;
    SoundPlayer player;
    std::vector<SoundEvent> events_;
    std::mutex mutex_;
    std::vector<std::wstring> boxes_;
    std::vector<UINT> boxTypes_;
};

// Checks the grammar without a pack or an open player. A "[Beep]" in first place only sets the
// flag; anywhere else it is an ordinary prompt. So "[Beep] [lauter][EOF]" gives the flag and two
// names, while "[Now] [Beep][EOF]" gives no flag and three names. Text outside brackets is
// dropped, and the pack kind picks the extension.
TEST(SoundPlayerGrammarTest, SentencesBecomePromptNames) {
    struct Case {
        const wchar_t* sentence;
        SoundPlayer::PackKind kind;
        bool beep;
        std::vector<std::wstring> names;
    };
    const Case cases[] = {
        {L"[Beep] [lauter][EOF]", SoundPlayer::kWavePack, true, {L"lauter.wav", L"EOF.wav"}},
        {L"[Attention][EOF]", SoundPlayer::kOggPack, false, {L"Attention.ogg", L"EOF.ogg"}},
        {L"  [In] [300m]  [TurnLeft]  trailing",
         SoundPlayer::kOggPack,
         false,
         {L"In.ogg", L"300m.ogg", L"TurnLeft.ogg"}},
        {L"[Now] [Beep][EOF]", SoundPlayer::kOggPack, false, {L"Now.ogg", L"Beep.ogg", L"EOF.ogg"}},
        {L"[A]][B]", SoundPlayer::kOggPack, false, {L"A.ogg"}}, // "]]" ends the sentence
        {L"", SoundPlayer::kOggPack, false, {}},
        {L"[Beep]", SoundPlayer::kWavePack, true, {}},
    };
    for (const Case& c : cases) {
        // Starts from the opposite of the expected value, so the check fails if parseSentence
        // leaves the flag unwritten in either direction.
        bool beep = !c.beep;
        EXPECT_EQ(SoundPlayer::parseSentence(c.sentence, c.kind, beep), c.names) << c.sentence;
        EXPECT_EQ(beep, c.beep) << c.sentence;
    }
}

TEST_F(SoundPlayerTest, ClosedPlayerRefusesEverythingAndOpenNeedsAPack) {
    EXPECT_STREQ(player.getStatusText(), "OK");
    EXPECT_FALSE(player.say(L"[Attention][EOF]"));
    EXPECT_FALSE(player.stop());
    EXPECT_FALSE(player.close());
    EXPECT_FALSE(player.setVolume(50));
    EXPECT_FALSE(player.open(0, L"", L"english"));
    EXPECT_FALSE(player.open(0, L"\\sound", L"english")); // no pack there
    WritePack(L"english", VoicePackWriter::Kind::Ogg, {L"Attention"});
    // The directory is given with a trailing backslash here and without one in the other tests;
    // both forms must find the same pack.
    ASSERT_TRUE(player.open(0, L"\\sound\\", L"english"));
    EXPECT_STREQ(player.getStatusText(), "Not OK");
    EXPECT_EQ(player.packKind(), SoundPlayer::kOggPack);
    EXPECT_EQ(player.getVolume(), 0); // a first open is silent
}

TEST_F(SoundPlayerTest, VolumeIsKeptInSixteenBitsAndRefusedOutOfRange) {
    WritePack(L"english", VoicePackWriter::Kind::Ogg, {L"Attention"});
    ASSERT_TRUE(player.open(0, L"\\sound", L"english"));
    // The figures fit a scale of 0 to 65535 with both divisions rounding down. 50 becomes 32767,
    // which reads back as 49; 1 becomes 655, which reads back as 0; only values that divide
    // evenly, such as 0 and 100, return unchanged.
    const std::pair<int, int> cases[] = {{50, 49}, {100, 100}, {0, 0}, {1, 0}, {99, 98}};
    for (const auto& [set, read] : cases) {
        EXPECT_TRUE(player.setVolume(set));
        EXPECT_EQ(player.getVolume(), read) << set;
    }
    EXPECT_FALSE(player.setVolume(-1));
    EXPECT_FALSE(player.setVolume(101));
    // Still the result of the last accepted value, 99: a refused volume must leave the old one in
    // place.
    EXPECT_EQ(player.getVolume(), 98);
}

TEST_F(SoundPlayerTest, BeepedSentenceOnAWavePackPlaysBetweenTheAmplifierCodes) {
    const VoicePackWriter pack =
        WritePack(L"deutsch", VoicePackWriter::Kind::Wave, {L"lauter", L"leiser"});
    ASSERT_TRUE(player.open(0, L"\\sound", L"deutsch"));
    EXPECT_EQ(player.packKind(), SoundPlayer::kWavePack);
    ASSERT_TRUE(player.setVolume(100));
    ASSERT_TRUE(player.say(L"[Beep] [lauter][EOF]"));
    // Waits for the second device code and not for the prompt, because the closing code follows
    // the sound. Stopping at the first Played event could return before kBeepOff was logged.
    const std::vector<SoundEvent> events =
        CollectUntil([](const auto& e) { return Count(e, SoundEvent::DeviceCode) >= 2; });
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, SoundEvent::DeviceCode);
    EXPECT_EQ(events[0].value, SoundPlayer::kBeepOn);
    ASSERT_EQ(events[1].kind, SoundEvent::Played);
    // A wave prompt has to reach the output unaltered at full volume, so its bytes are compared
    // with the pack's own copy, header removed.
    EXPECT_EQ(events[1].pcm, WaveSamples(pack.Prompt(L"lauter.wav")));
    EXPECT_EQ(events[1].format.nSamplesPerSec, 22050u);
    EXPECT_EQ(events[2].kind, SoundEvent::DeviceCode);
    EXPECT_EQ(events[2].value, SoundPlayer::kBeepOff);
}

TEST_F(SoundPlayerTest, OggPromptIsDecodedByTremorAndOnlyItIsHeard) {
    const VoicePackWriter pack =
        WritePack(L"english", VoicePackWriter::Kind::Ogg, {L"Attention", L"lauter"});
    // This second pack stays in memory and is never written below the root. It only supplies the
    // undecoded speech whose length the Ogg prompt is measured against.
    VoicePackWriter wave;
    ASSERT_TRUE(wave.AddSpoken(L"Attention", VoicePackWriter::Kind::Wave));
    ASSERT_TRUE(player.open(0, L"\\sound", L"english"));
    ASSERT_TRUE(player.setVolume(100));
    ASSERT_TRUE(player.say(L"[Attention][EOF]"));
    // A second sentence after the first one's end marker: the marker does not stop it.
    ASSERT_TRUE(player.say(L"[lauter]"));
    const std::vector<SoundEvent> events = CollectPlayed(2);
    ASSERT_EQ(events.size(), 2u);
    const WAVEFORMATEX& f = events[0].format;
    EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(f.nChannels, 1);
    EXPECT_EQ(f.nSamplesPerSec, 22050u);
    // Mono at 16 bits makes 2 bytes per sample frame, and 22050 frames of 2 bytes make the 44100
    // bytes per second checked next.
    EXPECT_EQ(f.nBlockAlign, 2);
    EXPECT_EQ(f.nAvgBytesPerSec, 44100u);
    EXPECT_EQ(f.wBitsPerSample, 16);
    // Vorbis keeps the sample count: the decoded prompt is as long as what espeak-ng spoke.
    EXPECT_EQ(events[0].pcm.size(), WaveSamples(wave.Prompt(L"Attention.wav")).size());
    EXPECT_GT(events[1].pcm.size(), 0u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SoundPlayerTest, ThreeOggPromptsAlternateBuffersAndASlowSinkSeesNoneOverwritten) {
    WritePack(L"english", VoicePackWriter::Kind::Ogg, {L"In", L"Now", L"Then"});
    ASSERT_TRUE(player.open(0, L"\\sound", L"english"));
    ASSERT_TRUE(player.setVolume(100));
    // The sink holds each prompt until the next one has been decoded and handed over, so
    // the decoder works while the previous prompt still plays.
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    // The decoder instance and its prompt count carry over from earlier tests in the process, so
    // everything below is measured from this starting value. It is 0 when no instance exists yet.
    const std::uint32_t before =
        OggSoundPlayer::instance() ? OggSoundPlayer::instance()->promptsPosted() : 0;
    platform::SetSoundBlockHook([&](const SoundEvent&) {
        const int index = ++started;
        OggSoundPlayer* ogg = OggSoundPlayer::instance();
        // With before = 0 the first prompt is held until 2 have been posted and the second until
        // 3. The third has no successor, so it also asks for 3, which is already reached, and
        // passes straight through.
        const std::uint32_t wanted = before + static_cast<std::uint32_t>(index < 3 ? index + 1 : 3);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The time limit keeps a decoder that never posts the next prompt from hanging the sink;
        // the test then fails on its checks.
        while (ogg->promptsPosted() < wanted && std::chrono::steady_clock::now() < end) {
            Sleep(1);
        }
    });
    ASSERT_TRUE(player.say(L"[In] [Now] [Then][EOF]"));
    const std::vector<SoundEvent> events = CollectPlayed(3);
    ASSERT_EQ(events.size(), 3u);
    OggSoundPlayer* ogg = OggSoundPlayer::instance();
    ASSERT_NE(ogg, nullptr);
    EXPECT_GE(ogg->promptsPosted(), before + 3);
    // Counting prompts from the player's creation the buffers go second, first, second; the
    // test only knows how many prompts earlier tests of this process played.
    const int first = (before % 2 == 0) ? 1 : 0;
    // With before = 0, first is 1 and the order is buffer 1, 0, 1. With before = 3, first is 0 and
    // the order is 0, 1, 0. Pointers are compared, so a copy into some other buffer would fail.
    EXPECT_EQ(events[0].data, ogg->buffer(first));
    EXPECT_EQ(events[1].data, ogg->buffer(1 - first));
    EXPECT_EQ(events[2].data, ogg->buffer(first));
    for (const SoundEvent& e : events) {
        // This is the point of the slow sink: had a decoded prompt been written into the buffer
        // still playing, the event would carry this mark.
        EXPECT_FALSE(e.changedWhilePlaying);
        EXPECT_GT(e.pcm.size(), 0u);
    }
}

TEST_F(SoundPlayerTest, CorruptOggPromptShowsTheDecoderFailureAndIsNotPlayed) {
    VoicePackWriter pack;
    ASSERT_TRUE(pack.AddSpoken(L"Attention", VoicePackWriter::Kind::Ogg));
    // An Ogg stream has to begin with the bytes "OggS", so 3000 bytes of one value cannot be
    // opened as one.
    pack.AddFile(L"Broken.ogg", std::vector<std::uint8_t>(3000, 0x5A));
    pack.WriteTo(root, L"\\sound\\english_sound.sfs");
    ASSERT_TRUE(player.open(0, L"\\sound", L"english"));
    ASSERT_TRUE(player.setVolume(100));
    // A missing prompt is skipped silently, a corrupt one with the box.
    ASSERT_TRUE(player.say(L"[Broken] [Missing] [Attention][EOF]"));
    // One event is enough, because the good prompt comes last: once it has been heard, the two
    // before it have been dealt with.
    const std::vector<SoundEvent> events = CollectPlayed(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_GT(events[0].pcm.size(), 0u);
    // Exactly one box for two unplayable prompts, which shows that the missing one raised none.
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"ov_open_callbacks FAILED!"});
    // Taken only now because Boxes() above locks the same mutex, which is not recursive. Holding
    // it across that call would deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    EXPECT_EQ(boxTypes_, std::vector<UINT>{0x40030u});
}

TEST_F(SoundPlayerTest, StopWhileIdleLeavesAMarkerAndTheNextSentencePlaysInFull) {
    WritePack(L"english", VoicePackWriter::Kind::Ogg, {L"In", L"Now"});
    ASSERT_TRUE(player.open(0, L"\\sound", L"english"));
    ASSERT_TRUE(player.setVolume(100));
    // Nothing is playing at this point. The stop must succeed and yet be used up without cutting
    // off the sentence said after it, so both prompts are expected.
    ASSERT_TRUE(player.stop());
    ASSERT_TRUE(player.say(L"[In] [Now][EOF]"));
    EXPECT_EQ(CollectPlayed(2).size(), 2u);
}

TEST_F(SoundPlayerTest, ReopeningWithAnotherLanguageKeepsTheVolume) {
    WritePack(L"english", VoicePackWriter::Kind::Ogg, {L"Attention"});
    WritePack(L"german", VoicePackWriter::Kind::Ogg, {L"Attention"});
    ASSERT_TRUE(player.open(0, L"\\sound", L"english"));
    // 80 is one of the values the sixteen-bit scale keeps exactly (52428 of 65535), so the check
    // after reopening is not blurred by rounding.
    ASSERT_TRUE(player.setVolume(80));
    ASSERT_TRUE(player.close());
    ASSERT_TRUE(player.open(0, L"\\sound", L"german"));
    EXPECT_EQ(player.getVolume(), 80);
    ASSERT_TRUE(player.say(L"[Attention][EOF]"));
    EXPECT_EQ(CollectPlayed(1).size(), 1u);
}

} // namespace

namespace {

TEST_F(SoundPlayerTest, APackOfEveryTokenSpeaksEachOfThemInOrder) {
    const std::vector<std::wstring> prompts = VoicePackWriter::AllPrompts();
    const VoicePackWriter pack = WritePack(L"english", VoicePackWriter::Kind::Ogg, prompts);
    ASSERT_TRUE(player.open(0, L"\\sound", L"english"));
    ASSERT_TRUE(player.setVolume(100));
    // Every prompt but the end marker, which ends the sentence.
    std::wstring sentence;
    std::vector<std::wstring> spoken;
    for (const std::wstring& prompt : prompts) {
        if (prompt != L"EOF") {
            sentence += L"[" + prompt + L"] ";
            spoken.push_back(prompt);
        }
    }
    // Holds only if the list contains "EOF" exactly once; otherwise the number of events to wait
    // for would be wrong.
    ASSERT_EQ(spoken.size() + 1, prompts.size());
    ASSERT_NE(spoken.front(), L"Beep"); // a leading "[Beep]" would be no prompt
    ASSERT_TRUE(player.say(sentence + L"[EOF]"));
    const std::vector<SoundEvent> events = CollectPlayed(spoken.size());
    ASSERT_EQ(events.size(), spoken.size());
    for (std::size_t i = 0; i < spoken.size(); ++i) {
        const std::wstring& prompt = spoken[i];
        // At 22050 Hz, mono and 16 bits, 1000 bytes are about 23 milliseconds, so this rejects
        // prompts that decode to almost nothing.
        EXPECT_GT(events[i].pcm.size(), 1000u) << std::string(prompt.begin(), prompt.end());
    }
    // The last Played event may be logged before the player has finished with the sentence, so
    // idleness gets its own wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!player.isIdle() && std::chrono::steady_clock::now() < end) {
        Sleep(2);
    }
    EXPECT_TRUE(player.isIdle());
}

} // namespace
