/*
 * Replays two recorded logs on a background thread and offers the result through a table of
 * exported functions. GpsTmcInit opens the logs, fills the shared Receiver and starts
 * ReplayThread, which posts the ready report, then the whole RDS log, then the NMEA log epoch by
 * epoch. RDS groups travel inside their window messages, while NMEA sentences wait in queues that
 * the ReadRaw functions empty. The fields a thread works with are set before it starts, and
 * StopReceiver joins it before they are cleared. What changes while it runs is atomic or guarded
 * by sentenceLock.
 */
#include "platform/modules/GpsTmcLibrary.h"

#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The first four values index the sentence queues and the message table. kSentenceKinds is both
// their size and the answer for "no such kind", so it must be ruled out before indexing.
enum SentenceKind { kGga, kVtg, kRmc, kGsv, kSentenceKinds };

// Cannot clash with a configured delay, since ReadyDelay accepts numbers up to 60000.
constexpr DWORD kNoReadyReport = INFINITE;

// The one receiver's state. `lock` serializes starting, stopping and the status calls;
// `sentenceLock` covers the sentence data. Where both are needed `lock` is taken first, and the
// replay thread must never take `lock`, because StopReceiver waits for that thread while its
// callers hold it.
struct Receiver {
    std::mutex lock;
    // Stays set after the replay has run out, until StopReceiver closes it. The status functions
    // take a non-null handle to mean that there is a receiver.
    HANDLE thread = nullptr;
    HANDLE stop = nullptr;
    HANDLE log = INVALID_HANDLE_VALUE;
    HANDLE nmeaLog = INVALID_HANDLE_VALUE;
    DWORD epochMilliseconds = 1000;
    DWORD readyDelay = 0;
    HWND window = nullptr;
    // Not reset by GpsTmcInit or StopReceiver, so the last tuned value outlives a restart.
    std::atomic<DWORD> frequency{0};
    std::atomic<DWORD> groups{0};
    std::atomic<bool> finished{false};
    // The replay's place on the script's clock: reading the log (or posting), waiting for
    // the tick count `due`, or done.
    enum Pace { kReading, kWaiting, kDone };
    std::atomic<int> pace{kDone};
    std::atomic<DWORD> due{0};
    std::atomic<int> epochsPosted{0};
    std::string lastEpochTime; // guarded by sentenceLock
    DWORD lastPortValue = 0;   // guarded by lock
    std::wstring lastPortName; // guarded by lock
    // Guarded by sentenceLock: the replay thread fills them, the readers empty them.
    std::mutex sentenceLock;
    std::deque<std::string> sentences[kSentenceKinds];
};

// Created on the first call and shared by the exports and the test functions.
Receiver& TheReceiver() {
    static Receiver receiver;
    return receiver;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Posts the group of a log line; other lines are not reported.
void PostLine(HWND window, std::string line, std::atomic<DWORD>& groups) {
    // LineReader removes just the line feed, so a log with CR LF line ends still has the CR here.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (line.size() != 16) {
        return;
    }
    // Blocks 0 and 1 fill the first word and blocks 2 and 3 the second, the earlier block in the
    // low half. The line "1234ABCD56789ABC" gives wParam 0xABCD1234 and lParam 0x9ABC5678. A
    // character that is not a hexadecimal digit drops the line before anything is posted.
    DWORD words[2] = {0, 0};
    for (int block = 0; block < 4; ++block) {
        DWORD value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = Hex(line[static_cast<std::size_t>(block * 4 + i)]);
            if (digit < 0) {
                return;
            }
            value = value << 4 | static_cast<DWORD>(digit);
        }
        words[block / 2] |= value << (16 * (block % 2));
    }
    PostMessageW(window, GpsTmc::kRdsGroup, words[0], static_cast<LPARAM>(words[1]));
    // Counted after the post; a count above zero is what GpsTmcGetRdsHealth reports as 100.
    ++groups;
}

