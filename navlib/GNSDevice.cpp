/*
 * Runs a GPS and TMC receiver through a library loaded at run time and buffers its reports for
 * readers. The library is given a hidden window and reports by message; the handlers run on that
 * window's thread, which must dispatch messages, and they fill the GPS or TMC buffer or emit an
 * event. open() starts the receiver, kReceiverReady sets up and tunes the tuner, and kReceiverLost
 * can start a timer whose poll() tries again. Methods that need both locks take gpsLock_ before
 * tmcLock_, an order new code must keep.
 */
#include "navlib/GNSDevice.h"

#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/MessageHandler.h"
#include "framework/core/MessageWindowClass.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <mutex>
#include <type_traits>

namespace {

// An empty tag: it gives this device its own instantiation of the window class template.
struct DeviceWindowKind {};
using DeviceWindowClass = MessageWindowClass<DeviceWindowKind>;

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollTimerMilliseconds = 2000;
constexpr DWORD kInitFlags = 0x7EF00;
constexpr DWORD kPrefixedPort = 513;
constexpr DWORD kPortFlagValue = 0x100;
constexpr DWORD kParamOem = 48;
constexpr DWORD kParamAfterInit = 64;
constexpr DWORD kStationFrequency = 1080;
constexpr DWORD kLowestFrequency = 881;
constexpr int kMaxAlternativeFrequencies = 25;
constexpr std::size_t kGpsBufferLimit = 1000;
constexpr DWORD kDataWaitMilliseconds = 1300;
constexpr DWORD kSilenceMilliseconds = 8000;
constexpr DWORD kTunerWaitMilliseconds = 2000;
// One less than the sentence buffers, which leaves room for the terminating zero the readers put
// at this index.
constexpr DWORD kRawSentenceChars = 255;
constexpr int kProbePeeks = 10;
constexpr DWORD kProbeWaitMs = 100;
constexpr const wchar_t* kOemDevice = L"TOSHIBA e800";

std::mutex instanceMutex;
GNSDevice::Pointer& StaticInstance() {
    static GNSDevice::Pointer instance;
    return instance;
}

// Counts GGA reports without a GSV sentence, for all devices of the process.
std::uint16_t gsvWatchCounter = 0;

} // namespace

// The object is created by the first call, under the mutex, so two threads cannot create two. That
// first caller's thread also owns the message window and has to dispatch its messages.
void GNSDevice::getInstance(Pointer& instance) {
    std::lock_guard<std::mutex> lock(instanceMutex);
    Pointer& stored = StaticInstance();
    if (!stored)
        stored = Pointer(new GNSDevice());
    instance = stored;
}

void GNSDevice::releaseInstance() {
    // Declared outside the locked block so that it outlives the lock. If it holds the last
    // reference, the destructor, which closes the device and destroys the window, runs without
    // instanceMutex held.
    Pointer last;
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        last = StaticInstance();
        StaticInstance().release();
    }
}

