#pragma once
// The two traffic-sign tables of a map, tab-separated text files in its "adas" folder:
//   "Cookie2Sign.txt": per line a record key, a tab, then sign numbers separated by "|"
//                      ("4711<TAB>274|1052" gives 4711 -> {274, 1052});
//   "Sign2Enum.txt":   per line a sign number, a tab, the enumeration value, then after
//                      a "|" the flag (1 or anything else for 0).
// Numbers are decimal; sign numbers and values keep their low 16 bits. Lines are read
// whole, whatever their length. Lines that lack the tab (or, in Sign2Enum.txt, the "|"
// after it) carry no entry and are skipped. The files are read as plain files, or from
// the mounted map container when the map is packed in one.

#include "mapdata/database/detail/SignEnumEntry.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class SignTables {
public:
    static constexpr const wchar_t* kCookie2SignFile = L"Cookie2Sign.txt";
    static constexpr const wchar_t* kSign2EnumFile = L"Sign2Enum.txt";

    // Both answer 0, or -1 when the file cannot be opened (the table is then left as it
    // was).
    virtual int LoadCookie2Sign();
    virtual int LoadSign2Enum();
    // Keeps the folder and loads "Cookie2Sign.txt" only; true when that succeeded and
    // the folder is not empty. Users of the enumeration call LoadSign2Enum themselves.
    virtual bool Load(const wchar_t* folder);

    // Record key -> sign numbers, each key with the first list the file gave it.
    const std::map<std::uint32_t, std::vector<std::uint16_t>>& Cookie2Sign() const {
        return cookie2Sign_;
    }
    // Sorted by sign number, ascending.
    const std::vector<SignEnumEntry>& Sign2Enum() const { return sign2Enum_; }
    const std::wstring& Folder() const { return folder_; }

private:
    std::map<std::uint32_t, std::vector<std::uint16_t>> cookie2Sign_;
    std::vector<SignEnumEntry> sign2Enum_;
    std::wstring folder_;
};
