#pragma once
// The application object: only one instance runs. A second start hands its command line to
// the running instance's main frame ("-home" as message 0x8458, any other text by
// WM_COPYDATA) and ends; the start-up registers the single-document template of the
// document, the main frame and the map view.

#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CWinApp.h"
#include "ui/shell/StartupSystem.h"

#include <memory>
#include <string>

class CStrVanApp : public CWinApp {
public:
    // The system defaults to the platform's own.
    explicit CStrVanApp(std::shared_ptr<StartupSystem> system = nullptr);
    ~CStrVanApp() override;

    BOOL InitApplication() override;
    BOOL InitInstance() override;
    int ExitInstance() override;

    void HandOverCommandLine(HWND target);
    void HoldShutdownMutex();

    // The window title: string 128's first field ("Strivane").
    static std::wstring WindowTitle();
    // The program path with every "\" turned into "/", the base of the mutex names.
    std::wstring SlashPath();

    HANDLE StartupMutex() const { return startupMutex_; }
    HANDLE ShutdownMutex() const { return shutdownMutex_; }
    CSingleDocTemplate* DocTemplate() const { return template_.get(); }

    static constexpr DWORD kShutdownWaitMs = 6000;
    static constexpr int kFindAttempts = 3;
    static constexpr DWORD kFindPauseMs = 1000;

private:
    std::shared_ptr<StartupSystem> system_;
    HANDLE startupMutex_ = nullptr;
    HANDLE shutdownMutex_ = nullptr;
    HANDLE runningMutex_ = nullptr;
    std::unique_ptr<CSingleDocTemplate> template_;
};
