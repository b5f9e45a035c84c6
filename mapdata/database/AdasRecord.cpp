#include "mapdata/database/AdasRecord.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/database/AdasFormat.h"

#include <algorithm>
#include <new>

using namespace AdasFormat;

namespace {

void SortBySignNumber(std::vector<AdasSign>& signs) {
    std::stable_sort(signs.begin(), signs.end(), [](const AdasSign& a, const AdasSign& b) {
        return a.signNumber < b.signNumber;
    });
}

} // namespace

AdasRecord::AdasRecord(const VarKeyIterator& record, std::vector<AdasSign> signs)
    : found_(record), record_(found_.Record()),
      size_(found_.Record() != nullptr ? found_.RecordLength() : 0), signs_(std::move(signs)) {
    SortBySignNumber(signs_);
}

AdasRecord::AdasRecord(std::vector<std::uint8_t> record, std::vector<AdasSign> signs)
    : owned_(std::move(record)), record_(owned_.data()),
      size_(static_cast<std::uint32_t>(owned_.size())), signs_(std::move(signs)) {
    SortBySignNumber(signs_);
}

std::uint32_t AdasRecord::Flags() const {
    return size_ >= kFlagsOffset + 4 ? ReadLe32(record_ + kFlagsOffset) : 0;
}

std::uint32_t AdasRecord::Packed() const {
    if ((Flags() & kHasPacked) == 0 || size_ < kPackedOffset + 4)
        return 0;
    return ReadLe32(record_ + kPackedOffset);
}

std::uint32_t AdasRecord::GetValueA() const {
    return Field(Packed(), kValueAShift, kValueABits);
}

std::uint32_t AdasRecord::GetValueB() const {
    return Field(Packed(), kValueBShift, kValueBBits);
}

std::uint32_t AdasRecord::GetValueC() const {
    return Field(Packed(), kValueCShift, kValueCBits);
}

std::uint32_t AdasRecord::GetValueD() const {
    return Field(Packed(), kValueDShift, kValueDBits);
}

bool AdasRecord::HasValueE() const {
    return Field(Packed(), kHasValueEBit, 1) != 0;
}

std::int32_t AdasRecord::GetValueE() const {
    if (!HasValueE())
        return 0;
    return static_cast<std::int32_t>(Field(Packed(), kValueEShift, kValueEBits)) - kValueEBias;
}

void AdasRecord::GetRecordSigns(std::list<AdasRecordSign>& out) const {
    out.clear();
    const std::uint32_t packed = Packed();
    const std::uint32_t kind = Field(packed, kRecordSignKindShift, kRecordSignKindBits);
    if (kind == 0)
        return;
    AdasRecordSign sign;
    sign.kind = kind;
    sign.flag = Field(packed, kRecordSignFlagBit, 1);
    // Without bit 31 the entry carries no sign number; 0 stands for none.
    if (Field(packed, kRecordSignNumberBit, 1) != 0 && !signs_.empty())
        sign.signNumber = signs_.front().signNumber;
    out.push_back(sign);
}

const AdasSign* AdasRecord::FindSign(std::uint32_t signNumber) const {
    auto it = std::lower_bound(
        signs_.begin(), signs_.end(), signNumber,
        [](const AdasSign& sign, std::uint32_t number) { return sign.signNumber < number; });
    return it != signs_.end() ? &*it : nullptr;
}

void AdasRecord::GetSignItems(std::list<AdasSignItem>& out) const {
    out.clear();
    const std::uint32_t flags = Flags();
    if ((flags & kHasSignItems) == 0)
        return;
    const std::uint32_t start =
        (flags & kHasTextBlock) != 0 ? kBlocksOffset + kTextBlockSize : kBlocksOffset;
    if (std::uint64_t(start) + kBlockLengthSize > size_)
        return;
    // The array's stated length, bounded by the record.
    const std::uint32_t stated = ReadLe16(record_ + start);
    const std::uint32_t available = size_ - start - kBlockLengthSize;
    const std::uint32_t count = std::min(stated, available) / kSignItemSize;
    const std::uint8_t* item = record_ + start + kBlockLengthSize;
    for (std::uint32_t i = 0; i < count; ++i, item += kSignItemSize) {
        const std::uint16_t b = ReadLe16(item + 2);
        AdasSignItem entry;
        entry.marker = (b & kSignMarkerBit) != 0 ? 1 : 0;
        entry.a = ReadLe16(item);
        if (const AdasSign* sign = FindSign(b & kSignNumberMask)) {
            entry.enumValue = sign->enumValue;
            entry.flag = sign->flag;
        }
        out.push_back(entry);
    }
}

void AdasRecord::GetTextItems(AdasTextIteratorPtr& out) const {
    out.release();
    std::uint32_t begin = 0;
    std::uint32_t size = 0;
    if ((Flags() & kHasTextBlock) != 0 &&
        std::uint64_t(kBlocksOffset) + kBlockLengthSize <= size_) {
        // The items' stated length, bounded by the 96-byte block and by the record.
        begin = kBlocksOffset + kBlockLengthSize;
        const std::uint32_t blockEnd = std::min(kBlocksOffset + kTextBlockSize, size_);
        const std::uint32_t stated = ReadLe16(record_ + kBlocksOffset);
        size = std::min(stated, blockEnd - begin);
    }
    AdasTextIterator* iterator = size != 0 ? new (std::nothrow)
                                                 AdasTextIterator(record_ + begin, size)
                                           : new (std::nothrow) AdasTextIterator();
    out = AdasTextIteratorPtr(iterator);
}
