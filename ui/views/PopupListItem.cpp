/*
 * Folds entry texts to an accent-free lower case form and bases finding, ordering and equality on
 * it. The folding table is parsed once into a map indexed by character; Fold looks each character
 * up there, and FoldedText caches the result per entry so that sorting and filtering long lists do
 * not fold again.
 */
#include "ui/views/PopupListItem.h"

#include "navlib/records/AddressRecord.h"
#include "platform/crt/CaseFolding.h"

#include <array>
#include <vector>

const wchar_t* const PopupListItem::kFoldingTable =
    L"áàåãâæ|a|ä|ae|ùúû|u|ü|ue|òóôõø|o|ö|oe|éèê|e|ìíîï|i|ß|ss|ç|c|ñ|n|ý|y";

namespace {

// The replacement of each character of the table's sets, built once. No replacement
// holds a character of any set, so replacing each character of the text in one pass gives
// what replacing the table's pairs in order does.
struct FoldingMap {
    FoldingMap() {
        std::vector<std::wstring> parts;
        std::wstring part;
        for (const wchar_t* c = PopupListItem::kFoldingTable; *c != 0; ++c) {
            if (*c == L'|') {
                parts.push_back(part);
                part.clear();
            } else {
                part += *c;
            }
        }
        // The table does not end with a bar, so the last replacement is added here.
        parts.push_back(part);
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
            for (wchar_t c : parts[i])
                if (static_cast<unsigned>(c) < replacements.size() && !folds[c]) {
                    // The first set that holds a character wins, as it would when the pairs are
                    // replaced in order.
                    replacements[c] = parts[i + 1];
                    folds[c] = true;
                }
    }
    std::array<std::wstring, 256> replacements;
    std::array<bool, 256> folds{};
};

const FoldingMap& Folding() {
    static const FoldingMap map;
    return map;
}

} // namespace

PopupListItem::~PopupListItem() {
    // The cast fixes what may be attached: an owned record must be an AddressRecord made with new.
    if (m_borrowed == 0 && m_data != nullptr)
        delete static_cast<AddressRecord*>(m_data);
}

std::wstring PopupListItem::Fold(const std::wstring& text) const {
    const FoldingMap& map = Folding();
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        // Lower case comes first because the table lists only small letters: "Straße" becomes
        // "strasse".
        const wchar_t lower = platform::ToLowerChar(c);
        const auto index = static_cast<unsigned>(lower);
        if (index < map.folds.size() && map.folds[index])
            out += map.replacements[index];
        else
            out += lower;
    }
    return out;
}

const std::wstring& PopupListItem::FoldedText() const {
    // m_text is public and may change at any time, so the cache is checked against the text it was
    // made from. This const method writes members, so threads sharing an entry need a lock.
    if (!foldedValid_ || foldedOf_ != m_text) {
        foldedOf_ = m_text;
        folded_ = Fold(m_text);
        foldedValid_ = true;
    }
    return folded_;
}

std::int32_t PopupListItem::Find(const std::wstring& text) const {
    return FindFolded(Fold(text));
}

// The position counts in the folded text, not in m_text: "sse" in "Größe" (folded "groesse") gives
// 4, though ß stands at 3. An empty text is found at 0.
std::int32_t PopupListItem::FindFolded(const std::wstring& folded) const {
    const std::size_t at = FoldedText().find(folded);
    return at == std::wstring::npos ? -1 : static_cast<std::int32_t>(at);
}

bool PopupListItem::Less(const PopupListItem& other) const {
    return FoldedText() < other.FoldedText();
}

bool PopupListItem::Equals(const PopupListItem& other) const {
    return FoldedText() == other.FoldedText();
}

bool PopupListItem::SetData(void* data, bool borrowed) {
    const bool previous = m_borrowed != 0;
    m_data = data;
    m_borrowed = borrowed ? 1 : 0;
    return previous;
}
