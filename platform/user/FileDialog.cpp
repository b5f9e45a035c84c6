#include "platform/user/FileDialog.h"

#include <mutex>
#include <optional>
#include <string>

namespace {

struct DialogState {
    std::mutex lock;
    std::optional<std::wstring> answer;
    DWORD lastError = 0;
};

DialogState& State() {
    static DialogState* state = new DialogState; // lives to the end of the process
    return *state;
}

} // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW openFileName) {
    DialogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (openFileName == nullptr || openFileName->lStructSize != sizeof(OPENFILENAMEW)) {
        state.lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (openFileName->lpstrFile == nullptr || openFileName->nMaxFile == 0) {
        state.lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    state.lastError = 0;
    if (!state.answer)
        return FALSE;
    const std::wstring& path = *state.answer;
    if (path.size() + 1 > openFileName->nMaxFile) {
        state.lastError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    path.copy(openFileName->lpstrFile, path.size());
    openFileName->lpstrFile[path.size()] = L'\0';
    return TRUE;
}

DWORD CommDlgExtendedError() {
    DialogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.lastError;
}

namespace platform {

void SetOpenFileNameAnswer(LPCWSTR path) {
    DialogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (path != nullptr)
        state.answer = path;
    else
        state.answer.reset();
}

} // namespace platform
