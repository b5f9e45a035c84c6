#include "tools/writers/mapdata/AreaRelationWriter.h"

#include "mapdata/database/AreaIndexFormat.h"
#include "tools/writers/DeviceFiles.h"

void AreaRelationWriter::Add(std::uint32_t eOffset, std::uint32_t nOffset,
                             std::uint32_t secondary) {
    words_.insert(words_.end(), {eOffset, nOffset, secondary});
}

std::vector<std::uint8_t> AreaRelationWriter::Bytes() const {
    static_assert(AreaIndexFormat::kRelationRecordSize == 12);
    std::vector<std::uint8_t> out;
    for (std::uint32_t w : words_) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
    }
    out.insert(out.end(), trailing_.begin(), trailing_.end());
    return out;
}

void AreaRelationWriter::WriteTo(const DeviceFiles& root, const std::wstring& devicePath) const {
    root.WriteHostFile(devicePath, Bytes());
}
