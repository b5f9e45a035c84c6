#include "addressindex/CandidateMatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

NameEntry Named(const wchar_t* name, std::int16_t type = 1) {
    NameEntry e;
    e.name = name;
    e.typeCode = type;
    return e;
}

SearchRequest Request(const wchar_t* text, std::uint32_t kind = SearchRequest::kStreets) {
    SearchRequest r(GeoRect{0, 0, 0, 0}, SearchScope{}, kind);
    r.name = text;
    return r;
}

TEST(CandidateMatchTest, NameTestCases) {
    struct Case {
        const wchar_t* text;
        const wchar_t* name;
        bool prefix;
        bool variant;
        bool innerExcluding; // exclude-starts on
        bool inner;          // exclude-starts off
    };
    // Latin-1: \xFC u-umlaut, \xDF sharp s, \xE9 e-acute.
    const std::vector<Case> cases = {
        {L"haupt",
         L"Hauptstra\xDF"
         L"e",
         true, false, false, true},
        {L"",
         L"Hauptstra\xDF"
         L"e",
         true, false, false, false},
        {L"muller", L"M\xFCllerweg", true, false, false, true}, // typed without its umlaut
        {L"mueller", L"M\xFCllerweg", false, true, false, true},
        {L"mueller", L"Muellerweg", true, false, false, true},
        {L"strasse",
         L"Stra\xDF"
         L"e",
         false, true, false, true},
        {L"cafe", L"Caf\xE9 Ost", true, false, false, true},
        {L"weg", L"M\xFCllerweg", false, false, true, true},
        {L"str",
         L"Am Stra\xDF"
         L"enende",
         false, false, true, true},
        {L"bahnhof", L"Bahn", false, false, false, false},
        {L"xyz", L"M\xFCllerweg", false, false, false, false},
    };
    for (const Case& c : cases) {
        SearchRequest r = Request(c.text);
        NameEntry e = Named(c.name);
        std::wstring what = std::wstring(c.text) + L" / " + c.name;
        EXPECT_EQ(MatchesPrefix(r, e), c.prefix) << std::string(what.begin(), what.end());
        EXPECT_EQ(MatchesVariant(r, e), c.variant) << std::string(what.begin(), what.end());
        EXPECT_EQ(MatchesInner(r, true, e), c.innerExcluding)
            << std::string(what.begin(), what.end());
        EXPECT_EQ(MatchesInner(r, false, e), c.inner) << std::string(what.begin(), what.end());
    }
}

TEST(CandidateMatchTest, FiltersRefuseBeforeTheName) {
    struct Case {
        const char* what;
        std::uint32_t kind;
        std::uint8_t doubledTilde;
        std::uint8_t backslash;
        std::uint8_t tilde;
        bool skipSmall;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"plain street part in a street search", SearchRequest::kStreets, 0, 0, 0, false, true},
        {"tilde part in a street search", SearchRequest::kStreets, 0, 0, 1, false, false},
        {"doubled tilde part in a street search", SearchRequest::kStreets, 1, 0, 1, false, true},
        {"plain part in a street-name search", SearchRequest::kStreetNames, 0, 0, 0, false, false},
        {"tilde part in a street-name search", SearchRequest::kStreetNames, 0, 0, 1, false, true},
        {"alternative name, small places kept", SearchRequest::kStreets, 0, 1, 0, false, true},
        {"alternative name, small places skipped", SearchRequest::kStreets, 0, 1, 0, true, false},
    };
    for (const Case& c : cases) {
        SearchRequest r = Request(L"", c.kind);
        r.scope.flags[SearchScope::kFlagSkipSmallPlaces] = c.skipSmall ? 1 : 0;
        NameEntry e = Named(L"Ringstrasse");
        e.doubledTilde = c.doubledTilde;
        e.backslash = c.backslash;
        e.tilde = c.tilde;
        EXPECT_EQ(MatchesPrefix(r, e), c.passes) << c.what;
        r.name = L"ring";
        EXPECT_EQ(MatchesPrefix(r, e), c.passes) << c.what;
        r.name = L"strase"; // a variant and inner fit only
        EXPECT_EQ(MatchesInner(r, true, e), c.passes) << c.what;
    }
}

