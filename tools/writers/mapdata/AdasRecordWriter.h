#pragma once
// Builds the bytes of one "ADAS.fsx" record (what follows the record's length in the
// variable-length index): key, flags, packed word, the 96-byte text block and the sign
// item array. Blocks are written only when added; raw lengths damage them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AdasRecordWriter {
public:
    explicit AdasRecordWriter(std::uint32_t objectId) : objectId_(objectId) {}

    // The packed word from its fields (bit 19 set when e is given; e is stored + 100).
    AdasRecordWriter& Packed(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                             std::optional<std::int32_t> e = std::nullopt,
                             std::uint32_t signKind = 0, bool signFlag = false,
                             bool signNumber = false);
    AdasRecordWriter& PackedWord(std::uint32_t word);
    // A text item: header fields and the text (one byte per character, plus the item's
    // closing byte).
    AdasRecordWriter& Text(std::uint32_t kind, std::uint32_t value, std::uint32_t itemClass,
                           const std::string& text);
    // A text item with a raw length n and n bytes.
    AdasRecordWriter& RawText(std::uint32_t header, std::uint16_t length,
                              const std::vector<std::uint8_t>& bytes);
    AdasRecordWriter& Sign(std::uint16_t a, std::uint16_t signNumber, bool marker);
    // Lengths written in place of the blocks' true lengths.
    AdasRecordWriter& TextBlockLength(std::uint16_t length);
    AdasRecordWriter& SignArrayLength(std::uint16_t length);
    // Makes the record end after this many bytes.
    AdasRecordWriter& CutTo(std::size_t size);
    // Flags written in place of the computed ones.
    AdasRecordWriter& Flags(std::uint32_t flags);

    std::uint32_t ObjectId() const { return objectId_; }
    std::vector<std::uint8_t> Bytes() const;

private:
    std::uint32_t objectId_;
    std::optional<std::uint32_t> packed_;
    bool hasText_ = false;
    std::vector<std::uint8_t> textItems_;
    bool hasSigns_ = false;
    std::vector<std::uint8_t> signItems_;
    std::optional<std::uint16_t> textLength_;
    std::optional<std::uint16_t> signLength_;
    std::optional<std::size_t> cut_;
    std::optional<std::uint32_t> flags_;
};
