// FindFirstFileW, FindNextFileW, FindClose: the entries of a folder matching a pattern
// are listed at the first call and handed out one by one.

#include "platform/crt/CaseFolding.h"
#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"
#include "platform/files/detail/DevicePath.h"
#include "platform/files/detail/HostErrors.h"
#include "platform/kernel/detail/DeviceClock.h"
#include "platform/kernel/detail/HandleTable.h"

#include <sys/stat.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FindSearch : public platform::KernelObject {
public:
    std::vector<WIN32_FIND_DATAW> entries;
    size_t next = 0;
};

// Windows' epoch is 1601, the host's 1970: 11644473600 s apart, in 100 ns units.
constexpr ULONGLONG kEpochDifference = 116444736000000000ULL;

// File times follow the device clock, as the device stamps its files with its own time.
FILETIME ToFileTime(const struct timespec& time, LONGLONG clockOffset) {
    ULONGLONG ticks = kEpochDifference + static_cast<ULONGLONG>(time.tv_sec) * 10000000ULL +
                      static_cast<ULONGLONG>(time.tv_nsec) / 100 +
                      static_cast<ULONGLONG>(clockOffset);
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

bool HasWildcard(const std::wstring& name) {
    return name.find_first_of(L"*?") != std::wstring::npos;
}

// '*' matches any run, '?' one character, compared case-insensitively.
bool Matches(const wchar_t* name, const wchar_t* pattern) {
    const wchar_t* starName = nullptr;
    const wchar_t* starPattern = nullptr;
    while (*name != 0) {
        if (*pattern == L'*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == L'?' || (*pattern != 0 && platform::ToUpperChar(*pattern) ==
                                                             platform::ToUpperChar(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern != nullptr) {
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == L'*')
        ++pattern;
    return *pattern == 0;
}

// As on the device, a pattern ending in ".*" also matches names without an extension.
bool MatchesPattern(const std::wstring& name, const std::wstring& pattern) {
    if (Matches(name.c_str(), pattern.c_str()))
        return true;
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, L".*") == 0 &&
        name.find(L'.') == std::wstring::npos)
        return Matches(name.c_str(), pattern.substr(0, pattern.size() - 2).c_str());
    return false;
}

bool MakeEntry(const std::string& hostPath, const std::wstring& name, LONGLONG clockOffset,
               WIN32_FIND_DATAW& data) {
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0 || name.size() >= MAX_PATH)
        return false;
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes =
        S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(info.st_mode & S_IWUSR))
        data.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    data.ftCreationTime = ToFileTime(info.st_ctim, clockOffset);
    data.ftLastAccessTime = ToFileTime(info.st_atim, clockOffset);
    data.ftLastWriteTime = ToFileTime(info.st_mtim, clockOffset);
    if (!S_ISDIR(info.st_mode)) {
        auto size = static_cast<ULONGLONG>(info.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
    }
    data.dwOID = static_cast<DWORD>(info.st_ino);
    std::wmemcpy(data.cFileName, name.c_str(), name.size() + 1);
    return true;
}

// The folder part of a search path (everything before its last separator).
std::wstring FolderOf(const std::wstring& path) {
    size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

} // namespace

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData) {
    if (fileName == nullptr || findData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::wstring path = fileName;
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    auto search = std::make_shared<FindSearch>();
    const LONGLONG clockOffset = platform::DeviceClockOffset();
    size_t cut = path.find_last_of(L"\\/");
    std::wstring last = cut == std::wstring::npos ? path : path.substr(cut + 1);

    if (HasWildcard(last)) {
        std::wstring folder = FolderOf(path);
        platform::ResolvedPath resolved =
            platform::ResolvePath(folder.empty() ? L"\\" : folder.c_str());
        std::error_code error;
        if (!fs::is_directory(resolved.host, error)) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        for (fs::directory_iterator it(resolved.host, error), end; !error && it != end;
             it.increment(error)) {
            std::wstring name = platform::Utf8ToWide(it->path().filename().string());
            WIN32_FIND_DATAW data;
            if (MatchesPattern(name, last) &&
                MakeEntry(it->path().string(), name, clockOffset, data))
                search->entries.push_back(data);
        }
        std::sort(search->entries.begin(), search->entries.end(),
                  [](const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
                      return std::wcscmp(a.cFileName, b.cFileName) < 0;
                  });
    } else {
        // A bare path finds the entry itself, under its stored name.
        platform::ResolvedPath resolved = platform::ResolvePath(path.c_str());
        if (!resolved.isRoot && resolved.parentExists) {
            std::wstring stored = platform::Utf8ToWide(fs::path(resolved.host).filename().string());
            WIN32_FIND_DATAW data;
            if (MakeEntry(resolved.host, stored, clockOffset, data))
                search->entries.push_back(data);
        } else if (!resolved.parentExists) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
    }
    if (search->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *findData = search->entries[0];
    search->next = 1;
    return platform::HandleTable::Instance().Insert(std::move(search));
}

BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData) {
    auto search = platform::FindHandle<FindSearch>(findFile);
    if (!search)
        return FALSE;
    if (findData == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    if (search->next >= search->entries.size())
        return platform::Fail(ERROR_NO_MORE_FILES);
    *findData = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE findFile) {
    if (!platform::FindHandle<FindSearch>(findFile))
        return FALSE;
    return CloseHandle(findFile);
}
