#include "mapdata/index/ComparatorList.h"

#include "mapdata/index/KeyFieldList.h"

#include <algorithm>

ComparatorList ComparatorList::FromKeyFields(const KeyFieldList& fields, ComparatorSet set,
                                             std::uint32_t column)
{
    ComparatorList list;
    for (std::uint32_t i = 0; i < fields.KeyCount(); ++i) {
        const KeyFieldDesc& field = fields.Fields()[i];
        list.entries_.push_back({GetComparator(set, field.type, column), field.offset,
                                 field.width});
    }
    return list;
}

ComparatorList ComparatorList::NameMatch(const KeyFieldList& fields)
{
    ComparatorList list;
    for (std::uint32_t i = 0; i < fields.KeyCount(); ++i) {
        const KeyFieldDesc& field = fields.Fields()[i];
        list.entries_.push_back({GetNameMatchComparator(), field.offset, field.width});
    }
    list.lastFieldOnly_ = true;
    return list;
}

int ComparatorList::Compare(const std::uint8_t* key, std::uint32_t keyLength,
                            const std::uint8_t* record, std::uint32_t recordLength) const
{
    std::size_t first = lastFieldOnly_ && !entries_.empty() ? entries_.size() - 1 : 0;
    for (std::size_t i = first; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.offset >= keyLength || e.offset >= recordLength)
            return 0;
        if (e.comparator == nullptr)
            continue;
        KeyField k{key + e.offset, std::min(e.width, keyLength - e.offset)};
        KeyField r{record + e.offset, std::min(e.width, recordLength - e.offset)};
        int result = e.comparator->Compare(k, r);
        if (result != 0)
            return result;
    }
    return 0;
}
