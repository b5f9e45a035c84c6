// mapdump: opens a map (a ".map" container, a map database folder or a file of one) and
// lists the objects of a rectangle and level with their id, type, name and points. It is
// how a person looks into a map file. With overlay maps (".ovm", each option one file) the
// map opens through the overmap engine and level 0 lists the overlays' objects after the
// base map's, their ids tagged with the overlay's index.
//
//   mapdump <map> [-level N] [-profile P] [-rect WEST SOUTH EAST NORTH] [-types MIN MAX]
//           [-overlay FILE.ovm]...
//
// The rectangle is in degrees (default: the whole level); the types are a range of type
// codes [MIN, MAX) (default: every type).

#include "framework/config/FolderDiscovery.h"
#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorNames.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/database/LevelFileReader.h"
#include "mapdata/database/MapSfsMount.h"
#include "mapdata/dataset/MapContainerHolds.h"
#include "mapdata/dataset/MapDataset.h"
#include "mapdata/overmap/OverlayIds.h"
#include "mapdata/overmap/OvermapEngine.h"
#include "maprender/DrawStyleSetFactory.h"
#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: mapdump <map.map | map folder | level file> [-level N] "
                         "[-profile P] [-rect WEST SOUTH EAST NORTH] [-types MIN MAX] "
                         "[-overlay FILE.ovm]...\n");
    return 2;
}

// The host's root is the device root, so an absolute host path is a device path with "\"
// separators.
std::wstring ToDevicePath(const fs::path& hostPath) {
    std::wstring path = fs::absolute(hostPath).lexically_normal().wstring();
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path;
}

std::string Utf8(const std::wstring& text) {
    return platform::WideToUtf8(text);
}

int Fail(const char* what) {
    IErrorInfo* e = GetThreadErrorInfo();
    if (e != nullptr) {
        std::fprintf(stderr, "mapdump: %s (%s)\n", what, DescribeError(*e).c_str());
    } else {
        std::fprintf(stderr, "mapdump: %s\n", what);
    }
    return 1;
}

bool OpenLevel(MapDataset& dataset, const std::wstring& path, std::uint32_t profile, int level) {
    if (level == 0) {
        return dataset.Open(path.c_str(), profile);
    }
    // Levels above 0 open as the map set opens them: the container is mounted, then the
    // level file names the level's files.
    CriticalSectionGuard lock(GetMapDataLock());
    if (IsMapFile(path, false) && !MapContainerHolds::Acquire(path)) {
        return false;
    }
    LevelFileReader reader(path, profile, GetMapSfsMount());
    for (int n = 0; n <= level; ++n) {
        if (!reader.ReadNext()) {
            std::fprintf(stderr, "mapdump: the map has no level %d\n", level);
            return false;
        }
    }
    return dataset.OpenLevel(reader.LevelFile().c_str(), reader.RidCacheSize(),
                             reader.DatCacheSize());
}