GNSDevice::GNSDevice() {
    // The data event resets itself when a wait succeeds. The tuner event is reset by hand and
    // starts signalled, so a command sent before any tuning does not wait for one.
    gpsDataEvent_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    tunerDoneEvent_ = CreateEventW(nullptr, TRUE, TRUE, nullptr);

    ConnectMessage(messageWindow_, GpsTmc::kReceiverLost, this, &GNSDevice::OnReceiverLost);
    ConnectMessage(messageWindow_, GpsTmc::kReceiverReady, this, &GNSDevice::OnReceiverReady);
    ConnectMessage(messageWindow_, GpsTmc::kRdsGroup, this, &GNSDevice::OnRdsGroup);
    ConnectMessage(messageWindow_, GpsTmc::kGgaReady, this, &GNSDevice::OnGgaReady);
    ConnectMessage(messageWindow_, GpsTmc::kVtgReady, this, &GNSDevice::OnVtgReady);
    ConnectMessage(messageWindow_, GpsTmc::kRmcReady, this, &GNSDevice::OnRmcReady);
    // The second handler for kGgaReady: the GGA report also serves as the clock of the GSV watch.
    ConnectMessage(messageWindow_, GpsTmc::kGgaReady, this, &GNSDevice::OnGsvWatch);
    ConnectMessage(messageWindow_, GpsTmc::kTuningFinished, this, &GNSDevice::OnTuningFinished);
    ConnectMessage(messageWindow_, GpsTmc::kRadioText, this, &GNSDevice::OnRadioText);
    ConnectMessage(messageWindow_, GpsTmc::kStation, this, &GNSDevice::OnStation);
    ConnectMessage(messageWindow_, GpsTmc::kAlternativeFrequencies, this,
                   &GNSDevice::OnAlternativeFrequencies);
    ConnectMessage(messageWindow_, WM_TIMER, this, &GNSDevice::OnTimer);
    WNDCLASSW wndClass{};
    wndClass.lpfnWndProc = DefWindowProcW;
    DeviceWindowClass::Register(wndClass, nullptr);
    // Created after the handlers are connected, so no message can arrive before its handler is
    // there.
    CreateWindowExW(0, DeviceWindowClass::ClassName(), L"GNS", WS_POPUP, 0, 0, 1, 1, nullptr,
                    nullptr, nullptr, &messageWindow_);
    if (messageWindow_.hwnd != nullptr)
        ShowWindow(messageWindow_.hwnd, SW_HIDE);

    BindLibrary();
    skipNextRmc_ = 0;
    platform::AddIdleCheck(this, [this] { return GpsInWork(); });

    Stamp();
    wchar_t oem[129] = {};
    // The array has one zeroed element more than the length passed, so the text compared is
    // terminated. open() hands the resulting flag to the library.
    if (SystemParametersInfoW(SPI_GETOEMINFO, 128, oem, 0))
        oemFlag_ = std::wcscmp(oem, kOemDevice) == 0 ? 1 : 0;
    readBuffer_[0] = 0;
}

void GNSDevice::BindLibrary() {
    library_ = LoadLibraryW(GpsTmc::kLibraryName);
    if (library_ == nullptr) {
        wchar_t text[128];
        std::swprintf(text, 128, L"Error %#x: %ls is missing.", GetLastError(),
                      GpsTmc::kLibraryName);
        OutputDebugStringW(text);
        return;
    }
    bool complete = true;
    // Looks up one entry point and casts it to the type of the member it is stored in. A missing
    // required one makes the whole library unusable; a missing optional one just leaves a null
    // member.
    auto bind = [&](auto& function, const wchar_t* name, bool required) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            GetProcAddressW(library_, name));
        if (function == nullptr && required)
            complete = false;
    };
    bind(init_, L"GpsTmc_Init", true);
    bind(reInit_, L"GpsTmc_ReInit", true);
    bind(uninit_, L"GpsTmc_Uninit", true);
    bind(controlTuner_, L"GpsTmc_ControlTuner", true);
    bind(getTunerFrequency_, L"GpsTmc_GetTunerFrequency", true);
    bind(getRdsStation_, L"GpsTmc_GetRdsStation", true);
    bind(getRdsAF_, L"GpsTmc_GetRdsAF", true);
    bind(getRdsHealth_, L"GpsTmc_GetRdsHealth", true);
    bind(getRadiotext_, L"GpsTmc_GetRadiotext", true);
    bind(getRdsTime_, L"GpsTmc_GetRdsTime", true);
    bind(readRawGGA_, L"GpsTmc_ReadRawGGA", true);
    bind(readRawVTG_, L"GpsTmc_ReadRawVTG", true);
    bind(readRawRMC_, L"GpsTmc_ReadRawRMC", true);
    bind(getTmcHealth_, L"GpsTmc_GetTmcHealth", true);
    // From here on the entry points are optional. readRawGSV_, setParam_ and defineValidLtns_ are
    // therefore tested for null before their calls.
    bind(readRawGSV_, L"GpsTmc_ReadRawGSV", false);
    bind(setParam_, L"GpsTmc_SetParam", false);
    bind(getParam_, L"GpsTmc_GetParam", false);
    bind(defineValidLtns_, L"GpsTmc_DefineValidLtns", false);
    bind(alternateGpsPort_, L"GpsTmc_AlternateGpsPort", false);
    // A null library_ makes open() refuse, so a partly bound library is never started.
    if (!complete) {
        FreeLibrary(library_);
        library_ = nullptr;
    }
}

