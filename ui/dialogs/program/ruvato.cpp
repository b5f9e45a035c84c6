// The navigation program.
//   ruvato [--headless] [--size WxH] [--frame out.png] [--script file] [command line]
// With a display the program shows the screen in an SDL2 window (mouse = touch, keys as the
// README gives them) until it is closed. The device root is RUVATO_DEVICE_ROOT, else
// device/ in the current folder. Headless, the
// program starts, runs the script (or, without one, writes the first frame to --frame)
// and ends; with neither it runs until it is closed. A script line is one of: "tap X Y", "key VK",
// "wait MS", "frame FILE.png", "device" (one event of the device event driver GID1:).

#include "platform/files/Files.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/resources/DialogTemplates.h"
#include "platform/user/CommonControls.h"
#include "platform/user/SdlDisplayBackend.h"
#include "platform/user/User.h"
#include "ui/dialogs/CBaseDialog.h"
#include "ui/dialogs/DialogServices.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanApp.h"
#include "ui/views/CBaseView.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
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

bool WriteFrame(const std::string& path) {
    PumpMessages();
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
        PumpMessages();
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    bool headless = false;
    int width = 240, height = 320;
    std::string framePath, script;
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
    platform::SetModuleFileName(kProgramPath);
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
        return 1;
    }
    CBaseDialog::SetStarted();
    if (!headless || (script.empty() && framePath.empty())) {
        // Runs until closed.
        std::fprintf(stderr, "ruvato: running\n");
        return app.Run();
    }
    bool ok = script.empty() ? WriteFrame(framePath) : RunScript(script);
    if (app.m_pMainWnd != nullptr)
        SendMessageW(app.m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
    PumpMessages();
    app.ExitInstance();
    return ok ? 0 : 1;
}