// Reads the log's lines, at most 255 characters each (longer lines are cut); false at the
// end of the file.
class LineReader {
public:
    // The handle is borrowed: StopReceiver closes it after the thread has ended.
    explicit LineReader(HANDLE file) : file_(file) {}
    // Takes characters from the buffer and refills it when it is used up, so a line may span two
    // reads. An empty line still returns true.
    bool Next(std::string& line) {
        line.clear();
        for (;;) {
            if (position_ == filled_) {
                DWORD read = 0;
                // A last line without a line feed is delivered here; the call after it finds
                // nothing more and returns false. A read error counts as the end of the file.
                if (!ReadFile(file_, buffer_, sizeof buffer_, &read, nullptr) || read == 0)
                    return !line.empty();
                position_ = 0;
                filled_ = read;
            }
            const char c = buffer_[position_++];
            if (c == '\n')
                return true;
            // The rest of a long line is read and thrown away, so the next call starts at the next
            // line.
            if (line.size() < 255)
                line.push_back(c);
        }
    }

private:
    HANDLE file_;
    char buffer_[512];
    DWORD position_ = 0;
    DWORD filled_ = 0;
};

// Groups go out without pauses, but the stop event is polled before each line so that StopReceiver
// need not wait for the whole log.
void ReplayRds(Receiver& receiver) {
    LineReader reader(receiver.log);
    std::string line;
    while (WaitForSingleObject(receiver.stop, 0) != WAIT_OBJECT_0 && reader.Next(line))
        PostLine(receiver.window, line, receiver.groups);
}

// The kind of an NMEA sentence by its three letters after the talker, or kSentenceKinds.
int KindOf(const std::string& sentence) {
    // Six characters are the least that hold "$", a two-letter talker and the type: in "$GPGGA"
    // the type is at positions 3 to 5.
    if (sentence.size() < 6 || sentence[0] != '$')
        return kSentenceKinds;
    const std::string type = sentence.substr(3, 3);
    if (type == "GGA")
        return kGga;
    if (type == "VTG")
        return kVtg;
    if (type == "RMC")
        return kRmc;
    if (type == "GSV")
        return kGsv;
    return kSentenceKinds;
}

// Queues the epoch's sentences first and announces them afterwards, so that a reader
// called for a message finds every sentence of its epoch.
void ReportEpoch(Receiver& receiver, std::vector<std::string>& epoch) {
    static const UINT messages[kSentenceKinds] = {GpsTmc::kGgaReady, GpsTmc::kVtgReady,
                                                  GpsTmc::kRmcReady, 0};
    std::vector<UINT> posts;
    {
        std::lock_guard<std::mutex> guard(receiver.sentenceLock);
        for (const std::string& sentence : epoch) {
            const int kind = KindOf(sentence);
            if (kind == kGga) {
                // The time is the text between the first two commas: "$GPGGA,123519,4807" has them
                // at 6 and 13, which gives "123519". With fewer than two commas the time becomes
                // empty.
                const std::size_t comma = sentence.find(',');
                const std::size_t end = sentence.find(',', comma + 1);
                receiver.lastEpochTime = end == std::string::npos
                                             ? std::string()
                                             : sentence.substr(comma + 1, end - comma - 1);
            }
            std::deque<std::string>& queue = receiver.sentences[kind];
            // Puts back the line end that was stripped in reading, since ReadRaw hands out
            // sentences with it.
            queue.push_back(sentence + "\r\n");
            // Nobody may be reading, so the oldest sentences give way once the limit is passed.
            while (queue.size() > GpsTmc::kQueuedSentences)
                queue.pop_front();
            if (messages[kind] != 0)
                posts.push_back(messages[kind]);
        }
    }
    // Posted after sentenceLock is released, in the order of the sentences.
    for (UINT message : posts)
        PostMessageW(receiver.window, message, 0, 0);
    // Raised after the posts, so whoever sees the new count knows that the epoch's messages have
    // been posted.
    ++receiver.epochsPosted;
    epoch.clear();
}