GNSDevice::~GNSDevice() {
    // The order matters: the idle check captures this and goes first, the library is shut down
    // before it is unloaded, and the window goes before the events that its handlers signal.
    platform::RemoveIdleCheck(this);
    close();
    if (library_ != nullptr)
        FreeLibrary(library_);
    library_ = nullptr;
    messageWindow_.disconnect(this);
    messageWindow_.destroy();
    CloseHandle(gpsDataEvent_);
    CloseHandle(tunerDoneEvent_);
}

void GNSDevice::Stamp() {
    lastDataTime_ = GetTickCount();
}

bool GNSDevice::open(std::int32_t port, std::int32_t baud, bool portFlag, DWORD frequency,
                     bool timerFlag, const wchar_t* portPrefix) {
    CriticalSectionGuard gps(gpsLock_);
    CriticalSectionGuard tmc(tmcLock_);
    if (library_ == nullptr)
        return false;
    // An open device answers true and ignores the new arguments; changing port or speed needs
    // close() first.
    if (deviceOpen_ != 0)
        return true;
    // The arguments are kept in fields because poll() later reopens the device from them.
    port_ = port;
    baud_ = baud;
    initialFrequency_ = frequency;
    portFlag_ = portFlag ? 1 : 0;
    portPrefix_ = portPrefix != nullptr ? portPrefix : L"";
    Stamp();
    DWORD portValue = 0;
    if (!portPrefix_.empty()) {
        // "%s%d:" in at most 5 characters, as the library takes them.
        wchar_t portName[6] = {};
        std::swprintf(portName, 6, L"%ls%d:", portPrefix_.c_str(), port);
        if (setParam_ != nullptr)
            setParam_(GpsTmc::kParamPortName, reinterpret_cast<ULONG_PTR>(portName));
        portValue = kPrefixedPort;
        automaticPort_ = 0;
    } else {
        // Port 0 without a prefix selects the automatic port, which poll() does not reinitialise.
        automaticPort_ = port == 0 ? 1 : 0;
        portValue = static_cast<DWORD>(port);
    }
    // Added on top of the port value: port 3 is passed as 3, or as 259 with the flag.
    if (portFlag_ != 0)
        portValue += kPortFlagValue;
    if (setParam_ != nullptr)
        setParam_(kParamOem, oemFlag_);
    // Clearing both makes the next kReceiverReady run the one-time tuner setup again. The
    // frequency below is merely remembered until then, since the tuner takes no commands before it
    // is ready.
    tunerReady_ = 0;
    tunerSetUp_ = 0;
    timerFlag_ = timerFlag ? 1 : 0;
    tunerFrequency_ = frequency;
    lastTunerCommand_ = 1;
    deviceOpen_ =
        init_(messageWindow_.hwnd, portValue, static_cast<DWORD>(baud), kInitFlags) == 0 ? 1 : 0;
    if (deviceOpen_ != 0) {
        if (setParam_ != nullptr)
            setParam_(kParamAfterInit, 3);
        Stamp();
    }
    return deviceOpen_ != 0;
}

// Leaves port, speed and prefix stored, so poll() can open the same device again.
void GNSDevice::close() {
    CriticalSectionGuard gps(gpsLock_);
    CriticalSectionGuard tmc(tmcLock_);
    if (timerFlag_ != 0 && messageWindow_.hwnd != nullptr)
        KillTimer(messageWindow_.hwnd, kPollTimer);
    if (library_ != nullptr) {
        uninit_();
        deviceOpen_ = 0;
    }
}

