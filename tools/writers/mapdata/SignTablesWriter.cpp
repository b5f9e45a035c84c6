#include "tools/writers/mapdata/SignTablesWriter.h"

#include "mapdata/database/SignTables.h"
#include "tools/writers/DeviceFiles.h"

void SignTablesWriter::AddObjectSigns(std::uint32_t objectId,
                                      const std::vector<std::uint32_t>& signs) {
    cookie2Sign_ += std::to_string(objectId) + "\t";
    for (std::size_t i = 0; i < signs.size(); ++i)
        cookie2Sign_ += (i == 0 ? "" : "|") + std::to_string(signs[i]);
    cookie2Sign_ += "\r\n";
}

void SignTablesWriter::AddSignEnum(std::uint32_t sign, std::uint32_t value, std::uint32_t flag) {
    sign2Enum_ +=
        std::to_string(sign) + "\t" + std::to_string(value) + "|" + std::to_string(flag) + "\r\n";
}

void SignTablesWriter::WriteTo(const DeviceFiles& root, const std::wstring& folder) const {
    root.WriteHostFile(folder + L"\\" + SignTables::kCookie2SignFile, cookie2Sign_);
    root.WriteHostFile(folder + L"\\" + SignTables::kSign2EnumFile, sign2Enum_);
}
