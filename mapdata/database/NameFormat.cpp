#include "mapdata/database/NameFormat.h"

void ParseNameRecord(const std::uint8_t* page, std::uint32_t pageSize, std::uint32_t offset,
                     std::vector<NamePart>& parts, bool& ended) {
    parts.clear();
    ended = false;
    if (page == nullptr) {
        return;
    }
    std::uint32_t at = offset;
    while (at < pageSize) {
        if (!parts.empty() && page[at] == NameFormat::kEnd) {
            ended = true;
            return;
        }
        const std::uint32_t length = page[at];
        // The length byte, the text and the value byte must all lie inside the page.
        if (pageSize - at < length + 2) {
            return;
        }
        parts.push_back(NamePart{page + at + 1, length, page[at + 1 + length]});
        at += length + 2;
    }
}