// Waits the milliseconds from the tick count `from` on: on a fake tick count until it
// reaches their end (telling the idle test meanwhile), else in real time. False when the
// receiver stops.
bool WaitFor(Receiver& receiver, DWORD from, DWORD milliseconds) {
    // The real-time wait does not use `from`; it counts from now and ends early when the stop
    // event is set.
    if (!platform::UsesFakeTickCount())
        return WaitForSingleObject(receiver.stop, milliseconds) != WAIT_OBJECT_0;
    // Stored before `pace`, so an idle test that sees kWaiting compares with the due time of this
    // wait.
    receiver.due = from + milliseconds;
    receiver.pace = Receiver::kWaiting;
    // The signed difference stays right when the tick count wraps: with due 0x10 and the clock at
    // 0xFFFFFFF8 it is -24, so the wait goes on. The one-millisecond wait on the stop event paces
    // the polling and notices a stop.
    while (static_cast<LONG>(GetTickCount() - receiver.due) < 0) {
        if (WaitForSingleObject(receiver.stop, 1) == WAIT_OBJECT_0)
            return false;
    }
    receiver.pace = Receiver::kReading;
    return WaitForSingleObject(receiver.stop, 0) != WAIT_OBJECT_0;
}

// An epoch is complete only when the next GGA sentence shows up, so that sentence triggers the
// report of the epoch before it, then waits for its own time and opens the new one. Recognized
// sentences ahead of the first GGA form an epoch of their own.
void ReplayNmea(Receiver& receiver) {
    LineReader reader(receiver.nmeaLog);
    std::vector<std::string> epoch;
    std::string line;
    bool first = true;
    DWORD firstEpoch = GetTickCount();
    DWORD epochs = 0;
    while (reader.Next(line)) {
        // Trailing blanks and the CR go here, because ReportEpoch appends a fresh line end.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        const int kind = KindOf(line);
        if (kind == kSentenceKinds)
            continue;
        if (kind == kGga && !epoch.empty()) {
            ReportEpoch(receiver, epoch);
            // The time of the first report is the zero point for the later epochs on a fake clock.
            if (first)
                firstEpoch = GetTickCount();
            first = false;
        }
        // On the script's clock each epoch has its time from the first one on; in real time
        // each waits its period after the one before.
        if (kind == kGga && !first &&
            !(platform::UsesFakeTickCount()
                  ? WaitFor(receiver, firstEpoch, ++epochs * receiver.epochMilliseconds)
                  : WaitFor(receiver, 0, receiver.epochMilliseconds)))
            return;
        epoch.push_back(line);
    }
    // No GGA follows the last epoch, so the end of the file reports it.
    if (!epoch.empty())
        ReportEpoch(receiver, epoch);
}

DWORD ReplayThread(LPVOID parameter) {
    Receiver& receiver = *static_cast<Receiver*>(parameter);
    // A receiver without a ready report tells nothing more.
    if (receiver.readyDelay == kNoReadyReport ||
        !WaitFor(receiver, GetTickCount(), receiver.readyDelay)) {
        // Also set when the receiver is stopped early or never reports, so it means that the
        // thread posts nothing more.
        receiver.finished = true;
        receiver.pace = Receiver::kDone;
        return 0;
    }
    PostMessageW(receiver.window, GpsTmc::kReceiverReady, 0, 0);
    if (receiver.log != INVALID_HANDLE_VALUE)
        ReplayRds(receiver);
    // The stop event stays signalled once set, so a stop that ended the RDS replay is seen again
    // here.
    if (receiver.nmeaLog != INVALID_HANDLE_VALUE &&
        WaitForSingleObject(receiver.stop, 0) != WAIT_OBJECT_0)
        ReplayNmea(receiver);
    receiver.finished = true;
    receiver.pace = Receiver::kDone;
    return 0;
}

// Busy for the idle test while the replay reads or posts, or an epoch's time has come.
bool ReplayBusy(const Receiver& receiver) {
    const int pace = receiver.pace;
    return pace == Receiver::kReading ||
           (pace == Receiver::kWaiting && static_cast<LONG>(GetTickCount() - receiver.due) >= 0);
}

