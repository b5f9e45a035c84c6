#include "tools/writers/maprender/FixtureStyles.h"

namespace mpl_writer {

std::uint32_t FixtureBackground(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return hash & 0x00FFFFFF;
}

File FixtureStyle(const std::string& name) {
    File f;
    for (std::uint16_t code = 1001; code <= 1010; ++code) {
        Line road;
        road.common.code = code;
        road.common.maxScale = 50.0f;
        road.common.detailScale = 10.0f;
        road.width1 = static_cast<std::int16_t>(code - 995);
        road.colour1 = 0x202020;
        road.width2 = static_cast<std::int16_t>(code - 997);
        road.colour2 = 0xF0F0F0;
        f.lines.push_back(road);
    }
    Line railway;
    railway.common.code = 2001;
    railway.common.maxScale = 100.0f;
    railway.width1 = 2;
    f.lines.push_back(railway);
    for (std::uint16_t code : {7001, 7010, 7020}) {
        Symbol poi;
        poi.common.code = code;
        poi.common.maxScale = 20.0f;
        f.symbols.push_back(poi);
    }
    Font label;
    label.common.code = 1004;
    label.name = L"Liberation Sans Liberation Sans";
    label.size = -11.0f;
    f.fonts.push_back(label);
    for (std::uint16_t code = 3001; code <= 3010; ++code) {
        Area area;
        area.common.code = code;
        area.common.maxScale = 200.0f;
        area.colour = 0x40A040u + code;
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
