#pragma once
// A comparator of one key field against the same field of a record.

#include <cstdint>

// A field as the comparators see it: its bytes and how many of them may be read.
struct KeyField {
    const std::uint8_t* data;
    std::uint32_t width;
};

// Comparators are static objects that live for the whole program, so the interface
// has no virtual destructor.
class KeyComparator {
public:
    // Negative when the key sorts before the record field, 0 when equal, positive after.
    // The folding string comparator answers 2 when no later record can match.
    virtual int Compare(const KeyField& key, const KeyField& record) const = 0;

protected:
    constexpr KeyComparator() = default;
    ~KeyComparator() = default;
};

// Answer of the folding comparator when the key's first character already sorts
// before the record's: a scan in key order can stop.
constexpr int kCompareStopScan = 2;
