// The navigation program.
//   ruvato [--headless] [--size WxH] [--frame out.png] [--script file] [--gps LOG]
//          [--sound out.wav] [--speech out.txt] [--check-repaint] [command line]
// With a display the program shows the screen in an SDL2 window (mouse = touch, keys as the
// README gives them) and speaks through SDL's audio until it is closed. The device root is
// RUVATO_DEVICE_ROOT, else device/ in the current folder. Headless, the program starts,
// runs the script (or, without one, writes the first frame to --frame) and ends; with
// neither it runs until it is closed; the voice goes to --sound. --gps replays an NMEA log
// (a device path, such as the card's "\Mounted Volume\Vesk\ruvato\Demo\Demo.gps") as the
// receiver; --speech writes each sentence spoken with its time on the script's clock. Each
// script line runs from the idle hook, once the program is idle (platform::IsMessageIdle),
// in whatever message loop runs; the script's clock (the tick count) starts with the
// program, and so does its time of day: 1 June 2026, 12:00:00, moving with the script's
// clock (so that arrival times and the day's colours are the same in every run). A script
// line is one of: "tap X Y", "key VK", "wait MS",
// "frame FILE.png", "louder" and "quieter" (the volume keys' steps, spoken), "speech" (waits until
// what was said has been played), "fix" (waits until the receiver, or the replayed log, gives a
// valid fix, and prints it), "device" (one event of the device event driver GID1:), "replay
// RATE SECONDS" (the replayed log RATE times faster for SECONDS of the log, in real time, the
// screen served meanwhile), "state" (prints the demo, guidance and replay states and the
// open map). --check-repaint checks after every script line (once the program is idle, and
// after the --frame) that the screen as painted equals a repaint from scratch: it keeps the
// screen, clears it, repaints every visible top-level window with all its children and
// compares pixel by pixel; it reports each line whose pixels differ (how many, the first
// ones and the windows beneath them), puts the painted screen back, and the run ends with
// exit code 1.
//
// The simulated device: RUVATO_BACKLIGHT "LEVEL,AMBIENT" installs the backlight driver
// "PWM1:" (level 1 to 8, the light sensor's value); RUVATO_POWER "battery", "mains" or
// "charging", with ",high", ",low" or ",critical", sets the power status.

#include "navlib/GPSManagerImpl.h"
#include "navlib/NavLibCoreImpl.h"
#include "navlib/RoutingImpl.h"
#include "navlib/SoundPlayer.h"
#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/power/Power.h"
#include "platform/resources/DialogTemplates.h"
#include "platform/resources/Resources.h"
#include "platform/sound/Sound.h"
#include "platform/user/CommonControls.h"
#include "platform/user/SdlDisplayBackend.h"
#include "platform/user/User.h"
#include "ui/dialogs/DialogServices.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanApp.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/LibraryDocumentTargets.h"
#include "ui/shell/ShellStatusServices.h"
#include "ui/views/CBaseView.h"
#include "ui/views/IDemoTimer.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const wchar_t* kProgramPath = L"\\Mounted Volume\\Vesk\\ruvato\\ruvato.exe";

// The screen as a PNG; called while the program is idle.
bool WriteFrame(const std::string& path) {
    const SIZE size = platform::GetScreenSize();
    HDC screen = GetDC(nullptr);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size.cx) * size.cy * 3);
    std::uint8_t* out = rgb.data();
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            const COLORREF c = GetPixel(screen, x, y);
            *out++ = GetRValue(c);
            *out++ = GetGValue(c);
            *out++ = GetBValue(c);
        }
    ReleaseDC(nullptr, screen);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size.cx);
    image.height = static_cast<png_uint_32>(size.cy);
    image.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), size.cx * 3, nullptr) == 0) {
        std::fprintf(stderr, "ruvato: cannot write %s\n", path.c_str());
        png_image_free(&image);
        return false;
    }
    return true;
}

