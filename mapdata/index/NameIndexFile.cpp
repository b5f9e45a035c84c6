#include "mapdata/index/NameIndexFile.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/index/NameFolding.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The name part of a key as a zero-terminated text, bounded by the key's length.
std::string NamePart(const std::uint8_t* key, std::uint32_t length, std::uint32_t prefix) {
    if (prefix >= length) {
        return {};
    }
    const char* name = reinterpret_cast<const char*>(key + prefix);
    const std::size_t room = length - prefix;
    return std::string(name, std::find(name, name + room, '\0'));
}

} // namespace

std::uint32_t NameIndexFile::GroupPrefixSize() const {
    if (KeyFields().IsEmpty() || KeyFields()->KeyCount() == 0) {
        return 0;
    }
    return KeyFields()->Fields()[KeyFields()->KeyCount() - 1].offset;
}

void NameIndexFile::RewriteKey(std::uint8_t* key, std::uint32_t length, bool toUmlaut) {
    const std::uint32_t prefix = GroupPrefixSize();
    if (toUmlaut) {
        savedKey_.assign(key, key + length);
    }
    const std::string folded =
        FoldNameCharacters(NamePart(key, length, prefix).c_str(), false, toUmlaut);
    if (prefix >= length) {
        return;
    }
    // Folding never lengthens a name; the rest of the field is cleared.
    const std::size_t room = length - prefix;
    std::memset(key + prefix, 0, room);
    std::memcpy(key + prefix, folded.data(), std::min(folded.size(), room));
}

bool NameIndexFile::SetGroupRange(const std::uint8_t* key, std::uint32_t length) {
    if (KeyFields().IsEmpty()) {
        return false;
    }
    rangeFirst_ = 0;
    rangeLast_ = RecordCount();
    const std::uint32_t prefix = GroupPrefixSize();
    if (KeyFields()->KeyCount() <= 1 || prefix == 0) {
        return true;
    }
    if (length < prefix || prefix < 2) {
        return false;
    }
    KeyIterator group = Find(key, prefix, true);
    if (!group.IsValid()) {
        return false;
    }
    rangeFirst_ = group.Index();
    // The next group begins with the next 16-bit id; the last id has no next group.
    const std::uint32_t id = ReadLe16(key);
    if (id == 0xFFFF) {
        return true;
    }
    const std::uint8_t next[2] = {static_cast<std::uint8_t>(id + 1),
                                  static_cast<std::uint8_t>((id + 1) >> 8)};
    KeyIterator nextGroup = Find(next, 2, true);
    if (nextGroup.IsValid()) {
        rangeLast_ = nextGroup.Index() - 1;
        return true;
    }
    RecordIterator interval = FindInterval(next, 2, true);
    if (interval.IsValid()) {
        rangeLast_ = interval.Index();
    }
    return true;
}

bool NameIndexFile::FirstLetterStart(const std::uint8_t* key, std::uint32_t length) {
    const std::uint32_t prefix = GroupPrefixSize();
    if (length <= prefix) {
        return false;
    }
    std::vector<std::uint8_t> first(key, key + prefix);
    first.push_back(key[prefix]);
    first.push_back(0);
    KeyIterator found = Find(first.data(), static_cast<std::uint32_t>(first.size()), true);
    if (!found.IsValid()) {
        return false;
    }
    rangeFirst_ = found.Index();
    return true;
}

NameSearchCursor NameIndexFile::Search(std::uint8_t* key, std::uint32_t length, std::uint32_t mode,
                                       bool keepDigraphs) {
    if (key == nullptr || !SetGroupRange(key, length)) {
        return NameSearchCursor();
    }
    if (mode == NameSearchCursor::kPrefixMatches) {
        return NameSearchCursor(Find(key, length, true), this, mode);
    }
    DropSavedKey();
    const std::uint32_t kind = ClassifyName(NamePart(key, length, GroupPrefixSize()).c_str());
    const bool accented = (kind & 0x0F) != 0;
    const bool digraphs = (kind & 0xF0) != 0 && !keepDigraphs;

    KeyIterator exact = Find(key, length, true);
    if (exact.IsValid()) {
        NameSearchCursor cursor(exact, this, mode);
        cursor.exactPhase = 1;
        cursor.digraphPending = digraphs ? 1 : 0;
        cursor.accentPending = accented ? 1 : 0;
        cursor.ExtendExactRange(exact.Index());
        return cursor;
    }

    KeyIterator found;
    if (digraphs || accented) {
        RewriteKey(key, length, digraphs);
        found = Find(key, length, true);
        if (!found.IsValid() && HasSavedKey()) {
            found = FindInRange(savedKey_.data(), static_cast<std::uint32_t>(savedKey_.size()),
                                true, rangeFirst_, rangeLast_);
        }
    } else {
        const std::uint32_t groupFirst = rangeFirst_;
        if (FirstLetterStart(key, length)) {
            found = FindInRange(key, length, false, rangeFirst_, rangeLast_);
        }
        rangeFirst_ = groupFirst;
    }
    if (found.IsValid()) {
        NameSearchCursor cursor(found, this, mode);
        cursor.scanPhase = 1;
        cursor.ExtendVariantRange(found.Index());
        return cursor;
    }
    if (mode != NameSearchCursor::kInnerMatches) {
        return NameSearchCursor();
    }
    const std::uint8_t* text = HasSavedKey() ? savedKey_.data() : key;
    const std::uint32_t textLength =
        HasSavedKey() ? static_cast<std::uint32_t>(savedKey_.size()) : length;
    return NameSearchCursor(FindNameInRange(text, textLength, rangeFirst_, rangeLast_), this, mode);
}
