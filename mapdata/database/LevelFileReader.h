#pragma once
// Reads the levels of a map from its level file ("*.lvl"), an ini file beside the map's
// files with one section per device profile ("PDA_Profile", "SP_Profile",
// "WIN_Profile") and, per level n, the keys Level_n (the level's file), Day_Style_n,
// Night_Style_n, Resolution_n, Rid_Cache_n (default 50) and Dat_Cache_n (default 10), each at most
// kMaxCacheSize. Levels are numbered from 0; the first number without a Level_ key ends the list.
//
// The level file is the first "*.lvl" in the folder of the map's path, or else the
// first such name in the mounted map container that the path names. The file names
// it gives are resolved in the map folder; a name that would lead outside it ends the
// list as a missing level does.

#include "mapdata/database/MapSfsMount.h"

#include <cstdint>
#include <string>

class LevelFileReader {
public:
    static constexpr std::uint32_t kDefaultRidCache = 50;
    static constexpr std::uint32_t kDefaultDatCache = 10;
    // The most slots a level file may ask of either cache; a size outside 1 to this gives
    // the default (a negative size would otherwise ask for terabytes).
    static constexpr std::uint32_t kMaxCacheSize = 1024;

    // path: the path given to the map's open (a map container or a file of the map
    // folder); profile 0, 1 or 2 (any other reads an empty section name).
    LevelFileReader(const std::wstring& path, std::uint32_t profile, const SfsMountPtr& mount);

    // Reads the next level; false when there is none.
    bool ReadNext();

    // The level read last: its file and style files (in the map folder), resolution and
    // cache sizes.
    const std::wstring& LevelFile() const { return levelFile_; }
    const std::wstring& DayStyle() const { return dayStyle_; }
    const std::wstring& NightStyle() const { return nightStyle_; }
    std::int32_t Resolution() const { return resolution_; }
    std::uint32_t RidCacheSize() const { return ridCache_; }
    std::uint32_t DatCacheSize() const { return datCache_; }
    std::uint32_t NextLevel() const { return nextLevel_; }

    // Where the level file was found: its path (empty when none), the map folder
    // (ending with its separator), whether it lies in the mounted container, and the
    // profile's section.
    const std::wstring& LevelFilePath() const { return levelFilePath_; }
    const std::wstring& Folder() const { return folder_; }
    bool IsInContainer() const { return inContainer_; }
    const std::wstring& LevelFileName() const { return levelFileName_; }
    std::uint32_t Profile() const { return profile_; }
    const wchar_t* Section() const;

    static const wchar_t* SectionOfProfile(std::uint32_t profile);

private:
    std::wstring Key(const wchar_t* prefix, std::uint32_t n) const;

    std::wstring levelFile_;
    std::wstring dayStyle_;
    std::wstring nightStyle_;
    std::int32_t resolution_ = 0;
    std::uint32_t ridCache_ = kDefaultRidCache;
    std::uint32_t datCache_ = kDefaultDatCache;
    std::uint32_t nextLevel_ = 0;
    std::wstring levelFilePath_;
    std::uint32_t profile_ = 0;
    std::wstring folder_;
    bool inContainer_ = false;
    std::wstring levelFileName_;
};
