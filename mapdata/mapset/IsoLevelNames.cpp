#include "mapdata/mapset/IsoLevelNames.h"

#include "mapdata/database/MapSettingsFile.h"

namespace {

// A name that leaves the map folder (absolute, or through "..") ends the list, as the
// level file's other names do.
bool StaysInMapFolder(const std::wstring& name) {
    if (name.empty() || name[0] == L'\\' || name[0] == L'/' ||
        name.find(L':') != std::wstring::npos)
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = name.find_first_of(L"\\/", start);
        const std::wstring part =
            name.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (part == L"..")
            return false;
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return true;
}

} // namespace

bool IsoLevelNames::Next() {
    if (reader_.LevelFilePath().empty())
        return false;
    const std::wstring n = std::to_wstring(number_);
    const MapSettingsFile settings(reader_.LevelFilePath(), reader_.IsInContainer());
    std::wstring value;
    settings.GetString(value, reader_.Section(), (L"Iso_Level_" + n).c_str(), L"");
    if (!StaysInMapFolder(value))
        return false;
    path_ = reader_.Folder() + value;
    resolution_ = settings.GetInt(reader_.Section(), (L"Iso_Resolution_" + n).c_str(), 0);
    ++number_;
    return true;
}
