#include "tools/writers/mapdata/TypeGroupTableWriter.h"

#include "tools/writers/DeviceFiles.h"

void TypeGroupTableWriter::Add(std::uint32_t key, const std::vector<std::uint32_t>& values) {
    AddRaw(key, static_cast<std::uint32_t>(values.size()), values);
}

void TypeGroupTableWriter::AddRaw(std::uint32_t key, std::uint32_t count,
                                  const std::vector<std::uint32_t>& values) {
    words_.push_back(key);
    words_.push_back(count);
    words_.insert(words_.end(), values.begin(), values.end());
}

std::vector<std::uint8_t> TypeGroupTableWriter::Bytes() const {
    std::vector<std::uint8_t> out;
    for (std::uint32_t w : words_) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
    }
    out.resize(out.size() > cut_ ? out.size() - cut_ : 0);
    return out;
}

void TypeGroupTableWriter::WriteTo(const DeviceFiles& root, const std::wstring& devicePath) const {
    root.WriteHostFile(devicePath, Bytes());
}
