#pragma once
// The desktop updater's application: one instance at a time; it runs the updater's dialog
// and ends with it.

#include "platform/mfc/CWinApp.h"

class CUpdaterApp : public CWinApp {
public:
    // The mutex whose existence marks a running updater.
    static constexpr const wchar_t* kMutexName = L"CopyMap-CF968C4B-0D07-4b3a-A517-D930CE3E5422";

    CUpdaterApp();
    ~CUpdaterApp() override;

    // Runs the dialog unless another updater runs; always FALSE, so the program then ends.
    BOOL InitInstance() override;

    // Whether InitInstance found the updater running already.
    bool FoundRunningInstance() const { return foundRunning_; }

private:
    HANDLE mutex_ = nullptr;
    bool foundRunning_ = false;
};
