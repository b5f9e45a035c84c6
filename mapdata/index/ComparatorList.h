#pragma once
// An ordered list of field comparators that compares a key with a record (or with a
// page key) field by field.

#include "mapdata/index/ComparatorSets.h"
#include "mapdata/index/FieldTypes.h"
#include "mapdata/index/KeyComparator.h"

#include <cstdint>
#include <vector>

class KeyFieldList;

class ComparatorList {
public:
    struct Entry {
        const KeyComparator* comparator;
        std::uint32_t offset;
        std::uint32_t width;
        // The field type when the comparator is the plain one of an integer type, which
        // the list then compares itself (the same answers, without the virtual call);
        // kFieldInvalid otherwise.
        std::uint32_t integerType = kFieldInvalid;
    };

    ComparatorList() = default;

    // One entry per key field: the comparator of the set for its type in the column.
    static ComparatorList FromKeyFields(const KeyFieldList& fields, ComparatorSet set,
                                        std::uint32_t column);
    // The name-match comparator for each key field; only the last field is compared.
    static ComparatorList NameMatch(const KeyFieldList& fields);

    // The first non-zero answer of the entries in order; 0 when all are equal or as soon
    // as an entry's field starts at or beyond the end of the key or of the record, so a
    // short key compares only the fields it covers. Each field is read only within the
    // key's and the record's lengths.
    int Compare(const std::uint8_t* key, std::uint32_t keyLength, const std::uint8_t* record,
                std::uint32_t recordLength) const;

    // True when comparing a key of this length comes down to one integer field that the
    // key holds whole (the later fields lie beyond the key): its type and offset. A record
    // that holds that field whole then compares as that integer alone.
    bool IntegerOnlyKey(std::uint32_t keyLength, std::uint32_t& type, std::uint32_t& offset) const;

    // The entry that alone decides the comparison of a key of this length (the later
    // fields lie beyond the key, and the key reaches into this one), or null.
    const Entry* SingleFieldKey(std::uint32_t keyLength) const;

    const std::vector<Entry>& Entries() const { return entries_; }
    bool LastFieldOnly() const { return lastFieldOnly_; }

private:
    std::vector<Entry> entries_;
    bool lastFieldOnly_ = false;
};

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"

// Counted across threads: every iterator over an index file holds the file's list, and one
// file serves lookups from several threads at once (route searches and map matching).
using ComparatorListPtr = vexo::RefCntPtr<ComparatorList, vexo::MTModel>;
