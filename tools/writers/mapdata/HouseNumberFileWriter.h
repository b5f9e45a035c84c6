#pragma once
// Writer of the house-number files of a map folder: the packed "Hn1Byte.dcr",
// "Hn2Byte.dcr" and "Hn3Byte.dcr", and "HouseNumbers.fsr" through the index writer.
//
//   HouseNumberFileWriter w;
//   w.SetRecord(1, 128, 2, 3, {2, 10, 1, 9});   // file 1 (16-bit), id 128, schemes 2/3
//   w.WriteTo(root, L"\\Map");                   // every file that holds a record
//
// Packed files are padded to whole 8192-byte pages; ids of objects without a record
// keep scheme byte 0.

#include "tools/writers/mapdata/IndexFileWriter.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class DeviceFiles;

class HouseNumberFileWriter {
public:
    // The record of an object id in packed file f (0: 8-bit, 1: 16-bit, 2: 24-bit numbers):
    // side schemes (4 bits each) and the four numbers.
    void SetRecord(std::uint32_t f, std::uint32_t id, std::uint32_t firstScheme,
                   std::uint32_t secondScheme, std::array<std::uint32_t, 4> numbers);
    // Makes packed file f exist even without records.
    void AddEmptyFile(std::uint32_t f);

    // The bytes of packed file f.
    std::vector<std::uint8_t> PackedBytes(std::uint32_t f) const;
    // Writes every packed file that has records or was added empty.
    void WriteTo(const DeviceFiles& root, const std::wstring& folder) const;

    // An index writer for "HouseNumbers.fsr" with its field types.
    static IndexFileWriter IndexWriter();
    // One record of "HouseNumbers.fsr".
    static void AddIndexRecord(IndexFileWriter& w, std::int32_t id, std::uint32_t firstScheme,
                               std::uint32_t secondScheme, std::uint32_t firstNumber,
                               std::uint32_t secondNumber, char firstLetter = 0,
                               char secondLetter = 0);

private:
    struct Record {
        std::uint8_t scheme;
        std::array<std::uint32_t, 4> numbers;
    };
    std::map<std::uint32_t, Record> records_[3];
    bool present_[3] = {};
};
