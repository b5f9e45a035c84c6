#pragma once
// Writes the fixture map of a town description (FixtureMapDescription.h): a complete map
// database folder with its level file, the RIDL files and name file of every level, the
// database tables, the area index, the sign tables and "MapInfo.txt"; left as a folder or
// packed into one ".map" container. Level 0 carries the database; the other levels are
// geometry and names only. The formats are laid down by their own writers.
//
//   FixtureTown town;
//   ParseFixtureTown(kFixtureTownDescription, town, error);
//   FixtureMapWriter map(town);
//   map.WriteFolder(root, L"\\Maps\\Bramwick");       // open "\Maps\Bramwick\Bramwick.lvl"
//   map.WritePacked(root, L"\\Maps\\Bramwick.map");   // open "\Maps\Bramwick.map"
//   std::uint32_t id = map.IdOf("Main Street");
//
// Packed, every file of the folder goes into the one container, the "adas" folder of the
// sign tables included.

#include "tools/writers/mapdata/FixtureMapDescription.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class DeviceFiles;

class FixtureMapWriter {
public:
    using Files = std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>>;
    static constexpr std::uint32_t kNoId = 0xFFFFFFFF;

    explicit FixtureMapWriter(FixtureTown town);

    const FixtureTown& Town() const { return town_; }
    // The level file's name ("<Town>.lvl") and a level's base name ("Level<n>").
    std::wstring LevelFileName() const;
    static std::wstring LevelBaseName(int level);

    // The RIDL id of an object on a level; kNoId when it is not on that level.
    std::uint32_t IdOf(const std::string& objectName, int level = 0) const;
    std::uint32_t IdOf(std::size_t objectIndex, int level) const;
    // The area reference of an area of the area index.
    std::uint32_t AreaRefOf(const std::string& areaName) const;
    // The area (E) and postal area (N) an object was given, resolved as the writer did.
    const FixtureArea* AreaOfObject(std::size_t objectIndex) const;
    const FixtureArea* PostalOfObject(std::size_t objectIndex) const;

    // Every file of the map folder by its path relative to the folder.
    Files MapFiles() const;

    void WriteFolder(const DeviceFiles& root, const std::wstring& folder) const;
    void WritePacked(const DeviceFiles& root, const std::wstring& containerPath) const;
    // The same into host paths (the tools).
    void WriteHostFolder(const std::string& folder) const;
    void WriteHostPacked(const std::string& containerPath) const;
    // Files of a map (MapFiles, changed by a test) written as a folder or packed.
    static void WriteFolder(const DeviceFiles& root, const std::wstring& folder,
                            const Files& files);
    static void WritePacked(const DeviceFiles& root, const std::wstring& containerPath,
                            const Files& files);
    static void WriteHostFolder(const std::string& folder, const Files& files);
    static void WriteHostPacked(const std::string& containerPath, const Files& files);

private:
    struct Layout;
    void BuildLayout();

    FixtureTown town_;
    // ids_[level][object index]
    std::vector<std::vector<std::uint32_t>> ids_;
    std::vector<int> objectArea_;   // index into town_.areas (E), -1 for none
    std::vector<int> objectPostal_; // index into town_.areas (postal), -1 for none
    std::unordered_map<std::string, int> areaByName_; // each name's first area
    std::vector<int> areaParent_;         // index into town_.areas of each area's parent, -1
    std::vector<std::uint32_t> areaRefs_; // the reference of each area in its tree
};
