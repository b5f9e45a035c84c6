#pragma once
// The packed house-number files of a map folder: "Hn1Byte.dcr", "Hn2Byte.dcr" and
// "Hn3Byte.dcr" hold one record per map object, in the order of the objects' ids, read
// in pages of 8192 bytes (a record may straddle two pages). A record is a scheme byte
// (low 4 bits the first side's scheme, high 4 bits the second side's; 0 means no record
// in this file) and four little-endian numbers of 1, 2 or 3 bytes: two for the first
// side, two for the second.
//
// "HouseNumbers.fsr" is an index file of records {int32 object id (the key), uint16 not
// read, uint16 first scheme, uint16 second scheme, uint32 first number, uint32 second
// number, int8 first letter, int8 second letter}; an object may have several records.

#include <cstdint>

namespace HouseNumberFormat {

constexpr const wchar_t* kPackedFileNames[3] = {L"Hn1Byte.dcr", L"Hn2Byte.dcr", L"Hn3Byte.dcr"};
constexpr const wchar_t* kIndexFileName = L"HouseNumbers.fsr";
constexpr std::uint32_t kPageSize = 8192;
// The packed files read through a block cache of their own.
constexpr std::uint32_t kCacheBudgetKB = 256;

// Bytes of one number in file 0, 1 and 2, and of a whole record.
constexpr std::uint32_t NumberSize(std::uint32_t file) {
    return file + 1;
}
constexpr std::uint32_t RecordSize(std::uint32_t file) {
    return 1 + 4 * NumberSize(file);
}

// Map objects sit in pages of 128 ids whose slots 0 to 126 are objects (ids below 128,
// and slot 127, are none): object id = page x 128 + slot has record number
// (page - 1) x 127 + slot. False for an id that is not an object's.
constexpr bool RecordNumberOfId(std::uint32_t id, std::uint32_t& number) {
    if (id < 128 || id % 128 == 127) {
        return false;
    }
    number = id - id / 128 - 127;
    return true;
}

// Field types of "HouseNumbers.fsr" and the byte offsets of the fields that are read.
constexpr std::uint16_t kIndexFieldTypes[8] = {4, 3, 3, 3, 5, 5, 0, 0};
constexpr std::uint32_t kFirstSchemeOffset = 6;
constexpr std::uint32_t kSecondSchemeOffset = 8;
constexpr std::uint32_t kFirstNumberOffset = 10;
constexpr std::uint32_t kSecondNumberOffset = 14;
constexpr std::uint32_t kFirstLetterOffset = 18;
constexpr std::uint32_t kSecondLetterOffset = 19;
constexpr std::uint32_t kIndexRecordSize = 20;

// Side schemes of 10 and more list every number of the side, zeros included.
constexpr std::uint32_t kListedSchemes = 10;

} // namespace HouseNumberFormat
