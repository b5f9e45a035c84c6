#include "mapdata/dataset/ObjectNameAnalysis.h"

namespace {

constexpr const wchar_t* kSeparators = L"\\/~";

// The next separator at or after `from`, or the end of the name.
std::size_t TokenEnd(const std::wstring& name, std::size_t from) {
    const std::size_t end = name.find_first_of(kSeparators, from);
    return end == std::wstring::npos ? name.size() : end;
}

bool IsAt(const std::wstring& name, std::size_t i, wchar_t c) {
    return i < name.size() && name[i] == c;
}

} // namespace

bool SplitNameComponents(const std::wstring& name, std::list<std::wstring>& components) {
    if (name.empty()) {
        return false;
    }
    bool emit = true;
    std::size_t pos = 0;
    if (name[0] == L'/') {
        emit = false;
        pos = IsAt(name, 1, L'~') ? 2 : 1;
    } else if (name[0] == L'~') {
        pos = 1;
    }
    while (pos < name.size()) {
        // A token always holds its first character, whatever it is.
        const std::size_t end = TokenEnd(name, pos + 1);
        if (emit) {
            components.push_back(name.substr(pos, end - pos));
        }
        emit = true;
        if (end >= name.size()) {
            break;
        }
        std::size_t next = end + 1;
        if (name[end] != L'\\') {
            emit = false; // "~" marks the next component, "/" starts an alternative
        }
        if (name[end] != L'~' && IsAt(name, next, L'~')) {
            ++next;
        }
        pos = next;
    }
    return !components.empty();
}

bool SplitAlternativeNames(const std::wstring& name, std::list<std::wstring>& alternatives) {
    std::size_t slash = name.find(L'/');
    while (slash != std::wstring::npos) {
        std::size_t start = slash + 1;
        if (IsAt(name, start, L'~')) {
            ++start;
        }
        const std::size_t end = TokenEnd(name, start);
        alternatives.push_back(name.substr(start, end - start));
        slash = name.find(L'/', start);
    }
    return !alternatives.empty();
}