// Revives the receiver in one of two ways: a device that is still open is reinitialised in place,
// and a closed one is opened again with the stored arguments. With an automatic port nothing is
// restarted and the answer is just whether the device is open.
bool GNSDevice::poll() {
    if (deviceOpen_ != 0 || automaticPort_ != 0) {
        CriticalSectionGuard gps(gpsLock_);
        CriticalSectionGuard tmc(tmcLock_);
        if (library_ != nullptr && reInit_ != nullptr && automaticPort_ == 0) {
            tunerReady_ = 0;
            // Here 1 counts as success, while open() expects 0 from init_.
            deviceOpen_ = reInit_() == 1 ? 1 : 0;
            if (deviceOpen_ != 0)
                Stamp();
        }
        return deviceOpen_ != 0;
    }
    // A -1 in either field means there are no settings to reopen with.
    if (port_ != -1 && baud_ != -1) {
        // open() assigns portPrefix_ from the pointer it receives, so the pointer must come from a
        // copy and not from the field itself.
        const std::wstring prefix = portPrefix_;
        return open(port_, baud_, portFlag_ != 0, initialFrequency_, timerFlag_ != 0,
                    prefix.empty() ? nullptr : prefix.c_str());
    }
    return false;
}

// Opens the port on trial and waits for the first ready or lost message, at most about one second
// (10 peeks of 100 ms). Past the first check the device ends up closed whatever the result, and an
// earlier connection is not restored. The probed port and speed stay in the fields poll() uses.
bool GNSDevice::probe(std::int32_t port, std::int32_t baud, const wchar_t* portPrefix) {
    HWND window = messageWindow_.hwnd;
    // PeekMessageW sees just the messages of the calling thread's windows, so a call from another
    // thread could not succeed and is refused.
    if (library_ == nullptr || window == nullptr ||
        GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        return false;
    if (deviceOpen_ != 0)
        close();
    if (!open(port, baud, false, 0, false, portPrefix))
        return false;
    for (int peek = 0; peek < kProbePeeks; ++peek) {
        // Each peek gives the receiver up to kProbeWaitMs to report.
        MSG message{};
        const DWORD started = GetTickCount();
        bool found = false;
        for (;;) {
            // The message stays in the queue and is dispatched later. By then the probe has closed
            // the device, and OnReceiverReady() returns early on that.
            found = PeekMessageW(&message, window, GpsTmc::kReceiverLost, GpsTmc::kReceiverReady,
                                 PM_NOREMOVE) != FALSE;
            const DWORD waited = GetTickCount() - started;
            // Other input may end the wait early, so the loop peeks again with the remaining time.
            // The unsigned tick difference stays right when the tick count wraps.
            if (found || waited >= kProbeWaitMs ||
                MsgWaitForMultipleObjects(0, nullptr, FALSE, kProbeWaitMs - waited, QS_ALLINPUT) ==
                    WAIT_TIMEOUT)
                break;
        }
        if (!found) {
            OutputDebugStringW(L"GNSDevice -> ::PeekMessage() FAILED\n");
            continue;
        }
        if (message.message == GpsTmc::kReceiverReady) {
            close();
            return true;
        }
        if (message.message == GpsTmc::kReceiverLost) {
            close();
            return false;
        }
    }
    close();
    return false;
}

bool GNSDevice::controlTuner(DWORD command, DWORD value) {
    // Command 1 tunes to a frequency. It is remembered even when the call is refused below, so
    // that OnReceiverReady() can tune to it once the receiver reports.
    if (command == 1)
        tunerFrequency_ = value;
    if (library_ == nullptr || deviceOpen_ == 0 || tunerReady_ == 0)
        return false;
    // What belonged to the old station is dropped. getTunerFrequency() fills the frequency in
    // again when tuning has finished.
    tunerFrequency_ = 0;
    stationCode_ = 0;
    radioText_.clear();
    stationName_.clear();
    lastTunerCommand_ = command;
    // A tuning command marks tuning as running until OnTuningFinished() signals the event. Other
    // commands wait for that first, but go ahead after 2 seconds in any case.
    if (command == 1)
        ResetEvent(tunerDoneEvent_);
    else
        WaitForSingleObject(tunerDoneEvent_, kTunerWaitMilliseconds);
    return controlTuner_(command, value) != 0;
}

DWORD GNSDevice::retune() {
    if (library_ == nullptr || deviceOpen_ == 0)
        return 0;
    controlTuner(0, tunerFrequency_);
    return tunerFrequency_;
}

DWORD GNSDevice::getTunerFrequency() {
    if (library_ == nullptr || deviceOpen_ == 0)
        return 0;
    DWORD frequency = 0;
    getTunerFrequency_(&frequency);
    tunerFrequency_ = frequency;
    return tunerFrequency_;
}

DWORD GNSDevice::getTmcHealth() {
    if (library_ == nullptr || deviceOpen_ == 0 || tunerReady_ == 0)
        return 0;
    return getTmcHealth_();
}

// Not ready is answered as 0xFFFFFFFF here, whereas getTmcHealth() answers 0.
DWORD GNSDevice::getRdsHealth() {
    if (library_ == nullptr || deviceOpen_ == 0 || tunerReady_ == 0)
        return static_cast<DWORD>(-1);
    return getRdsHealth_();
}

// Answers -1 while the tuner is not ready and 0 when nothing is buffered. Bytes are handed out
// without regard to line ends: of two 17-byte lines, a size of 20 takes the first and 3 bytes of
// the second, and the next call gets the other 14.
std::int32_t GNSDevice::readTMC(void* buffer, std::int32_t size) {
    if (tunerReady_ == 0)
        return -1;
    CriticalSectionGuard tmc(tmcLock_);
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(size, 0)), tmcBuffer_.size());
    if (count > 0) {
        std::memcpy(buffer, tmcBuffer_.data(), count);
        tmcBuffer_.erase(tmcBuffer_.begin(), tmcBuffer_.begin() + static_cast<long>(count));
    }
    return static_cast<std::int32_t>(count);
}

