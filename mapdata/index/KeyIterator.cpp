#include "mapdata/index/KeyIterator.h"

#include <new>
#include <type_traits>
#include <utility>

namespace {

// A count record and its key in one allocation; the record comes first, so a pointer to
// it is a pointer to the block.
struct SearchKeyBlock {
    SearchKeyBlock() : rep{1, &key} {}
    SearchKeyFactory::Rep rep;
    SearchKey key;
};
static_assert(std::is_standard_layout_v<SearchKeyBlock>);

} // namespace

SearchKeyFactory::Rep* SearchKeyFactory::AllocRep(SearchKey* object) {
    return new (std::nothrow) Rep{1, object};
}

void SearchKeyFactory::DeallocRep(Rep* rep) {
    auto* block = reinterpret_cast<SearchKeyBlock*>(rep);
    if (rep->object == &block->key) {
        delete block;
        return;
    }
    delete rep->object;
    delete rep;
}

SearchKeyPtr MakeSearchKey(const std::uint8_t* bytes, std::uint32_t length) {
    auto* block = new (std::nothrow) SearchKeyBlock;
    if (block == nullptr)
        return SearchKeyPtr();
    try {
        block->key.bytes.assign(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        delete block;
        return SearchKeyPtr();
    }
    return SearchKeyPtr::FromRep(&block->rep);
}

KeyIterator::KeyIterator(const RecordIterator& at, const SearchKeyPtr& key)
    : RecordIterator(at), key_(key) {}

KeyIterator::KeyIterator(RecordIterator&& at, SearchKeyPtr&& key)
    : RecordIterator(std::move(at)), key_(std::move(key)) {}

void KeyIterator::Next() {
    RecordIterator::Next();
    if (IsValid()) {
        const ComparatorListPtr& list = KeyHolder();
        const std::vector<std::uint8_t>* bytes = key_ ? &key_->bytes : nullptr;
        if (list.IsEmpty() || bytes == nullptr ||
            list->Compare(bytes->data(), static_cast<std::uint32_t>(bytes->size()), Record(),
                          RecordSize()) != 0)
            RecordIterator::Reset();
    }
    if (!IsValid())
        key_.release();
}

void KeyIterator::Reset() {
    RecordIterator::Reset();
    key_.release();
}
