#include "addressindex/CandidateClasses.h"

#include "addressindex/CandidateMatch.h"
#include "addressindex/NamedEntryOrdering.h"
#include "addressindex/PrefixIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {

NameEntry Entry(const wchar_t* name, std::uint32_t id, float distance = NameEntry::kNoDistance) {
    NameEntry e;
    e.name = name;
    e.objectId = id;
    e.typeCode = 1;
    e.distance = distance;
    return e;
}

std::vector<std::uint32_t> Ids(const std::deque<const NameEntry*>& list) {
    std::vector<std::uint32_t> ids;
    for (const NameEntry* e : list)
        ids.push_back(e->objectId);
    return ids;
}

SearchRequest Request(const wchar_t* text, std::uint32_t mode) {
    SearchRequest r(GeoRect{0, 0, 0, 0}, SearchScope{}, SearchRequest::kStreets);
    r.name = text;
    r.scope.matchMode = mode;
    return r;
}

// Candidates as a street set holds them: sorted, and with spelling variants.
std::vector<NameEntry> Streets() {
    return {Entry(L"Bachweg", 1),
            Entry(L"Lindenweg", 2),
            Entry(L"M\xFCllerstra\xDF"
                  L"e",
                  3),
            Entry(L"Muellerweg", 4),
            Entry(L"Alte M\xFChle", 5),
            Entry(L"Am M\xFCllerhof", 6)};
}