// Waits up to 1300 ms for data when the buffer is empty. It answers 0 for a quiet spell, and -1
// when the device is closed or has been silent for over 8 seconds and fails the liveness check.
std::int32_t GNSDevice::readGPS(void* buffer, std::int32_t size) {
    if (deviceOpen_ == 0)
        return -1;
    gpsLock_.Enter();
    gpsChunkInWork_ = false; // the reader is done with the chunk before
    if (gpsBuffer_.empty()) {
        // Reset under the lock, because appending signals the event under the same lock: data that
        // arrives after this line ends the wait, and an old signal does not. The lock is then left
        // so that the handlers can append during the wait.
        ResetEvent(gpsDataEvent_);
        gpsLock_.Leave();
        if (WaitForSingleObject(gpsDataEvent_, kDataWaitMilliseconds) == WAIT_TIMEOUT) {
            if (GetTickCount() - lastDataTime_ <= kSilenceMilliseconds)
                return 0;
            // A successful check has itself refilled the buffer, so control falls through to the
            // copy below.
            if (!CheckLiveness()) {
                // Posted, not called, so that the loss is handled on the window's thread. The new
                // stamp gives the receiver another 8 seconds before the next check.
                PostMessageW(messageWindow_.hwnd, GpsTmc::kReceiverLost, 0, 0);
                Stamp();
                return -1;
            }
        }
        gpsLock_.Enter();
    }
    Stamp();
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(size, 0)), gpsBuffer_.size());
    if (count > 0) {
        std::memcpy(buffer, gpsBuffer_.data(), count);
        gpsBuffer_.erase(gpsBuffer_.begin(), gpsBuffer_.begin() + static_cast<long>(count));
        // The chunk counts as in work until the next readGPS() or setReading() call, which tells
        // that the reader has finished with it.
        gpsChunkInWork_ = true;
    }
    gpsLock_.Leave();
    return static_cast<std::int32_t>(count);
}

void GNSDevice::setReading(bool reading) {
    CriticalSectionGuard gps(gpsLock_);
    gpsReader_ = reading;
    gpsChunkInWork_ = false;
}

