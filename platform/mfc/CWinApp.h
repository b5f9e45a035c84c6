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

    LPCWSTR m_pszAppName;
    // The program's command line after its name ("" when none was given).
    LPCWSTR m_lpCmdLine = L"";
    CWnd* m_pMainWnd = nullptr;

private:
    int exitCode_ = 0;
};

CWinApp* AfxGetApp();
// The program's entry: the application object's InitApplication, InitInstance, Run and
// ExitInstance.
int AfxWinMain();
