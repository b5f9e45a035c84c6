#include "mapdata/database/MapSettingsFile.h"

#include "framework/config/EngineIniScan.h"
#include "framework/config/IniLineReader.h"
#include "framework/config/ProfileFunctions.h"
#include "framework/config/ResolveInProgramFolder.h"
#include "platform/crt/WideFile.h"
#include "platform/crt/WideText.h"

namespace {

bool IsEmpty(const wchar_t* text) {
    return text == nullptr || *text == L'\0';
}

} // namespace

MapSettingsFile::MapSettingsFile(const std::wstring& file, bool inContainer)
    : file_(file), inContainer_(inContainer) {}

bool MapSettingsFile::FindPlain(const wchar_t* section, const wchar_t* key,
                                std::wstring& value) const {
    if (IsEmpty(section) || IsEmpty(key))
        return false;
    const std::wstring path = ResolveInProgramFolder(file_);
    if (path.empty())
        return false;
    WFILE* stream = _wfopen(path.c_str(), L"rt");
    if (stream == nullptr)
        return false;
    const bool found = EngineIniScan::FindValue(
        [stream](std::wstring& line) { return IniLineReader::ReadLine(stream, line); }, section,
        key, value);
    fclose(stream);
    return found;
}

int MapSettingsFile::GetInt(const wchar_t* section, const wchar_t* key, int defaultValue) const {
    if (inContainer_)
        return GetIniIntEx(section, key, file_, defaultValue, true);
    std::wstring value;
    if (!FindPlain(section, key, value))
        return defaultValue;
    return static_cast<int>(_wtol(value.c_str()));
}

void MapSettingsFile::GetString(std::wstring& out, const wchar_t* section, const wchar_t* key,
                                const wchar_t* defaultValue) const {
    if (inContainer_) {
        GetIniStringEx(out, section, key, file_, defaultValue, true);
        return;
    }
    std::wstring value;
    if (FindPlain(section, key, value))
        out = value;
    else
        out = defaultValue != nullptr ? defaultValue : L"";
}