// Callers hold `lock`. It can be called on a receiver that never started or only partly started,
// because each handle is checked and reset. The thread is joined first: it uses the stop event,
// the logs and the window until it ends.
void StopReceiver(Receiver& receiver) {
    if (receiver.thread != nullptr) {
        SetEvent(receiver.stop);
        WaitForSingleObject(receiver.thread, INFINITE);
        CloseHandle(receiver.thread);
        receiver.thread = nullptr;
        platform::RemoveIdleCheck(&receiver);
    }
    receiver.pace = Receiver::kDone;
    if (receiver.stop != nullptr) {
        CloseHandle(receiver.stop);
        receiver.stop = nullptr;
    }
    // Goes through pointers so that the fields themselves are reset, and a second call finds
    // nothing left to close.
    for (HANDLE* log : {&receiver.log, &receiver.nmeaLog}) {
        if (*log != INVALID_HANDLE_VALUE) {
            CloseHandle(*log);
            *log = INVALID_HANDLE_VALUE;
        }
    }
    receiver.window = nullptr;
    // Sentences not yet read are dropped, so they cannot turn up after a restart.
    std::lock_guard<std::mutex> guard(receiver.sentenceLock);
    for (std::deque<std::string>& queue : receiver.sentences)
        queue.clear();
    receiver.lastEpochTime.clear();
}

HANDLE OpenLog(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                       nullptr);
}

// A variable that is set but empty counts as unset.
std::wstring NmeaLogPath() {
    const char* setting = std::getenv(GpsTmc::kNmeaLogVariable);
    return setting != nullptr && *setting != 0 ? platform::Utf8ToWide(setting)
                                               : std::wstring(GpsTmc::kNmeaLogPath);
}

DWORD EpochMilliseconds() {
    const char* setting = std::getenv(GpsTmc::kEpochVariable);
    if (setting == nullptr || *setting == 0)
        return 1000;
    char* end = nullptr;
    const unsigned long value = std::strtoul(setting, &end, 10);
    // The number must take up the whole text and be at most 60000: "250" gives 250, while "2s" and
    // "60001" fall back to 1000. Zero is accepted and means no pause between epochs.
    return end != nullptr && *end == 0 && value <= 60000 ? static_cast<DWORD>(value) : 1000;
}

// The delay of the ready report after GpsTmc_Init: RUVATO_GPSTMC_READY_MS milliseconds
// (at most 60000), 0 unless set, or no report at all for "none".
DWORD ReadyDelay() {
    const char* setting = std::getenv(GpsTmc::kReadyVariable);
    if (setting == nullptr || *setting == 0)
        return 0;
    if (std::string(setting) == "none")
        return kNoReadyReport;
    char* end = nullptr;
    const unsigned long value = std::strtoul(setting, &end, 10);
    // Text that is no number, or one above the limit, means no delay.
    return end != nullptr && *end == 0 && value <= 60000 ? static_cast<DWORD>(value) : 0;
}

// Returns 0 on success and 1 on failure. A running replay is stopped first, so calling it again
// restarts both logs from the beginning. One log is enough for a receiver.
DWORD GpsTmcInit(HWND window, DWORD port, DWORD, DWORD) {
    Receiver& receiver = TheReceiver();
    std::lock_guard<std::mutex> guard(receiver.lock);
    // Kept even if the start fails below.
    receiver.lastPortValue = port;
    StopReceiver(receiver);
    receiver.log = OpenLog(GpsTmc::kRdsLogPath);
    receiver.nmeaLog = OpenLog(NmeaLogPath());
    if (receiver.log == INVALID_HANDLE_VALUE && receiver.nmeaLog == INVALID_HANDLE_VALUE) {
        return 1; // no receiver
    }
    receiver.epochMilliseconds = EpochMilliseconds();
    receiver.readyDelay = ReadyDelay();
    receiver.window = window;
    receiver.groups = 0;
    receiver.finished = false;
    receiver.epochsPosted = 0;
    // Set before the idle check is added and the thread exists, so the idle test cannot find the
    // receiver done before it has begun.
    receiver.pace = Receiver::kReading;
    platform::AddIdleCheck(&receiver, [&receiver] { return ReplayBusy(receiver); });
    // A manual-reset event, not yet signalled: the thread tests it in several places, and an
    // auto-reset event would be used up by the first of them.
    receiver.stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    receiver.thread = receiver.stop != nullptr
                          ? CreateThread(nullptr, 0, &ReplayThread, &receiver, 0, nullptr)
                          : nullptr;
    if (receiver.thread == nullptr) {
        // StopReceiver removes the idle check only along with a thread, so it has to be removed
        // here when none was created.
        platform::RemoveIdleCheck(&receiver);
        StopReceiver(receiver);
        return 1;
    }
    return 0;
}

