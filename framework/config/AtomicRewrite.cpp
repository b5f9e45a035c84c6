#include "framework/config/AtomicRewrite.h"

#include "platform/crt/WideText.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <random>

namespace {

// Attempts at an unused temporary name before giving up.
constexpr int kNameAttempts = 16;

// Temporary names: "pro", eight upper-case hexadecimal digits, ".tmp".
constexpr wchar_t kTempPrefix[] = L"pro";
constexpr wchar_t kTempSuffix[] = L".tmp";
constexpr size_t kTempDigits = 8;

// A rewrite takes milliseconds; a temporary of the name pattern whose last write lies
// further than this from now belongs to a rewrite that was killed midway. A younger one
// may belong to a rewrite of another process that is still running, and is left alone.
constexpr ULONGLONG kStaleAge = 10ULL * 60 * 10000000; // ten minutes in FILETIME units

ULONGLONG Ticks(const FILETIME& time) {
    return static_cast<ULONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

bool IsTemporaryName(const wchar_t* name) {
    const std::wstring text(name);
    const size_t prefix = std::wcslen(kTempPrefix);
    const size_t suffix = std::wcslen(kTempSuffix);
    if (text.size() != prefix + kTempDigits + suffix ||
        _wcsicmp(text.substr(0, prefix).c_str(), kTempPrefix) != 0 ||
        _wcsicmp(text.substr(prefix + kTempDigits).c_str(), kTempSuffix) != 0)
        return false;
    for (size_t i = prefix; i < prefix + kTempDigits; ++i) {
        if (!std::iswxdigit(text[i]))
            return false;
    }
    return true;
}

// Removes the temporaries of killed rewrites from the folder. A temporary that a running
// rewrite of this process holds open cannot be deleted (it is opened without delete
// sharing), whatever its age.
void RemoveStaleTemporaries(const std::wstring& folder) {
    SYSTEMTIME system;
    GetSystemTime(&system);
    FILETIME current;
    if (!SystemTimeToFileTime(&system, &current))
        return;
    const ULONGLONG now = Ticks(current);
    WIN32_FIND_DATAW found;
    const std::wstring pattern = folder + kTempPrefix + L"*" + kTempSuffix;
    HANDLE find = FindFirstFileW(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            !IsTemporaryName(found.cFileName))
            continue;
        const ULONGLONG written = Ticks(found.ftLastWriteTime);
        const ULONGLONG age = now > written ? now - written : written - now;
        if (age > kStaleAge)
            DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

std::wstring FolderPrefix(const std::wstring& target) {
    const size_t separator = target.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : target.substr(0, separator + 1);
}

std::wstring RandomName() {
    static thread_local std::mt19937 generator{std::random_device{}()};
    wchar_t name[32];
    // The pattern that IsTemporaryName recognises.
    WideFormat(name, 32, L"pro%08X.tmp", static_cast<unsigned>(generator()));
    return name;
}

// The bytes of the file: the device's code page, lines ended by CR LF. Converted
// character by character, so that a zero read from a damaged file is written back
// and does not end the text.
std::string FileBytes(const std::wstring& text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (wchar_t c : text) {
        if (c == L'\n')
            bytes += '\r';
        bytes += WideCharToAnsi(c);
    }
    return bytes;
}

} // namespace

AtomicRewrite::AtomicRewrite(const std::wstring& target)
    : target_(target), file_(INVALID_HANDLE_VALUE), failure_(ProfileError::kTempFileFailed),
      error_(ERROR_SUCCESS), committed_(false) {}

AtomicRewrite::~AtomicRewrite() {
    Discard();
}

bool AtomicRewrite::Begin() {
    const std::wstring folder = FolderPrefix(target_);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::wstring candidate = folder + RandomName();
        file_ = CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file_ != INVALID_HANDLE_VALUE) {
            tempPath_ = candidate;
            return true;
        }
        error_ = GetLastError();
        if (error_ != ERROR_FILE_EXISTS && error_ != ERROR_ALREADY_EXISTS)
            break;
    }
    failure_ = ProfileError::kTempFileFailed;
    return false;
}

void AtomicRewrite::Write(const std::wstring& text) {
    text_ += text;
}

bool AtomicRewrite::Commit() {
    if (file_ == INVALID_HANDLE_VALUE)
        return Fail(ProfileError::kTempFileFailed);
    const std::string bytes = FileBytes(text_);
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        if (!WriteFile(file_, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return Fail(ProfileError::kWriteFailed);
        done += written;
    }
    if (!FlushFileBuffers(file_))
        return Fail(ProfileError::kWriteFailed);
    const BOOL closed = CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    if (!closed)
        return Fail(ProfileError::kWriteFailed);
    if (!MoveFileExW(tempPath_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Fail(ProfileError::kReplaceFailed);
    committed_ = true;
    RemoveStaleTemporaries(FolderPrefix(target_));
    return true;
}

bool AtomicRewrite::Fail(ProfileError::Code failure) {
    failure_ = failure;
    error_ = GetLastError();
    Discard();
    return false;
}

void AtomicRewrite::Discard() {
    if (file_ != INVALID_HANDLE_VALUE) {
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
    }
    if (!committed_ && !tempPath_.empty()) {
        DeleteFileW(tempPath_.c_str());
        tempPath_.clear();
    }
}
