#pragma once
// Writer of "map.aid": 12-byte records {E offset, N offset, secondary}, little-endian.

#include <cstdint>
#include <string>
#include <vector>

class DeviceFiles;

class AreaRelationWriter {
public:
    void Add(std::uint32_t eOffset, std::uint32_t nOffset, std::uint32_t secondary = 0);
    // Bytes appended after the records (a cut record, for instance).
    void AddTrailingBytes(std::vector<std::uint8_t> bytes) { trailing_ = std::move(bytes); }

    std::vector<std::uint8_t> Bytes() const;
    void WriteTo(const DeviceFiles& root, const std::wstring& devicePath) const;

private:
    std::vector<std::uint32_t> words_;
    std::vector<std::uint8_t> trailing_;
};
