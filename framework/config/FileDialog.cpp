#include "framework/config/FileDialog.h"

#include <cstring>
#include <cwchar>

namespace {

// "All files", the pattern *.* and the closing double zero.
constexpr wchar_t kFilter[] = L"All files\0*.*\0";

} // namespace

FileDialog::FileDialog(HWND owner, const wchar_t* prompt, Callback callback)
    : owner_(owner), callback_(callback) {
    prompt_[0] = L'\0';
    if (prompt != nullptr) {
        std::wcsncpy(prompt_, prompt, MAX_PATH - 1);
        prompt_[MAX_PATH - 1] = L'\0';
    }
    fileName_[0] = L'\0';
}

bool FileDialog::Show() {
    OPENFILENAMEW dialog;
    std::memset(&dialog, 0, sizeof dialog);
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = fileName_;
    dialog.nMaxFile = MAX_PATH;
    return GetOpenFileNameW(&dialog) != 0;
}
