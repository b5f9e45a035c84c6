#pragma once
// A thin wrapper over the system's file-open dialog, offering every file.

#include "platform/WinTypes.h"
#include "platform/user/FileDialog.h"

class FileDialog {
public:
    // Recorded with the owner window; the dialog does not call it.
    using Callback = void (*)();

    FileDialog(HWND owner, const wchar_t* prompt, Callback callback);

    // Shows the dialog; true when the user chose a file.
    bool Show();
    // The chosen path.
    const wchar_t* GetFileName() const { return fileName_; }

private:
    [[maybe_unused]] HWND owner_;
    wchar_t prompt_[MAX_PATH]; // at most MAX_PATH - 1 characters are kept
    [[maybe_unused]] Callback callback_;
    wchar_t fileName_[MAX_PATH];
};
