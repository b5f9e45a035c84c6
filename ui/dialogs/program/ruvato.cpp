// The navigation program.
//   ruvato [--headless] [--size WxH] [--frame out.png] [--script file] [--gps LOG]
//          [--sound out.wav] [command line]
// With a display the program shows the screen in an SDL2 window (mouse = touch, keys as the
// README gives them) and speaks through SDL's audio until it is closed. The device root is
// RUVATO_DEVICE_ROOT, else device/ in the current folder. Headless, the program starts,
// runs the script (or, without one, writes the first frame to --frame) and ends; with
// neither it runs until it is closed; the voice goes to --sound. --gps replays an NMEA log
// (a device path, such as the card's "\Mounted Volume\Vesk\ruvato\Demo\Demo.gps") as the
// receiver. Each script line is carried out and then waited for until no thread of the
// program has a message left to take. A script line is one of: "tap X Y", "key VK", "wait MS",
// "frame FILE.png", "louder" and "quieter" (the volume keys' steps, spoken), "speech" (waits until
// what was said has been played), "fix" (waits until the receiver, or the replayed log, gives a
// valid fix, and prints it), "device" (one event of the device event driver GID1:).
//
// The simulated device: RUVATO_BACKLIGHT "LEVEL,AMBIENT" installs the backlight driver
// "PWM1:" (level 1 to 8, the light sensor's value); RUVATO_POWER "battery", "mains" or
// "charging", with ",high", ",low" or ",critical", sets the power status.

#include "navlib/GPSManagerImpl.h"
#include "navlib/NavLibCoreImpl.h"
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
#include "ui/dialogs/CBaseDialog.h"
#include "ui/dialogs/DialogServices.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanApp.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/LibraryDocumentTargets.h"
#include "ui/shell/ShellStatusServices.h"
#include "ui/views/CBaseView.h"

#include <png.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kProgramPath = L"\\Mounted Volume\\Vesk\\ruvato\\ruvato.exe";

