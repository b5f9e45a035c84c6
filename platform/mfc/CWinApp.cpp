/*
 * Holds the current application object, drives it from start to exit code and counts nested wait
 * cursors. The object must be constructed before AfxWinMain runs, because its constructor is what
 * registers it for AfxGetApp.
 */
#include "platform/mfc/CWinApp.h"

namespace {
CWinApp* application = nullptr;
} // namespace

// Only the name's pointer is stored, so the text must outlive the object.
CWinApp::CWinApp(LPCWSTR appName) : m_pszAppName(appName) {
    application = this;
}

CWinApp::~CWinApp() {
    if (application == this)
        application = nullptr;
}

int CWinApp::Run() {
    MSG message{};
    // GetMessageW answers 0 for WM_QUIT and -1 on failure; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!CWnd::WalkPreTranslateTree(nullptr, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    exitCode_ = static_cast<int>(message.wParam);
    return ExitInstance();
}

CWinApp* AfxGetApp() {
    return application;
}

int AfxWinMain() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return 1;
    if (!app->InitApplication())
        return 0;
    // Run has not set the exit code here, so the default ExitInstance answers 0.
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}

void CWinApp::BeginWaitCursor() {
    if (m_nWaitCursorCount++ == 0)
        cursorBeforeWait_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void CWinApp::EndWaitCursor() {
    // Two begins count 0, 1, 2; the first end leaves 1 and changes nothing, the second reaches 0
    // and restores the cursor. An end without a begin is ignored.
    if (m_nWaitCursorCount == 0)
        return;
    if (--m_nWaitCursorCount == 0)
        SetCursor(cursorBeforeWait_);
}

CWaitCursor::CWaitCursor() : app_(AfxGetApp()) {
    if (app_ != nullptr)
        app_->BeginWaitCursor();
}

CWaitCursor::~CWaitCursor() {
    End();
}

void CWaitCursor::End() {
    if (app_ != nullptr)
        app_->EndWaitCursor();
    // Cleared so that the destructor does not end the same wait twice.
    app_ = nullptr;
}
