#include "mapdata/database/AdasTextIterator.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/database/AdasFormat.h"

using namespace AdasFormat;

AdasTextIterator::AdasTextIterator(const std::uint8_t* items, std::uint32_t size)
    : block_(items, items + size) {}

std::uint32_t AdasTextIterator::ItemLength() const {
    return ReadLe16(block_.data() + position_ + 4);
}

bool AdasTextIterator::IsValid() const {
    const std::uint64_t size = block_.size();
    if (position_ + std::uint64_t(kTextItemHeaderSize) > size)
        return false;
    return position_ + std::uint64_t(kTextItemHeaderSize) + ItemLength() <= size;
}

bool AdasTextIterator::Next() {
    if (!IsValid())
        return false;
    position_ += kTextItemHeaderSize + ItemLength();
    return IsValid();
}

void AdasTextIterator::Current(AdasTextItem& out) const {
    out = AdasTextItem{};
    if (!IsValid())
        return;
    const std::uint8_t* item = block_.data() + position_;
    const std::uint32_t header = ReadLe32(item);
    out.kind = Field(header, kTextKindShift, kTextKindBits);
    out.value = Field(header, kTextValueShift, kTextValueBits);
    out.itemClass = Field(header, kTextClassShift, kTextClassBits);
    // The last byte of the item is not part of the text; an item of length 0 has none.
    const std::uint32_t length = ItemLength();
    const std::uint8_t* text = item + kTextItemHeaderSize;
    for (std::uint32_t i = 0; i + 1 < length; ++i)
        out.text.push_back(static_cast<wchar_t>(text[i]));
}