void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Pumps until no thread of the program has a message waiting (bounded: a thread that
// never takes its messages does not hold the script for ever).
void Settle() {
    for (int round = 0; round < 5000; ++round) {
        PumpMessages();
        if (platform::IsMessageIdle())
            return;
        Sleep(1);
    }
}

bool WriteFrame(const std::string& path) {
    Settle();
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

// Replays the log as the GPS receiver; false when the library has no GPS manager.
bool StartGpsReplay(const std::string& log) {
    CStrVanDoc* document = CStrVanDoc::GetCurrent();
    if (document == nullptr || document->GetNavLibCore().IsEmpty())
        return false;
    vexo::IntfPtr<GPSManagerImpl> gps;
    document->GetNavLibCore()->getGPSManager(gps, true);
    if (!gps)
        return false;
    gps->startReplay(platform::Utf8ToWide(log));
    return true;
}

// Waits until the sound player has played everything said; false after a generous limit.
bool WaitForSpeech() {
    CStrVanDoc* document = CStrVanDoc::GetCurrent();
    auto* core = document != nullptr
                     ? dynamic_cast<NavLibCoreImpl*>(document->GetNavLibCore().get())
                     : nullptr;
    if (core == nullptr || !core->soundPlayer() || !core->soundPlayer()->isOpen())
        return true; // nothing speaks
    // Real time: the player's thread plays at the sound's own pace.
    for (int i = 0; i < 3000; ++i) {
        if (core->soundPlayer()->isIdle())
            return true;
        Sleep(10);
    }
    return false;
}

// Waits (real time, bounded) for a valid fix and prints it; false without one.
bool WaitForFix() {
    CStrVanDoc* document = CStrVanDoc::GetCurrent();
    if (document == nullptr || document->GetNavLibCore().IsEmpty())
        return false;
    vexo::IntfPtr<GPSManagerImpl> gps;
    document->GetNavLibCore()->getGPSManager(gps, true);
    for (int i = 0; gps && i < 3000; ++i) {
        GPSInfo info;
        gps->getGPSInfo(info);
        if (info.status == GPSInfo::kValidFix) {
            std::fprintf(stderr, "ruvato: fix %.5f %.5f %d km/h\n", info.longitude, info.latitude,
                         info.speed);
            return true;
        }
        Sleep(10);
    }
    return false;
}

constexpr DWORD kScriptStepMs = 10;

// Runs the script's lines against the screen; false at the first bad line.
bool RunScript(const std::string& file) {
    DWORD scriptClock = GetTickCount();
    platform::SetFakeTickCount(scriptClock);
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "ruvato: cannot read the script %s\n", file.c_str());
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb) || verb[0] == '#')
            continue;
        PumpMessages();
        CWinApp* app = AfxGetApp();
        HWND frame =
            app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->m_hWnd : nullptr;
        bool ok = true;
        if (verb == "tap") {
            int x = 0, y = 0;
            ok = static_cast<bool>(words >> x >> y);
            // The active view fills the screen: its client points are the screen's.
            HWND view = frame != nullptr ? GetDlgItem(frame, AFX_IDW_PANE_FIRST) : nullptr;
            if (ok && view != nullptr) {
                const LPARAM where = static_cast<LPARAM>((y << 16) | (x & 0xFFFF));
                PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, where);
                PostMessageW(view, WM_LBUTTONUP, 0, where);
            }
        } else if (verb == "key") {
            int key = 0;
            ok = static_cast<bool>(words >> key);
            // A hardware key: a hot key reaches the window holding it.
            if (ok && frame != nullptr) {
                platform::PostKeyMessage(frame, true, static_cast<UINT>(key));
                platform::PostKeyMessage(frame, false, static_cast<UINT>(key));
            }
        } else if (verb == "wait") {
            // The script's own clock moves on in steps; timers due on the way fire and
            // nothing sleeps, so a script runs the same on any machine.
            DWORD ms = 0;
            ok = static_cast<bool>(words >> ms);
            for (DWORD step = 0; ok && step < ms; step += kScriptStepMs) {
                scriptClock += std::min(kScriptStepMs, ms - step);
                platform::SetFakeTickCount(scriptClock);
                PumpMessages();
            }
        } else if (verb == "louder" || verb == "quieter") {
            if (CStrVanDoc* document = CStrVanDoc::GetCurrent()) {
                if (verb == "louder")
                    document->VolumeUp();
                else
                    document->VolumeDown();
            }
        } else if (verb == "speech") {
            ok = WaitForSpeech();
        } else if (verb == "fix") {
            ok = WaitForFix();
        } else if (verb == "device") {
            platform::FireDeviceEvent();
        } else if (verb == "frame") {
            std::string path;
            ok = static_cast<bool>(words >> path) && WriteFrame(path);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "ruvato: %s:%d: cannot run \"%s\"\n", file.c_str(), number,
                         line.c_str());
            return false;
        }
        // Each step ends once the program has done what it started.
        Settle();
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Diagnostics go to stderr; a reader that has gone away must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    bool headless = false;
    int width = 240, height = 320;
    std::string framePath, script, gpsLog, soundFile;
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
        } else {
            if (!commandLine.empty())
                commandLine += L' ';
            for (const char* c = argv[i]; *c; ++c)
                commandLine += static_cast<wchar_t>(static_cast<unsigned char>(*c));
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
    if (!soundFile.empty() && !platform::SetSoundFile(soundFile)) {
        std::fprintf(stderr, "ruvato: cannot write %s\n", soundFile.c_str());
        return 1;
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
    if (!app.InitInstance()) {
        app.ExitInstance();
        IStatusServices::Set(nullptr);
        return 1;
    }
    if (!gpsLog.empty() && !StartGpsReplay(gpsLog))
        std::fprintf(stderr, "ruvato: no GPS manager to replay %s\n", gpsLog.c_str());
    CBaseDialog::SetStarted();
    if (script.empty() && framePath.empty()) {
        // Runs until closed.
        std::fprintf(stderr, "ruvato: running\n");
        const int code = app.Run();
        IStatusServices::Set(nullptr);
        return code;
    }
    bool ok = script.empty() ? WriteFrame(framePath) : RunScript(script);
    if (app.m_pMainWnd != nullptr)
        SendMessageW(app.m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
    PumpMessages();
    app.ExitInstance();
    IStatusServices::Set(nullptr);
    platform::SetSoundFile("");
    return ok ? 0 : 1;
}
