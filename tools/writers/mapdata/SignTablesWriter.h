#pragma once
// Writer of a map's sign tables in its "adas" folder: "Cookie2Sign.txt" (object id, a tab,
// sign numbers separated by "|") and "Sign2Enum.txt" (sign number, a tab, enumeration
// value, "|", flag), lines ended by CR LF.

#include <cstdint>
#include <string>
#include <vector>

class DeviceFiles;

class SignTablesWriter {
public:
    void AddObjectSigns(std::uint32_t objectId, const std::vector<std::uint32_t>& signs);
    void AddSignEnum(std::uint32_t sign, std::uint32_t value, std::uint32_t flag);

    std::string Cookie2SignText() const { return cookie2Sign_; }
    std::string Sign2EnumText() const { return sign2Enum_; }
    // Writes both files into the folder (the map folder's "adas" folder).
    void WriteTo(const DeviceFiles& root, const std::wstring& folder) const;

private:
    std::string cookie2Sign_;
    std::string sign2Enum_;
};
