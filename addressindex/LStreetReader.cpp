#include "addressindex/LStreetReader.h"

#include "framework/storage/LittleEndian.h"
#include "platform/crt/WideText.h"

#include <cwctype>

namespace {

// The decimal number at text[at]; false when there is no digit there or it does not fit
// 32 bits.
bool DecimalAt(const std::wstring& text, std::size_t at, std::uint32_t& out) {
    std::uint64_t value = 0;
    std::size_t i = at;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
        value = value * 10 + static_cast<std::uint32_t>(text[i] - L'0');
        if (value > 0xFFFFFFFFu) {
            return false;
        }
        ++i;
    }
    out = static_cast<std::uint32_t>(value);
    return i > at;
}

} // namespace

bool LStreetReader::Open(const std::wstring& path) {
    Close();
    if (!file_.Open(path, true)) {
        return false;
    }
    std::uint32_t table = 0;
    if (file_.Size() == 0 || !file_.ReadWordAt(0, table) || table > file_.Size()) {
        file_.Close();
        return false;
    }
    tableOffset_ = table;
    return true;
}

void LStreetReader::Close() {
    file_.Close();
    ResetKey();
    pattern_.clear();
    blockSize_ = 0;
    blockStart_ = 0;
}

void LStreetReader::ResetKey() {
    loadedKey_ = kNoKey;
    text_.clear();
}

void LStreetReader::LoadKey(std::uint32_t key) {
    if (!file_.IsOpen() || key == loadedKey_) {
        return;
    }
    loadedKey_ = key;
    text_.clear();
    // Lower bound of the key among the table entries.
    std::uint32_t low = 0;
    std::uint32_t high = (file_.Size() - tableOffset_) / LStreetFormat::kKeyEntrySize;
    const std::uint32_t count = high;
    while (low < high) {
        const std::uint32_t mid = low + (high - low) / 2;
        std::uint32_t k = 0;
        if (!file_.ReadWordAt(tableOffset_ + std::uint64_t(mid) * LStreetFormat::kKeyEntrySize,
                              k)) {
            return;
        }
        if (k < key) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    const std::uint64_t entry = tableOffset_ + std::uint64_t(low) * LStreetFormat::kKeyEntrySize;
    std::uint32_t found = 0;
    std::uint32_t record = 0;
    std::uint32_t ids = 0;
    if (low >= count || !file_.ReadWordAt(entry, found) || found != key ||
        !file_.ReadWordAt(entry + 4, record) || !file_.ReadWordAt(record, ids)) {
        return;
    }
    // The text runs from O + 4 up to E; an id array before it or past the end is broken.
    const std::uint64_t textAt = std::uint64_t(record) + 4;
    if (ids < textAt || ids > file_.Size()) {
        return;
    }
    std::string narrow(ids - textAt, '\0');
    if (file_.ReadAt(textAt, narrow.data(), static_cast<std::uint32_t>(narrow.size())) !=
        narrow.size()) {
        return;
    }
    // Bytes become characters of the device code page, as the names searched with them
    // (through a table: a city's text runs to megabytes).
    wchar_t wide[256];
    for (int b = 0; b < 256; ++b) {
        wide[b] = AnsiCharToWide(static_cast<char>(b));
    }
    text_.resize(narrow.size());
    for (std::size_t i = 0; i < narrow.size(); ++i) {
        text_[i] = wide[static_cast<unsigned char>(narrow[i])];
    }
    idArrayOffset_ = ids;
}

bool LStreetReader::FindName(const std::wstring& name, bool skipChecks) {
    if (!skipChecks && (!geoStreets_ || !file_.IsOpen() || text_.empty())) {
        return false;
    }
    std::wstring pattern = L"|" + name + L"@";
    const std::size_t match = text_.find(pattern);
    if (match == std::wstring::npos) {
        return false;
    }
    std::uint32_t size = 0;
    if (!DecimalAt(text_, match + pattern.size(), size)) {
        return false;
    }
    // The start index: the counts of the items before the match.
    std::uint64_t start = 0;
    for (std::size_t at = text_.find(L'@'); at < match; at = text_.find(L'@', at + 1)) {
        std::uint32_t n = 0;
        if (DecimalAt(text_, at + 1, n)) {
            start += n;
        }
    }
    if (start > 0xFFFFFFFFu) {
        return false;
    }
    pattern_ = std::move(pattern);
    blockSize_ = size;
    blockStart_ = static_cast<std::uint32_t>(start);
    return true;
}

bool LStreetReader::FindId(std::uint32_t id) {
    if (!file_.IsOpen() || geoStreets_ || text_.empty()) {
        return false;
    }
    return FindName(std::to_wstring(id), true);
}

bool LStreetReader::IsLastLookup(const std::wstring& name) const {
    if (pattern_.size() != name.size() + 2) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::towupper(static_cast<wint_t>(name[i])) !=
            std::towupper(static_cast<wint_t>(pattern_[i + 1]))) {
            return false;
        }
    }
    return true;
}

bool LStreetReader::ReadBlockWords(std::uint32_t first, std::uint32_t count,
                                   std::vector<std::uint32_t>& out) {
    const std::uint64_t at = idArrayOffset_ + 4 * (std::uint64_t(blockStart_) + first);
    if (at + 4 * std::uint64_t(count) > file_.Size()) {
        return false;
    }
    std::vector<std::uint8_t> bytes(4 * std::size_t(count));
    if (count != 0 &&
        file_.ReadAt(at, bytes.data(), static_cast<std::uint32_t>(bytes.size())) != bytes.size()) {
        return false;
    }
    out.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        out.push_back(ReadLe32(&bytes[4 * std::size_t(i)]));
    }
    return true;
}

bool LStreetReader::ReadNameIds(const std::wstring& name, std::vector<std::uint32_t>& firstGroup,
                                std::vector<std::uint32_t>& fullList) {
    if (!file_.IsOpen() || !IsLastLookup(name)) {
        return false;
    }
    firstGroup.clear();
    fullList.clear();
    // A geo block holds at least its first-group size and its closing word.
    std::vector<std::uint32_t> words;
    if (blockSize_ < 2 || !ReadBlockWords(0, blockSize_ - 1, words)) {
        return false;
    }
    const std::size_t ids = words.size() - 1;
    const std::size_t group = words[0] < ids ? words[0] : ids;
    firstGroup.assign(words.begin() + 1, words.begin() + 1 + static_cast<std::ptrdiff_t>(group));
    fullList.assign(words.begin() + 1, words.end());
    return true;
}

bool LStreetReader::ReadIdList(std::uint32_t id, std::vector<std::uint32_t>& list) {
    if (!file_.IsOpen() || geoStreets_ || !IsLastLookup(std::to_wstring(id))) {
        return false;
    }
    list.clear();
    std::vector<std::uint32_t> words;
    if (blockSize_ < 1 || !ReadBlockWords(0, blockSize_ - 1, words)) {
        return false;
    }
    list = std::move(words);
    return true;
}
