/*
 * Runs the updater dialog once per system session, guarded by a named mutex that is held until the
 * application object is destroyed.
 */
#include "updater/CUpdaterApp.h"

#include "platform/kernel/Kernel.h"
#include "updater/CUpdaterDialog.h"

CUpdaterApp::CUpdaterApp() : CWinApp(L"Lumbrak") {}

CUpdaterApp::~CUpdaterApp() {
    if (mutex_ != nullptr)
        CloseHandle(mutex_);
}

BOOL CUpdaterApp::InitInstance() {
    mutex_ = CreateMutexW(nullptr, TRUE, kMutexName);
    // CreateMutexW also succeeds for an existing name; only the last error then tells, so it must
    // be read at once.
    foundRunning_ = mutex_ == nullptr || GetLastError() != 0;
    if (foundRunning_)
        return FALSE;
    CUpdaterDialog dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
