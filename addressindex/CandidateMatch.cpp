#include "addressindex/CandidateMatch.h"

#include "mapdata/index/NameFolding.h"
#include "mapdata/index/WeightTables.h"

#include <algorithm>
#include <array>

namespace {

std::uint8_t LowByte(wchar_t c) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(c) & 0xFFu);
}

std::uint8_t Fold(wchar_t c) {
    return FoldByte(LowByte(c));
}

// Walks the folded characters of s from start on with the transcription rules applied:
// an E that follows A, O or U and an S that follows an S are left out. A left-out letter
// ends the pair, so "SSS" keeps two of its three letters.
class VariantWalk {
public:
    VariantWalk(const std::wstring& s, std::size_t start) : s_(s), at_(start) {}
    // The next character of the form, or 0 at the end.
    std::uint8_t Next() {
        while (at_ < s_.size()) {
            const std::uint8_t f = Fold(s_[at_++]);
            const bool dropped =
                (f == 'E' && (previous_ == 'A' || previous_ == 'O' || previous_ == 'U')) ||
                (f == 'S' && previous_ == 'S');
            previous_ = dropped ? 0 : f;
            if (!dropped) {
                return f;
            }
        }
        return 0;
    }

private:
    const std::wstring& s_;
    std::size_t at_;
    std::uint8_t previous_ = 0;
};

// The bytes of a name's folded form or variant form one by one; -1 at its end.
class FormWalk {
public:
    FormWalk(const std::wstring& s, bool variants, std::size_t start = 0)
        : s_(s), variants_(variants), walk_(s, start), at_(start) {}
    int Next() {
        if (variants_) {
            const std::uint8_t c = walk_.Next();
            return c == 0 ? -1 : c;
        }
        return at_ < s_.size() ? Fold(s_[at_++]) : -1;
    }

private:
    const std::wstring& s_;
    bool variants_;
    VariantWalk walk_;
    std::size_t at_;
};

bool PlainPrefix(const std::wstring& name, const std::wstring& text) {
    if (text.size() > name.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Fold(name[i]) != Fold(text[i]))
            return false;
    }
    return true;
}

} // namespace

bool TypePasses(const SearchScope& scope, std::int16_t typeCode) {
    const std::uint32_t code = static_cast<std::uint16_t>(typeCode);
    if (!scope.typeSet.empty())
        return scope.typeSet.count(code) != 0;
    if (scope.rangeStart != SearchScope::kNoRange)
        return scope.rangeStart <= code && code < scope.rangeEnd;
    return true;
}

bool PassesFilters(const SearchRequest& request, const NameEntry& entry) {
    const std::uint8_t kind = static_cast<std::uint8_t>(request.kind & 0xFFu);
    if (kind != SearchRequest::kStreets && entry.tilde == 0)
        return false;
    if (kind == SearchRequest::kStreets && entry.tilde != 0 && entry.doubledTilde == 0)
        return false;
    if (request.scope.SkipsSmallPlaces() && entry.backslash != 0)
        return false;
    return TypePasses(request.scope, entry.typeCode);
}

std::string FoldedForPrefix(const std::wstring& name) {
    std::string folded(name.size(), '\0');
    for (std::size_t i = 0; i < name.size(); ++i) {
        folded[i] = static_cast<char>(Fold(name[i]));
    }
    return folded;
}

std::string VariantForm(const std::wstring& name) {
    std::string form;
    form.reserve(name.size());
    VariantWalk walk(name, 0);
    for (std::uint8_t c = walk.Next(); c != 0; c = walk.Next()) {
        form.push_back(static_cast<char>(c));
    }
    return form;
}

int CompareForm(const std::wstring& name, bool variants, const std::string& key,
                std::size_t limit) {
    // The form cut to limit bytes against the key; -1 stands for the end of either.
    FormWalk form(name, variants);
    for (std::size_t i = 0;; ++i) {
        const int c = i < limit ? form.Next() : -1;
        const int k = i < key.size() ? static_cast<std::uint8_t>(key[i]) : -1;
        if (c != k) {
            return c < k ? -1 : 1;
        }
        if (c < 0) {
            return 0;
        }
    }
}

FormOrder FormsInOrder(const std::wstring& a, const std::wstring& b) {
    const std::array<std::uint8_t, 256>& fold = FoldingTable();
    // Equal characters give equal form bytes, so both walks start where the names differ.
    std::size_t start = 0;
    const std::size_t common = std::min(a.size(), b.size());
    bool variantsEnd = false; // a character folded to 0 ends both variant forms
    while (start < common && a[start] == b[start]) {
        variantsEnd = variantsEnd || fold[LowByte(a[start])] == 0;
        ++start;
    }
    FormOrder order{true, true};
    for (std::size_t i = start;; ++i) {
        const int c = i < a.size() ? fold[LowByte(a[i])] : -1;
        const int d = i < b.size() ? fold[LowByte(b[i])] : -1;
        if (c != d || c < 0) {
            order.folded = c <= d;
            break;
        }
    }
    if (variantsEnd) {
        return order;
    }
    // The variant walk starts after a character that leaves it holding no letter that could
    // drop the next (one that is no A, O, U or S), found a few characters back.
    while (start > 0) {
        const std::uint8_t f = fold[LowByte(a[start - 1])];
        if (f != 'A' && f != 'O' && f != 'U' && f != 'S') {
            break;
        }
        --start;
    }
    FormWalk x(a, true, start);
    FormWalk y(b, true, start);
    for (;;) {
        const int c = x.Next();
        const int d = y.Next();
        if (c != d || c < 0) {
            order.variants = c <= d;
            return order;
        }
    }
}

bool VariantFitsAt(const std::wstring& name, std::size_t start, const std::wstring& text) {
    if (start > name.size()) {
        return false;
    }
    VariantWalk n(name, start);
    VariantWalk t(text, 0);
    for (std::uint8_t c = t.Next(); c != 0; c = t.Next()) {
        if (n.Next() != c) {
            return false;
        }
    }
    return true;
}

bool MatchesPrefix(const SearchRequest& request, const NameEntry& entry) {
    if (!PassesFilters(request, entry))
        return false;
    return request.name.empty() || PlainPrefix(entry.name, request.name);
}

bool MatchesVariant(const SearchRequest& request, const NameEntry& entry) {
    if (request.name.empty() || !PassesFilters(request, entry))
        return false;
    return VariantFitsAt(entry.name, 0, request.name) && !PlainPrefix(entry.name, request.name);
}

bool MatchesInner(const SearchRequest& request, bool excludeStarts, const NameEntry& entry) {
    if (request.name.empty() || !PassesFilters(request, entry))
        return false;
    if (VariantFitsAt(entry.name, 0, request.name))
        return !excludeStarts;
    for (std::size_t i = 1; i < entry.name.size(); ++i) {
        if (VariantFitsAt(entry.name, i, request.name))
            return true;
    }
    return false;
}

bool FoldedAlternative(const std::wstring& text, std::wstring& folded) {
    std::string narrow;
    narrow.reserve(text.size());
    for (wchar_t c : text) {
        std::uint8_t b = LowByte(c);
        if (b == 0)
            break;
        narrow.push_back(static_cast<char>(b));
    }
    if ((ClassifyName(narrow.c_str()) & 0xF0u) == 0)
        return false;
    // The folded bytes are Latin-1; each becomes the character of the same code.
    std::string f = FoldNameCharacters(narrow.c_str(), false, true);
    folded.clear();
    for (unsigned char c : f)
        folded.push_back(static_cast<wchar_t>(c));
    return true;
}
