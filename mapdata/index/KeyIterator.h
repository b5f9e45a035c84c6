#pragma once
// A record iterator that walks the records equal to a search key: it holds a counted
// copy of the key and the comparator list it was found with, and ends at the first
// record that compares unequal.

#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "mapdata/index/RecordIterator.h"

#include <cstdint>
#include <vector>

struct SearchKey {
    std::vector<std::uint8_t> bytes;
};

using SearchKeyPtr = vexo::RefCntPtr<SearchKey, vexo::STModel>;

// A counted copy of key bytes; empty when out of memory.
SearchKeyPtr MakeSearchKey(const std::uint8_t* bytes, std::uint32_t length);

class KeyIterator : public RecordIterator {
public:
    // The end iterator.
    KeyIterator() = default;
    KeyIterator(const RecordIterator& at, const SearchKeyPtr& key);

    // Advances one record; ends (and drops the key) at a record unequal to the key.
    void Next();
    // Turns the iterator into the end iterator and drops the key.
    void Reset();

    const SearchKeyPtr& Key() const { return key_; }

private:
    SearchKeyPtr key_;
};
