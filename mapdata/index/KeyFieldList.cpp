#include "mapdata/index/KeyFieldList.h"

#include "mapdata/index/FieldTypes.h"

bool KeyFieldList::Build(const std::uint16_t* types, std::uint32_t fieldCount,
                         std::uint32_t keyCount) {
    fields_.clear();
    keyCount_ = 0;
    if (keyCount > fieldCount)
        return false;
    std::uint32_t offset = 0;
    fields_.reserve(fieldCount);
    for (std::uint32_t i = 0; i < fieldCount; ++i) {
        std::uint32_t width = FieldTypeWidth(types[i]);
        if (types[i] >= kFieldTypeCount || width == 0) {
            fields_.clear();
            return false;
        }
        fields_.push_back({types[i], width, offset});
        offset += width;
    }
    keyCount_ = keyCount;
    return true;
}

std::uint32_t KeyFieldList::FieldsSize() const {
    return fields_.empty() ? 0 : fields_.back().offset + fields_.back().width;
}

std::uint32_t KeyFieldList::KeySize() const {
    if (keyCount_ == 0)
        return 0;
    const KeyFieldDesc& last = fields_[keyCount_ - 1];
    return last.offset + last.width;
}
