#pragma once
// Writer of the type-group table "ETypeP.fsr": entries {key, count, values}, 32-bit
// little-endian, in the order added.

#include <cstdint>
#include <string>
#include <vector>

class DeviceFiles;

class TypeGroupTableWriter {
public:
    void Add(std::uint32_t key, const std::vector<std::uint32_t>& values);
    // An entry whose stated count differs from the values that follow it.
    void AddRaw(std::uint32_t key, std::uint32_t count, const std::vector<std::uint32_t>& values);
    // Drops the last bytes of the file.
    void CutLastBytes(std::size_t count) { cut_ = count; }

    std::vector<std::uint8_t> Bytes() const;
    void WriteTo(const DeviceFiles& root, const std::wstring& devicePath) const;

private:
    std::vector<std::uint32_t> words_;
    std::size_t cut_ = 0;
};
