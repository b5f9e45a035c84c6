#include "framework/config/ResolveInProgramFolder.h"

#include "platform/files/Files.h"

std::wstring ResolveInProgramFolder(const std::wstring& name) {
    if (name.find_first_of(L"\\/") != std::wstring::npos)
        return name;
    wchar_t program[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring folder(program, length < MAX_PATH ? length : 0);
    const size_t separator = folder.find_last_of(L"\\/");
    folder = separator == std::wstring::npos ? std::wstring() : folder.substr(0, separator);
    return folder + L"\\" + name;
}
