#pragma once
// Writers of the two street files of a map folder (formats in addressindex/ExStreetIndex.h
// and addressindex/LStreetReader.h). Tests that need broken files take the bytes and
// change them where the writer says its fields are.
//
//   ExStreetWriter ex;
//   ex.AddRecord(cityKey, {{0x0002, 1004, 17, "MAIN STREET"}});
//   LStreetWriter l(true);                      // geo streets: items keyed by name
//   l.AddNameItem(cityKey, "MAIN STREET", {17}, {17, 18});
//   root.WriteHostFile(L"\\Maps\\Town\\ExStreet.stre", ex.Bytes());

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ExStreetEntryData {
    std::uint16_t flags = 0;
    std::int16_t value = 0;
    std::uint32_t id = 0;
    std::string name; // device code page, at most 255 bytes
};

class ExStreetWriter {
public:
    // Records are written in the order they are added, each pointing at the next; the
    // last one's next offset is the file size.
    void AddRecord(std::uint32_t key, const std::vector<ExStreetEntryData>& entries);
    std::vector<std::uint8_t> Bytes() const;
    // Offset of record n in Bytes() (its key; the entry count follows at +4, the next
    // offset at +8).
    std::uint32_t RecordOffset(std::size_t n) const;

private:
    struct Record {
        std::uint32_t key;
        std::vector<ExStreetEntryData> entries;
    };
    std::vector<Record> records_;
};

class LStreetWriter {
public:
    // geoStreets: items keyed by street name with a first group; otherwise keyed by a
    // street id in decimal.
    explicit LStreetWriter(bool geoStreets) : geoStreets_(geoStreets) {}

    // An item of the key, after the items added before it.
    void AddNameItem(std::uint32_t key, const std::string& name,
                     const std::vector<std::uint32_t>& firstGroup,
                     const std::vector<std::uint32_t>& fullList);
    void AddIdItem(std::uint32_t key, std::uint32_t streetId,
                   const std::vector<std::uint32_t>& ids);
    // A raw item: the text item "|name@count" and the block's words as given (for blocks
    // whose count disagrees with their words).
    void AddRawItem(std::uint32_t key, const std::string& name, std::uint32_t count,
                    const std::vector<std::uint32_t>& words);

    std::vector<std::uint8_t> Bytes() const;

    static constexpr std::uint32_t kClosingWord = 0xFFFFFFFFu;

private:
    struct Item {
        std::string name;
        std::uint32_t count;
        std::vector<std::uint32_t> words;
    };
    bool geoStreets_;
    std::map<std::uint32_t, std::vector<Item>> keys_;
};