TEST(CandidateMatchTest, TypeRangeAndSetOfTheScope) {
    SearchScope scope;
    EXPECT_TRUE(TypePasses(scope, 4000));
    scope.rangeStart = 10;
    scope.rangeEnd = 20;
    EXPECT_FALSE(TypePasses(scope, 9));
    EXPECT_TRUE(TypePasses(scope, 10));
    EXPECT_TRUE(TypePasses(scope, 19));
    EXPECT_FALSE(TypePasses(scope, 20));
    scope.typeSet = {30};
    EXPECT_TRUE(TypePasses(scope, 30)) << "a type set replaces the range";
    EXPECT_FALSE(TypePasses(scope, 15));

    SearchRequest r = Request(L"ring");
    r.scope = scope;
    EXPECT_FALSE(MatchesPrefix(r, Named(L"Ring", 15)));
    EXPECT_TRUE(MatchesPrefix(r, Named(L"Ring", 30)));
}

TEST(CandidateMatchTest, FoldedAlternativeOfOneWordWithLetterPairs) {
    std::wstring folded;
    ASSERT_TRUE(FoldedAlternative(L"Mueller", folded));
    EXPECT_EQ(folded, L"M\xDCLLER");
    EXPECT_FALSE(FoldedAlternative(L"Mueller Weg", folded)) << "several words are not folded";
    EXPECT_FALSE(FoldedAlternative(L"Ring", folded));
    EXPECT_FALSE(FoldedAlternative(L"", folded));
}

} // namespace

// The forms compared as they are made must agree with the forms made whole, wherever the
// names part: within a letter pair that the variant form drops ("Muesse" against "Muse"),
// after a run of S, at a character whose folded byte is 0 (U+0100), at either's end.
TEST(CandidateMatchTest, FormsComparedAsTheyAreMadeAgreeWithTheWholeForms) {
    const std::vector<std::wstring> names = {L"",
                                             L"M",
                                             L"Mu",
                                             L"Mue",
                                             L"Mueller",
                                             L"M\xFCller",
                                             L"Muller",
                                             L"Muesse",
                                             L"Muse",
                                             L"Musse",
                                             L"Mussse",
                                             L"MUSSSE",
                                             L"Strasse 1",
                                             L"Stra\xDF"
                                             L"e 1",
                                             L"Strase 10",
                                             L"Oele",
                                             L"Ole",
                                             L"Ae\x100x",
                                             L"Ae\x100y",
                                             L"A\x100",
                                             L"Bach 2",
                                             L"Bach 10",
                                             L"b\xE4"
                                             L"ck",
                                             L"Baeck",
                                             L"Uee",
                                             L"Ue"};
    for (const std::wstring& a : names) {
        for (const std::wstring& b : names) {
            const FormOrder order = FormsInOrder(a, b);
            EXPECT_EQ(order.folded, FoldedForPrefix(a) <= FoldedForPrefix(b))
                << std::string(a.begin(), a.end()) << " / " << std::string(b.begin(), b.end());
            EXPECT_EQ(order.variants, VariantForm(a) <= VariantForm(b))
                << std::string(a.begin(), a.end()) << " / " << std::string(b.begin(), b.end());
        }
        for (const std::wstring& typed : names) {
            for (bool variants : {false, true}) {
                const std::string key = variants ? VariantForm(typed) : FoldedForPrefix(typed);
                const std::string form = variants ? VariantForm(a) : FoldedForPrefix(a);
                for (std::size_t limit :
                     {std::size_t(0), std::size_t(2), key.size(), std::string::npos}) {
                    const int expected = form.compare(0, limit, key);
                    const int got = CompareForm(a, variants, key, limit);
                    EXPECT_EQ((got > 0) - (got < 0), (expected > 0) - (expected < 0))
                        << std::string(a.begin(), a.end()) << " / "
                        << std::string(typed.begin(), typed.end()) << " " << variants << " "
                        << limit;
                }
            }
        }
    }
}
