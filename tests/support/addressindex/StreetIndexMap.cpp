#include "tests/support/addressindex/StreetIndexMap.h"

#include "mapdata/dataset/CoordinateSignMode.h"
#include "tests/support/mapdata/FixtureMapTown.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

FixtureTown Town(const std::string& extra) {
    FixtureTown town;
    std::string error;
    EXPECT_TRUE(ParseFixtureTown(std::string(kFixtureTownDescription) + extra, town, error))
        << error;
    return town;
}

} // namespace

StreetIndexMap::StreetIndexMap(const Edit& edit, std::uint32_t mapKind,
                               const std::string& extraDescription, bool packed)
    : packed_(packed), previousKind_(GetCoordinateSignMode()), map_(Town(extraDescription)),
      address_(map_) {
    FixtureMapWriter::Files files = address_.MapFiles();
    if (edit) {
        edit(files);
    }
    if (packed) {
        FixtureMapWriter::WritePacked(root_, std::wstring(Folder()) + L".map", files);
    } else {
        FixtureMapWriter::WriteFolder(root_, Folder(), files);
    }
    BlockCachePtr cache;
    CreateBlockCache(cache, 1024);
    CreateDatasets(dataset_, cache);
    EXPECT_TRUE(dataset_->Open(LevelPath().c_str(), 0));
    PublishCoordinateSignMode(mapKind);
    CreateStreetIndex(module_, dataset_);
    EXPECT_TRUE(module_);
}

StreetIndexMap::~StreetIndexMap() {
    module_ = StreetIndexPtr();
    dataset_ = MapDatasetPtr();
    PublishCoordinateSignMode(previousKind_);
}

std::wstring StreetIndexMap::LevelPath() const {
    if (packed_) {
        return std::wstring(Folder()) + L".map";
    }
    return std::wstring(Folder()) + L"\\" + map_.LevelFileName();
}

void StreetIndexMap::Drop(FixtureMapWriter::Files& files, const std::wstring& name) {
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&name](const auto& file) { return file.first == name; }),
                files.end());
}
