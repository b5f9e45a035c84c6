#include "tools/writers/maprender/FixtureStyles.h"

namespace mpl_writer {

namespace {

// COLORREF: red in the low byte.
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | (g << 8) | (b << 16);
}

bool Contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// One road class: the casing (line 1, drawn first) and the fill (line 2) over it.
struct RoadLook {
    std::uint16_t code;
    std::int16_t casing, fill; // widths
    std::uint32_t dayFill, nightFill;
    float detailScale;
};

// Main roads yellow, through roads pale yellow, local roads and lanes white by day; at
// night the same order in muted light colours.
constexpr RoadLook kRoads[] = {
    {1002, 15, 12, Rgb(255, 214, 102), Rgb(206, 172, 104), 20.0f},
    {1003, 13, 10, Rgb(255, 238, 160), Rgb(188, 176, 140), 20.0f},
    {1004, 12, 9, Rgb(255, 255, 255), Rgb(156, 162, 176), 20.0f},
    {1005, 9, 7, Rgb(255, 255, 255), Rgb(136, 142, 156), 10.0f},
    {1006, 5, 3, Rgb(255, 255, 255), Rgb(112, 116, 128), 10.0f},
    {1007, 9, 7, Rgb(255, 255, 255), Rgb(136, 142, 156), 10.0f},
    {1008, 9, 7, Rgb(255, 255, 255), Rgb(136, 142, 156), 10.0f},
    {1009, 9, 7, Rgb(255, 255, 255), Rgb(136, 142, 156), 10.0f},
    {1010, 13, 10, Rgb(255, 214, 102), Rgb(206, 172, 104), 20.0f},
};

} // namespace

std::uint32_t FixtureBackground(const std::string& name) {
    const bool night = Contains(name, "Night");
    const bool overview = Contains(name, "Overview");
    // Colours the 16-bit screen shows unchanged.
    if (night)
        return overview ? Rgb(33, 40, 49) : Rgb(41, 44, 57);
    return overview ? Rgb(231, 231, 214) : Rgb(239, 235, 222);
}

File FixtureStyle(const std::string& name) {
    const bool night = Contains(name, "Night");
    File f;
    for (const RoadLook& look : kRoads) {
        Line road;
        road.common.code = look.code;
        road.common.maxScale = 50.0f;
        road.common.detailScale = look.detailScale;
        road.width1 = look.casing;
        road.colour1 = night ? Rgb(16, 20, 24) : Rgb(148, 138, 120);
        road.width2 = look.fill;
        road.colour2 = night ? look.nightFill : look.dayFill;
        f.lines.push_back(road);
    }
    // The navigated route: the map control draws it as line 1001 over the roads, which no
    // road of the towns uses.
    Line route;
    route.common.code = 1001;
    route.common.maxScale = 50.0f;
    route.common.detailScale = 20.0f;
    route.width1 = 11;
    route.colour1 = night ? Rgb(20, 32, 84) : Rgb(36, 56, 140);
    route.width2 = 7;
    route.colour2 = night ? Rgb(88, 128, 232) : Rgb(72, 120, 240);
    f.lines.push_back(route);
    Line railway;
    railway.common.code = 2001;
    railway.common.maxScale = 100.0f;
    railway.width1 = 3;
    railway.colour1 = night ? Rgb(104, 108, 120) : Rgb(128, 128, 136);
    f.lines.push_back(railway);
    for (std::uint16_t code : {7001, 7010, 7020}) {
        Symbol poi;
        poi.common.code = code;
        poi.common.maxScale = 20.0f;
        poi.common.detailScale = 20.0f; // named up to 20 m a pixel
        f.symbols.push_back(poi);
    }
    Font label;
    label.common.code = 1004;
    label.name = L"Liberation Sans Liberation Sans";
    label.size = -11.0f;
    f.fonts.push_back(label);
    // Place names: dark text in a light halo by day, the reverse at night; the town hall
    // in bold.
    for (std::uint16_t code : {7001, 7010, 7020}) {
        Font place;
        place.common.code = code;
        place.name = L"Liberation Sans";
        place.size = -12.0f;
        place.flags = code == 7001 ? 1 : 0;
        place.colour1 = night ? Rgb(232, 232, 236) : Rgb(44, 44, 52);
        place.colour2 = night ? Rgb(24, 28, 36) : Rgb(255, 255, 255);
        f.fonts.push_back(place);
    }
    // Parks and woods green, water blue, the other areas of the town in soft greys.
    for (std::uint16_t code = 3001; code <= 3010; ++code) {
        Area area;
        area.common.code = code;
        area.common.maxScale = 200.0f;
        switch (code) {
        case 3001:
            area.colour = night ? Rgb(36, 66, 48) : Rgb(196, 228, 176);
            break;
        case 3002:
            area.colour = night ? Rgb(30, 58, 40) : Rgb(172, 210, 156);
            break;
        case 3005:
            area.colour = night ? Rgb(26, 46, 88) : Rgb(156, 198, 240);
            break;
        default:
            area.colour = night ? Rgb(48, 52, 62) : Rgb(226, 222, 214);
            break;
        }
        f.areas.push_back(area);
    }
    f.background = FixtureBackground(name);
    return f;
}

void WriteFixtureStyles(const DeviceFiles& files, const std::wstring& folder,
                        const std::vector<std::string>& names) {
    for (const std::string& name : names)
        files.WriteHostFile(folder + L"\\" + std::wstring(name.begin(), name.end()),
                            WriteFile(FixtureStyle(name)));
}

} // namespace mpl_writer
