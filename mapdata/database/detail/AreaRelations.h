#pragma once
// The relation tables of "map.aid": E->N pairs of every record, N->E pairs of the records
// whose secondary word is 0, each sorted by its first word.

#include <cstdint>
#include <utility>
#include <vector>

class TableStream;

class AreaRelations {
public:
    using Pair = std::pair<std::uint32_t, std::uint32_t>;

    void Clear();
    // Reads 12-byte records to the end of the stream (a short read ends it) and sorts.
    void Load(TableStream& stream);
    // Adds one record; Sort must follow.
    void Add(std::uint32_t eOffset, std::uint32_t nOffset, std::uint32_t secondary);
    void Sort();

    // The N offsets paired with the E offset, and the E offsets paired with the N offset.
    std::vector<std::uint32_t> NOfE(std::uint32_t eOffset) const;
    std::vector<std::uint32_t> EOfN(std::uint32_t nOffset) const;
    // The N offset is a key of the N->E table.
    bool HasNKey(std::uint32_t nOffset) const;

    const std::vector<Pair>& EToN() const { return eToN_; }
    const std::vector<Pair>& NToE() const { return nToE_; }

private:
    static std::vector<std::uint32_t> Seconds(const std::vector<Pair>& table, std::uint32_t first);

    std::vector<Pair> eToN_;
    std::vector<Pair> nToE_;
};