// Answers the idle check: true while a reader is registered on an open device and data are either
// unread or still being worked on.
bool GNSDevice::GpsInWork() {
    CriticalSectionGuard gps(gpsLock_);
    return gpsReader_ && deviceOpen_ != 0 && (gpsChunkInWork_ || !gpsBuffer_.empty());
}

// Asks the library directly for a GGA sentence instead of waiting for a message. A GGA sentence
// carries the time of its fix, so the same text as at the last check means the receiver has
// stopped.
bool GNSDevice::CheckLiveness() {
    CriticalSectionGuard gps(gpsLock_);
    char sentence[kRawSentenceChars + 1] = {};
    if (readRawGGA_ == nullptr || readRawGGA_(sentence, kRawSentenceChars) == 0) {
        Stamp();
        return false;
    }
    sentence[kRawSentenceChars] = 0;
    gpsBuffer_.assign(sentence, sentence + std::strlen(sentence));
    if (!previousGpsBlock_.empty() && previousGpsBlock_ == gpsBuffer_) {
        // Forgetting the old sentence lets the next check accept whatever it reads.
        previousGpsBlock_.clear();
        gpsBuffer_.clear();
        return false;
    }
    // Saved before VTG and RMC are added, so the next check compares GGA with GGA alone.
    previousGpsBlock_ = gpsBuffer_;
    for (GpsTmc::ReadRawFunction read : {readRawVTG_, readRawRMC_}) {
        sentence[0] = 0;
        if (read(sentence, kRawSentenceChars) != 0) {
            sentence[kRawSentenceChars] = 0;
            gpsBuffer_.insert(gpsBuffer_.end(), sentence, sentence + std::strlen(sentence));
        }
    }
    Stamp();
    return true;
}

void GNSDevice::resetTMCBuffer() {
    {
        CriticalSectionGuard tmc(tmcLock_);
        // Groups are ignored from here until a tuning finishes with a nonzero wParam, so data of
        // the old station cannot refill the emptied buffer.
        tmcIntakeSuspended_ = 1;
        tmcBuffer_.clear();
    }
    // Emitted after tmcLock_ is released, so listeners do not run inside it.
    tmcRestartEvent.emit();
}

// The caller must hold gpsLock_.
void GNSDevice::AppendGpsLocked(const char* sentence) {
    gpsBuffer_.insert(gpsBuffer_.end(), sentence, sentence + std::strlen(sentence));
    // Keeps the newest 1000 bytes: 950 held plus 80 new make 1030, and the oldest 30 go. This can
    // cut the first sentence, so the buffer need not start at a sentence.
    if (gpsBuffer_.size() > kGpsBufferLimit)
        gpsBuffer_.erase(gpsBuffer_.begin(), gpsBuffer_.end() - static_cast<long>(kGpsBufferLimit));
    Stamp();
    SetEvent(gpsDataEvent_);
}

void GNSDevice::AppendGps(const char* sentence) {
    CriticalSectionGuard gps(gpsLock_);
    AppendGpsLocked(sentence);
}

bool GNSDevice::ReadAndAppend(GpsTmc::ReadRawFunction read) {
    // readBuffer_ is shared by the sentence handlers and filled outside the lock. That works
    // because they run one after another on the window's thread.
    if (read == nullptr || read(readBuffer_, kRawSentenceChars) == 0)
        return false;
    readBuffer_[kRawSentenceChars] = 0;
    AppendGps(readBuffer_);
    return true;
}

void GNSDevice::OnTuningFinished(UINT, WPARAM wParam, LPARAM, Result, Handled) {
    // Releases a controlTuner() call that is waiting for the end of this tuning.
    SetEvent(tunerDoneEvent_);
    tunerReady_ = 1;
    const DWORD frequency = getTunerFrequency();
    if (frequency == kStationFrequency)
        stationEvent.emit(StationInfo{kStationFrequency, 0, L""});
    else
        frequencyEvent.emit(frequency);
    // Ends the suspension set by resetTMCBuffer().
    if (wParam != 0) {
        tmcIntakeSuspended_ = 0;
        tmcDataSeen_ = 0;
    }
}

