#include "tools/writers/routing/ZoneTableWriter.h"

#include "tools/writers/DeviceFiles.h"

#include <algorithm>
#include <cstdio>

namespace {

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

std::string Float(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
    return text;
}

} // namespace

std::int32_t ZoneTableWriter::AddZone(const GeoRectF& inner, const GeoRectF& outer,
                                      std::vector<std::uint16_t> pages) {
    zones_.push_back(Zone{inner, outer, std::move(pages)});
    return static_cast<std::int32_t>(zones_.size() - 1);
}

void ZoneTableWriter::AddSwitch(std::int32_t from, std::int32_t to, std::string zones) {
    switches_.push_back(SwitchLine{from, to, std::move(zones)});
}

void ZoneTableWriter::SetPairValue(std::int32_t from, std::int32_t to, std::uint32_t value) {
    pairKeys_.push_back(static_cast<std::uint32_t>(from) << 16 | static_cast<std::uint16_t>(to));
    pairValues_.push_back(value);
}

std::string ZoneTableWriter::ZoneDefinitionText() const {
    std::string out = std::to_string(zones_.size()) + "\n";
    for (std::size_t z = 0; z < zones_.size(); ++z) {
        out += std::to_string(z) + ":\n";
        for (const GeoRectF& r : {zones_[z].inner, zones_[z].outer}) {
            out +=
                Float(r.x0) + "\n" + Float(r.y0) + "\n" + Float(r.x1) + "\n" + Float(r.y1) + "\n";
        }
    }
    out += switchHeader + "\n" + std::to_string(switches_.size()) + "\n";
    for (const SwitchLine& line : switches_) {
        out += std::to_string(line.from) + " " + std::to_string(line.to) + " " + line.zones + "\n";
    }
    return out;
}

std::vector<std::uint8_t> ZoneTableWriter::ZoneRowsBytes() const {
    std::uint32_t bytes = rowBytes;
    if (bytes == 0) {
        for (const Zone& zone : zones_) {
            for (std::uint16_t page : zone.pages) {
                bytes = std::max<std::uint32_t>(bytes, page / 8u + 1u);
            }
        }
    }
    const auto n = static_cast<std::uint32_t>(zones_.size());
    std::vector<std::uint8_t> out;
    PutLe32(out, bytes);
    PutLe32(out, rowsZoneCount < 0 ? n : static_cast<std::uint32_t>(rowsZoneCount));
    for (std::uint32_t i = 0; i < n; ++i) {
        for (std::uint32_t j = 0; j < n; ++j) {
            std::uint32_t value = 0;
            for (std::size_t p = 0; p < pairKeys_.size(); ++p) {
                if (pairKeys_[p] == (i << 16 | j)) {
                    value = pairValues_[p];
                }
            }
            PutLe32(out, value);
        }
    }
    for (const Zone& zone : zones_) {
        std::vector<std::uint8_t> row(bytes, 0);
        for (std::uint16_t page : zone.pages) {
            if (page / 8u < bytes) {
                row[page / 8u] |= static_cast<std::uint8_t>(0x80u >> (page % 8u));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

void ZoneTableWriter::Write(const DeviceFiles& files, const std::wstring& folder) const {
    files.WriteHostFile(folder + L"\\zonedef.zdf", ZoneDefinitionText());
    files.WriteHostFile(folder + L"\\2.ars", ZoneRowsBytes());
}
