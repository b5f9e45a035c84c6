#include "tools/writers/mapdata/AdasRecordWriter.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/database/AdasFormat.h"

#include <stdexcept>

using namespace AdasFormat;

namespace {

void Append16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.resize(out.size() + 2);
    WriteLe16(out.data() + out.size() - 2, v);
}

void Append32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.resize(out.size() + 4);
    WriteLe32(out.data() + out.size() - 4, v);
}

std::uint32_t Put(std::uint32_t value, std::uint32_t shift, std::uint32_t bits) {
    return (value & ((1u << bits) - 1)) << shift;
}

} // namespace

AdasRecordWriter& AdasRecordWriter::Packed(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                           std::uint32_t d, std::optional<std::int32_t> e,
                                           std::uint32_t signKind, bool signFlag, bool signNumber) {
    std::uint32_t word = Put(a, kValueAShift, kValueABits) | Put(b, kValueBShift, kValueBBits) |
                         Put(c, kValueCShift, kValueCBits) | Put(d, kValueDShift, kValueDBits) |
                         Put(signKind, kRecordSignKindShift, kRecordSignKindBits) |
                         Put(signFlag ? 1 : 0, kRecordSignFlagBit, 1) |
                         Put(signNumber ? 1 : 0, kRecordSignNumberBit, 1);
    if (e) {
        word |= Put(1, kHasValueEBit, 1);
        word |= Put(static_cast<std::uint32_t>(*e + kValueEBias), kValueEShift, kValueEBits);
    }
    return PackedWord(word);
}

AdasRecordWriter& AdasRecordWriter::PackedWord(std::uint32_t word) {
    packed_ = word;
    return *this;
}

AdasRecordWriter& AdasRecordWriter::Text(std::uint32_t kind, std::uint32_t value,
                                         std::uint32_t itemClass, const std::string& text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    const std::uint32_t header = Put(kind, kTextKindShift, kTextKindBits) |
                                 Put(value, kTextValueShift, kTextValueBits) |
                                 Put(itemClass, kTextClassShift, kTextClassBits);
    return RawText(header, static_cast<std::uint16_t>(bytes.size()), bytes);
}

AdasRecordWriter& AdasRecordWriter::RawText(std::uint32_t header, std::uint16_t length,
                                            const std::vector<std::uint8_t>& bytes) {
    hasText_ = true;
    Append32(textItems_, header);
    Append16(textItems_, length);
    textItems_.insert(textItems_.end(), bytes.begin(), bytes.end());
    if (textItems_.size() > kTextBlockSize - kBlockLengthSize)
        throw std::invalid_argument("text items larger than the text block");
    return *this;
}

AdasRecordWriter& AdasRecordWriter::Sign(std::uint16_t a, std::uint16_t signNumber, bool marker) {
    hasSigns_ = true;
    Append16(signItems_, a);
    Append16(signItems_, static_cast<std::uint16_t>((signNumber & kSignNumberMask) |
                                                    (marker ? kSignMarkerBit : 0)));
    Append16(signItems_, 0);
    return *this;
}

AdasRecordWriter& AdasRecordWriter::TextBlockLength(std::uint16_t length) {
    hasText_ = true;
    textLength_ = length;
    return *this;
}

AdasRecordWriter& AdasRecordWriter::SignArrayLength(std::uint16_t length) {
    hasSigns_ = true;
    signLength_ = length;
    return *this;
}

AdasRecordWriter& AdasRecordWriter::CutTo(std::size_t size) {
    cut_ = size;
    return *this;
}

AdasRecordWriter& AdasRecordWriter::Flags(std::uint32_t flags) {
    flags_ = flags;
    return *this;
}

std::vector<std::uint8_t> AdasRecordWriter::Bytes() const {
    std::uint32_t flags = (packed_ ? kHasPacked : 0) | (hasText_ ? kHasTextBlock : 0) |
                          (hasSigns_ ? kHasSignItems : 0);
    std::vector<std::uint8_t> out;
    Append32(out, objectId_);
    Append32(out, flags_.value_or(flags));
    Append32(out, packed_.value_or(0));
    if (hasText_) {
        std::vector<std::uint8_t> block;
        Append16(block, textLength_.value_or(static_cast<std::uint16_t>(textItems_.size())));
        block.insert(block.end(), textItems_.begin(), textItems_.end());
        block.resize(kTextBlockSize, 0);
        out.insert(out.end(), block.begin(), block.end());
    }
    if (hasSigns_) {
        Append16(out, signLength_.value_or(static_cast<std::uint16_t>(signItems_.size())));
        out.insert(out.end(), signItems_.begin(), signItems_.end());
    }
    if (cut_ && *cut_ < out.size())
        out.resize(*cut_);
    return out;
}
