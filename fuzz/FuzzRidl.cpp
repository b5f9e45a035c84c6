// The RIDL file pair on damaged files. An input with an even first byte is a pair of its
// own (the next two bytes give the length of the ".rid" part, the rest is the ".dat");
// an odd first byte damages a small valid pair with (16-bit offset, byte) patches, which
// reaches the tree walk and the decoder. Every object of the whole world is read.
#include "mapdata/database/RidlFilePair.h"
#include "mapdata/database/RidlObjectCursor.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/RidlWriter.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <vector>

namespace {

std::vector<std::uint8_t> ValidPair(std::size_t& ridSize) {
    RidlWriter w;
    w.SetPageSize(2048);
    w.SetNodeFanout(2);
    for (int i = 0; i < 300; ++i) {
        std::vector<GeoPoint> points;
        for (int k = 0; k < 1 + i % 7; ++k) {
            points.push_back({10000 + i * 100 + k * 30, 20000 + k * (i % 5) * 1000});
        }
        w.AddObject(i % 4 == 0 ? RidlWriter::Point(1, points[0])
                               : RidlWriter::Line(static_cast<std::uint16_t>(i), points));
    }
    std::vector<std::uint8_t> bytes = w.RidBytes();
    ridSize = bytes.size();
    const std::vector<std::uint8_t> dat = w.DatBytes();
    bytes.insert(bytes.end(), dat.begin(), dat.end());
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    static std::size_t validRidSize = 0;
    static const std::vector<std::uint8_t> valid = ValidPair(validRidSize);
    if (size < 3) {
        return 0;
    }
    std::vector<std::uint8_t> files;
    std::size_t ridSize = 0;
    if ((data[0] & 1) == 0) {
        files.assign(data + 3, data + size);
        ridSize = std::min<std::size_t>(files.size(), data[1] | (data[2] << 8));
    } else {
        files = valid;
        ridSize = validRidSize;
        for (std::size_t at = 1; at + 3 <= size; at += 3) {
            files[(data[at] | (data[at + 1] << 8)) % files.size()] = data[at + 2];
        }
    }
    const char* bytes = reinterpret_cast<const char*>(files.data());
    root.WriteHostFile(L"\\F.rid", std::string_view(bytes, ridSize));
    root.WriteHostFile(L"\\F.dat", std::string_view(bytes + ridSize, files.size() - ridSize));
    RidlFilePair pair;
    if (pair.Open(L"\\F", 2, 1)) {
        RidlObjectCursorPtr cursor =
            pair.CreateObjectCursor(GeoRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX});
        const std::uint32_t count = cursor.IsEmpty() ? 0 : std::min(cursor->GetCount(), 4096u);
        for (std::uint32_t i = 0; i < count; ++i) {
            cursor->GetObject(i);
        }
        for (std::uint32_t id : {0u, 128u, 129u, 255u, 256u, 300u, 0xFFFFFFFFu}) {
            pair.ReadObject(id);
        }
    }
    return 0;
}