// Reports 1 even if nothing was running.
DWORD GpsTmcUninit() {
    Receiver& receiver = TheReceiver();
    std::lock_guard<std::mutex> guard(receiver.lock);
    StopReceiver(receiver);
    return 1;
}

// Needs a receiver, or it returns 0. Command 1 stores the value as the frequency; other commands
// are accepted without effect.
DWORD GpsTmcControlTuner(DWORD command, DWORD value) {
    Receiver& receiver = TheReceiver();
    std::lock_guard<std::mutex> guard(receiver.lock);
    if (receiver.thread == nullptr) {
        return 0;
    }
    if (command == 1) {
        receiver.frequency = value;
    }
    return 1;
}

// Answers without a receiver too, with the last stored value or 0.
DWORD GpsTmcGetTunerFrequency(DWORD* frequency) {
    if (frequency != nullptr) {
        *frequency = TheReceiver().frequency;
    }
    return 1;
}

// Health of the replayed reception: 100 while groups come, 0 without a receiver.
DWORD GpsTmcGetRdsHealth() {
    Receiver& receiver = TheReceiver();
    std::lock_guard<std::mutex> guard(receiver.lock);
    return receiver.thread != nullptr && receiver.groups > 0 ? 100 : 0;
}

// Depends just on the receiver being there, not on groups having come in.
DWORD GpsTmcGetTmcHealth() {
    Receiver& receiver = TheReceiver();
    std::lock_guard<std::mutex> guard(receiver.lock);
    return receiver.thread != nullptr ? 2 : 0;
}

// Working again when the replay still runs.
DWORD GpsTmcReInit() {
    Receiver& receiver = TheReceiver();
    std::lock_guard<std::mutex> guard(receiver.lock);
    return receiver.thread != nullptr ? 1 : 0;
}

// The replayed RDS carries no station, radio text, alternative frequencies or clock.
DWORD GpsTmcGetRdsStation(DWORD* stationCode, wchar_t* name) {
    if (stationCode != nullptr)
        *stationCode = 0;
    if (name != nullptr)
        name[0] = 0;
    return 1;
}

DWORD GpsTmcGetRdsAF(DWORD* frequencies) {
    if (frequencies != nullptr)
        frequencies[0] = 0; // below 881: the list is empty
    return 1;
}

DWORD GpsTmcGetRadiotext(wchar_t* text) {
    if (text != nullptr)
        text[0] = 0;
    return 1;
}

// Returns 0, unlike the calls above, along with a zero time.
DWORD GpsTmcGetRdsTime(DWORD* time) {
    if (time != nullptr)
        *time = 0;
    return 0;
}

// Takes the oldest sentence of the kind. It locks sentenceLock alone, so it does not wait for a
// start or stop that holds `lock`.
DWORD ReadRaw(SentenceKind kind, char* buffer, DWORD size) {
    if (buffer == nullptr || size == 0)
        return 0;
    Receiver& receiver = TheReceiver();
    std::lock_guard<std::mutex> guard(receiver.sentenceLock);
    std::deque<std::string>& queue = receiver.sentences[kind];
    if (queue.empty())
        return 0;
    const std::string sentence = std::move(queue.front());
    queue.pop_front();
    // One byte is kept for the terminator: a size of 10 copies at most 9 characters. The sentence
    // has already left the queue, so a part that does not fit is lost.
    const std::size_t count = std::min<std::size_t>(sentence.size(), size - 1);
    std::memcpy(buffer, sentence.data(), count);
    buffer[count] = 0;
    return 1;
}

DWORD GpsTmcReadRawGGA(char* buffer, DWORD size) {
    return ReadRaw(kGga, buffer, size);
}
DWORD GpsTmcReadRawVTG(char* buffer, DWORD size) {
    return ReadRaw(kVtg, buffer, size);
}
DWORD GpsTmcReadRawRMC(char* buffer, DWORD size) {
    return ReadRaw(kRmc, buffer, size);
}
DWORD GpsTmcReadRawGSV(char* buffer, DWORD size) {
    return ReadRaw(kGsv, buffer, size);
}