TEST(CandidateClassesTest, ClassesByNameMatchMode) {
    using Ids32 = std::vector<std::uint32_t>;
    struct Case {
        const char* what;
        const wchar_t* text;
        std::uint32_t mode;
        Ids32 a;
        Ids32 b;
        Ids32 c;
    };
    const std::vector<Case> cases = {
        {"empty text: everything in A", L"", 2, {1, 2, 3, 4, 5, 6}, {}, {}},
        {"prefix mode: only A", L"mull", 0, {3}, {}, {}},
        {"prefix mode does not fold", L"muell", 0, {4}, {}, {}},
        {"variant mode: spelling variants in B", L"mull", 1, {3}, {4}, {}},
        {"inner mode, no folding: starts are not in C", L"weg", 2, {}, {}, {1, 2, 4}},
        {"inner mode: prefix, variant and inner", L"m\xFCll", 2, {3}, {4}, {6}},
        // "Muell" is one word with a letter pair: its folded form "MÜLL" joins A, B stays
        // empty, and C also takes the names that begin with the text.
        {"folded text", L"muell", 2, {4, 3}, {}, {3, 4, 6}},
        {"folded text, variant mode", L"muell", 1, {4, 3}, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<NameEntry> entries = Streets();
        SearchRequest r = Request(c.text, c.mode);
        CandidateClasses classes;
        classes.Classify(r, entries);
        EXPECT_EQ(Ids(classes.A()), c.a) << c.what;
        EXPECT_EQ(Ids(classes.B()), c.b) << c.what;
        EXPECT_EQ(Ids(classes.C()), c.c) << c.what;
        EXPECT_EQ(r.name, c.text) << c.what << ": the typed text is put back";
    }
}

TEST(CandidateClassesTest, VariantsOfTextsWithoutLetterPairsGoToB) {
    std::vector<NameEntry> entries = {Entry(L"Stra\xDF"
                                            L"burger Platz",
                                            1),
                                      Entry(L"Strassenbahnhof", 2), Entry(L"Strand", 3)};
    SearchRequest r = Request(L"strass", 1);
    CandidateClasses classes;
    classes.Classify(r, entries);
    EXPECT_EQ(Ids(classes.A()), (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(Ids(classes.B()), (std::vector<std::uint32_t>{1}));
    EXPECT_TRUE(classes.C().empty());
}

TEST(CandidateClassesTest, PopTakesAThenBThenCAndPeeksAtTheSameName) {
    std::vector<NameEntry> entries = {Entry(L"Ringweg", 10), Entry(L"Ringweg", 11),
                                      Entry(L"R\xEDngstrasse", 12), Entry(L"Am Ring", 13)};
    entries[1].partIndex = 2;
    SearchRequest r = Request(L"ring", 2);
    CandidateClasses classes;
    classes.Classify(r, entries);
    std::wstring name;
    std::uint32_t id = 0;
    std::uint8_t nameIndex = 99;

    std::vector<std::uint32_t> popped;
    ASSERT_TRUE(classes.Pop(name, id, &nameIndex));
    EXPECT_EQ(name, L"Ringweg");
    EXPECT_EQ(nameIndex, 0);
    EXPECT_TRUE(classes.NextHasSameName(L"Ringweg"));
    EXPECT_TRUE(classes.NextHasSameName(L"RINGWEG")) << "compared collated";
    popped.push_back(id);
    ASSERT_TRUE(classes.Pop(name, id, &nameIndex));
    EXPECT_EQ(nameIndex, 2);
    EXPECT_FALSE(classes.NextHasSameName(L"Ringweg"));
    popped.push_back(id);
    while (classes.Pop(name, id))
        popped.push_back(id);
    EXPECT_EQ(popped, (std::vector<std::uint32_t>{10, 11, 12, 13}));
    EXPECT_TRUE(classes.Empty());
    EXPECT_FALSE(classes.Pop(name, id));
    EXPECT_FALSE(classes.NextHasSameName(L"Ringweg"));
}

TEST(CandidateClassesTest, NearestFirstPutsAFarPrefixMatchAfterANearVariant) {
    std::vector<NameEntry> entries = {Entry(L"Strasse des Friedens", 1, 900.0f),
                                      Entry(L"Stra\xDF"
                                            L"e am Hang",
                                            2, 100.0f),
                                      Entry(L"Obere Strasse", 3, 100.0f),
                                      Entry(L"Strassenende", 4)};
    SearchRequest r = Request(L"strasse", 2);
    CandidateClasses classes;
    classes.ClassifyNearestFirst(r, entries);
    // Variant 2 and inner 3 at 100 m keep their class order; then the prefix match at
    // 900 m; the one without distance keeps its place after them.
    EXPECT_EQ(Ids(classes.A()), (std::vector<std::uint32_t>{2, 3, 1, 4}));
    EXPECT_TRUE(classes.B().empty());
    EXPECT_TRUE(classes.C().empty());
}

} // namespace

namespace {

// Candidates are tested as they are taken out: taking them one by one, with a look at the
// next one between takes, gives the classes' order exactly, for every mode and text.
TEST(CandidateClassesTest, TakingCandidatesOutOneByOneKeepsTheClassOrder) {
    const std::vector<NameEntry> entries = Streets();
    struct Case {
        const wchar_t* text;
        std::uint32_t mode;
    };
    const Case cases[] = {{L"", 2},        {L"m", 0},   {L"m", 1},   {L"mue", 1},
                          {L"mueller", 2}, {L"weg", 2}, {L"zzz", 2}, {L"M\xFC", 2}};
    for (const Case& c : cases) {
        SearchRequest whole = Request(c.text, c.mode);
        CandidateClasses all;
        all.Classify(whole, entries);
        std::vector<std::uint32_t> expected = Ids(all.A());
        for (std::uint32_t id : Ids(all.B()))
            expected.push_back(id);
        for (std::uint32_t id : Ids(all.C()))
            expected.push_back(id);

        SearchRequest stepwise = Request(c.text, c.mode);
        CandidateClasses one;
        one.Classify(stepwise, entries);
        std::vector<std::uint32_t> taken;
        std::wstring name;
        std::uint32_t id = 0;
        while (!one.Empty()) {
            const bool same = one.NextHasSameName(L"Muellerweg");
            ASSERT_TRUE(one.Pop(name, id));
            EXPECT_EQ(same, name == L"Muellerweg");
            taken.push_back(id);
        }
        EXPECT_FALSE(one.Pop(name, id));
        EXPECT_EQ(taken, expected) << c.mode;
        EXPECT_EQ(stepwise.name, c.text) << "the request's text stays as typed";
    }
}

} // namespace

namespace {

// Many candidates sorted as a street set holds them, some sharing prefixes with accents and
// letter cases mixed, some only names of label parts (filtered out of street searches).
// withDistances: the entries lie at distances that do not follow their names, so that they
// are sorted by distance and the index's positions come out of order.
std::vector<NameEntry> ManyStreets(bool withDistances = false) {
    const wchar_t* const stems[] = {L"M\xFChlen",
                                    L"Muehlen",
                                    L"m\xFC"
                                    L"hl",
                                    L"Markt",
                                    L"Bach",
                                    L"B\xE4"
                                    L"ck",
                                    L"Stra\xDF"
                                    L"e"};
    std::vector<NameEntry> entries;
    std::uint32_t id = 1;
    for (int round = 0; round < 6; ++round) {
        for (const wchar_t* stem : stems) {
            NameEntry e = Entry(stem, id++);
            e.name += round % 2 == 0 ? L"weg " : L"Gasse ";
            e.name += std::to_wstring(round);
            e.tilde = round == 3 ? 1 : 0; // a label part: no street of its own
            if (withDistances)
                e.distance = static_cast<float>((id * 7919u) % 101u);
            entries.push_back(e);
        }
    }
    SortCandidates(entries);
    return entries;
}

std::vector<std::uint32_t> TakeAll(CandidateClasses& classes) {
    std::vector<std::uint32_t> ids;
    std::wstring name;
    std::uint32_t id = 0;
    while (classes.Pop(name, id))
        ids.push_back(id);
    return ids;
}

TEST(CandidateClassesTest, ThePrefixIndexFindsTheSameCandidatesInTheSameOrder) {
    // By name the entries stand in folded order, so that the index keeps no folded names,
    // but not in variant order ("Muehlen" and "M\xFChlen" have one form); by distance in
    // neither. Either way the index finds what a pass over every entry finds.
    // Without the "Muehlen" names the entries stand in both orders.
    struct Case {
        bool withDistances;
        bool withMuehlen;
        bool foldedInOrder;
        bool variantsInOrder;
    } cases[] = {
        {false, true, true, false}, {false, false, true, true}, {true, true, false, false}};
    for (const Case& c : cases) {
        const bool withDistances = c.withDistances;
        std::vector<NameEntry> entries = ManyStreets(withDistances);
        if (!c.withMuehlen) {
            std::erase_if(entries, [](const NameEntry& e) { return e.name.find(L"Muehlen") == 0; });
        }
        PrefixIndex index;
        index.Build(entries);
        EXPECT_EQ(index.InEntryOrder(), std::make_pair(c.foldedInOrder, c.variantsInOrder));
        const wchar_t* const texts[] = {L"",     L"m", L"M\xDC", L"mu",   L"mue", L"MUEH",
                                        L"muhl", L"b", L"b\xC4", L"stra", L"x",   L"Marktweg 4"};
        for (std::uint32_t mode : {SearchScope::kPrefixMatches, SearchScope::kVariantMatches,
                                   SearchScope::kInnerMatches}) {
            for (const wchar_t* text : texts) {
                SearchRequest plain = Request(text, mode);
                CandidateClasses scanned;
                scanned.Classify(plain, entries);
                SearchRequest viaIndex = Request(text, mode);
                CandidateClasses indexed;
                indexed.Classify(viaIndex, entries, &index);
                const std::vector<std::uint32_t> expected = TakeAll(scanned);
                EXPECT_EQ(TakeAll(indexed), expected) << std::string(text, text + std::wcslen(text))
                                                      << " " << mode << " " << withDistances;
            }
        }
    }
}

TEST(CandidateClassesTest, ThePrefixIndexHoldsExactlyTheNamesThatBeginWithTheText) {
    const std::vector<NameEntry> entries = ManyStreets();
    PrefixIndex index;
    EXPECT_FALSE(index.Covers(entries));
    index.Build(entries);
    EXPECT_TRUE(index.Covers(entries));
    for (const wchar_t* text : {L"m", L"M\xFCHL", L"muehlen", L"stra\xDF", L"zz"}) {
        bool rising = false;
        const auto [first, last] = index.Find(entries, text, rising);
        EXPECT_EQ(rising, std::is_sorted(first, last)) << "rising says how they come";
        std::vector<std::uint32_t> found(first, last);
        std::sort(found.begin(), found.end());
        std::vector<std::uint32_t> expected;
        SearchRequest any = Request(text, SearchScope::kPrefixMatches);
        any.kind = SearchRequest::kStreetNames; // the label parts too
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            NameEntry e = entries[i];
            e.tilde = 1; // every entry passes the filters of a street-name search
            if (MatchesPrefix(any, e))
                expected.push_back(i);
        }
        EXPECT_EQ(found, expected) << std::string(text, text + std::wcslen(text));
    }
    std::vector<NameEntry> fewer = entries;
    fewer.pop_back();
    EXPECT_FALSE(index.Covers(fewer)) << "an index over other entries is not used";
}

} // namespace
