// maprender: draws a map around a position into a PNG file, as the map window would show
// it, so that a person can look at the renderer's output.
//
//   maprender <map> <lon> <lat> <scale> <output.png> [-tilt DEGREES] [-night]
//             [-size WIDTHxHEIGHT]
//
// <map>: a map database folder (as mapmake writes it), its level file, or a ".map"
// container. <lon> <lat>: the centre of the picture in degrees. <scale>: metres per pixel.
// -tilt: the tilted 3D view, the map leaning back by that many degrees (1 to 84) with the
// sky above the horizon (default: the flat 2D map). -night: the night style of the map's
// level (default: the day style). -size: the picture's size in pixels (default 480x272).
// The exit status is 0 when the picture was written, 1 when the map cannot be read, the
// position lies outside it, nothing can be drawn at the scale or the file cannot be written,
// 2 for bad arguments.

#include "mapdata/mapset/MapSet.h"
#include "maprender/DrawStyleSetFactory.h"
#include "maprender/MapSetDrawer.h"
#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"
#include "tools/maprender/MapFrame.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The largest picture side the tool draws.
constexpr long kMaxSide = 4096;
constexpr std::uint32_t kCacheKB = 4096;

int Usage() {
    std::fprintf(stderr, "usage: maprender <map folder | level file | map.map> <lon> <lat> "
                         "<metres per pixel> <output.png> [-tilt DEGREES] [-night] "
                         "[-size WIDTHxHEIGHT]\n");
    return 2;
}

std::wstring ToDevicePath(const fs::path& hostPath) {
    std::wstring path = platform::Utf8ToWide(fs::absolute(hostPath).lexically_normal().string());
    for (wchar_t& c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path;
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

bool ParseWhole(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && low <= out && out <= high;
}

bool ParseSize(const std::string& text, long& width, long& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    return ParseWhole(w.c_str(), 1, kMaxSide, width) && ParseWhole(h.c_str(), 1, kMaxSide, height);
}

// The file the map set opens: the container or level file itself, or the one level file
// of a map folder. Empty (with the reason) when there is none.
std::string MainFile(const std::string& given, std::string& error) {
    std::error_code ec;
    if (fs::is_regular_file(given, ec))
        return given;
    if (!fs::is_directory(given, ec)) {
        error = "no such map";
        return {};
    }
    std::vector<fs::path> levels;
    for (const fs::directory_entry& entry : fs::directory_iterator(given, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".lvl")
            levels.push_back(entry.path());
    }
    if (levels.size() != 1) {
        error = levels.empty() ? "no level file (.lvl) in the map folder"
                               : "more than one level file (.lvl) in the map folder";
        return {};
    }
    return levels.front().string();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6)
        return Usage();
    MapFrame::View view;
    double lon = 0.0, lat = 0.0;
    if (!ParseNumber(argv[2], lon) || !ParseNumber(argv[3], lat) ||
        !ParseNumber(argv[4], view.scale) || lon < -180.0 || lon > 180.0 || lat < -90.0 ||
        lat > 90.0 || !(view.scale > 0.0))
        return Usage();
    view.centre = GeoPointF{static_cast<float>(lon), static_cast<float>(lat)};
    long width = MapFrame::kDefaultWidth, height = MapFrame::kDefaultHeight;
    for (int i = 6; i < argc; ++i) {
        const std::string option = argv[i];
        long tilt = 0;
        if (option == "-tilt" && i + 1 < argc && ParseWhole(argv[i + 1], 1, 84, tilt)) {
            view.tilt = static_cast<std::int32_t>(tilt);
            ++i;
        } else if (option == "-night") {
            view.night = true;
        } else if (option == "-size" && i + 1 < argc && ParseSize(argv[i + 1], width, height)) {
            ++i;
        } else {
            return Usage();
        }
    }
    const std::string output = argv[5];

    platform::SetDeviceRoot("/");
    std::string error;
    const std::string mainFile = MainFile(argv[1], error);
    if (mainFile.empty()) {
        std::fprintf(stderr, "maprender: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    MapSetPtr mapSet;
    CreateMapSet(mapSet, kCacheKB, &DrawStyleSetFactory::Instance());
    if (mapSet.IsEmpty()) {
        std::fprintf(stderr, "maprender: cannot make the map set\n");
        return 1;
    }
    MapSetDrawer drawer(mapSet);
    if (!drawer.OpenMap(ToDevicePath(mainFile).c_str(), 0)) {
        std::fprintf(stderr, "maprender: %s: not a map this program reads\n", argv[1]);
        return 1;
    }
    int result = 0;
    MapFrame frame(static_cast<int>(width), static_cast<int>(height));
    const MapFrame::Result drawn = frame.Draw(drawer, view);
    if (drawn != MapFrame::Result::Drawn) {
        std::fprintf(stderr, "maprender: %s at %.6f %.6f, %g m per pixel: %s\n", argv[1], lon, lat,
                     view.scale, MapFrame::ResultText(drawn));
        result = 1;
    } else if (!frame.WritePng(output, error)) {
        std::fprintf(stderr, "maprender: %s: %s\n", output.c_str(), error.c_str());
        result = 1;
    }
    drawer.CloseMap();
    return result;
}
