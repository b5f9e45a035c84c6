#pragma once
// The iso level files a level file names for its profile: the keys Iso_Level_n (a file of
// the map folder) and Iso_Resolution_n (default 0) for n = 0, 1, 2 ... up to the first
// missing or empty Iso_Level_ key.

#include "mapdata/database/LevelFileReader.h"

#include <cstdint>
#include <string>

class IsoLevelNames {
public:
    explicit IsoLevelNames(const LevelFileReader& reader) : reader_(reader) {}

    // Reads the next iso level; false when there is none.
    bool Next();
    const std::wstring& Path() const { return path_; }
    std::int32_t Resolution() const { return resolution_; }

private:
    const LevelFileReader& reader_;
    std::uint32_t number_ = 0;
    std::wstring path_;
    std::int32_t resolution_ = 0;
};
