// Matching of overlay labels: the fold tables, the three kinds of name comparison, the
// type filter, the three queues of a request, and the narrow and wide strings.
#include "mapdata/overmap/LabelMatching.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace LabelMatching;

CachedLabel Label(const std::wstring& name, std::int16_t type = 7001) {
    CachedLabel l;
    l.entry.name = name;
    l.entry.typeCode = type;
    return l;
}

std::vector<std::wstring> Names(const LabelQueue& q) {
    std::vector<std::wstring> out;
    for (const CachedLabel* l : q)
        out.push_back(l->entry.name);
    return out;
}

TEST(LabelMatchingTest, FoldTables) {
    struct Case {
        wchar_t c;
        wchar_t byCase;
        wchar_t byBase;
    };
    const Case cases[] = {
        {L'a', L'A', L'A'},
        {L'Z', L'Z', L'Z'},
        {L'5', L'5', L'5'},
        {L'-', L' ', L' '},
        {L'@', L'@', L' '},
        {L'_', L'_', L' '},
        {L'~', L' ', L' '},
        {233, 201, L'E'},
        {227, 194, L'A'},
        {195, 194, L'A'},
        {215, L' ', L' '},
        {247, L' ', L' '},
        {222, L' ', L' '},
        {254, L' ', L' '},
        {223, 223, L'S'},
        {255, 255, L'Y'},
        {252, 220, L'U'},
        {199, 199, L'C'},
        {241, 209, L'N'},
        {216, 216, L'O'},
        {208, 208, L' '},
        {240, 208, L' '},
        {10, 10, 10},
        // Only the low 8 bits count.
        {static_cast<wchar_t>(0x0161), L'A', L'A'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(FoldCase(c.c), c.byCase);
        EXPECT_EQ(FoldBaseLetter(c.c), c.byBase);
    }
}

TEST(LabelMatchingTest, NameComparisons) {
    struct Case {
        const wchar_t* label;
        const wchar_t* request;
        bool prefix;
        bool fuzzy;
        bool inside; // exclude-start-matches clear
    };
    const Case cases[] = {
        {L"MAINZ", L"main", true, true, true},
        {L"M\u00dcLLER", L"MULLER", false, true, true},
        {L"M\u00dcLLER", L"MUELLER", false, true, true},
        {L"MUELLER", L"M\u00dcLLER", false, true, true},
        {L"STRASE", L"STRASSE", false, true, true},
        {L"M\u00dcHLWEG", L"WEG", false, false, true},
        {L"MAIN", L"MAINZ", false, false, false},
        {L"", L"A", false, false, false},
        {L"ANY", L"", true, true, false},
        {L"BACH", L"ACH", false, false, true},
        {L"OBERWEG", L"BERG", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "label " << c.label << " request " << c.request);
        EXPECT_EQ(StartsWith(c.label, c.request), c.prefix);
        EXPECT_EQ(StartsWithFuzzy(c.label, c.request), c.fuzzy);
        EXPECT_EQ(MatchesInside(c.label, c.request, false), c.inside);
    }
    EXPECT_FALSE(MatchesInside(L"MAINZ", L"MAIN", true)) << "a start match is excluded";
    EXPECT_FALSE(MatchesInside(L"MAINMAIN", L"MAIN", true)) << "the start match decides";
    EXPECT_TRUE(MatchesInside(L"OBERMAIN", L"MAIN", true)) << "a later match is kept";
}

TEST(LabelMatchingTest, TypeFilter) {
    SearchScope set;
    set.typeSet = {3, 7};
    set.rangeStart = 1;
    set.rangeEnd = 9;
    SearchScope all;
    SearchScope range;
    range.rangeStart = 5;
    range.rangeEnd = 6;
    for (std::int16_t t = 0; t < 10; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(TypeAccepted(set, t), t == 3 || t == 7);
        EXPECT_TRUE(TypeAccepted(all, t));
        EXPECT_EQ(TypeAccepted(range, t), t == 5);
    }
    EXPECT_TRUE(TypeAccepted(all, -5));
    EXPECT_FALSE(TypeAccepted(range, -5)) << "type codes compare signed";
}

struct QueueCase {
    const wchar_t* request;
    std::uint32_t mode;
    std::vector<std::wstring> prefix;
    std::vector<std::wstring> fuzzy;
    std::vector<std::wstring> inner;
};

class MatchLabelsTest : public ::testing::TestWithParam<QueueCase> {};

TEST_P(MatchLabelsTest, FillsTheThreeQueuesInCacheOrder) {
    const std::vector<CachedLabel> cache = {Label(L"MAINZ"), Label(L"M\u00dcLLER"),
                                            Label(L"M\u00dcHLWEG"), Label(L"WEGBERG"),
                                            Label(L"Mainstreet", 1004)};
    const QueueCase& c = GetParam();
    SearchRequest request(GeoRect{0, 0, 0, 0}, SearchScope(), 0);
    request.name = c.request;
    request.scope.matchMode = c.mode;
    LabelQueue prefix, fuzzy, inner;
    MatchLabels(request, cache, prefix, fuzzy, inner);
    EXPECT_EQ(Names(prefix), c.prefix);
    EXPECT_EQ(Names(fuzzy), c.fuzzy);
    EXPECT_EQ(Names(inner), c.inner);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, MatchLabelsTest,
    ::testing::Values(
        QueueCase{L"main", 0, {L"MAINZ", L"Mainstreet"}, {}, {}},
        QueueCase{L"MULLER", 1, {}, {L"M\u00dcLLER"}, {}},
        // A digraph: folded to MÜHL and matched as a prefix; no variant step.
        QueueCase{L"MUEHL", 1, {L"M\u00dcHLWEG"}, {}, {}},
        QueueCase{L"WEG", 2, {L"WEGBERG"}, {}, {L"M\u00dcHLWEG"}},
        QueueCase{
            L"", 2, {L"MAINZ", L"M\u00dcLLER", L"M\u00dcHLWEG", L"WEGBERG", L"Mainstreet"}, {}, {}},
        QueueCase{L"BERG", 2, {}, {}, {L"WEGBERG"}}, QueueCase{L"XYZ", 2, {}, {}, {}}));

TEST(LabelMatchingTest, CommonChecksRejectByKindFlagsAndType) {
    std::vector<CachedLabel> cache = {Label(L"A1"), Label(L"A2"), Label(L"A3"), Label(L"A4"),
                                      Label(L"A5", 1004)};
    cache[1].entry.tilde = 1; // after "~"
    cache[2].entry.tilde = 1; // after "~~"
    cache[2].entry.doubledTilde = 1;
    cache[3].entry.backslash = 1; // an alternative name
    SearchRequest request(GeoRect{0, 0, 0, 0}, SearchScope(), 0);
    request.name = L"A";
    request.scope.typeSet = {7001};
    request.scope.flags[SearchScope::kFlagSkipSmallPlaces] = 1;
    LabelQueue prefix, fuzzy, inner;
    MatchLabels(request, cache, prefix, fuzzy, inner);
    EXPECT_EQ(Names(prefix), (std::vector<std::wstring>{L"A1", L"A3"}));
    request.kind = 1; // only names after a tilde
    request.scope.flags[SearchScope::kFlagSkipSmallPlaces] = 0;
    prefix.clear();
    MatchLabels(request, cache, prefix, fuzzy, inner);
    EXPECT_EQ(Names(prefix), (std::vector<std::wstring>{L"A2", L"A3"}));
}

TEST(LabelMatchingTest, NarrowAndWideStringsOfAnyLength) {
    for (std::size_t n : {0u, 1u, 63u, 64u, 65u, 1000u, 40000u}) {
        SCOPED_TRACE(n);
        std::string bytes(n, 'x');
        if (n > 0)
            bytes[n - 1] = static_cast<char>(0xDC); // Ü in the device's code page
        const std::wstring wide = WidenString(bytes);
        ASSERT_EQ(wide.size(), n);
        if (n > 0) {
            EXPECT_EQ(wide[n - 1], L'\u00dc');
        }
        EXPECT_EQ(NarrowString(wide), bytes);
    }
    EXPECT_EQ(NarrowString(std::wstring(1, static_cast<wchar_t>(0x0141))), "\x41");
}

} // namespace
