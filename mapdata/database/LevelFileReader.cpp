#include "mapdata/database/LevelFileReader.h"

#include "framework/storage/ListContainerFiles.h"
#include "mapdata/database/MapRelativePath.h"
#include "mapdata/database/MapSettingsFile.h"
#include "platform/crt/WideText.h"
#include "platform/files/Files.h"

#include <vector>

namespace {

const wchar_t* const kLevelPrefix = L"Level_";
const wchar_t* const kDayStylePrefix = L"Day_Style_";
const wchar_t* const kNightStylePrefix = L"Night_Style_";
const wchar_t* const kResolutionPrefix = L"Resolution_";
const wchar_t* const kRidCachePrefix = L"Rid_Cache_";
const wchar_t* const kDatCachePrefix = L"Dat_Cache_";
const wchar_t* const kLevelExtension = L".lvl";

// The first plain file of the folder that matches "*.lvl".
std::wstring FindPlainLevelFile(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    const std::wstring pattern = (folder.empty() ? L"*" : folder + L"\\*") + kLevelExtension;
    HANDLE find = FindFirstFileW(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::wstring name;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            name = found.cFileName;
            break;
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return name;
}

// The first name of the container that ends with ".lvl" (in this case).
std::wstring FindContainerLevelFile(const std::wstring& container) {
    std::vector<std::wstring> names;
    if (!ListContainerFiles(container.c_str(), names)) {
        return {};
    }
    const std::wstring extension = kLevelExtension;
    for (const std::wstring& name : names) {
        if (name.size() > extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
            return name;
        }
    }
    return {};
}

} // namespace

const wchar_t* LevelFileReader::SectionOfProfile(std::uint32_t profile) {
    switch (profile) {
    case 0:
        return L"PDA_Profile";
    case 1:
        return L"SP_Profile";
    case 2:
        return L"WIN_Profile";
    default:
        return L"";
    }
}

const wchar_t* LevelFileReader::Section() const {
    return SectionOfProfile(profile_);
}

LevelFileReader::LevelFileReader(const std::wstring& path, std::uint32_t profile,
                                 const SfsMountPtr& mount)
    : profile_(profile) {
    const std::size_t cut = path.find_last_of(L"\\/");
    const std::wstring folder = cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
    levelFileName_ = FindPlainLevelFile(folder);
    if (levelFileName_.empty() && !mount.IsEmpty() && mount->IsMounted(path)) {
        levelFileName_ = FindContainerLevelFile(path);
        inContainer_ = true;
        // The container's own names lead nowhere outside the map folder either.
        if (!IsInsideMapFolder(levelFileName_)) {
            levelFileName_.clear();
        }
    }
    folder_ = cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
    if (!levelFileName_.empty()) {
        levelFilePath_ = folder_ + levelFileName_;
    }
}

std::wstring LevelFileReader::Key(const wchar_t* prefix, std::uint32_t n) const {
    wchar_t key[64];
    WideFormat(key, 64, L"%s%d", prefix, static_cast<int>(n));
    return key;
}

bool LevelFileReader::ReadNext() {
    if (levelFilePath_.empty()) {
        return false;
    }
    const wchar_t* section = Section();
    const std::uint32_t n = nextLevel_;
    const MapSettingsFile settings(levelFilePath_, inContainer_);
    std::wstring level;
    settings.GetString(level, section, Key(kLevelPrefix, n).c_str(), L"");
    if (level.empty()) {
        return false;
    }
    std::wstring day;
    std::wstring night;
    settings.GetString(day, section, Key(kDayStylePrefix, n).c_str(), L"");
    settings.GetString(night, section, Key(kNightStylePrefix, n).c_str(), L"");
    // Map data names files of its own map only.
    if (!IsInsideMapFolder(level) || !IsInsideMapFolder(day) || !IsInsideMapFolder(night)) {
        return false;
    }
    levelFile_ = folder_ + level;
    dayStyle_ = folder_ + day;
    nightStyle_ = folder_ + night;
    resolution_ = settings.GetInt(section, Key(kResolutionPrefix, n).c_str(), 0);
    auto cacheSize = [&](const wchar_t* prefix, std::uint32_t fallback) {
        const int value =
            settings.GetInt(section, Key(prefix, n).c_str(), static_cast<int>(fallback));
        return value >= 1 && value <= static_cast<int>(kMaxCacheSize)
                   ? static_cast<std::uint32_t>(value)
                   : fallback;
    };
    ridCache_ = cacheSize(kRidCachePrefix, kDefaultRidCache);
    datCache_ = cacheSize(kDatCachePrefix, kDefaultDatCache);
    nextLevel_ = n + 1;
    return true;
}
