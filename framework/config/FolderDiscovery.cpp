#include "framework/config/FolderDiscovery.h"

#include "framework/config/CFileFinder.h"
#include "framework/storage/Sfs.h"
#include "platform/crt/WideText.h"

#include <initializer_list>

namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool Exists(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(path.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

bool IsDirectory(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(path.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring WithoutTrailingSeparator(const std::wstring& folder) {
    if (!folder.empty() && IsSeparator(folder.back()))
        return folder.substr(0, folder.size() - 1);
    return folder;
}

} // namespace

bool IsDatabaseFolder(const std::wstring& folder) {
    const std::wstring base = WithoutTrailingSeparator(folder);
    for (const wchar_t* name : {L"/vov", L"/db", L"/maps"}) {
        if (!Exists(base + name))
            return false;
    }
    return true;
}

bool LacksVovOrMaps(const std::wstring& folder) {
    const std::wstring base = WithoutTrailingSeparator(folder);
    for (const wchar_t* name : {L"/vov", L"/maps"}) {
        if (!Exists(base + name))
            return true;
    }
    return false;
}

bool HasExtension(const std::wstring& path, bool validate, const std::wstring& extension) {
    const size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos)
        return false;
    if (_wcsicmp(path.substr(dot).c_str(), (L"." + extension).c_str()) != 0)
        return false;
    if (!validate)
        return true;
    return SfsInit() && SfsCheckContainer(path.c_str());
}

bool IsMapFile(const std::wstring& path, bool validate) {
    return HasExtension(path, validate, L"map");
}

bool IsOvmFile(const std::wstring& path, bool validate) {
    return HasExtension(path, validate, L"ovm");
}

bool FindFilesWithExtension(const wchar_t* folder, std::vector<std::wstring>& list,
                            const std::wstring& extension) {
    if (folder == nullptr)
        return false;
    std::wstring start = folder;
    // The path of a map file stands for its folder; a folder that merely has
    // such a name is searched itself.
    if (IsMapFile(start, false) && !IsDirectory(start)) {
        const size_t separator = start.find_last_of(L"\\/");
        start = separator == std::wstring::npos ? std::wstring() : start.substr(0, separator);
    }
    if (start.size() >= 2 && IsSeparator(start.back()))
        start.pop_back();

    CFileFinder finder(start, L"*." + extension, true);
    for (bool more = finder.handle != INVALID_HANDLE_VALUE; more; more = finder.FindNext()) {
        const WIN32_FIND_DATAW& data = finder.findData;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = finder.CurrentFolder() + L"\\" + name;
        if (HasExtension(path, true, extension))
            list.push_back(path);
    }
    return !list.empty();
}

bool FindMapFiles(const wchar_t* folder, std::vector<std::wstring>& list) {
    return FindFilesWithExtension(folder, list, L"map");
}