// The program's string table, a text file in its folder; without it the built-in texts.
void LoadProgramStrings() {
    const std::wstring path = L"\\Mounted Volume\\Vesk\\ruvato\\ruvato.strings";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        text.append(buffer, read);
    CloseHandle(file);
    if (!platform::SetStringTable(nullptr, text))
        std::fprintf(stderr, "ruvato: ruvato.strings is not a string table\n");
}

// The simulated device's backlight and power supply, from the environment.
void SetUpDevice() {
    if (const char* backlight = std::getenv("RUVATO_BACKLIGHT")) {
        unsigned level = 0, ambient = 0;
        if (std::sscanf(backlight, "%u,%u", &level, &ambient) == 2 && level >= 1 && level <= 8)
            platform::InstallSimulatedBacklight(level - 1, ambient);
        else
            std::fprintf(stderr, "ruvato: RUVATO_BACKLIGHT wants LEVEL,AMBIENT (level 1 to 8)\n");
    }
    if (const char* power = std::getenv("RUVATO_POWER")) {
        const std::string text = power;
        const std::string supply = text.substr(0, text.find(','));
        const std::string charge = text.find(',') == std::string::npos
                                       ? std::string("high")
                                       : text.substr(text.find(',') + 1);
        const BYTE flag = charge == "low"        ? BATTERY_FLAG_LOW
                          : charge == "critical" ? BATTERY_FLAG_CRITICAL
                                                 : BATTERY_FLAG_HIGH;
        if (supply == "battery")
            platform::SetSimulatedPowerStatus(AC_LINE_OFFLINE, flag);
        else if (supply == "mains")
            platform::SetSimulatedPowerStatus(AC_LINE_ONLINE, flag);
        else if (supply == "charging")
            platform::SetSimulatedPowerStatus(AC_LINE_ONLINE, BATTERY_FLAG_CHARGING);
        else
            std::fprintf(stderr, "ruvato: RUVATO_POWER wants battery, mains or charging\n");
    }
}

// The current document's GPS manager, or null without a document or library.
vexo::IntfPtr<GPSManagerImpl> GpsManager() {
    vexo::IntfPtr<GPSManagerImpl> gps;
    CStrVanDoc* document = CStrVanDoc::GetCurrent();
    if (document != nullptr && !document->GetNavLibCore().IsEmpty())
        document->GetNavLibCore()->getGPSManager(gps, true);
    return gps;
}

// Replays the log as the GPS receiver; false when the library has no GPS manager.
bool StartGpsReplay(const std::string& log) {
    vexo::IntfPtr<GPSManagerImpl> gps = GpsManager();
    if (!gps)
        return false;
    gps->startReplay(platform::Utf8ToWide(log));
    return true;
}

NavLibCoreImpl* Core() {
    CStrVanDoc* document = CStrVanDoc::GetCurrent();
    return document != nullptr ? dynamic_cast<NavLibCoreImpl*>(document->GetNavLibCore().get())
                               : nullptr;
}

// Whether the sound player has played everything said (true when nothing speaks).
bool SpeechPlayed() {
    NavLibCoreImpl* core = Core();
    return core == nullptr || !core->soundPlayer() || !core->soundPlayer()->isOpen() ||
           core->soundPlayer()->isIdle();
}

// Whether the GPS manager has a valid fix; prints it when it has.
bool HasFix() {
    vexo::IntfPtr<GPSManagerImpl> gps = GpsManager();
    if (!gps)
        return false;
    GPSInfo info;
    gps->getGPSInfo(info);
    if (info.status != GPSInfo::kValidFix)
        return false;
    std::fprintf(stderr, "ruvato: fix %.5f %.5f %d km/h\n", info.longitude, info.latitude,
                 info.speed);
    return true;
}

// Prints the program's state: the demo, the guidance and the replay.
bool PrintState() {
    CStrVanDoc* document = CStrVanDoc::GetCurrent();
    if (document == nullptr || document->GetNavLibCore().IsEmpty())
        return false;
    vexo::IntfPtr<RoutingImpl> routing;
    document->GetNavLibCore()->getRouting(routing, false);
    vexo::IntfPtr<GPSManagerImpl> gps;
    document->GetNavLibCore()->getGPSManager(gps, false);
    std::wstring map;
    document->GetNavLibCore()->getOpenMapName(map);
    std::fprintf(stderr, "ruvato: state demo %d navigating %d replaying %d map %s\n",
                 document->demoRunning ? 1 : 0, routing && routing->isNavigating() ? 1 : 0,
                 gps && gps->isReplaying() ? 1 : 0, platform::WideToUtf8(map).c_str());
    return true;
}

