#pragma once
// One ini file inside a mounted container, read for the length of one locked
// call. The text is 8-bit, in the device's code page, with CR LF line ends.

#include "platform/WinTypes.h"

#include <string>

class ContainerProfileFile {
public:
    // A file name without a separator is taken from the program's folder.
    ContainerProfileFile(const std::wstring& file, const std::wstring& section);
    ~ContainerProfileFile();
    ContainerProfileFile(const ContainerProfileFile&) = delete;
    ContainerProfileFile& operator=(const ContainerProfileFile&) = delete;

    int GetInt(const wchar_t* key, int defaultValue);
    void GetString(std::wstring& out, const wchar_t* key, const wchar_t* defaultValue);

private:
    bool Open();
    bool Find(const wchar_t* key, std::wstring& value);

    std::wstring section_;
    std::wstring path_;
    HANDLE handle_; // container file handle, INVALID_HANDLE_VALUE when not open
};
