#include "tools/writers/mapdata/HouseNumberFileWriter.h"

#include "mapdata/database/HouseNumberFormat.h"
#include "tools/writers/DeviceFiles.h"

void HouseNumberFileWriter::SetRecord(std::uint32_t f, std::uint32_t id, std::uint32_t firstScheme,
                                      std::uint32_t secondScheme,
                                      std::array<std::uint32_t, 4> numbers) {
    records_[f][id] =
        Record{static_cast<std::uint8_t>((firstScheme & 0x0F) | (secondScheme << 4)), numbers};
    present_[f] = true;
}

void HouseNumberFileWriter::AddEmptyFile(std::uint32_t f) {
    present_[f] = true;
}

std::vector<std::uint8_t> HouseNumberFileWriter::PackedBytes(std::uint32_t f) const {
    using namespace HouseNumberFormat;
    const std::uint32_t size = RecordSize(f);
    std::vector<std::uint8_t> bytes;
    for (const auto& [id, record] : records_[f]) {
        std::uint32_t number = 0;
        if (!RecordNumberOfId(id, number)) {
            continue;
        }
        const std::size_t at = std::size_t(number) * size;
        if (bytes.size() < at + size) {
            bytes.resize(at + size, 0);
        }
        bytes[at] = record.scheme;
        for (std::uint32_t n = 0; n < 4; ++n) {
            for (std::uint32_t b = 0; b < NumberSize(f); ++b) {
                bytes[at + 1 + n * NumberSize(f) + b] =
                    static_cast<std::uint8_t>(record.numbers[n] >> (8 * b));
            }
        }
    }
    bytes.resize((bytes.size() + kPageSize - 1) / kPageSize * kPageSize, 0);
    if (bytes.empty()) {
        bytes.resize(kPageSize, 0);
    }
    return bytes;
}

void HouseNumberFileWriter::WriteTo(const DeviceFiles& root, const std::wstring& folder) const {
    for (std::uint32_t f = 0; f < 3; ++f) {
        if (present_[f]) {
            root.WriteHostFile(folder + L"\\" + HouseNumberFormat::kPackedFileNames[f],
                               PackedBytes(f));
        }
    }
}

IndexFileWriter HouseNumberFileWriter::IndexWriter() {
    const auto& types = HouseNumberFormat::kIndexFieldTypes;
    return IndexFileWriter(std::vector<std::uint16_t>(std::begin(types), std::end(types)), 1);
}

void HouseNumberFileWriter::AddIndexRecord(IndexFileWriter& w, std::int32_t id,
                                           std::uint32_t firstScheme, std::uint32_t secondScheme,
                                           std::uint32_t firstNumber, std::uint32_t secondNumber,
                                           char firstLetter, char secondLetter) {
    w.AddRecord({id, 0, firstScheme, secondScheme, firstNumber, secondNumber,
                 static_cast<int>(firstLetter), static_cast<int>(secondLetter)});
}
