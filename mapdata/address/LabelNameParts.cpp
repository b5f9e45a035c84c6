#include "mapdata/address/LabelNameParts.h"

namespace {

bool IsAt(const std::wstring& text, std::size_t i, wchar_t c) {
    return i < text.size() && text[i] == c;
}

} // namespace

void SplitLabelNameParts(const std::wstring& text, std::vector<LabelNamePart>& parts) {
    LabelNamePart flags;
    std::size_t pos = 0;
    // A leading separator sets its flag without counting as a separator.
    if (!text.empty() && (text[0] == L'/' || text[0] == L'\\' || text[0] == L'~')) {
        if (text[0] == L'/') {
            flags.slash = 1;
        } else if (text[0] == L'\\') {
            flags.backslash = 1;
        } else {
            flags.doubledTilde = 1;
            flags.tilde = 1;
        }
        pos = 1;
        if (IsAt(text, pos, L'~')) {
            flags.doubledTilde = 1;
            flags.tilde = 1;
            ++pos;
        }
    }
    for (;;) {
        std::size_t end = text.find_first_of(L"/\\~", pos);
        if (end == std::wstring::npos) {
            end = text.size();
        }
        if (end > pos) {
            LabelNamePart part = flags;
            part.text = text.substr(pos, end - pos);
            parts.push_back(std::move(part));
        }
        flags.doubledTilde = 0;
        flags.tilde = 0;
        if (end >= text.size()) {
            break;
        }
        switch (text[end]) {
        case L'\\':
            flags.backslash = 1;
            flags.slash = 0;
            break;
        case L'/':
            flags.slash = 1;
            flags.backslash = 0;
            break;
        default:
            flags.tilde = 1;
            break;
        }
        pos = end + 1;
        if (IsAt(text, pos, L'~')) {
            flags.doubledTilde = 1;
            flags.tilde = 1;
            ++pos;
        }
        flags.partIndex = static_cast<std::int8_t>(flags.partIndex + 1);
    }
}
