#pragma once
// The fixture map with its address data (FixtureAddressWriter) written as a map folder
// under a temporary device root, opened as a dataset, and a street index module on it.
// A test may change the files before they are written (drop one, replace its bytes).

#include "addressindex/StreetIndexModule.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/addressindex/FixtureAddressWriter.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include <functional>
#include <string>

class StreetIndexMap {
public:
    using Edit = std::function<void(FixtureMapWriter::Files&)>;

    // mapKind is the process-wide map-kind word published for the map while the object
    // lives (1: "Info.rte" can switch geo streets on); the previous word comes back at the
    // end, so that no test leaves it to the next.
    // extraDescription adds statements of the town description to the fixture town.
    // packed writes the map into one container "\Maps\Bramwick.map" instead of a folder.
    explicit StreetIndexMap(const Edit& edit = {}, std::uint32_t mapKind = 0,
                            const std::string& extraDescription = std::string(),
                            bool packed = false);
    ~StreetIndexMap();

    static const wchar_t* Folder() { return L"\\Maps\\Bramwick"; }
    // The path the dataset and the module open: the level file, or the container.
    std::wstring LevelPath() const;

    const FixtureMapWriter& Map() const { return map_; }
    const FixtureAddressWriter& Address() const { return address_; }
    const MapDatasetPtr& Dataset() const { return dataset_; }
    StreetIndexModule& Module() { return *module_; }
    const StreetIndexPtr& ModulePtr() const { return module_; }
    const TempDeviceRoot& Root() const { return root_; }

    // Removes the file from the files of a map.
    static void Drop(FixtureMapWriter::Files& files, const std::wstring& name);

private:
    TempDeviceRoot root_;
    bool packed_;
    std::uint32_t previousKind_;
    FixtureMapWriter map_;
    FixtureAddressWriter address_;
    MapDatasetPtr dataset_;
    StreetIndexPtr module_;
};