const char* ClassName(std::uint32_t typeClass) {
    return typeClass == 0 ? "point" : typeClass == 2 ? "area" : "line";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    int level = 0;
    std::uint32_t profile = 0;
    bool haveRect = false;
    GeoRectF rect{0, 0, 0, 0};
    std::int32_t minType = 0;
    std::int32_t maxType = 0;
    std::vector<std::string> overlays;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "-level" && i + 1 < argc) {
            level = std::atoi(argv[++i]);
        } else if (option == "-profile" && i + 1 < argc) {
            profile = static_cast<std::uint32_t>(std::atoi(argv[++i]));
        } else if (option == "-rect" && i + 4 < argc) {
            rect = GeoRectF{std::strtof(argv[i + 1], nullptr), std::strtof(argv[i + 2], nullptr),
                            std::strtof(argv[i + 3], nullptr), std::strtof(argv[i + 4], nullptr)};
            haveRect = true;
            i += 4;
        } else if (option == "-types" && i + 2 < argc) {
            minType = std::atoi(argv[i + 1]);
            maxType = std::atoi(argv[i + 2]);
            i += 2;
        } else if (option == "-overlay" && i + 1 < argc) {
            overlays.emplace_back(argv[++i]);
        } else {
            return Usage();
        }
    }
    if (!overlays.empty() && level != 0) {
        std::fprintf(stderr, "mapdump: overlay maps lie over level 0 only\n");
        return 2;
    }

    platform::SetDeviceRoot("/");
    fs::path map = argv[1];
    std::error_code ec;
    if (!fs::exists(map, ec)) {
        std::fprintf(stderr, "mapdump: %s: no such file or folder\n", argv[1]);
        return 1;
    }
    if (fs::is_directory(map, ec)) {
        map /= "MapInfo.txt"; // a file of the folder: the level file is found beside it
    }
    const std::wstring path = ToDevicePath(map);

    BlockCachePtr cache;
    CreateBlockCache(cache, 4096);
    MapDatasetPtr dataset;
    OvermapEnginePtr engine;
    MapInfo info;
    if (overlays.empty()) {
        CreateDatasets(dataset, cache);
        if (dataset.IsEmpty()) {
            return Fail("out of memory");
        }
        // Read before the open: only level 0 carries the database that keeps it.
        dataset->GetMapInfo(info, path.c_str());
        if (!OpenLevel(*dataset, path, profile, level)) {
            return Fail("cannot open the map");
        }
    } else {
        // The map set opens the base map with its styles; the engine lays the overlays over
        // its first level.
        CreateOvermapEngine(engine, cache, &DrawStyleSetFactory::Instance());
        if (engine.IsEmpty()) {
            return Fail("out of memory");
        }
        if (!engine->OpenMap(path.c_str(), profile)) {
            return Fail("cannot open the map");
        }
        dataset = engine->GetRetrievalEngine(0.0f, nullptr);
        if (dataset.IsEmpty()) {
            return Fail("cannot open the map");
        }
        dataset->GetMapInfo(info, path.c_str());
        for (const std::string& overlay : overlays) {
            std::error_code overlayError;
            if (!fs::is_regular_file(overlay, overlayError)) {
                std::fprintf(stderr, "mapdump: %s: no such file\n", overlay.c_str());
                return 1;
            }
            if (!engine->AddOverlayMap(ToDevicePath(overlay).c_str())) {
                return Fail(("cannot add the overlay map " + overlay).c_str());
            }
        }
    }
    GeoRectF bounds;
    dataset->GetBounds(bounds);
    std::printf("map \"%s\" (%s), level %d, bounds %.5f %.5f %.5f %.5f\n",
                Utf8(info.mapName).c_str(), Utf8(info.mapId).c_str(), level, bounds.x0, bounds.y0,
                bounds.x1, bounds.y1);
    if (!haveRect) {
        rect = bounds;
    }

    IMapObjectIteratorPtr it;
    dataset->QueryObjects(it, rect, minType, maxType);
    if (it.IsEmpty()) {
        return Fail("cannot query the map");
    }
    std::vector<MapObjectPtr> objects;
    for (; it->IsValid(); it->Next()) {
        MapObjectPtr object;
        it->Current(object);
        if (!object.IsEmpty()) {
            objects.push_back(object);
        }
    }
    std::printf("%zu object%s in %.5f %.5f %.5f %.5f", objects.size(),
                objects.size() == 1 ? "" : "s", rect.x0, rect.y0, rect.x1, rect.y1);
    if (minType < maxType) {
        std::printf(", types %d to %d", minType, maxType - 1);
    }
    std::printf("\n");
    for (const MapObjectPtr& object : objects) {
        std::wstring typeName;
        dataset->GetTypeName(typeName, object->GetTypeCode());
        std::printf("%u type %u %s", object->GetId(), object->GetTypeCode(),
                    ClassName(object->GetTypeClass()));
        if (OverlayIds::IsOverlayId(object->GetId())) {
            std::printf(" overlay %u id %u", OverlayIds::IndexOf(object->GetId()),
                        OverlayIds::Untag(object->GetId()));
            typeName.clear(); // the base map's type names do not name an overlay's types
        }
        if (!typeName.empty()) {
            std::printf(" (%s)", Utf8(typeName).c_str());
        }
        std::printf(" \"%s\"", Utf8(object->GetName()).c_str());
        std::vector<GeoPointF> points;
        object->GetPoints(points);
        std::printf(" %zu point%s:", points.size(), points.size() == 1 ? "" : "s");
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::printf("%s %.5f %.5f", i == 0 ? "" : ",", points[i].x, points[i].y);
        }
        std::printf("\n");
    }
    return 0;
}
