#include "navlib/records/PopupListItem.h"

#include "platform/crt/CaseFolding.h"

#include <algorithm>

PopupListItem::~PopupListItem() {
    if (m_borrowed == 0)
        delete m_data;
}

const std::vector<std::pair<std::wstring, std::wstring>>& PopupListItem::FoldingTable() {
    static const std::vector<std::pair<std::wstring, std::wstring>> table = [] {
        std::vector<std::wstring> fields;
        std::wstring field;
        for (const wchar_t* c = kFoldingText;; ++c) {
            if (*c == L'|' || *c == 0) {
                fields.push_back(field);
                field.clear();
                if (*c == 0)
                    break;
            } else {
                field += *c;
            }
        }
        std::vector<std::pair<std::wstring, std::wstring>> pairs;
        for (std::size_t i = 0; i + 1 < fields.size(); i += 2)
            pairs.emplace_back(fields[i], fields[i + 1]);
        return pairs;
    }();
    return table;
}

std::wstring PopupListItem::FoldText(const std::wstring& text) {
    // The device's own lower case, whatever the C locale.
    std::wstring folded = text;
    for (wchar_t& c : folded)
        c = platform::ToLowerChar(c);
    // No replacement holds a letter of any set, so one pass per pair replaces every one.
    for (const auto& [letters, replacement] : FoldingTable()) {
        if (folded.find_first_of(letters) == std::wstring::npos)
            continue;
        std::wstring next;
        next.reserve(folded.size() + 4);
        for (wchar_t c : folded) {
            if (letters.find(c) != std::wstring::npos)
                next += replacement;
            else
                next += c;
        }
        folded = std::move(next);
    }
    return folded;
}

std::wstring PopupListItem::Fold(const std::wstring& text) const {
    return FoldText(text);
}

std::int32_t PopupListItem::Find(const std::wstring& text) const {
    const std::size_t at = Fold(m_text).find(Fold(text));
    return at == std::wstring::npos ? -1 : static_cast<std::int32_t>(at);
}

namespace {

// The UTF-16 code units of a text, for the device's order.
std::u16string Units(const std::wstring& text) {
    std::u16string units;
    units.reserve(text.size());
    for (wchar_t c : text) {
        const auto value = static_cast<std::uint32_t>(c);
        if (value >= 0x10000 && value <= 0x10FFFF) {
            units += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(value);
        }
    }
    return units;
}

} // namespace

bool PopupListItem::Less(const PopupListItem& other) const {
    return Units(Fold(m_text)) < Units(other.Fold(other.m_text));
}

bool PopupListItem::Equals(const PopupListItem& other) const {
    return Fold(m_text) == other.Fold(other.m_text);
}

std::uint8_t PopupListItem::SetData(AddressRecord* data, std::uint8_t borrowed) {
    const std::uint8_t previous = m_borrowed;
    m_data = data;
    m_borrowed = borrowed;
    return previous;
}