// Sets the replayed log's rate; false without a GPS manager.
bool SetReplayRate(float rate) {
    vexo::IntfPtr<GPSManagerImpl> gps = GpsManager();
    if (!gps)
        return false;
    gps->setReplaySpeed(rate);
    return true;
}

// The map view's demonstration timer on the script's clock: the script calls it as its
// clock passes the time-out, on the user-interface thread.
class ScriptDemoTimer : public IDemoTimer {
public:
    bool Start(DWORD milliseconds, std::function<DWORD()> expired) override {
        if (expired_)
            return false;
        due_ = GetTickCount() + milliseconds;
        expired_ = std::move(expired);
        return true;
    }
    void Stop() override { expired_ = nullptr; }
    // Calls the timer when its time has come.
    void Check() {
        if (!expired_ || static_cast<LONG>(GetTickCount() - due_) < 0)
            return;
        const std::function<DWORD()> expired = std::move(expired_);
        expired_ = nullptr;
        if (const DWORD next = expired()) {
            due_ = GetTickCount() + next;
            expired_ = expired;
        }
    }

private:
    DWORD due_ = 0;
    std::function<DWORD()> expired_;
};

// The time of day of a script, the given milliseconds after its start.
void SetScriptTimeOfDay(DWORD elapsed) {
    SYSTEMTIME noon{};
    noon.wYear = 2026;
    noon.wMonth = 6;
    noon.wDay = 1;
    noon.wHour = 12;
    FILETIME start{};
    SystemTimeToFileTime(&noon, &start);
    const std::uint64_t ticks =
        ((static_cast<std::uint64_t>(start.dwHighDateTime) << 32) | start.dwLowDateTime) +
        static_cast<std::uint64_t>(elapsed) * 10000u; // 100 ns units
    const FILETIME now{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME time{};
    FileTimeToSystemTime(&now, &time);
    platform::SetFakeLocalTime(time);
}

constexpr DWORD kScriptStepMs = 10;
// Script time a "fix" waits at most, and real time for the waits on the world outside.
constexpr DWORD kFixScriptMs = 120000;
constexpr auto kOutsideWait = std::chrono::seconds(30);

// The headless record of the spoken sentences: one line a sentence, its script time in
// milliseconds, a tab and the sentence's text.
class SpeechRecord {
public:
    bool Open(const std::string& path) {
        file_ = std::fopen(path.c_str(), "w");
        if (file_ == nullptr)
            return false;
        SoundPlayer::SetSentenceRecord([this](const std::wstring& sentence) {
            std::fprintf(file_, "%lu\t%s\n", static_cast<unsigned long>(GetTickCount() - start_),
                         platform::WideToUtf8(sentence).c_str());
            std::fflush(file_);
        });
        return true;
    }
    void SetStart(DWORD start) { start_ = start; }
    void Close() {
        SoundPlayer::SetSentenceRecord({});
        if (file_ != nullptr)
            std::fclose(file_);
        file_ = nullptr;
    }

private:
    std::FILE* file_ = nullptr;
    std::atomic<DWORD> start_{0};
};

// The script, carried out from the user-interface thread's idle hook: each time every
// thread of the program waits with nothing to do, in whatever message loop (a modal
// dialog's too), the next step runs. The script's clock is the tick count, which only the
// script moves.
class Script {
public:
    bool Load(const std::string& file) {
        file_ = file;
        std::ifstream in(file);
        if (!in) {
            std::fprintf(stderr, "ruvato: cannot read the script %s\n", file.c_str());
            return false;
        }
        for (std::string line; std::getline(in, line);)
            lines_.push_back(line);
        return true;
    }
    void AddLine(const std::string& line) { lines_.push_back(line); }
    IDemoTimer* DemoTimer() { return &demoTimer_; }
    // Starts the clock and the hook on the calling (user-interface) thread.
    void Start(DWORD clock) {
        clock_ = clock;
        start_ = clock;
        platform::SetFakeTickCount(clock_);
        SetScriptTimeOfDay(0);
        lastStep_ = std::chrono::steady_clock::now();
        platform::SetMessageIdleHook([this] { return Step(); });
    }
    void CheckRepaint(bool on) { checkRepaint_ = on; }
    bool Succeeded() const { return ok_; }
    bool Done() const { return done_; }
    // Real time since the last step, for the watchdog.
    std::chrono::steady_clock::duration SinceLastStep() const {
        return std::chrono::steady_clock::now() - lastStep_.load();
    }

private:
    bool Step() {
        if (done_ || inStep_)
            return false;
        inStep_ = true;
        lastStep_ = std::chrono::steady_clock::now();
        const bool acted = Carry();
        inStep_ = false;
        return acted;
    }

    void Advance(DWORD ms) {
        clock_ += ms;
        platform::SetFakeTickCount(clock_);
        SetScriptTimeOfDay(clock_ - start_);
        demoTimer_.Check();
    }

    void Next() {
        checkDue_ = checkRepaint_;
        ++number_;
        waitLeft_ = 0;
        waiting_ = Waiting::kNone;
    }

    // The colour of a differing pixel as a report shows it.
    static std::string Hex(COLORREF colour) {
        char text[8];
        std::snprintf(text, sizeof text, "%02x%02x%02x", GetRValue(colour), GetGValue(colour),
                      GetBValue(colour));
        return text;
    }

    // The deepest window under the screen point, as a report names it.
    static std::string WindowAt(int x, int y) {
        HWND window = WindowFromPoint(POINT{x, y});
        if (window == nullptr)
            return "no window";
        wchar_t name[64] = L"";
        wchar_t title[64] = L"";
        GetClassNameW(window, name, 64);
        GetWindowTextW(window, title, 64);
        char handle[32];
        std::snprintf(handle, sizeof handle, "%p", static_cast<void*>(window));
        return std::string(handle) + " " + platform::WideToUtf8(name) + " \"" +
               platform::WideToUtf8(title) + "\"";
    }

    // Compares the screen as painted with a repaint of every visible window from scratch
    // on a cleared screen, reports the difference, and puts the painted screen back.
    void CompareWithRepaint() {
        const SIZE size = platform::GetScreenSize();
        HDC screen = GetDC(nullptr);
        HDC kept = CreateCompatibleDC(screen);
        HBITMAP keptBitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
        HGDIOBJ old = SelectObject(kept, keptBitmap);
        BitBlt(kept, 0, 0, size.cx, size.cy, screen, 0, 0, SRCCOPY);
        const RECT all{0, 0, size.cx, size.cy};
        FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        std::vector<HWND> tops; // the topmost first
        EnumWindows(
            [](HWND window, LPARAM list) {
                if (IsWindowVisible(window))
                    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&tops));
        for (auto top = tops.rbegin(); top != tops.rend(); ++top)
            RedrawWindow(*top, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        constexpr int kReported = 5;
        std::size_t differing = 0;
        std::string first;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                const COLORREF painted = GetPixel(kept, x, y);
                const COLORREF repainted = GetPixel(screen, x, y);
                if (painted == repainted)
                    continue;
                if (differing++ < kReported)
                    first += "\n  (" + std::to_string(x) + ", " + std::to_string(y) + ") painted " +
                             Hex(painted) + ", repainted " + Hex(repainted) + ", over " +
                             WindowAt(x, y);
            }
        BitBlt(screen, 0, 0, size.cx, size.cy, kept, 0, 0, SRCCOPY);
        SelectObject(kept, old);
        DeleteObject(keptBitmap);
        DeleteDC(kept);
        ReleaseDC(nullptr, screen);
        if (differing == 0) {
            checkRetries_ = 0;
            return;
        }
        // Work that came from outside while the check ran (a log replayed in real time) may
        // have moved the picture: compared again once the program is idle, a few times.
        if (!platform::IsMessageIdle() && checkRetries_ < kCheckRetries) {
            ++checkRetries_;
            checkDue_ = true;
            return;
        }
        checkRetries_ = 0;
        const std::size_t line = number_ - 1;
        std::fprintf(stderr,
                     "ruvato: %s:%zu: \"%s\": %zu pixels differ from a repaint from scratch, "
                     "the first:%s\n",
                     file_.c_str(), line + 1, line < lines_.size() ? lines_[line].c_str() : "",
                     differing, first.c_str());
        differingPixels_ += differing;
        ok_ = false;
    }

    // One step of the present line; true when it gave the program something to do.
    bool Carry() {
        if (checkDue_) {
            checkDue_ = false;
            CompareWithRepaint();
            return true;
        }
        switch (waiting_) {
        case Waiting::kClock: {
            const DWORD step = std::min(kScriptStepMs, waitLeft_);
            Advance(step);
            waitLeft_ -= step;
            if (waitLeft_ == 0)
                Next();
            return true;
        }
        case Waiting::kFix:
            if (HasFix()) {
                Next();
                return true;
            }
            if (std::chrono::steady_clock::now() > outsideEnd_)
                return Fail();
            // The simulated receiver comes on the script's clock (moved on for at most
            // kFixScriptMs), the others in real time.
            if (waitLeft_ == 0)
                return false;
            Advance(kScriptStepMs);
            waitLeft_ -= std::min(waitLeft_, kScriptStepMs);
            return true;
        case Waiting::kSpeech:
            if (SpeechPlayed()) {
                Next();
                return true;
            }
            return std::chrono::steady_clock::now() > outsideEnd_ ? Fail() : false;
        case Waiting::kReal:
            if (std::chrono::steady_clock::now() >= outsideEnd_)
                Next();
            return false;
        case Waiting::kNone:
            break;
        }
        while (number_ < lines_.size()) {
            std::istringstream words(lines_[number_]);
            std::string verb;
            if (!(words >> verb) || verb[0] == '#') {
                ++number_;
                continue;
            }
            return Begin(verb, words) ? true : Fail();
        }
        Finish();
        return true;
    }

    // Begins the line of the verb; false when it cannot run.
    bool Begin(const std::string& verb, std::istringstream& words) {
        CWinApp* app = AfxGetApp();
        HWND frame =
            app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->m_hWnd : nullptr;
        if (verb == "tap") {
            int x = 0, y = 0;
            if (!(words >> x >> y))
                return false;
            // A touch goes to the deepest window under the point, as the screen's would.
            if (HWND target = WindowFromPoint(POINT{x, y})) {
                POINT local{x, y};
                ScreenToClient(target, &local);
                const LPARAM where = static_cast<LPARAM>((local.y << 16) | (local.x & 0xFFFF));
                PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, where);
                PostMessageW(target, WM_LBUTTONUP, 0, where);
            }
        } else if (verb == "key") {
            int key = 0;
            if (!(words >> key))
                return false;
            // A hardware key: a hot key reaches the window holding it.
            if (frame != nullptr) {
                platform::PostKeyMessage(frame, true, static_cast<UINT>(key));
                platform::PostKeyMessage(frame, false, static_cast<UINT>(key));
            }
        } else if (verb == "wait") {
            // The script's clock moves on in steps, each waited for until the program is
            // idle; timers due on the way fire and nothing sleeps.
            DWORD ms = 0;
            if (!(words >> ms))
                return false;
            if (ms == 0) {
                Next();
            } else {
                waiting_ = Waiting::kClock;
                waitLeft_ = ms;
            }
            return true;
        } else if (verb == "louder" || verb == "quieter") {
            if (CStrVanDoc* document = CStrVanDoc::GetCurrent()) {
                if (verb == "louder")
                    document->VolumeUp();
                else
                    document->VolumeDown();
            }
        } else if (verb == "speech" || verb == "fix") {
            waiting_ = verb == "fix" ? Waiting::kFix : Waiting::kSpeech;
            waitLeft_ = kFixScriptMs;
            outsideEnd_ = std::chrono::steady_clock::now() + kOutsideWait;
            return true;
        } else if (verb == "replay") {
            float rate = 0.0f;
            double seconds = 0.0;
            if (!(words >> rate >> seconds) || !(rate > 0.0f) || !(seconds >= 0.0) ||
                !SetReplayRate(rate))
                return false;
            waiting_ = Waiting::kReal;
            outsideEnd_ = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds / rate));
            return true;
        } else if (verb == "device") {
            platform::FireDeviceEvent();
        } else if (verb == "state") {
            if (!PrintState())
                return false;
        } else if (verb == "frame") {
            std::string path;
            if (!std::getline(words >> std::ws, path) || !WriteFrame(path))
                return false;
        } else {
            return false;
        }
        Next();
        return true;
    }

    bool Fail() {
        std::fprintf(stderr, "ruvato: %s:%zu: cannot run \"%s\"\n", file_.c_str(), number_ + 1,
                     number_ < lines_.size() ? lines_[number_].c_str() : "");
        ok_ = false;
        Finish();
        return true;
    }

    // The program closes once the script has ended.
    void Finish() {
        if (differingPixels_ > 0)
            std::fprintf(stderr, "ruvato: the repaint check found %zu differing pixels\n",
                         differingPixels_);
        done_ = true;
        platform::SetMessageIdleHook({});
        CWinApp* app = AfxGetApp();
        if (app != nullptr && app->m_pMainWnd != nullptr)
            PostMessageW(app->m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
        else
            PostQuitMessage(ok_ ? 0 : 1);
    }

    enum class Waiting { kNone, kClock, kFix, kSpeech, kReal };
    std::string file_ = "(command line)";
    std::vector<std::string> lines_;
    std::size_t number_ = 0;
    Waiting waiting_ = Waiting::kNone;
    DWORD waitLeft_ = 0;
    DWORD clock_ = 0;
    DWORD start_ = 0;
    std::chrono::steady_clock::time_point outsideEnd_;
    std::atomic<std::chrono::steady_clock::time_point> lastStep_{};
    ScriptDemoTimer demoTimer_;
    bool ok_ = true;
    bool done_ = false;
    bool inStep_ = false;
    bool checkRepaint_ = false;
    static constexpr int kCheckRetries = 3;
    int checkRetries_ = 0;
    bool checkDue_ = false; // a line has ended: the check runs once the program is idle
    std::size_t differingPixels_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    // Diagnostics go to stderr; a reader that has gone away must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    // The font lookup ends after everything else main makes, on every way out.
    struct FontLookupEnd {
        ~FontLookupEnd() { platform::EndFontLookup(); }
    } fontLookupEnd;
    bool headless = false;
    bool checkRepaint = false;
    int width = 240, height = 320;
    std::string framePath, script, gpsLog, soundFile, speechFile;
    std::wstring commandLine;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 64 ||
                height < 64 || width > 4096 || height > 4096) {
                std::fprintf(stderr, "ruvato: --size wants WxH, for example 480x640\n");
                return 2;
            }
        } else if (arg == "--frame" && i + 1 < argc) {
            framePath = argv[++i];
        } else if (arg == "--script" && i + 1 < argc) {
            script = argv[++i];
        } else if (arg == "--gps" && i + 1 < argc) {
            gpsLog = argv[++i];
        } else if (arg == "--sound" && i + 1 < argc) {
            soundFile = argv[++i];
        } else if (arg == "--speech" && i + 1 < argc) {
            speechFile = argv[++i];
        } else if (arg == "--check-repaint") {
            checkRepaint = true;
        } else {
            // The host's arguments are UTF-8; a byte that is not becomes U+FFFD.
            if (!commandLine.empty())
                commandLine += L' ';
            commandLine += platform::Utf8ToWide(arg);
        }
    }
    platform::SetScreenSize(width, height);
    if (!headless) {
        std::string error;
        if (auto backend = platform::SdlDisplayBackend::Create("ruvato", error)) {
            platform::SetDisplayBackend(backend);
        } else {
            std::fprintf(stderr, "ruvato: no display (%s): running headless\n", error.c_str());
            headless = true;
        }
    }
    if (!headless && std::getenv("RUVATO_SOUND") == nullptr)
        setenv("RUVATO_SOUND", "sdl", 0); // the voice through the desktop's audio
    // SDL's audio starts here, on the main thread, before any sound plays; without it the voice
    // is silent and the program runs on.
    platform::StartSoundOutput();
    if (!soundFile.empty() && !platform::SetSoundFile(soundFile)) {
        std::fprintf(stderr, "ruvato: cannot write %s\n", soundFile.c_str());
        return 1;
    }
    SpeechRecord speech;
    if (!speechFile.empty() && !speech.Open(speechFile)) {
        std::fprintf(stderr, "ruvato: cannot write %s\n", speechFile.c_str());
        return 1;
    }
    // A script's clock runs from the start: every timer and the replayed receiver follow it.
    Script run;
    run.CheckRepaint(checkRepaint);
    const DWORD scriptClock = GetTickCount();
    if (!script.empty() || !framePath.empty()) {
        platform::SetFakeTickCount(scriptClock);
        SetScriptTimeOfDay(0);
        IDemoTimer::Set(run.DemoTimer());
    }
    platform::SetModuleFileName(kProgramPath);
    LoadProgramStrings();
    SetUpDevice();
    ShellStatusServices statusServices;
    IStatusServices::Set(&statusServices);
    // The document's targets, storages and routes are the library's own.
    IDocumentTargets::Set(&LibraryDocumentTargets::Instance());
    {
        std::error_code error;
        const auto self = std::filesystem::canonical("/proc/self/exe", error);
        if (error || !platform::LoadDialogTemplateFile(
                         nullptr, (self.parent_path() / "ruvato.dialogs").string()))
            std::fprintf(stderr, "ruvato: its dialog templates are missing beside it\n");
    }
    platform::InstallDeviceEventDriver(true);
    CBaseView::RegisterViewClasses();
    DialogServices::Install();
    platform::PublishTopLevelWindows();
    CStrVanApp app;
    app.m_lpCmdLine = commandLine.c_str();
    if (!app.InitApplication())
        return 0; // handed over to the running instance
    const bool scripted = !script.empty() || !framePath.empty();
    if (scripted &&
        (framePath.empty() ? !run.Load(script) : (run.AddLine("frame " + framePath), false))) {
        app.ExitInstance();
        IStatusServices::Set(nullptr);
        return 1;
    }
    // The script runs from the start-up on: a box that the start-up opens (for its own
    // command line, say) takes the script's lines in its loop, and the watchdog guards it.
    std::atomic<bool> ended{false};
    std::thread watchdog;
    if (scripted) {
        speech.SetStart(scriptClock);
        run.Start(scriptClock);
        // A program that never becomes idle does not hold its caller for ever.
        watchdog = std::thread([&] {
            while (!ended) {
                if (run.SinceLastStep() > std::chrono::seconds(120)) {
                    std::fprintf(stderr, "ruvato: the program has not become idle for 120 s\n");
                    std::_Exit(3);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    const auto endWatch = [&] {
        ended = true;
        if (watchdog.joinable())
            watchdog.join();
    };
    if (!app.InitInstance()) {
        endWatch();
        app.ExitInstance();
        IStatusServices::Set(nullptr);
        return 1;
    }
    if (!gpsLog.empty() && !StartGpsReplay(gpsLog))
        std::fprintf(stderr, "ruvato: no GPS manager to replay %s\n", gpsLog.c_str());
    if (!scripted) {
        // Runs until closed.
        std::fprintf(stderr, "ruvato: running\n");
        const int code = app.Run();
        IStatusServices::Set(nullptr);
        return code;
    }
    app.Run();
    IDemoTimer::Set(nullptr);
    endWatch();
    speech.Close();
    IStatusServices::Set(nullptr);
    platform::SetSoundFile("");
    return run.Succeeded() ? 0 : 1;
}
