#pragma once
// The type-group table "ETypeP.fsr": entries {uint32 key, uint32 count n, n uint32 values}
// to the end of the file, held as a map from key to values. A key that occurs twice keeps
// its first entry.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TableStream;

class TypeGroupTable {
public:
    void Clear() { groups_.clear(); }
    // Clears the table and reads the file (from the mounted containers or as a plain
    // file). False when it cannot be opened or ends inside an entry; the entries read in
    // full stay.
    bool Load(const std::wstring& path, bool inContainer);
    bool Load(TableStream& stream);

    // The values of the key; null when it has none.
    const std::vector<std::uint32_t>* Find(std::uint32_t key) const;
    const std::map<std::uint32_t, std::vector<std::uint32_t>>& Groups() const { return groups_; }

private:
    std::map<std::uint32_t, std::vector<std::uint32_t>> groups_;
};
