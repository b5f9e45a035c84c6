#pragma once
// The application object of the class library: one per program. AfxWinMain runs its
// InitInstance and, when that answers TRUE, its message loop (Run) until WM_QUIT.

#include "platform/mfc/CWnd.h"

class CWinApp : public CObject {
public:
    explicit CWinApp(LPCWSTR appName = nullptr);
    ~CWinApp() override;

    // Before InitInstance: FALSE ends the program at once.
    virtual BOOL InitApplication() { return TRUE; }
    virtual BOOL InitInstance() { return TRUE; }
    // The exit code of the program.
    virtual int ExitInstance() { return exitCode_; }
    virtual int Run();

    // The wait cursor of a long operation on the main thread; the calls nest, and the
    // cursor before the first comes back with the last end.
    void BeginWaitCursor();
    void EndWaitCursor();

    LPCWSTR m_pszAppName;
    // The program's command line after its name ("" when none was given).
    LPCWSTR m_lpCmdLine = L"";
    CWnd* m_pMainWnd = nullptr;
    // How many BeginWaitCursor calls are not ended yet: the wait cursor shows while above 0.
    int m_nWaitCursorCount = 0;

private:
    int exitCode_ = 0;
    HCURSOR cursorBeforeWait_ = nullptr;
};

// Shows the wait cursor for its lifetime (nothing without an application object).
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Ends the wait cursor before the object goes; later calls do nothing.
    void End();

private:
    CWinApp* app_;
};

CWinApp* AfxGetApp();
// The program's entry: the application object's InitApplication, InitInstance, Run and
// ExitInstance.
int AfxWinMain();
