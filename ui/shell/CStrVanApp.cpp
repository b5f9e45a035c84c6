#include "ui/shell/CStrVanApp.h"

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/resources/Resources.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/ShellViewClasses.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// The document template string, resource 128; its first field is the window title.
constexpr UINT kDocumentStringId = 128;
constexpr const wchar_t* kDocumentString =
    L"Strivane\n\nStrVan\n\n\nStrVan.Document\nStrVan Document";

} // namespace

CStrVanApp::CStrVanApp(std::shared_ptr<StartupSystem> system)
    : CWinApp(L"StrVan"),
      system_(system ? std::move(system) : std::make_shared<PlatformStartupSystem>()) {}

CStrVanApp::~CStrVanApp() {
    if (runningMutex_ != nullptr)
        system_->Close(runningMutex_);
}

std::wstring CStrVanApp::WindowTitle() {
    wchar_t text[256] = {};
    std::wstring full = LoadStringW(nullptr, kDocumentStringId, text, 256) > 0
                            ? std::wstring(text)
                            : std::wstring(kDocumentString);
    return full.substr(0, full.find(L'\n'));
}

std::wstring CStrVanApp::SlashPath() {
    std::wstring path = system_->ProgramPath();
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return path;
}

BOOL CStrVanApp::InitApplication() {
    const std::wstring path = SlashPath();
    bool existed = false;
    startupMutex_ = system_->CreateMutex(path + L"_STARTUP", false, existed);
    if (startupMutex_ != nullptr && existed) {
        // Another instance is in its start-up.
        system_->Close(startupMutex_);
        startupMutex_ = nullptr;
        return FALSE;
    }
    // An instance shutting down gets up to six seconds to end.
    HANDLE shutdown = system_->CreateMutex(path + L"_ENDUP", false, existed);
    if (shutdown != nullptr) {
        if (existed)
            system_->Wait(shutdown, kShutdownWaitMs);
        system_->Close(shutdown);
    }
    runningMutex_ = system_->CreateMutex(path, false, existed);
    if (runningMutex_ != nullptr && existed) {
        const std::wstring title = WindowTitle();
        for (int attempt = 0; attempt < kFindAttempts; ++attempt) {
            if (HWND running = system_->FindWindow(title)) {
                HandOverCommandLine(running);
                system_->SetForeground(running);
                // Also after a timed-out shutdown wait this start ends: two instances
                // would share the settings and the target files.
                return FALSE;
            }
            if (attempt + 1 < kFindAttempts)
                system_->IdlePause(kFindPauseMs);
        }
    }
    return CWinApp::InitApplication();
}

BOOL CStrVanApp::InitInstance() {
    CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    template_ = std::make_unique<CSingleDocTemplate>(kDocumentStringId, RUNTIME_CLASS(CStrVanDoc),
                                                     RUNTIME_CLASS(CMainFrame),
                                                     ShellViewClasses::Get(ShellView::Map));
    // The dialogs of the first document and of the own command line reach the frame and the
    // document.
    if (IShellDialogs* dialogs = IShellDialogs::Get())
        dialogs->MarkStarted();
    if (template_->OpenDocumentFile(nullptr) == nullptr)
        return FALSE;
    // Once the start-up mutex has gone, a new start looks for this window by its title: it
    // has it before the own command line's hand-over, whose box may wait for the driver.
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SetWindowText(WindowTitle().c_str());
    if (startupMutex_ != nullptr) {
        system_->Close(startupMutex_);
        startupMutex_ = nullptr;
    }
    if (m_pMainWnd != nullptr)
        HandOverCommandLine(m_pMainWnd->m_hWnd);
    // A box of the hand-over may have seen the program closed: then its quit message waits
    // for Run.
    if (m_pMainWnd != nullptr) {
        m_pMainWnd->ShowWindow(SW_SHOW);
        m_pMainWnd->UpdateWindow();
    }
    return TRUE;
}

int CStrVanApp::ExitInstance() {
    if (shutdownMutex_ != nullptr) {
        system_->Release(shutdownMutex_);
        system_->Close(shutdownMutex_);
        shutdownMutex_ = nullptr;
    }
    std::fflush(nullptr);
    return CWinApp::ExitInstance();
}

void CStrVanApp::HandOverCommandLine(HWND target) {
    const std::wstring line = m_lpCmdLine != nullptr ? m_lpCmdLine : L"";
    if (line.empty() || target == nullptr)
        return;
    if (line == L"-home") {
        system_->Send(target, WM_FRAME_HOME, 0, 0);
        return;
    }
    // The device's wide text: UTF-16 units with their terminating zero.
    std::vector<std::uint16_t> units;
    for (wchar_t c : line) {
        if (static_cast<std::uint32_t>(c) > 0xFFFF) {
            const std::uint32_t v = static_cast<std::uint32_t>(c) - 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(c));
        }
    }
    units.push_back(0);
    COPYDATASTRUCT data{0, static_cast<DWORD>(units.size() * 2), units.data()};
    system_->Send(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

void CStrVanApp::HoldShutdownMutex() {
    if (shutdownMutex_ != nullptr)
        return;
    bool existed = false;
    shutdownMutex_ = system_->CreateMutex(SlashPath() + L"_ENDUP", true, existed);
}
