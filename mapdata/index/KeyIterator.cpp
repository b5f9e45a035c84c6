#include "mapdata/index/KeyIterator.h"

#include <new>

SearchKeyPtr MakeSearchKey(const std::uint8_t* bytes, std::uint32_t length)
{
    auto* key = new (std::nothrow) SearchKey;
    if (key == nullptr)
        return SearchKeyPtr();
    key->bytes.assign(bytes, bytes + length);
    SearchKeyPtr result(key);
    if (result.IsEmpty())
        delete key;
    return result;
}

KeyIterator::KeyIterator(const RecordIterator& at, const SearchKeyPtr& key)
    : RecordIterator(at), key_(key)
{
}

void KeyIterator::Next()
{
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

void KeyIterator::Reset()
{
    RecordIterator::Reset();
    key_.release();
}
