#include "addressindex/CandidateMatch.h"

#include "mapdata/index/NameFolding.h"
#include "mapdata/index/WeightTables.h"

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