void GNSDevice::OnReceiverLost(UINT, WPARAM, LPARAM, Result, Handled) {
    tunerStateEvent.emit(false);
    tunerReady_ = 0;
    // The timer runs just for devices opened with timerFlag; for others, calling poll() is left to
    // the owner.
    if (timerFlag_ != 0)
        SetTimer(messageWindow_.hwnd, kPollTimer, kPollTimerMilliseconds, nullptr);
}

void GNSDevice::OnReceiverReady(UINT, WPARAM, LPARAM, Result, Handled) {
    if (timerFlag_ != 0)
        KillTimer(messageWindow_.hwnd, kPollTimer);
    // Reached, for example, by the message that probe() left in the queue.
    if (deviceOpen_ == 0)
        return;
    // Done once per open(), not after each reconnection.
    if (tunerSetUp_ == 0) {
        tunerSetUp_ = 1;
        if (defineValidLtns_ != nullptr) {
            WORD values[15];
            // The high byte counts from 1 to 15 and the low byte is 255: the first value is 511,
            // the last 4095.
            for (int i = 1; i <= 15; ++i)
                values[i - 1] = static_cast<WORD>(i * 256 + 255);
            defineValidLtns_(values, 15);
        }
        // The library is called directly because controlTuner() would refuse while the tuner is
        // not ready, and would clear tunerFrequency_, which is still needed below.
        controlTuner_(0, 0);
        controlTuner_(48, 0);
    }
    tunerReady_ = 1;
    // Tunes to the frequency remembered by open() or controlTuner(). If the library refuses, the
    // tuner counts as not ready and listeners are told so.
    if (tunerFrequency_ != 0) {
        ResetEvent(tunerDoneEvent_);
        tunerReady_ = controlTuner_(1, tunerFrequency_) != 0 ? 1 : 0;
    }
    tunerStateEvent.emit(tunerReady_ != 0);
    Stamp();
}

void GNSDevice::OnRdsGroup(UINT, WPARAM wParam, LPARAM lParam, Result, Handled) {
    tunerReady_ = 1;
    if (tmcIntakeSuspended_ != 0)
        return;
    tmcDataSeen_ = 1;
    // The four 16-bit blocks of a group come packed in two parameters, low word first. wParam
    // 0x0408D314 with lParam 0x00125678 gives "D314040856780012" and a newline.
    const auto low = static_cast<unsigned>(wParam & 0xFFFF);
    const auto high = static_cast<unsigned>((wParam >> 16) & 0xFFFF);
    const auto third = static_cast<unsigned>(static_cast<ULONG_PTR>(lParam) & 0xFFFF);
    const auto fourth = static_cast<unsigned>((static_cast<ULONG_PTR>(lParam) >> 16) & 0xFFFF);
    char line[18];
    std::snprintf(line, sizeof line, "%04X%04X%04X%04X\n", low, high, third, fourth);
    CriticalSectionGuard tmc(tmcLock_);
    // 16 digits and the newline; the terminating zero stays out of the buffer.
    tmcBuffer_.insert(tmcBuffer_.end(), line, line + 17);
}

void GNSDevice::OnGgaReady(UINT, WPARAM, LPARAM, Result, Handled) {
    ReadAndAppend(readRawGGA_);
}

void GNSDevice::OnVtgReady(UINT, WPARAM, LPARAM, Result, Handled) {
    ReadAndAppend(readRawVTG_);
}

void GNSDevice::OnRmcReady(UINT, WPARAM, LPARAM, Result, Handled) {
    // Set by OnGsvWatch() when it has replayed an older RMC sentence; the next report is dropped
    // in exchange.
    if (skipNextRmc_ != 0) {
        skipNextRmc_ = 0;
        return;
    }
    if (readRawRMC_ == nullptr || readRawRMC_(readBuffer_, kRawSentenceChars) == 0)
        return;
    readBuffer_[kRawSentenceChars] = 0;
    // Saving and appending share one lock, which is why ReadAndAppend() is not used here.
    // readBuffer_ must be at least as large as savedRmc_ for the copy.
    CriticalSectionGuard gps(gpsLock_);
    std::memcpy(savedRmc_, readBuffer_, sizeof savedRmc_);
    AppendGpsLocked(readBuffer_);
}

