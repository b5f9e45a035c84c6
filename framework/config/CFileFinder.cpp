#include "framework/config/CFileFinder.h"

#include <cstring>

namespace {

// Sub-folders are entered whatever the pattern, except those whose names begin
// with "." (the folder itself, its parent, hidden folders).
bool IsEnterable(const WIN32_FIND_DATAW& data) {
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && data.cFileName[0] != L'.';
}

} // namespace

CFileFinder::CFileFinder(const std::wstring& folder, const std::wstring& pattern, bool recursive)
    : handle(INVALID_HANDLE_VALUE), startLength_(folder.size()), pattern_(pattern),
      recursive_(recursive) {
    std::memset(&findData, 0, sizeof findData);
    std::memset(&folderData_, 0, sizeof folderData_);
    HANDLE start =
        folder.empty() ? INVALID_HANDLE_VALUE : FindFirstFileW(folder.c_str(), &folderData_);
    if (start != INVALID_HANDLE_VALUE &&
        (folderData_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        stack_.push_back(Level{start, folder});
        StartFileSearch();
        return;
    }
    if (start != INVALID_HANDLE_VALUE)
        FindClose(start);
    if (folder.empty()) {
        // The empty folder is the root folder, searched as "\" + pattern.
        stack_.push_back(Level{INVALID_HANDLE_VALUE, folder});
        StartFileSearch();
    }
}

CFileFinder::~CFileFinder() {
    if (handle != INVALID_HANDLE_VALUE)
        FindClose(handle);
    for (const Level& level : stack_) {
        if (level.handle != INVALID_HANDLE_VALUE)
            FindClose(level.handle);
    }
}

bool CFileFinder::FindNext() {
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    if (FindNextFileW(handle, &findData))
        return true;
    FindClose(handle);
    handle = INVALID_HANDLE_VALUE;
    if (!recursive_ || !MoveToNextFolder())
        return false;
    return StartFileSearch();
}

const std::wstring& CFileFinder::CurrentFolder() const {
    static const std::wstring none;
    return stack_.empty() ? none : stack_.back().path;
}

void CFileFinder::RelativeFolder(std::wstring& out) const {
    const std::wstring& folder = CurrentFolder();
    out = folder.size() > startLength_ ? folder.substr(startLength_) : std::wstring();
}

bool CFileFinder::StartFileSearch() {
    for (;;) {
        const std::wstring search = stack_.back().path + L"\\" + pattern_;
        handle = FindFirstFileW(search.c_str(), &findData);
        if (handle != INVALID_HANDLE_VALUE)
            return true;
        if (!recursive_ || !MoveToNextFolder())
            return false;
    }
}

bool CFileFinder::MoveToNextFolder() {
    if (stack_.empty())
        return false;
    return Descend() || Advance();
}

bool CFileFinder::Descend() {
    const std::wstring top = stack_.back().path;
    HANDLE search = FindFirstFileW((top + L"\\*").c_str(), &folderData_);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    do {
        if (IsEnterable(folderData_)) {
            stack_.push_back(Level{search, top + L"\\" + folderData_.cFileName});
            return true;
        }
    } while (FindNextFileW(search, &folderData_));
    FindClose(search);
    return false;
}

bool CFileFinder::Advance() {
    // The start folder has no siblings to walk: the walk ends when it is left.
    while (stack_.size() > 1) {
        Level& top = stack_.back();
        while (FindNextFileW(top.handle, &folderData_)) {
            if (IsEnterable(folderData_)) {
                top.path =
                    top.path.substr(0, top.path.find_last_of(L'\\') + 1) + folderData_.cFileName;
                return true;
            }
        }
        FindClose(top.handle);
        stack_.pop_back();
    }
    if (!stack_.empty()) {
        if (stack_.back().handle != INVALID_HANDLE_VALUE)
            FindClose(stack_.back().handle);
        stack_.pop_back();
    }
    return false;
}
