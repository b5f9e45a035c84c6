#include "framework/config/AtomicRewrite.h"

#include "platform/crt/WideText.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <random>

namespace {

// Attempts at an unused temporary name before giving up.
constexpr int kNameAttempts = 16;

std::wstring FolderPrefix(const std::wstring& target)
{
    const size_t separator = target.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : target.substr(0, separator + 1);
}

std::wstring RandomName()
{
    static thread_local std::mt19937 generator{std::random_device{}()};
    wchar_t name[32];
    WideFormat(name, 32, L"pro%08X.tmp", static_cast<unsigned>(generator()));
    return name;
}

// The bytes of the file: the device's code page, lines ended by CR LF. Converted
// character by character, so that a zero read from a damaged file is written back
// and does not end the text.
std::string FileBytes(const std::wstring& text)
{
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
      error_(ERROR_SUCCESS), committed_(false)
{
}

AtomicRewrite::~AtomicRewrite() { Discard(); }

bool AtomicRewrite::Begin()
{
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

void AtomicRewrite::Write(const std::wstring& text) { text_ += text; }

bool AtomicRewrite::Commit()
{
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
    return true;
}

bool AtomicRewrite::Fail(ProfileError::Code failure)
{
    failure_ = failure;
    error_ = GetLastError();
    Discard();
    return false;
}

void AtomicRewrite::Discard()
{
    if (file_ != INVALID_HANDLE_VALUE) {
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
    }
    if (!committed_ && !tempPath_.empty()) {
        DeleteFileW(tempPath_.c_str());
        tempPath_.clear();
    }
}