// Parameters are accepted; only the port name is kept (the replay has no port or OEM
// variants).
DWORD GpsTmcSetParam(DWORD parameter, ULONG_PTR value) {
    if (parameter == GpsTmc::kParamPortName && value != 0) {
        Receiver& receiver = TheReceiver();
        std::lock_guard<std::mutex> guard(receiver.lock);
        // The value is read as a pointer to a NUL-terminated wide string and its text is copied,
        // so the caller's buffer may go away afterwards. This works before GpsTmcInit as well.
        receiver.lastPortName = reinterpret_cast<const wchar_t*>(value);
    }
    return 1;
}
DWORD GpsTmcGetParam(DWORD, ULONG_PTR* value) {
    if (value != nullptr)
        *value = 0;
    return 0;
}
// Tests that a list was given; its values are not read.
DWORD GpsTmcDefineValidLtns(const WORD* values, DWORD count) {
    return values != nullptr && count > 0 ? 1 : 0;
}
DWORD GpsTmcAlternateGpsPort(DWORD) {
    return 0;
}

// Drops the signature, so a caller must cast back to the matching function type of the header
// before calling.
template <class F> FARPROC Export(F function) {
    return reinterpret_cast<FARPROC>(function);
}

} // namespace

DWORD platform::GpsTmcLastPortValue() {
    Receiver& receiver = TheReceiver();
    std::lock_guard<std::mutex> guard(receiver.lock);
    return receiver.lastPortValue;
}

std::wstring platform::GpsTmcLastPortName() {
    Receiver& receiver = TheReceiver();
    std::lock_guard<std::mutex> guard(receiver.lock);
    return receiver.lastPortName;
}

// Starts again from 0 with each GpsTmcInit that finds a log.
int platform::GpsTmcEpochsPosted() {
    return TheReceiver().epochsPosted;
}

// Empty again after a stop, since StopReceiver clears it.
std::string platform::GpsTmcLastEpochTime() {
    Receiver& receiver = TheReceiver();
    std::lock_guard<std::mutex> guard(receiver.sentenceLock);
    return receiver.lastEpochTime;
}

bool platform::GpsTmcReplayFinished() {
    return TheReceiver().finished;
}

const platform::SimulatedModule& platform::GpsTmcModule() {
    // Static like the module built on it, so the returned reference stays valid between calls.
    static const ModuleExport exports[] = {
        {"GpsTmc_Init", Export(&GpsTmcInit)},
        {"GpsTmc_ReInit", Export(&GpsTmcReInit)},
        {"GpsTmc_Uninit", Export(&GpsTmcUninit)},
        {"GpsTmc_ControlTuner", Export(&GpsTmcControlTuner)},
        {"GpsTmc_GetTunerFrequency", Export(&GpsTmcGetTunerFrequency)},
        {"GpsTmc_GetRdsStation", Export(&GpsTmcGetRdsStation)},
        {"GpsTmc_GetRdsAF", Export(&GpsTmcGetRdsAF)},
        {"GpsTmc_GetRdsHealth", Export(&GpsTmcGetRdsHealth)},
        {"GpsTmc_GetRadiotext", Export(&GpsTmcGetRadiotext)},
        {"GpsTmc_GetRdsTime", Export(&GpsTmcGetRdsTime)},
        {"GpsTmc_ReadRawGGA", Export(&GpsTmcReadRawGGA)},
        {"GpsTmc_ReadRawVTG", Export(&GpsTmcReadRawVTG)},
        {"GpsTmc_ReadRawRMC", Export(&GpsTmcReadRawRMC)},
        {"GpsTmc_GetTmcHealth", Export(&GpsTmcGetTmcHealth)},
        {"GpsTmc_ReadRawGSV", Export(&GpsTmcReadRawGSV)},
        {"GpsTmc_SetParam", Export(&GpsTmcSetParam)},
        {"GpsTmc_GetParam", Export(&GpsTmcGetParam)},
        {"GpsTmc_DefineValidLtns", Export(&GpsTmcDefineValidLtns)},
        {"GpsTmc_AlternateGpsPort", Export(&GpsTmcAlternateGpsPort)},
    };
    static const SimulatedModule module = {GpsTmc::kLibraryName, exports,
                                           sizeof exports / sizeof exports[0]};
    return module;
}
