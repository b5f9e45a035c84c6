#include "mapdata/index/ComparatorList.h"

#include "mapdata/index/KeyFieldList.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsIntegerType(std::uint32_t type) {
    switch (type) {
    case kFieldInt8:
    case kFieldUInt8:
    case kFieldInt16:
    case kFieldUInt16:
    case kFieldInt32:
    case kFieldUInt32:
    case kFieldInt64:
    case kFieldUInt64:
        return true;
    default:
        return false;
    }
}

template <typename T> int CompareAs(const std::uint8_t* key, const std::uint8_t* record) {
    T a;
    T b;
    std::memcpy(&a, key, sizeof(T));
    std::memcpy(&b, record, sizeof(T));
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The answer of the integer type's comparator for two fields that both hold the whole
// field.
int CompareInteger(std::uint32_t type, const std::uint8_t* key, const std::uint8_t* record) {
    switch (type) {
    case kFieldInt8:
        return CompareAs<std::int8_t>(key, record);
    case kFieldUInt8:
        return CompareAs<std::uint8_t>(key, record);
    case kFieldInt16:
        return CompareAs<std::int16_t>(key, record);
    case kFieldUInt16:
        return CompareAs<std::uint16_t>(key, record);
    case kFieldInt32:
        return CompareAs<std::int32_t>(key, record);
    case kFieldUInt32:
        return CompareAs<std::uint32_t>(key, record);
    case kFieldInt64:
        return CompareAs<std::int64_t>(key, record);
    default:
        return CompareAs<std::uint64_t>(key, record);
    }
}

} // namespace

ComparatorList ComparatorList::FromKeyFields(const KeyFieldList& fields, ComparatorSet set,
                                             std::uint32_t column) {
    ComparatorList list;
    for (std::uint32_t i = 0; i < fields.KeyCount(); ++i) {
        const KeyFieldDesc& field = fields.Fields()[i];
        const KeyComparator* comparator = GetComparator(set, field.type, column);
        bool plainInteger = comparator != nullptr && IsIntegerType(field.type) &&
                            comparator == GetComparator(ComparatorSet::Folding, field.type, 0);
        list.entries_.push_back({comparator, field.offset, field.width,
                                 plainInteger ? field.type : std::uint32_t(kFieldInvalid)});
    }
    return list;
}

ComparatorList ComparatorList::NameMatch(const KeyFieldList& fields) {
    ComparatorList list;
    for (std::uint32_t i = 0; i < fields.KeyCount(); ++i) {
        const KeyFieldDesc& field = fields.Fields()[i];
        list.entries_.push_back({GetNameMatchComparator(), field.offset, field.width});
    }
    list.lastFieldOnly_ = true;
    return list;
}

int ComparatorList::Compare(const std::uint8_t* key, std::uint32_t keyLength,
                            const std::uint8_t* record, std::uint32_t recordLength) const {
    std::size_t first = lastFieldOnly_ && !entries_.empty() ? entries_.size() - 1 : 0;
    for (std::size_t i = first; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.offset >= keyLength || e.offset >= recordLength)
            return 0;
        if (e.comparator == nullptr)
            continue;
        std::uint32_t size = FieldTypeWidth(e.integerType);
        if (size != 0 && size <= e.width && size <= keyLength - e.offset &&
            size <= recordLength - e.offset) {
            int result = CompareInteger(e.integerType, key + e.offset, record + e.offset);
            if (result != 0)
                return result;
            continue;
        }
        KeyField k{key + e.offset, std::min(e.width, keyLength - e.offset)};
        KeyField r{record + e.offset, std::min(e.width, recordLength - e.offset)};
        int result = e.comparator->Compare(k, r);
        if (result != 0)
            return result;
    }
    return 0;
}

bool ComparatorList::IntegerOnlyKey(std::uint32_t keyLength, std::uint32_t& type,
                                    std::uint32_t& offset) const {
    if (lastFieldOnly_ || entries_.empty())
        return false;
    const Entry& e = entries_[0];
    std::uint32_t size = FieldTypeWidth(e.integerType);
    if (size == 0 || size > e.width || e.offset >= keyLength || size > keyLength - e.offset)
        return false;
    if (entries_.size() > 1 && entries_[1].offset < keyLength)
        return false;
    type = e.integerType;
    offset = e.offset;
    return true;
}

const ComparatorList::Entry* ComparatorList::SingleFieldKey(std::uint32_t keyLength) const {
    if (lastFieldOnly_ || entries_.empty())
        return nullptr;
    const Entry& e = entries_[0];
    if (e.comparator == nullptr || e.offset >= keyLength)
        return nullptr;
    if (entries_.size() > 1 && entries_[1].offset < keyLength)
        return nullptr;
    return &e;
}
