// Seeds of the house-number placement: the records of the fixture map's "HouseNumbers.fsr"
// and of the index writer, each without its object id, as the target makes the records of
// one object of its input.

#include "framework/storage/LittleEndian.h"
#include "fuzz/seeds/SeedCorpus.h"
#include "mapdata/database/HouseNumberFormat.h"
#include "mapdata/index/IndexFormat.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/mapdata/HouseNumberFileWriter.h"

#include <map>
#include <string>

namespace fuzzseeds {

namespace {

// The records of an index file by their leading 32-bit key, each without the key.
std::map<std::uint32_t, Bytes> RecordsByKey(const Bytes& file) {
    std::map<std::uint32_t, Bytes> byKey;
    if (file.size() < IndexFormat::kHeaderSize) {
        throw std::runtime_error("house numbers: index file too short");
    }
    const std::uint32_t pageSize = ReadLe16(file.data() + IndexFormat::kPageSizeOffset);
    const std::uint32_t recordSize = ReadLe16(file.data() + IndexFormat::kRecordSizeOffset);
    const std::uint32_t count = ReadLe32(file.data() + IndexFormat::kRecordCountOffset);
    if (recordSize != HouseNumberFormat::kIndexRecordSize || pageSize < recordSize) {
        throw std::runtime_error("house numbers: unexpected record layout");
    }
    const std::uint32_t perPage = pageSize / recordSize;
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::size_t at =
            std::size_t(n / perPage + 1) * pageSize + std::size_t(n % perPage) * recordSize;
        if (at + recordSize > file.size()) {
            throw std::runtime_error("house numbers: record past the file end");
        }
        Bytes& out = byKey[ReadLe32(file.data() + at)];
        out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                   file.begin() + static_cast<std::ptrdiff_t>(at + recordSize));
    }
    return byKey;
}

Bytes Without(const Bytes& bytes, std::size_t tail) {
    return Bytes(bytes.begin(),
                 bytes.end() - static_cast<std::ptrdiff_t>(std::min(tail, bytes.size())));
}

} // namespace

void AddHouseNumberPlacementSeeds(Corpus& corpus) {
    const std::string target = "FuzzHouseNumberPlacement";
    FixtureTown town;
    std::string error;
    if (!ParseFixtureTown(kFixtureTownDescription, town, error)) {
        throw std::runtime_error("fixture town: " + error);
    }
    for (const auto& [path, bytes] : FixtureMapWriter(town).MapFiles()) {
        if (path.size() < 16 ||
            path.compare(path.size() - 16, 16, HouseNumberFormat::kIndexFileName) != 0) {
            continue;
        }
        Bytes all;
        const std::map<std::uint32_t, Bytes> byObject = RecordsByKey(bytes);
        for (const auto& [id, records] : byObject) {
            const std::string name = "town." + std::to_string(id);
            corpus.Add(target, name, records);
            // Cut short inside the last record, whose letters are missing.
            corpus.Add(target, name + ".cut", Without(records, 2));
            all.insert(all.end(), records.begin(), records.end());
        }
        // Every object's records as the records of one object (at most 16 are read).
        if (byObject.size() > 1) {
            corpus.Add(target, "town.all", all);
        }
    }

    // Records the fixture map does not make: letters, single numbers, listed sides, mixed
    // schemes and an object of many records.
    IndexFileWriter index = HouseNumberFileWriter::IndexWriter();
    HouseNumberFileWriter::AddIndexRecord(index, 1, 13, 12, 1, 2, 'a', 0);
    HouseNumberFileWriter::AddIndexRecord(index, 1, 13, 12, 19, 20, 'c', 'b');
    HouseNumberFileWriter::AddIndexRecord(index, 2, 1, 0, 7, 0);
    HouseNumberFileWriter::AddIndexRecord(index, 3, 14, 14, 1, 100);
    HouseNumberFileWriter::AddIndexRecord(index, 3, 14, 14, 50, 2);
    for (std::uint32_t n = 0; n < 8; ++n) {
        HouseNumberFileWriter::AddIndexRecord(index, 4, HouseNumberFormat::kListedSchemes,
                                              HouseNumberFormat::kListedSchemes, 2 * n + 1,
                                              n == 3 ? 0 : 2 * n + 2);
    }
    for (const auto& [id, records] : RecordsByKey(index.Bytes())) {
        corpus.Add(target, "writer." + std::to_string(id), records);
    }
}

} // namespace fuzzseeds
