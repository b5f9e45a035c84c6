#include "addressindex/NamedEntryOrdering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

NameEntry Entry(const wchar_t* name, std::uint32_t id, float distance, std::uint8_t secondary = 0) {
    NameEntry e;
    e.name = name;
    e.objectId = id;
    e.distance = distance;
    e.slash = secondary;
    return e;
}

std::vector<std::uint32_t> Ids(const std::vector<NameEntry>& entries) {
    std::vector<std::uint32_t> ids;
    for (const NameEntry& e : entries) {
        ids.push_back(e.objectId);
    }
    return ids;
}

TEST(NamedEntryOrderingTest, CandidateOrderCases) {
    const float none = NameEntry::kNoDistance;
    struct Case {
        const char* what;
        NameEntry a;
        NameEntry b;
        bool less;
    };
    const std::vector<Case> cases = {
        {"nearer first", Entry(L"B", 1, 1.0f), Entry(L"A", 2, 2.0f), true},
        {"equal distances are equivalent", Entry(L"B", 1, 3.0f), Entry(L"A", 2, 3.0f), false},
        {"equal distances, the other way", Entry(L"A", 2, 3.0f), Entry(L"B", 1, 3.0f), false},
        {"a negative distance is known", Entry(L"Z", 9, -0.5f), Entry(L"A", 1, 1.0f), true},
        {"known before unknown", Entry(L"Z", 9, 5.0f), Entry(L"A", 1, none), true},
        {"unknown after known", Entry(L"A", 1, none), Entry(L"Z", 9, 5.0f), false},
        {"secondary flag 0 first", Entry(L"Z", 9, none, 0), Entry(L"A", 1, none, 1), true},
        {"then the collated name", Entry(L"Apple", 9, none), Entry(L"banana", 1, none), true},
        {"then the smaller id", Entry(L"Same", 1, none), Entry(L"Same", 2, none), true},
        {"not a number counts as unknown", Entry(L"A", 1, std::nanf("")), Entry(L"B", 2, 1.0f),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CandidateOrder()(c.a, c.b), c.less);
    }
}

// Whether `less` is a strict weak order on the values: irreflexive, transitive, and
// incomparability transitive too. A mixed list broke the last rule before known
// distances came first.
template <typename T, typename Less>
bool IsStrictWeakOrder(const std::vector<T>& values, Less less) {
    for (const T& a : values) {
        if (less(a, a)) {
            return false;
        }
        for (const T& b : values) {
            for (const T& c : values) {
                if (less(a, b) && less(b, c) && !less(a, c)) {
                    return false;
                }
                const bool ab = !less(a, b) && !less(b, a);
                const bool bc = !less(b, c) && !less(c, b);
                const bool ac = !less(a, c) && !less(c, a);
                if (ab && bc && !ac) {
                    return false;
                }
            }
        }
    }
    return true;
}

std::vector<NameEntry> MixedEntries() {
    const float none = NameEntry::kNoDistance;
    return {Entry(L"Mill Lane", 1, 5.0f),   Entry(L"Church Walk", 2, none),
            Entry(L"Main Street", 3, 1.0f), Entry(L"Abbey Road", 4, none, 1),
            Entry(L"Zoo Road", 5, 1.0f),    Entry(L"Church Walk", 6, none),
            Entry(L"Harbour", 7, -0.5f),    Entry(L"Bridge", 8, none)};
}

TEST(NamedEntryOrderingTest, BothOrdersAreStrictWeakOrdersOnMixedLists) {
    const std::vector<NameEntry> entries = MixedEntries();
    EXPECT_TRUE(IsStrictWeakOrder(entries, CandidateOrder()));
    std::vector<const NameEntry*> refs;
    for (const NameEntry& e : entries) {
        refs.push_back(&e);
    }
    EXPECT_TRUE(IsStrictWeakOrder(refs, DistanceOrder()));
}

TEST(NamedEntryOrderingTest, SortsGiveKnownDistancesThenGroupedNames) {
    std::vector<NameEntry> entries = MixedEntries();
    SortCandidates(entries);
    // Known: -0.5, then 1.0 (Main Street before Zoo Road, their input order), then 5.0;
    // unknown: flag 0 by name (Bridge, Church Walk 2 and 6), then flag 1.
    EXPECT_EQ(Ids(entries), (std::vector<std::uint32_t>{7, 3, 5, 1, 8, 2, 6, 4}));

    // The unstable sort gives the same order up to equal distances.
    std::vector<NameEntry> pois = MixedEntries();
    SortPoiCandidates(pois);
    const std::vector<std::uint32_t> ids = Ids(pois);
    EXPECT_EQ(ids[0], 7u);
    EXPECT_EQ(std::vector<std::uint32_t>(ids.begin() + 3, ids.end()),
              (std::vector<std::uint32_t>{1, 8, 2, 6, 4}));

    const std::vector<NameEntry> source = MixedEntries();
    std::vector<const NameEntry*> refs;
    for (const NameEntry& e : source) {
        refs.push_back(&e);
    }
    SortByDistance(refs);
    std::vector<std::uint32_t> byDistance;
    for (const NameEntry* e : refs) {
        byDistance.push_back(e->objectId);
    }
    // Unknown distances keep their input order after the known ones.
    EXPECT_EQ(byDistance, (std::vector<std::uint32_t>{7, 3, 5, 1, 2, 4, 6, 8}));
}

TEST(NamedEntryOrderingTest, LargeMixedListsSortWithoutLeavingTheirRange) {
    // Many equal keys and mixed distances: an order that is not strict weak lets the
    // unstable sort run past the ends of the list.
    std::mt19937 random(7);
    std::vector<NameEntry> entries;
    const wchar_t* names[] = {L"A", L"B", L"C"};
    for (std::uint32_t i = 0; i < 5000; ++i) {
        const float d = random() % 3 == 0 ? NameEntry::kNoDistance : float(random() % 4);
        entries.push_back(Entry(names[random() % 3], i % 7, d, random() % 2));
    }
    SortPoiCandidates(entries);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), CandidateOrder()));
    EXPECT_EQ(entries.size(), 5000u);
}

TEST(NamedEntryOrderingTest, CandidateSortIsTheStableSortByCandidateOrder) {
    // Names that collate apart only by case or accent, that begin one another, beyond the
    // 8-bit range, with a NUL inside; equal candidates with different input positions.
    const wchar_t* names[] = {
        L"Mühlenweg", L"muhlenweg", L"Muhlen", L"Mühlenweg 1", L"M\u0100hlen", L"Ärger",
        L"Arger",     L"Zoo",       L"",       L"a b",         L"a  b",        L"M\u20ACrkt"};
    std::mt19937 random(11);
    std::vector<NameEntry> entries;
    for (std::uint32_t i = 0; i < 3000; ++i) {
        const float d = random() % 4 == 0 ? float(random() % 3) : NameEntry::kNoDistance;
        NameEntry e = Entry(names[random() % std::size(names)], random() % 5, d, random() % 2);
        e.typeCode = static_cast<std::int16_t>(i); // tells equal candidates apart
        if (i % 97 == 0) {
            e.name += L'\0';
            e.name += L"tail"; // not compared: names end at their NUL
        }
        entries.push_back(e);
    }
    std::vector<NameEntry> expected = entries;
    std::stable_sort(expected.begin(), expected.end(), CandidateOrder());
    SortCandidates(entries);
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ASSERT_EQ(entries[i].typeCode, expected[i].typeCode) << i;
    }
}

} // namespace
