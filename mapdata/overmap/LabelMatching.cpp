#include "mapdata/overmap/LabelMatching.h"

#include "mapdata/index/NameFolding.h"

#include "platform/crt/WideText.h"

#include <array>

namespace LabelMatching {

namespace {

using Table = std::array<unsigned char, 256>;

constexpr unsigned char kSpace = ' ';

constexpr Table MakeCaseTable() {
    Table t{};
    for (int c = 0; c < 256; ++c) {
        unsigned char v = static_cast<unsigned char>(c);
        if ((c >= 32 && c <= 47) || (c >= 58 && c <= 63) || (c >= 123 && c <= 191))
            v = kSpace;
        else if (c >= 'a' && c <= 'z')
            v = static_cast<unsigned char>(c - 32);
        else if (c >= 192 && c <= 222)
            v = c == 195 ? 194 : (c == 215 || c == 222) ? kSpace : static_cast<unsigned char>(c);
        else if (c >= 224 && c <= 254)
            v = c == 227                 ? 194
                : (c == 247 || c == 254) ? kSpace
                                         : static_cast<unsigned char>(c - 32);
        t[static_cast<std::size_t>(c)] = v;
    }
    return t;
}

constexpr Table MakeBaseLetterTable() {
    Table t{};
    for (int c = 0; c < 256; ++c) {
        unsigned char v = static_cast<unsigned char>(c);
        if (c < 32 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            v = static_cast<unsigned char>(c);
        else if (c >= 'a' && c <= 'z')
            v = static_cast<unsigned char>(c - 32);
        else if (c >= 192 && c <= 255) {
            const int k = c >= 224 ? c - 32 : c; // the small letters fold like the capitals
            if (c == 255)
                v = 'Y';
            else if (k <= 198)
                v = 'A';
            else if (k == 199)
                v = 'C';
            else if (k <= 203)
                v = 'E';
            else if (k <= 207)
                v = 'I';
            else if (k == 209)
                v = 'N';
            else if ((k >= 210 && k <= 214) || k == 216)
                v = 'O';
            else if (k >= 217 && k <= 220)
                v = 'U';
            else if (k == 221)
                v = 'Y';
            else if (k == 223 && c == 223)
                v = 'S';
            else
                v = kSpace; // 208, 215, 222 and their small forms
        } else
            v = kSpace;
        t[static_cast<std::size_t>(c)] = v;
    }
    return t;
}

constexpr Table kCase = MakeCaseTable();
constexpr Table kBaseLetter = MakeBaseLetterTable();

bool Skippable(wchar_t current, wchar_t previous) {
    const wchar_t c = FoldBaseLetter(current);
    const wchar_t p = FoldBaseLetter(previous);
    return (c == L'E' && (p == L'U' || p == L'O' || p == L'A')) || (c == L'S' && p == L'S');
}

// Fuzzy start of b in a from position start of a.
bool StartsWithFuzzyAt(const std::wstring& a, std::size_t start, const std::wstring& b) {
    std::size_t i = start, j = 0;
    bool first = true;
    while (j < b.size()) {
        if (i >= a.size())
            return false;
        if (!first && Skippable(b[j], b[j - 1])) {
            ++j;
            continue;
        }
        if (!first && i > start && Skippable(a[i], a[i - 1])) {
            ++i;
            continue;
        }
        if (FoldBaseLetter(a[i]) != FoldBaseLetter(b[j]))
            return false;
        ++i;
        ++j;
        first = false;
    }
    return true;
}

bool PassesCommonChecks(const SearchRequest& request, const CachedLabel& label) {
    const NameEntry& e = label.entry;
    const std::uint8_t kind = static_cast<std::uint8_t>(request.kind & 0xFF);
    if (kind != 0 && e.tilde == 0)
        return false;
    if (kind == 0 && e.tilde != 0 && e.doubledTilde == 0)
        return false;
    if (request.scope.flags[SearchScope::kFlagSkipSmallPlaces] != 0 && e.backslash != 0)
        return false;
    return TypeAccepted(request.scope, e.typeCode);
}

} // namespace

wchar_t FoldCase(wchar_t c) {
    return kCase[static_cast<std::size_t>(c & 0xFF)];
}
wchar_t FoldBaseLetter(wchar_t c) {
    return kBaseLetter[static_cast<std::size_t>(c & 0xFF)];
}

bool StartsWith(const std::wstring& a, const std::wstring& b) {
    if (a.size() < b.size())
        return false;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

bool StartsWithFuzzy(const std::wstring& a, const std::wstring& b) {
    return StartsWithFuzzyAt(a, 0, b);
}

bool MatchesInside(const std::wstring& a, const std::wstring& b, bool excludeStartMatches) {
    if (b.empty())
        return false;
    if (StartsWithFuzzyAt(a, 0, b))
        return !excludeStartMatches;
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (StartsWithFuzzyAt(a, i, b))
            return true;
    }
    return false;
}

bool TypeAccepted(const SearchScope& scope, std::int16_t typeCode) {
    // The type code is extended to 32 bits with its sign and compared signed.
    const std::int32_t t = typeCode;
    if (!scope.typeSet.empty())
        return t >= 0 && scope.typeSet.count(static_cast<std::uint32_t>(t)) != 0;
    if (scope.rangeStart != SearchScope::kNoRange) {
        return static_cast<std::int32_t>(scope.rangeStart) <= t &&
               t < static_cast<std::int32_t>(scope.rangeEnd);
    }
    return true;
}

void MatchLabels(const SearchRequest& request, const std::vector<CachedLabel>& cache,
                 LabelQueue& prefix, LabelQueue& fuzzy, LabelQueue& inner) {
    const std::uint32_t mode = request.scope.matchMode;
    std::wstring name = request.name;
    for (const CachedLabel& label : cache) {
        if (PassesCommonChecks(request, label) && StartsWith(label.entry.name, name))
            prefix.push_back(&label);
    }
    bool fuzzyStep = true;
    if (mode != 0 && !name.empty()) {
        const std::string narrow = NarrowString(name);
        // Bits 4 to 7: a single word with an AE, OE or UE digraph. Its umlaut form is
        // matched as a prefix instead of the spelling variants.
        if ((ClassifyName(narrow.c_str()) & 0xF0u) != 0) {
            const std::wstring folded =
                WidenString(FoldNameCharacters(narrow.c_str(), false, true));
            for (const CachedLabel& label : cache) {
                if (PassesCommonChecks(request, label) && StartsWith(label.entry.name, folded))
                    prefix.push_back(&label);
            }
            fuzzyStep = false;
        }
    }
    bool fuzzyRan = false;
    if (mode != 0 && fuzzyStep) {
        fuzzyRan = true;
        for (const CachedLabel& label : cache) {
            if (!name.empty() && PassesCommonChecks(request, label) &&
                StartsWithFuzzy(label.entry.name, name) && !StartsWith(label.entry.name, name))
                fuzzy.push_back(&label);
        }
    }
    if (mode == SearchScope::kInnerMatches) {
        for (const CachedLabel& label : cache) {
            if (PassesCommonChecks(request, label) &&
                MatchesInside(label.entry.name, name, fuzzyRan))
                inner.push_back(&label);
        }
    }
}

} // namespace LabelMatching

std::string NarrowString(const std::wstring& text) {
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(text[i] & 0xFF);
    return out;
}

std::wstring WidenString(const std::string& bytes) {
    // The code page conversion into a buffer of one wide character per byte and the
    // terminator, which holds a text of any length.
    std::wstring out(bytes.size() + 1, L'\0');
    out.resize(AnsiToWide(out.data(), bytes.c_str(), out.size()));
    return out;
}
