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

// Count records of search keys made together with their key in one allocation: every
// found key is copied, so the copy should cost little.
struct SearchKeyFactory {
    using Rep = vexo::RefCntRep<SearchKey, vexo::STModel>;
    // A record {count 1, the key} for a key that MakeSearchKey did not make.
    static Rep* AllocRep(SearchKey* object);
    static void DeallocRep(Rep* rep);
};

using SearchKeyPtr = vexo::RefCntPtr<SearchKey, vexo::STModel, SearchKeyFactory>;

// A counted copy of key bytes; empty when out of memory.
SearchKeyPtr MakeSearchKey(const std::uint8_t* bytes, std::uint32_t length);

class KeyIterator : public RecordIterator {
public:
    // The end iterator.
    KeyIterator() = default;
    KeyIterator(const RecordIterator& at, const SearchKeyPtr& key);
    KeyIterator(RecordIterator&& at, SearchKeyPtr&& key);

    // Advances one record; ends (and drops the key) at a record unequal to the key.
    void Next();
    // Turns the iterator into the end iterator and drops the key.
    void Reset();

    const SearchKeyPtr& Key() const { return key_; }

private:
    SearchKeyPtr key_;
};