void GNSDevice::OnGsvWatch(UINT, WPARAM, LPARAM, Result, Handled) {
    if (readRawGSV_ == nullptr)
        return;
    ++gsvWatchCounter;
    char sentence[kRawSentenceChars + 1];
    if (readRawGSV_(sentence, kRawSentenceChars) != 0) {
        // Empties the library's queue of GSV sentences; their text is not used, just the fact that
        // some came.
        while (readRawGSV_(sentence, kRawSentenceChars) != 0) {
        }
        gsvWatchCounter = 0;
    }
    // Three GGA reports without a GSV sentence do nothing. The fourth puts the saved RMC sentence
    // into the buffer again and starts the count anew.
    if (gsvWatchCounter >= 4) {
        gsvWatchCounter = 0;
        CriticalSectionGuard gps(gpsLock_);
        if (savedRmc_[0] != 0) {
            skipNextRmc_ = 1;
            AppendGpsLocked(savedRmc_);
            // Cleared so that one sentence is replayed at most once; OnRmcReady() has to save a
            // new one first.
            savedRmc_[0] = 0;
        }
    }
}

void GNSDevice::OnRadioText(UINT, WPARAM, LPARAM, Result, Handled) {
    tunerReady_ = 1;
    wchar_t text[256] = {};
    getRadiotext_(text);
    text[255] = 0;
    radioText_ = TitleCase(text);
    // The pointer leads into radioText_, which the next text replaces and controlTuner() clears,
    // so a listener that keeps the text must copy it.
    radioTextEvent.emit(radioText_.c_str());
}

void GNSDevice::OnStation(UINT, WPARAM, LPARAM, Result, Handled) {
    tunerReady_ = 1;
    DWORD code = 0;
    wchar_t name[256] = {};
    getRdsStation_(&code, name);
    name[255] = 0;
    stationCode_ = code;
    stationName_ = name;
    const DWORD frequency = getTunerFrequency();
    stationEvent.emit(StationInfo{frequency, stationCode_, stationName_.c_str()});
}

void GNSDevice::OnAlternativeFrequencies(UINT, WPARAM, LPARAM, Result, Handled) {
    DWORD values[kMaxAlternativeFrequencies] = {};
    getRdsAF_(values);
    std::vector<DWORD> frequencies;
    for (DWORD value : values) {
        // The first value below 881 ends the list. The array starts zeroed, so unused places do
        // this too: 895, 1013, 0 gives two frequencies.
        if (value < kLowestFrequency)
            break;
        frequencies.push_back(value);
    }
    // The list is a local object, so the pointer is good only during the call.
    alternativeFrequenciesEvent.emit(&frequencies);
}

void GNSDevice::OnTimer(UINT, WPARAM timer, LPARAM, Result, Handled) {
    if (timer != kPollTimer)
        return;
    // Makes the timer fire once per loss; the next kReceiverLost starts it again.
    KillTimer(messageWindow_.hwnd, kPollTimer);
    poll();
}

// Capitalises the first letter and each one after a break character and lowers the rest: "NEWS AT
// TEN (LIVE)" becomes "News At Ten (Live)".
std::wstring GNSDevice::TitleCase(const std::wstring& text) {
    static const wchar_t* const kBreaks = L" .-(;,/\\";
    std::wstring result = text;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const bool first = i == 0 || std::wcschr(kBreaks, result[i - 1]) != nullptr;
        result[i] =
            static_cast<wchar_t>(first ? std::towupper(result[i]) : std::towlower(result[i]));
    }
    // A leading "Ad", "Ak" or "As" that stands as a word of its own gets both capitals back: "AK
    // 47 LIVE" ends as "AK 47 Live". Texts under four characters are left out.
    if (result.size() >= 4 && result[0] == L'A' && result[2] == L' ' &&
        (result[1] == L'd' || result[1] == L'k' || result[1] == L's'))
        result[1] = static_cast<wchar_t>(std::towupper(result[1]));
    return result;
}
