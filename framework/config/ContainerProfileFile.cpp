#include "framework/config/detail/ContainerProfileFile.h"

#include "framework/config/ByteLineReader.h"
#include "framework/config/EngineIniScan.h"
#include "framework/config/ResolveInProgramFolder.h"
#include "framework/storage/Sfs.h"
#include "framework/storage/SfsMountRegistry.h"
#include "platform/crt/WideText.h"
#include "platform/files/Files.h"

#include <cstdint>

namespace {

bool IsEmpty(const wchar_t* text) {
    return text == nullptr || *text == L'\0';
}

} // namespace

ContainerProfileFile::ContainerProfileFile(const std::wstring& file, const std::wstring& section)
    : section_(section), path_(ResolveInProgramFolder(file)), handle_(INVALID_HANDLE_VALUE) {}

ContainerProfileFile::~ContainerProfileFile() {
    if (handle_ != INVALID_HANDLE_VALUE)
        SfsClose(handle_);
}

bool ContainerProfileFile::Open() {
    if (handle_ != INVALID_HANDLE_VALUE)
        return true;
    if (path_.empty() || !SfsMountRegistry::Exists())
        return false;
    handle_ = SfsOpen(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                      FILE_FLAG_RANDOM_ACCESS, nullptr);
    return handle_ != INVALID_HANDLE_VALUE;
}

bool ContainerProfileFile::Find(const wchar_t* key, std::wstring& value) {
    if (section_.empty() || IsEmpty(key) || !Open())
        return false;
    if (SfsSeek(handle_, 0, nullptr, FILE_BEGIN) != 0)
        return false;
    ByteLineReader reader([this](char* buffer, unsigned count) -> unsigned {
        std::uint32_t read = 0;
        if (!SfsRead(handle_, buffer, count, &read, nullptr))
            return 0;
        return read;
    });
    return EngineIniScan::FindValue([&reader](std::wstring& line) { return reader.ReadLine(line); },
                                    section_, key, value);
}

int ContainerProfileFile::GetInt(const wchar_t* key, int defaultValue) {
    std::wstring value;
    if (!Find(key, value))
        return defaultValue;
    return static_cast<int>(_wtol(value.c_str()));
}

void ContainerProfileFile::GetString(std::wstring& out, const wchar_t* key,
                                     const wchar_t* defaultValue) {
    std::wstring value;
    if (Find(key, value))
        out = value;
    else
        out = defaultValue != nullptr ? defaultValue : L"";
}
