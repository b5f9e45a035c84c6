#pragma once
// The name file of a map level (".nam"): pages of 8192 bytes; a name reference r
// addresses page r >> 13 at byte r & 0x1FFF, and 0xFFFFFFFF means no name. A name
// record is a sequence of parts {uint8 length, length bytes of text in the system's
// code page, uint8 value}, ended by the byte "|" where the next part's length would
// stand. Inside a part "/" separates a name from an alternative name, "\" separates
// name components and "~" marks a component; a part may start with one of them.
// A record never runs past the end of its page.

#include <cstdint>
#include <vector>

namespace NameFormat {

constexpr const wchar_t* kExtension = L".nam";
constexpr std::uint32_t kPageSize = 8192;
constexpr std::uint32_t kPageShift = 13;
constexpr std::uint32_t kOffsetMask = 0x1FFF;
constexpr std::uint32_t kNoName = 0xFFFFFFFFu;
constexpr std::uint8_t kEnd = '|';
constexpr char kAlternative = '/';
constexpr char kComponent = '\\';
constexpr char kMarker = '~';
// Token values of the first part are raised by this much.
constexpr std::uint16_t kFirstPartValue = 100;

} // namespace NameFormat

struct NamePart {
    const std::uint8_t* text;
    std::uint32_t length;
    std::uint8_t value;
};

// The parts of the record at `offset` of a page, as far as they lie inside the page.
// `ended` tells whether the "|" that ends the record was found inside the page too.
void ParseNameRecord(const std::uint8_t* page, std::uint32_t pageSize, std::uint32_t offset,
                     std::vector<NamePart>& parts, bool& ended);
